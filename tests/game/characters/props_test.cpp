// The scenery props: side objects switched on through Vizer's list, footprints that fade and
// go, and the clock's tick.

#include <algorithm>
#include <cmath>

#include "tests/game/characters/character_world.h"

namespace characters_test {
namespace {

TEST(StepFootprint, FadesItsAlphaAtThreeTenthsASecondAndGoesAtZero) {
  struct Case {
    float alpha;
    double removedAfter;  // seconds of game time
  } cases[] = {{1, 1 / 0.3}, {0.5f, 0.5 / 0.3}, {0, 0}, {-0.25f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("alpha " + std::to_string(c.alpha));
    testing_support::TestEngine te;
    te.NewScene();
    auto* sprite = te.Make<engine::SpriteRenderer>("Print");
    sprite->color = {0.2f, 0.4f, 0.6f, c.alpha};
    te.GetScene().AddComponent<game::Step>(&sprite->Object());
    int frames = 0;
    while (te.GetScene().FindObject("Print") && frames < 1000) {
      if (frames == 30 && c.alpha > 0) {
        // Only the alpha fades.
        EXPECT_EQ(sprite->color.r, 0.2f);
        EXPECT_EQ(sprite->color.g, 0.4f);
        EXPECT_EQ(sprite->color.b, 0.6f);
        EXPECT_NEAR(sprite->color.a, c.alpha - 0.3 * 30 * te.Dt(), 1e-5);
      }
      te.Step();
      ++frames;
    }
    // Removed in the frame whose fade takes the alpha to 0 or below (the first frame at the
    // latest): at most one frame either side of the exact time for rounding.
    const double expected = std::max(1.0, std::ceil(c.removedAfter / te.Dt() - 1e-3));
    EXPECT_NEAR(frames, expected, 1.0);
  }
}

TEST(StepFootprint, WithoutASpriteNothingHappens) {
  testing_support::TestEngine te;
  te.NewScene();
  te.Make<game::Step>("Bare");
  te.Run(5);
  EXPECT_NE(te.GetScene().FindObject("Bare"), nullptr);
}

class SideObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.ridavid->enabled = false;
    side = w.Scene().AddComponent<game::SideObject>(w.Scene().CreateObject("Lamp", w.world));
    w.te.Step();
  }
  std::vector<bool> Active() {
    std::vector<bool> on;
    for (engine::Animator* a : w.vizer->sideAnimators) on.push_back(a->Object().ActiveSelf());
    return on;
  }
  CharacterWorld w;
  game::SideObject* side = nullptr;
};

TEST_F(SideObjectTest, FindsVizer) { EXPECT_EQ(side->vizer, w.vizer); }

TEST_F(SideObjectTest, SwitchesOnTheSameSideObjectAsVizerDoes) {
  const std::vector<bool> start = Active();
  side->SideObjectOn(-1);
  EXPECT_EQ(Active(), start);
  side->SideObjectOn(kSideObjects);  // past the list: nothing
  EXPECT_EQ(Active(), start);

  side->SideObjectOn(4);
  std::vector<bool> byProp = Active();
  w.vizer->sideAnimators[4]->Object().SetActive(false);
  w.vizer->ActivateSideObject(4);
  EXPECT_EQ(Active(), byProp);
  EXPECT_TRUE(byProp[4]);
  byProp[4] = false;
  EXPECT_EQ(byProp, start);
}

TEST_F(SideObjectTest, SwitchOffSwitchesItsOwnObjectOff) {
  side->SwitchOff();
  EXPECT_FALSE(side->Object().ActiveSelf());
  for (int i = 0; i < kSideObjects; ++i) EXPECT_EQ(Active()[i], i < kSideObjectsOn);
}

// Needs the audio system to move play positions on.
TEST(ClockProp, ATickRestartsATickThatStillPlays) {
  testing_support::TestEngine te({"AudioSystem"});
  te.NewScene();
  auto* clock = te.Make<game::Clock>("Clock");
  clock->audioSource = te.GetScene().AddComponent<engine::AudioSource>(&clock->Object());
  engine::AudioClip tick = engine::AudioClip::Silence(1.0f, 8000);
  clock->tick = &tick;
  te.Step();
  EXPECT_EQ(clock->audioSource->clip, &tick);
  EXPECT_FALSE(clock->audioSource->IsPlaying());

  clock->Tick();
  te.Run(0.3);
  ASSERT_TRUE(clock->audioSource->IsPlaying());
  EXPECT_NEAR(clock->audioSource->Time(), 0.3, 0.02);
  clock->Tick();
  EXPECT_TRUE(clock->audioSource->IsPlaying());
  EXPECT_EQ(clock->audioSource->Time(), 0);
  te.Run(0.2);
  EXPECT_NEAR(clock->audioSource->Time(), 0.2, 0.02);
}

}  // namespace
}  // namespace characters_test
