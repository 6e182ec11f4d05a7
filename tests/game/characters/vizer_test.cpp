// Vizer: steps and their sounds and footprints, moving on camera 1, walking in place with
// the scenery on camera 2, the surface, and the calls of the camera switch.

#include <cmath>

#include "tests/game/characters/character_world.h"

namespace characters_test {
namespace {

// Drives the walking character through a small test world and checks what her calls leave behind:
// flags, speed, position, sound clip, prints and scenery animation. The world is stepped once
// before she is used, so that she has found her collaborators; then a test picks a camera, calls
// her and lets time run. On camera 1 a speed moves her and her per-frame step derives isWalking
// from it. On camera 2 the speed stays 0, the calls set isWalking themselves, and delayed
// sequences start and stop the side animators.
class VizerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ridavid's following is tested on its own; here he only keeps his timers.
    w.ridavid->enabled = false;
    // One frame must pass before a test body runs: her references to the other objects are filled
    // in during it.
    w.te.Step();
  }
  // The current camera is a field of the dialogue, so choosing one means writing it there before
  // the call under test.
  void Camera(int c) { w.dialogue->currentCamera = c; }
  CharacterWorld w;
};

TEST_F(VizerTest, FirstFrameFindsHerCollaborators) {
  EXPECT_EQ(w.vizer->snow, w.snow);
  EXPECT_EQ(w.vizer->skeletonControl, w.rigs);
  EXPECT_EQ(w.vizer->ridavid, w.ridavid);
  EXPECT_EQ(w.vizer->dialogue, w.dialogue);
}

TEST(VizerSteps, EachFootAndSurfacePlaysItsClipAndLeavesItsPrint) {
  enum Foot { kLeft, kRight };
  struct Case {
    int f;
    bool pavement;
    // A pointer to member, so the table can name a clip field before any world exists; it is
    // applied to each case's own vizer below.
    engine::AudioClip* game::Vizer::*clip;
    Foot foot;
    bool print;
    // Height of the print in her space, read only when print is true; the zeros in the pavement
    // rows are fillers.
    float height;
  } cases[] = {
      {0, false, &game::Vizer::leftStep, kLeft, true, 2.4f},
      {1, false, &game::Vizer::rightStep, kRight, true, -1},
      {-1, false, &game::Vizer::rightStep, kRight, true, -1},
      {7, false, &game::Vizer::rightStep, kRight, true, -1},
      {0, true, &game::Vizer::leftStepC, kLeft, false, 0},
      {1, true, &game::Vizer::rightStepC, kRight, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("f " + std::to_string(c.f) + (c.pavement ? " on pavement" : " on snow"));
    // A new world for each case, so no print or clip of the previous case can be counted.
    CharacterWorld w;
    w.ridavid->enabled = false;
    w.te.Step();
    w.vizer->pavement = c.pavement;
    w.vizer->StartWalking(c.f);

    engine::AudioSource* source = w.vizer->audioSourceFootsteps;
    EXPECT_EQ(source->clip, w.vizer->*c.clip);
    EXPECT_TRUE(source->IsPlaying());
    const char* mine = c.foot == kLeft ? "VizerStepL" : "VizerStepR";
    const char* other = c.foot == kLeft ? "VizerStepR" : "VizerStepL";
    EXPECT_TRUE(w.PrintsOf(other).empty());
    auto prints = w.PrintsOf(mine);
    // Has to be an assertion that stops the test, because prints[0] is read next.
    ASSERT_EQ(prints.size(), c.print ? 1u : 0u);
    if (!c.print) continue;
    // Placed at (-5, height, 0) in her space, scaled 19 times, then left in the world.
    SceneObject* p = prints[0];
    EXPECT_EQ(p->Parent(), nullptr);
    EXPECT_NEAR(p->WorldPosition().x, kVizerX - 5 * kVizerScale, 1e-5);
    EXPECT_NEAR(p->WorldPosition().y, kPathY + c.height * kVizerScale, 1e-5);
    EXPECT_NEAR(p->WorldPosition().z, 0, 1e-6);
    EXPECT_NEAR(p->localScale.x, 19 * kPrintScaleX * kVizerScale, 1e-5);
    EXPECT_NEAR(p->localScale.y, 19 * kPrintScaleY * kVizerScale, 1e-5);
    EXPECT_EQ(p->localScale.z, 0);

    // It stays where it was left while she walks on (camera 1), fades and is gone after
    // about 3.33 s.
    const engine::Vec3 left = p->WorldPosition();
    w.te.Run(1.0);
    // One second at 0.36 units a second carries her 0.36, just over the 0.3 asked for.
    EXPECT_GT(w.vizerObj->WorldPosition().x, kVizerX + 0.3f);
    EXPECT_EQ(p->WorldPosition(), left);
    w.te.Run(2.2);
    // 3.2 s after the step the print still exists; at 3.5 s it must be gone, which brackets its
    // lifetime.
    EXPECT_EQ(w.PrintsOf(mine).size(), 1u);
    w.te.Run(0.3);
    EXPECT_TRUE(w.PrintsOf(mine).empty());
  }
}

TEST_F(VizerTest, OnCameraOneSheMovesAtThirtySixHundredthsAFrameAfterHerFirstStep) {
  Camera(1);
  w.vizer->StartWalking(0);
  EXPECT_FLOAT_EQ(w.vizer->currentSpeed, 0.6f);
  EXPECT_FALSE(w.vizer->isWalking);  // her own per-frame step notices it
  EXPECT_EQ(w.Playing(w.rigs->vizerNormalObject), "Walk");

  w.te.Step();
  EXPECT_TRUE(w.vizer->isWalking);
  const double t0 = w.te.Now();
  const float x0 = w.vizerObj->WorldPosition().x;
  // The frame that notices the walk also moves her, so x0 already includes one frame's distance.
  EXPECT_NEAR(x0, kVizerX + 0.36f * w.te.Dt(), 1e-5);
  w.te.Run(2.0);
  // Distance goes with elapsed time: a speed of 0.6 gives 0.36 units a second, so about 0.72 here.
  EXPECT_NEAR(w.vizerObj->WorldPosition().x - x0, 0.36 * (w.te.Now() - t0), 1e-4);
  EXPECT_FLOAT_EQ(w.vizerObj->WorldPosition().y, kPathY);

  w.vizer->StopWalking();
  EXPECT_EQ(w.vizer->currentSpeed, 0);
  // On camera 1 StopWalking only clears the speed; the flag falls in the next frame, when her
  // per-frame step sees 0.
  EXPECT_TRUE(w.vizer->isWalking);
  EXPECT_EQ(w.Playing(w.rigs->vizerNormalObject), "Idle");
  w.te.Step();
  EXPECT_FALSE(w.vizer->isWalking);
  const float stoppedAt = w.vizerObj->WorldPosition().x;
  w.te.Run(0.5);
  EXPECT_EQ(w.vizerObj->WorldPosition().x, stoppedAt);
}

TEST_F(VizerTest, SheMovesAlongHerOwnAxis) {
  Camera(1);
  // A quarter turn points her own x axis up the world's y axis, so the same walk changes y and
  // leaves x alone.
  w.vizerObj->localRotation = 90;
  w.vizer->StartWalking(1);
  w.te.Run(1.0);
  EXPECT_NEAR(w.vizerObj->WorldPosition().x, kVizerX, 1e-4);
  EXPECT_GT(w.vizerObj->WorldPosition().y, kPathY + 0.3f);
}

TEST_F(VizerTest, OnCameraTwoSheWalksInPlaceAndTheSceneryFollowsAfterSevenTenths) {
  Camera(2);
  w.vizer->StartWalking(0);
  EXPECT_TRUE(w.vizer->isWalking);
  EXPECT_TRUE(w.vizer->vizerAnimator->GetBool("isWalking"));
  EXPECT_EQ(w.vizer->currentSpeed, 0);

  // Stops one frame short of the delay, so the single step after it pins the change to the frame
  // that completes 0.7 s.
  w.te.Run(0.7 - w.te.Dt());
  for (engine::Animator* a : w.vizer->sideAnimators) EXPECT_EQ(a->speed, 1);
  w.te.Step();
  for (int i = 0; i < kSideObjects; ++i) {
    SCOPED_TRACE("side object " + std::to_string(i));
    engine::Animator* a = w.vizer->sideAnimators[i];
    // Only the first kSideObjectsOn entries are started; the rest keep speed 1 and a false
    // Walking.
    const bool on = i < kSideObjectsOn;
    EXPECT_FLOAT_EQ(a->speed, on ? 0.2f : 1.0f);
    EXPECT_EQ(a->GetBool("Walking"), on);
  }
  EXPECT_EQ(w.vizerObj->WorldPosition().x, kVizerX);
  EXPECT_TRUE(w.vizer->isWalking);  // a zero speed leaves it alone on camera 2
}

TEST_F(VizerTest, OnCameraTwoTheSceneryStopsThreeTenthsAfterHerPictureIsIdle) {
  Camera(2);
  w.vizer->StartWalking(0);
  w.te.Run(1.0);
  ASSERT_EQ(w.vizer->vizerAnimator->CurrentStateName(0), "Walk");

  // Her picture is held on its walk: the scenery waits for it.
  w.vizer->vizerAnimator->enabled = false;
  w.vizer->StopWalking();
  // Unlike on camera 1, the flag is cleared within the call, without waiting for a frame.
  EXPECT_FALSE(w.vizer->isWalking);
  EXPECT_FALSE(w.vizer->vizerAnimator->GetBool("isWalking"));
  EXPECT_EQ(w.Playing(w.rigs->vizerNormalObject), "Idle");
  // Far longer than the 0.3 s delay, so scenery still moving shows that the delay has not begun
  // counting.
  w.te.Run(1.0);
  EXPECT_FLOAT_EQ(w.vizer->sideAnimators[0]->speed, 0.2f);

  w.vizer->vizerAnimator->enabled = true;
  ASSERT_TRUE(
      w.te.RunUntil([&] { return w.vizer->vizerAnimator->CurrentStateName(0) == "Idle"; }, 1));
  const double idleAt = w.te.Now();
  ASSERT_TRUE(w.te.RunUntil([&] { return w.vizer->sideAnimators[0]->speed == 0; }, 1));
  // The wait is counted in whole frames, so it may end up to one frame away from 0.3 s; the extra
  // hundredth absorbs rounding.
  EXPECT_NEAR(w.te.Now() - idleAt, 0.3, w.te.Dt() * 1.01);
  for (int i = 0; i < kSideObjectsOn; ++i) {
    EXPECT_EQ(w.vizer->sideAnimators[i]->speed, 0);
    EXPECT_TRUE(w.vizer->sideAnimators[i]->GetBool("Walking"));  // left on; speed 0 holds them
  }
  EXPECT_EQ(w.vizer->sideAnimators[kSideObjectsOn]->speed, 1);
}

TEST_F(VizerTest, TwoQuickStepsOnCameraTwoStartTwoScenerySequences) {
  Camera(2);
  w.vizer->StartWalking(0);
  w.te.Run(0.3);
  w.vizer->StartWalking(1);
  w.te.Run(0.4);
  engine::Animator* side = w.vizer->sideAnimators[0];
  EXPECT_FLOAT_EQ(side->speed, 0.2f);
  // Undoes the first sequence's work by hand. The second step came at 0.3 s, so its own sequence
  // is due at 1.0 s, and the speed returning to 0.2 then proves that neither call cancelled the
  // other.
  side->speed = 1;
  w.te.Run(0.3 - w.te.Dt());
  EXPECT_EQ(side->speed, 1);
  w.te.Step();
  EXPECT_FLOAT_EQ(side->speed, 0.2f);
}

TEST_F(VizerTest, WithAnyRigButTheNormalOneSheDoesNotMove) {
  Camera(1);
  w.vizer->StartWalking(0);
  w.rigs->vizerType = game::RigVariant::Swings;
  w.te.Run(1.0);
  EXPECT_EQ(w.vizerObj->WorldPosition().x, kVizerX);
  // The walk is suspended, not ended: flag and speed survive the other rig, so going back to the
  // normal one moves her again without a new StartWalking, about 0.18 units in half a second.
  EXPECT_TRUE(w.vizer->isWalking);
  w.rigs->vizerType = game::RigVariant::Normal;
  w.te.Run(0.5);
  EXPECT_GT(w.vizerObj->WorldPosition().x, kVizerX + 0.1f);
}

TEST_F(VizerTest, GiveSpeedRestoresTheWalkOnlyWhileSheWalks) {
  struct Case {
    bool walking;
    float speed;
  } cases[] = {{true, 0.6f}, {false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walking ? "walking" : "standing");
    // Cleared before each case, so the 0.6 of the walking case cannot leak into the standing one.
    w.vizer->currentSpeed = 0;
    w.vizer->isWalking = c.walking;
    w.vizer->GiveSpeed();
    EXPECT_FLOAT_EQ(w.vizer->currentSpeed, c.speed);
  }
}

TEST_F(VizerTest, ScreenSwitchWalkingWalksInPlaceWithoutAStep) {
  Camera(2);
  w.vizer->ScreenSwitchWalking();
  EXPECT_TRUE(w.vizer->isWalking);
  EXPECT_TRUE(w.vizer->vizerAnimator->GetBool("isWalking"));
  // No clip was ever set on the source, which shows that no footstep was played.
  EXPECT_EQ(w.vizer->audioSourceFootsteps->clip, nullptr);
  EXPECT_EQ(w.vizer->currentSpeed, 0);
  // Only her animator's isWalking parameter changes; the normal rig is not told to walk, as
  // StartWalking would do.
  EXPECT_EQ(w.Playing(w.rigs->vizerNormalObject), "Idle");
  EXPECT_TRUE(w.PrintsOf("VizerStepL").empty());
  w.te.Run(0.7);
  EXPECT_FLOAT_EQ(w.vizer->sideAnimators[0]->speed, 0.2f);
}

TEST_F(VizerTest, EveryStepResetsRidavidsWaitingTimers) {
  for (int camera : {1, 2})
    for (bool pavement : {false, true}) {
      SCOPED_TRACE("camera " + std::to_string(camera) + (pavement ? ", pavement" : ", snow"));
      Camera(camera);
      w.vizer->pavement = pavement;
      // Set to different non-zero values before each call, so both resets are seen anew for every
      // camera and surface.
      w.ridavid->vizerStopTimer = 5;
      w.ridavid->vizerStopTimer2 = 6;
      // Camera 1 is tried with the left foot (0) and camera 2 with the right (1).
      w.vizer->StartWalking(camera - 1);
      EXPECT_EQ(w.ridavid->vizerStopTimer, 0);
      EXPECT_EQ(w.ridavid->vizerStopTimer2, 0);
    }
}

TEST_F(VizerTest, OnlyAPavementAreaSwitchesHerToPavementForGood) {
  engine::AudioSource* source = w.vizer->audioSourceFootsteps;
  // A starting volume other than 0.8, so that the pavement's change can be told from no change.
  source->SetVolume(0.5f);
  SceneObject* grass = w.Scene().CreateObject("Grass");
  grass->tag = "House";
  w.vizer->OnTriggerEnter2D(*grass);
  EXPECT_FALSE(w.vizer->pavement);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);

  SceneObject* pavement = w.Scene().CreateObject("Pavement");
  pavement->tag = "Pavement";
  w.vizer->OnTriggerEnter2D(*pavement);
  EXPECT_TRUE(w.vizer->pavement);
  EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
  // Entering again, or entering another kind of area afterwards, leaves both the surface and the
  // volume as they are.
  w.vizer->OnTriggerEnter2D(*pavement);
  w.vizer->OnTriggerEnter2D(*grass);
  EXPECT_TRUE(w.vizer->pavement);
  EXPECT_FLOAT_EQ(source->Volume(), 0.8f);
}

TEST(VizerPavement, ReachedThroughHerTriggerArea) {
  // This world also runs physics, so the trigger is reported by the engine rather than called by
  // hand as in the test above.
  CharacterWorld p({"PhysicsSystem"});
  p.ridavid->enabled = false;
  auto* area = p.Scene().AddComponent<engine::Collider2D>(p.vizerObj);
  area->isTrigger = true;
  area->size = {20, 20};
  p.Scene().AddComponent<engine::Rigidbody2D>(p.vizerObj);
  SceneObject* pavement = p.Scene().CreateObject("PavementArea");
  pavement->tag = "Pavement";
  pavement->localPosition = {kVizerX + 1, kPathY, 0};
  p.Scene().AddComponent<engine::Collider2D>(pavement)->isTrigger = true;
  p.dialogue->currentCamera = 1;
  p.te.Step();
  p.vizer->StartWalking(0);
  // Four seconds at 0.36 units a second cover 1.44, past the pavement's centre one unit ahead, so
  // the limit leaves room to spare.
  ASSERT_TRUE(p.te.RunUntil([&] { return p.vizer->pavement; }, 4));
  EXPECT_FLOAT_EQ(p.vizer->audioSourceFootsteps->Volume(), 0.8f);
}

TEST_F(VizerTest, SideObjectsSwitchOffTogetherAndOnOneByOne) {
  w.vizer->RemoveAllSideObjects();
  for (engine::Animator* a : w.vizer->sideAnimators) EXPECT_FALSE(a->Object().ActiveSelf());
  w.vizer->ActivateSideObject(5);
  for (int i = 0; i < kSideObjects; ++i)
    EXPECT_EQ(w.vizer->sideAnimators[i]->Object().ActiveSelf(), i == 5);
  // Outside the list nothing happens (and nothing breaks).
  w.vizer->ActivateSideObject(kSideObjects);
  // Together with kSideObjects this covers the first index beyond each end of the list.
  w.vizer->ActivateSideObject(-1);
  for (int i = 0; i < kSideObjects; ++i)
    EXPECT_EQ(w.vizer->sideAnimators[i]->Object().ActiveSelf(), i == 5);
}

TEST_F(VizerTest, VizerSoundReplacesWhatPlays) {
  engine::AudioSource* source = w.vizer->audioSourceFootsteps;
  // Leaves a footstep clip playing, so the next call has something to replace; steps and other
  // sounds share this one source.
  w.vizer->StartWalking(0);
  w.vizer->VizerSound(w.vizer->swings2);
  EXPECT_EQ(source->clip, w.vizer->swings2);
  EXPECT_TRUE(source->IsPlaying());
  w.vizer->VizerSound(w.vizer->snowball_hit_sound);
  EXPECT_EQ(source->clip, w.vizer->snowball_hit_sound);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(VizerTest, HerOneOffSoundsAreNotCutByTheNextStep) {
  engine::AudioSource* steps = w.vizer->audioSourceFootsteps;
  // Without a source of their own they play where her steps do, as before.
  w.vizer->PlayEffect(w.vizer->benchOff);
  EXPECT_EQ(steps->clip, w.vizer->benchOff);
  EXPECT_TRUE(steps->IsPlaying());

  engine::AudioSource* effects =
      w.Scene().AddComponent<engine::AudioSource>(w.Scene().CreateObject("Effects", w.vizerObj));
  w.vizer->audioSourceEffects = effects;
  for (engine::AudioClip* clip : {w.vizer->benchOff, w.vizer->swingsOn, w.vizer->swingsOff}) {
    w.vizer->PlayEffect(clip);
    w.vizer->StartWalking(0);
    w.vizer->VizerSound(w.vizer->swings1);
    EXPECT_EQ(effects->clip, clip);
    EXPECT_TRUE(effects->IsPlaying());
    EXPECT_EQ(steps->clip, w.vizer->swings1);
  }
}

TEST_F(VizerTest, GoingBackFollowsANegativeSpeed) {
  // Written directly, since goingBack is worked out from the sign of the speed in her per-frame
  // step and needs a frame to follow.
  w.vizer->currentSpeed = -0.6f;
  w.te.Step();
  EXPECT_TRUE(w.vizer->goingBack);
  w.vizer->currentSpeed = 0.6f;
  w.te.Step();
  EXPECT_FALSE(w.vizer->goingBack);
}

}  // namespace
}  // namespace characters_test
