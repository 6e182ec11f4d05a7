/*
 * Checks the particle system by counting live particles and by reading drawn pixels back. Snow
 * supplies a common seeded setup, and the tests override its fields before the first step, because
 * prewarm and burst already show in that frame.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "tests/engine/render/render_fixture.h"

namespace {

using namespace render_test;
using ParticleSystemTest = RenderTest;

engine::ParticleSystem* Snow(TestEngine& t, int seed) {
  auto* ps = t.Make<engine::ParticleSystem>("snow");
  ps->seed = seed;
  ps->area = {16, 9};
  ps->sizeMin = 0.1f;
  ps->sizeMax = 0.2f;
  return ps;
}

TEST_F(ParticleSystemTest, SnowIsTheSameForTheSameSeed) {
  // Each picture comes from an engine of its own, so equal pictures show that the seed alone
  // decides the randomness.
  auto frame = [](int seed) {
    TestEngine e({"RenderSystem"});
    e.NewScene();
    e.Make<Camera>("camera");
    Snow(e, seed);
    e.Run(1);
    return e.GetEngine().GetSystem<RenderSystem>()->ReadPixels().rgba;
  };
  auto a = frame(7);
  EXPECT_EQ(a, frame(7));
  EXPECT_NE(a, frame(8));
}

TEST_F(ParticleSystemTest, ParticleCountsFollowRatePrewarmBurstAndCap) {
  auto* warm = Snow(t, 1);
  warm->rate = 30;
  warm->lifetime = 8;
  auto* capped = Snow(t, 2);
  capped->rate = 1000;
  capped->maxParticles = 50;
  capped->prewarm = false;
  auto* cold = Snow(t, 3);
  cold->prewarm = false;
  cold->rate = 10;
  auto* puff = Snow(t, 4);
  puff->rate = 0;
  puff->burst = 12;
  puff->lifetime = 1;
  t.Step();
  // Prewarm starts with a full lifetime's worth of particles: 30 a second for 8 seconds is 240.
  EXPECT_NEAR(warm->Alive(), 240, 2);
  EXPECT_EQ(capped->Alive(), 16);  // 1000 a second for one frame
  // One frame at 10 a second does not yet add up to a whole particle.
  EXPECT_EQ(cold->Alive(), 0);
  EXPECT_EQ(puff->Alive(), 12);
  t.Run(2);
  EXPECT_EQ(capped->Alive(), 50);
  EXPECT_NEAR(cold->Alive(), 20, 1);
  EXPECT_EQ(puff->Alive(), 0);
  EXPECT_NEAR(warm->Alive(), 240, 15);
  // Switched off and on again, the burst comes again.
  puff->Object().SetActive(false);
  t.Step();
  puff->Object().SetActive(true);
  t.Step();
  EXPECT_EQ(puff->Alive(), 12);
}

TEST_F(ParticleSystemTest, SnowFallsWithGameTime) {
  auto* ps = Snow(t, 5);
  ps->rate = 0;
  ps->burst = 1;
  ps->prewarm = false;
  ps->velocity = {0, -1};
  ps->velocityJitter = {0, 0};
  ps->sway = 0;
  ps->area = {0, 0};
  ps->sizeMin = ps->sizeMax = 0.5f;
  ps->lifetime = 5;
  ps->color = {1, 1, 1, 1};
  // With no area, jitter or sway, the single flake falls straight from the centre to (0, -1) in
  // one second. At 0.5 across it no longer covers (0, 0).
  t.Run(1);
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {0, -1}), kWhite));
  EXPECT_TRUE(Near(At(p, {0, 0}), ToRgba(cam->backgroundColor)));
  E().Time().timeScale = 0;
  t.Step(30);
  EXPECT_TRUE(Near(At(sys->ReadPixels(), {0, -1}), kWhite));
}

}  // namespace
