// The rig control: which rigs each variant shows, walking and standing, the scripted poses
// (holding hands, the snowball, the swings, the hug) and Ridavid's turns.

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/game/characters/character_world.h"

namespace characters_test {
namespace {

using game::RigVariant;
using game::SkeletonControl;
using RigField = SceneObject* SkeletonControl::*;

// Each test starts one frame into a fresh world, with the normal rigs current and Ridavid quiet.
// The tests then call the rig control directly and read back three things: which rigs are switched
// on, which one is current and what it plays.
class SkeletonControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ridavid's own walking would ask for animations too.
    w.QuietRidavid();
    // The first frame makes the normal rigs current. Without it the tests that use w.rigs->vizer
    // or w.rigs->ridavid would have no rig to look at.
    w.te.Step();
  }
  // Returns names instead of a count, so comparing with a set shows both a rig that is missing and
  // one that is on by mistake.
  std::set<std::string> RigsOn() {
    std::set<std::string> on;
    for (SceneObject* r : w.AllRigs())
      if (r->ActiveSelf()) on.insert(r->name);
    return on;
  }
  void AllRigsOn() {
    for (SceneObject* r : w.AllRigs()) r->SetActive(true);
  }
  CharacterWorld w;
};

// The fields vizer and ridavid are only pointers to one of the rigs in the scene. Walking,
// throwing and hugging go through them, so they have to be right from the first frame on.
TEST_F(SkeletonControlTest, FirstFrameMakesTheNormalRigsCurrent) {
  EXPECT_EQ(w.rigs->vizer, w.rigs->vizerNormalObject);
  EXPECT_EQ(w.rigs->ridavid, w.rigs->ridavidNormalObject);
  EXPECT_EQ(w.rigs->vizerType, RigVariant::Normal);
  EXPECT_EQ(w.rigs->ridavidType, RigVariant::Normal);
}

// Every rig starts switched on, so the table shows what each variant switches off and what
// it leaves alone. Only Vizer's changes stop her first.
TEST_F(SkeletonControlTest, VariantsSwitchTheirRigs) {
  // One row per call. Rigs missing from off must stay on, which matters for HoldHandsHome: it
  // doesn't touch the first hold-hands rigs. An unknown number switches nothing and changes no
  // current rig, but it is still stored as the type.
  struct Case {
    bool vizer;  // ChangeVizerType, else ChangeRidavidType
    RigVariant i;
    const char* current;  // nullptr: the current rig stays as it was
    std::set<std::string> off;
  } cases[] = {
      {true,
       RigVariant::Normal,
       "VizerNormal",
       {"VizerSwings", "VizerHoldHands", "VizerHug", "VizerHoldHands2"}},
      {true,
       RigVariant::HoldHands,
       "VizerHoldHands",
       {"VizerSwings", "VizerNormal", "VizerHug", "VizerHoldHands2"}},
      {true,
       RigVariant::Swings,
       "VizerSwings",
       {"VizerHoldHands", "VizerHoldHands2", "VizerNormal", "VizerHug"}},
      {true,
       RigVariant::Hug,
       "VizerHug",
       {"VizerSwings", "VizerNormal", "VizerHoldHands", "VizerHoldHands2"}},
      {true,
       RigVariant::HoldHandsHome,
       "VizerHoldHands2",
       {"VizerSwings", "VizerNormal", "VizerHug"}},
      {true, static_cast<RigVariant>(7), nullptr, {}},
      {true, static_cast<RigVariant>(-1), nullptr, {}},
      {false,
       RigVariant::Normal,
       "RidavidNormal",
       {"RidavidSwings", "RidavidHoldHands", "RidavidHoldHands2", "RidavidHug1", "RidavidHug2"}},
      {false,
       RigVariant::HoldHands,
       "RidavidHoldHands",
       {"RidavidNormal", "RidavidSwings", "RidavidHug1", "RidavidHug2", "RidavidHoldHands2"}},
      {false,
       RigVariant::Swings,
       "RidavidSwings",
       {"RidavidNormal", "RidavidHoldHands", "RidavidHoldHands2", "RidavidHug1", "RidavidHug2"}},
      {false,
       RigVariant::Hug,
       "RidavidHug1",
       {"RidavidNormal", "RidavidHoldHands", "RidavidHoldHands2", "RidavidSwings"}},
      {false,
       RigVariant::HoldHandsHome,
       "RidavidHoldHands2",
       {"RidavidNormal", "RidavidSwings", "RidavidHug1", "RidavidHug2"}},
      {false, static_cast<RigVariant>(5), nullptr, {}},
      {false, static_cast<RigVariant>(-3), nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.vizer ? "ChangeVizerType(" : "ChangeRidavidType(") +
                 std::to_string(static_cast<int>(c.i)) + ")");
    SkeletonControl& r = *w.rigs;
    // Pointers to members let one loop body check both characters: the rig that may change and the
    // one belonging to the other character, which must not.
    SceneObject* SkeletonControl::*current =
        c.vizer ? &SkeletonControl::vizer : &SkeletonControl::ridavid;
    SceneObject* SkeletonControl::*other =
        c.vizer ? &SkeletonControl::ridavid : &SkeletonControl::vizer;
    AllRigsOn();
    // No row makes vizerBack current, so finding it afterwards proves that the pointer wasn't
    // written. A known rig could hide a wrong write of the same value.
    r.*current = r.vizerBack;  // a marker for "unchanged"
    SceneObject* const otherBefore = r.*other;
    // Vizer gets a speed to lose. Her own changes must bring it to 0, while a change of Ridavid's
    // rig must leave the 0.6 alone.
    w.vizer->currentSpeed = 0.6f;
    if (c.vizer) {
      r.ChangeVizerType(c.i);
    } else {
      r.ChangeRidavidType(c.i);
    }

    EXPECT_EQ(c.vizer ? r.vizerType : r.ridavidType, c.i);
    EXPECT_FLOAT_EQ(w.vizer->currentSpeed, c.vizer ? 0 : 0.6f);
    EXPECT_EQ((r.*current)->name, c.current ? c.current : "VizerBack");
    EXPECT_EQ(r.*other, otherBefore);
    for (SceneObject* o : w.AllRigs())
      EXPECT_EQ(o->ActiveSelf(), c.off.count(o->name) == 0) << o->name;
  }
}

TEST_F(SkeletonControlTest, TheSwingsVariantPlacesVizersSwingsRig) {
  w.rigs->ChangeVizerType(RigVariant::Swings);
  EXPECT_EQ(w.rigs->vizerSwingsObject->localPosition, (engine::Vec3{17.1f, 7.2f, -0.82f}));
}

TEST_F(SkeletonControlTest, TheSwingsVariantPlacesRidavidAndHisSwingsRig) {
  // Ridavid's own object moves too, not just the rig below it, so choosing this variant overwrites
  // wherever he stood before.
  w.rigs->ChangeRidavidType(RigVariant::Swings);
  EXPECT_EQ(w.ridavidObj->localPosition, (engine::Vec3{66.12f, 3.3f, 0}));
  EXPECT_EQ(w.rigs->ridavidSwingsObject->localPosition, (engine::Vec3{-11.3f, 7.2f, 7.7f}));
}

// HoldHandsHome leaves the first hold-hands rigs as they are. The result is right here because
// they were off beforehand, since the scene comes from the normal rigs.
TEST_F(SkeletonControlTest, WalkHomeHoldingHandsShowsOnlyTheSecondHoldHandsRigs) {
  w.rigs->ChangeRidavidType(RigVariant::HoldHandsHome);
  w.rigs->ChangeVizerType(RigVariant::HoldHandsHome);
  EXPECT_EQ(RigsOn(), (std::set<std::string>{"VizerHoldHands2", "RidavidHoldHands2"}));
  EXPECT_EQ(w.rigs->vizer, w.rigs->vizerHoldHandsObject2);
  EXPECT_EQ(w.rigs->ridavid, w.rigs->ridavidHoldHandsObject2);
}

TEST_F(SkeletonControlTest, AnUnknownVariantStopsVizerAndLeavesHerWithoutWalkOrThrow) {
  w.dialogue->currentCamera = 1;
  w.vizer->StartWalking(0);
  // The stop has to come before the new type is stored. Standing is ignored outside the normal
  // variant, just like the walk request below, so a later stop would leave her old rig walking.
  w.rigs->ChangeVizerType(static_cast<RigVariant>(7));
  EXPECT_EQ(w.rigs->vizerType, static_cast<RigVariant>(7));
  EXPECT_EQ(w.vizer->currentSpeed, 0);
  // The stop came while she still wore variant 0.
  EXPECT_EQ(w.Playing(w.rigs->vizerNormalObject), "Idle");

  w.rigs->VizerWalk(true);
  EXPECT_EQ(w.Playing(w.rigs->vizerNormalObject), "Idle");
  w.rigs->ThrowSnowball();
  // A speed by itself must not move her either: after a full second her x is still the starting
  // one. The same second covers the 0.5 s after which a throw would show the ball.
  w.vizer->currentSpeed = 0.6f;
  w.te.Run(1.0);
  EXPECT_FALSE(w.snowball->ActiveSelf());
  EXPECT_EQ(w.Playing(w.rigs->vizerNormalObject), "Idle");
  EXPECT_EQ(w.vizerObj->WorldPosition().x, kVizerX);
}

// The same rule for both characters: walking never restarts a walk, standing always
// restarts the idle animation, and only the normal variant listens.
TEST_F(SkeletonControlTest, WalkTwiceKeepsTheWalkAndStandTwiceRestartsIdle) {
  // The two characters differ only in these three members, so the same steps run for both.
  struct Case {
    const char* name;
    void (SkeletonControl::*walk)(bool);
    RigVariant SkeletonControl::*type;
    RigField rig;
  } cases[] = {
      {"Vizer", &SkeletonControl::VizerWalk, &SkeletonControl::vizerType, &SkeletonControl::vizer},
      {"Ridavid", &SkeletonControl::RidavidWalk, &SkeletonControl::ridavidType,
       &SkeletonControl::ridavid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SkeletonControl& r = *w.rigs;
    SceneObject* rig = r.*c.rig;
    (r.*c.walk)(true);
    EXPECT_EQ(w.Playing(rig), "Walk");
    EXPECT_TRUE(w.Track(rig)->Loop());
    w.te.Run(0.5);
    // The entry's address is kept because a restarted walk would make a new entry. Together with
    // the unchanged time, which no frame has moved on, it shows that the second request did
    // nothing.
    engine::TrackEntry* walk = w.Track(rig);
    const float t = walk->AnimationTime();
    (r.*c.walk)(true);
    EXPECT_EQ(w.Track(rig), walk);
    EXPECT_FLOAT_EQ(w.Track(rig)->AnimationTime(), t);

    (r.*c.walk)(false);
    EXPECT_EQ(w.Playing(rig), "Idle");
    EXPECT_TRUE(w.Track(rig)->Loop());
    w.te.Run(0.5);
    // The idle animation must have run for a while first, or a time of 0 after the second request
    // wouldn't prove a restart.
    EXPECT_GT(w.TrackTime(rig), 0.4f);
    (r.*c.walk)(false);
    EXPECT_EQ(w.TrackTime(rig), 0) << "idle starts again";

    // Only the type is changed, not the rig, so the request would still reach a rig that could
    // walk. That it keeps its idle animation shows that the type alone decides.
    r.*c.type = RigVariant::HoldHands;
    (r.*c.walk)(true);
    EXPECT_EQ(w.Playing(rig), "Idle");
    // The type goes back to normal, so the character is left as the test found it.
    r.*c.type = RigVariant::Normal;
  }
}

// The answer comes from the animation now playing, not from a flag, so a snowball hit ends the
// walk without anyone asking him to stand. His turn sequence relies on this when it waits for the
// rig to stop.
TEST_F(SkeletonControlTest, RidavidWalksExactlyWhileHisRigPlaysWalk) {
  EXPECT_FALSE(w.rigs->IsRidavidWalking());
  w.rigs->RidavidWalk(true);
  EXPECT_TRUE(w.rigs->IsRidavidWalking());
  w.rigs->HitBySnowball();
  EXPECT_FALSE(w.rigs->IsRidavidWalking());
  EXPECT_EQ(w.Playing(w.rigs->ridavid), "Snowball hit");
  EXPECT_FALSE(w.Track(w.rigs->ridavid)->Loop());
  // An empty animation on the track counts as not walking, the same as any other animation that
  // isn't the walk.
  w.Anim(w.rigs->ridavid)->State().SetEmptyAnimation(0, 0);
  EXPECT_FALSE(w.rigs->IsRidavidWalking());
}

TEST_F(SkeletonControlTest, HoldHandsAnimationByVariant) {
  struct Case {
    RigVariant variant;
    const char* vizerPlays;
    const char* ridavidPlays;
  } cases[] = {
      {RigVariant::Normal, "Idle", "Idle"},
      {RigVariant::HoldHands, "animation", "animation"},
      {RigVariant::HoldHandsHome, "animation",
       "Idle"},  // his rig holds its pose until the waiter resumes it
      {RigVariant::Hug, "Idle", "Idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("variant " + std::to_string(static_cast<int>(c.variant)));
    CharacterWorld v;
    v.QuietRidavid();
    v.te.Step();
    v.rigs->ChangeRidavidType(c.variant);
    v.rigs->ChangeVizerType(c.variant);
    // Both rigs are set to idle first, so reading Idle after the call means that the call left
    // that rig alone.
    v.Anim(v.rigs->vizer)->State().SetAnimation(0, "Idle", true);
    v.Anim(v.rigs->ridavid)->State().SetAnimation(0, "Idle", true);
    v.rigs->HoldHandsAnimation();
    EXPECT_EQ(v.Playing(v.rigs->vizer), c.vizerPlays);
    EXPECT_EQ(v.Playing(v.rigs->ridavid), c.ridavidPlays);
    // The loop setting is checked only where the call started an animation; the idle set above
    // loops.
    if (std::string(c.vizerPlays) == "animation") {
      EXPECT_FALSE(v.Track(v.rigs->vizer)->Loop());
    }
    if (std::string(c.ridavidPlays) == "animation") {
      EXPECT_FALSE(v.Track(v.rigs->ridavid)->Loop());
    }
  }
}

// His rig waits frozen in the middle of the gesture and goes on when hers reaches the same point.
// FinalHoldHands therefore has to come before HoldHandsAnimation, which starts only her side in
// this variant.
TEST_F(SkeletonControlTest, FinalHoldHandsHoldsTheSevenTenthsPoseUntilHerHandArrives) {
  w.rigs->ChangeRidavidType(RigVariant::HoldHandsHome);
  w.rigs->FinalHoldHands();
  SceneObject* his = w.rigs->ridavid;
  EXPECT_EQ(w.Playing(his), "animation");
  EXPECT_FALSE(w.Track(his)->Loop());
  EXPECT_EQ(w.Anim(his)->timeScale, 0);
  // A full second passes to show that the pose doesn't creep on: with a time scale of 0 the track
  // stays at 0.7 s. The arm moves 10 degrees a second, so it stands at 7.
  w.te.Run(1.0);
  EXPECT_NEAR(w.TrackTime(his), 0.7f, 1e-5);
  EXPECT_NEAR(w.ArmAngle(his), 7, 1e-3) << "the pose 0.7 s into the animation";

  w.rigs->ChangeVizerType(RigVariant::HoldHandsHome);
  w.rigs->HoldHandsAnimation();
  SceneObject* hers = w.rigs->vizer;
  EXPECT_EQ(w.Playing(hers), "animation");
  // Her animation starts at 0 and reaches his 0.7 s after 0.7 s. One frame earlier he must still
  // be frozen, and in the next frame he must run.
  w.te.Run(0.7 - w.te.Dt());
  EXPECT_EQ(w.Anim(his)->timeScale, 0);
  w.te.Step();
  EXPECT_EQ(w.Anim(his)->timeScale, 1);
  // From here both play on in step.
  w.te.Run(0.5);
  // Both were at about 0.7 s when he was let go, so after another half second they are near 1.2 s
  // and at most a frame apart.
  EXPECT_NEAR(w.TrackTime(his), w.TrackTime(hers), w.te.Dt() * 1.01);
  EXPECT_GT(w.TrackTime(hers), 1.1f);
}

// The reset depends on the variant, not on what plays: the same animation runs on both rigs in
// every round, but only HoldHands has its tracks cleared.
TEST_F(SkeletonControlTest, ResetHoldHandsClearsBothRigsOnlyInTheColdHandsVariant) {
  for (RigVariant variant :
       {RigVariant::Normal, RigVariant::HoldHandsHome, RigVariant::HoldHands}) {
    SCOPED_TRACE("variant " + std::to_string(static_cast<int>(variant)));
    w.rigs->ChangeRidavidType(variant);
    w.rigs->ChangeVizerType(variant);
    for (SceneObject* rig : {w.rigs->vizer, w.rigs->ridavid})
      w.Anim(rig)->State().SetAnimation(0, "animation", false);
    w.te.Run(1.0);
    w.rigs->ResetHoldHands();
    // The frame after the reset lets the rigs take up their new state before the arm is read. The
    // animation ran for 1 s, so an arm that wasn't reset stands near 10 degrees, above the 9 asked
    // for.
    w.te.Step();
    for (SceneObject* rig : {w.rigs->vizer, w.rigs->ridavid}) {
      if (variant == RigVariant::HoldHands) {
        EXPECT_EQ(w.Track(rig), nullptr);
        EXPECT_EQ(w.ArmAngle(rig), 0) << "set-up pose";
      } else {
        EXPECT_EQ(w.Playing(rig), "animation");
        EXPECT_GT(w.ArmAngle(rig), 9);
      }
    }
  }
}

// Walks through the scene in playing order, and each step relies on the one before: her back is
// shown, the throw rig is held ready, the throw plays and the normal rig returns.
TEST_F(SkeletonControlTest, TheSnowballSceneMovesThroughTheBackAndThrowRigs) {
  SkeletonControl& r = *w.rigs;
  r.PreSnowball();
  EXPECT_EQ(RigsOn(), (std::set<std::string>{"VizerBack", "RidavidNormal"}));
  // The back rig is only shown; the normal one stays current although it is hidden.
  // SnowballPrepared is the first step that moves the pointer.
  EXPECT_EQ(r.vizer, r.vizerNormalObject);

  r.SnowballPrepared();
  EXPECT_EQ(RigsOn(), (std::set<std::string>{"VizerSnowball", "RidavidNormal"}));
  EXPECT_EQ(r.vizer, r.vizerSnowball);
  EXPECT_EQ(w.Playing(r.vizer), "Throw Snowball 1");
  EXPECT_FALSE(w.Track(r.vizer)->Loop());
  EXPECT_EQ(w.Anim(r.vizer)->timeScale, 0);
  w.te.Run(1.0);
  // The time scale of 0 keeps the throw at 0.03 s for as long as the scene needs. ThrowSnowball
  // must undo both, setting the time back to 0 and the scale to 1.
  EXPECT_NEAR(w.TrackTime(r.vizer), 0.03f, 1e-5) << "she holds the first pose of the throw";

  r.ThrowSnowball();
  EXPECT_EQ(w.TrackTime(r.vizer), 0) << "the throw plays from its start";
  EXPECT_EQ(w.Anim(r.vizer)->timeScale, 1);
  // The ball appears 0.5 s after the call, half a second into the animation. It has to be still
  // hidden one frame before that, so it can't be seen before she lets go.
  w.te.Run(0.5 - w.te.Dt());
  EXPECT_FALSE(w.snowball->ActiveSelf());
  w.te.Step();
  EXPECT_TRUE(w.snowball->ActiveSelf());
  EXPECT_NEAR(w.TrackTime(r.vizer), 0.5f, w.te.Dt() * 1.01);

  // The pointer and the visible rig must change together, or walk requests would go to the throw
  // rig that is no longer shown.
  r.SwitchVizerNormal();
  EXPECT_EQ(r.vizer, r.vizerNormalObject);
  EXPECT_EQ(RigsOn(), (std::set<std::string>{"VizerNormal", "RidavidNormal"}));
}

// The ball is pushed along the rig control's own right direction and reaches whatever
// trigger area lies ahead: here Ridavid's.
TEST(SkeletonControlSnowball, FliesRightOfTheRigControlIntoRidavidsTriggerArea) {
  // Each target lies 3 units along the turned right direction: at 0 degrees along x, at 90 degrees
  // along y. A push along a fixed axis would miss the second one.
  struct Case {
    float rotation;
    engine::Vec3 target;
  } cases[] = {{0, {kVizerX + 3, kPathY, 0}}, {90, {kVizerX, kPathY + 3, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("rig control turned " + std::to_string(c.rotation));
    // This test builds its own world because it needs the physics system, which the fixture's
    // world isn't asked to run.
    CharacterWorld w({"PhysicsSystem"});
    w.ridavid->blockWalking = true;  // he stands and waits for the ball
    w.rigsObj->localRotation = c.rotation;
    w.ridavidObj->localPosition = c.target;
    // The area and the body are added before the first frame. The contact then arrives through
    // physics and not by a direct call, as in Ridavid's own snowball test.
    auto* area = w.Scene().AddComponent<engine::Collider2D>(w.ridavidObj);
    area->isTrigger = true;
    area->size = {0.5f, 0.5f};
    w.Scene().AddComponent<engine::Rigidbody2D>(w.ridavidObj);
    w.te.Step();

    w.rigs->ThrowSnowball();
    w.te.Run(0.5);
    ASSERT_TRUE(w.snowball->ActiveSelf());
    // The hit removes the ball, so its disappearance marks the contact. The checks that follow
    // tell whether the whole reaction ran: his animation, her sound and the particles.
    ASSERT_TRUE(w.te.RunUntil([&] { return w.Scene().FindObject("Snowball") == nullptr; }, 3));
    EXPECT_EQ(w.rigs->snowball, nullptr);
    EXPECT_EQ(w.Playing(w.rigs->ridavid), "Snowball hit");
    EXPECT_EQ(w.vizer->audioSourceFootsteps->clip, w.vizer->snowball_hit_sound);
    EXPECT_TRUE(w.particles->ActiveSelf());
  }
}

TEST_F(SkeletonControlTest, TurnsMirrorRidavidsRigAndMoveItBack) {
  SceneObject* rig = w.rigs->ridavid;
  // Uneven starting values show that a turn is relative: 15 is added to x, giving 17, and the x
  // scale changes sign from 1.5 to -1.5. With 0 and 1, fixed target values would pass as well.
  rig->localPosition = {2, 1, 0.5f};
  rig->localScale = {1.5f, 2, 1};
  w.rigs->RidavidTurn1();
  EXPECT_EQ(rig->localPosition, (engine::Vec3{17, 1, 0.5f}));
  EXPECT_EQ(rig->localScale, (engine::Vec3{-1.5f, 2, 1}));
  EXPECT_TRUE(w.ridavid->turned);
  w.rigs->RidavidTurn2();
  EXPECT_EQ(rig->localPosition, (engine::Vec3{2, 1, 0.5f}));
  EXPECT_EQ(rig->localScale, (engine::Vec3{1.5f, 2, 1}));
  EXPECT_FALSE(w.ridavid->turned);
  // Unpaired turns are the callers' business: twice mirrors back and moves 30 units.
  w.rigs->RidavidTurn1();
  w.rigs->RidavidTurn1();
  EXPECT_EQ(rig->localPosition, (engine::Vec3{32, 1, 0.5f}));
  EXPECT_EQ(rig->localScale, (engine::Vec3{1.5f, 2, 1}));
}

// Both calls store the HoldHands type but leave the normal rig current; the rig changes later,
// through ChangeRidavidType. The hidden rigs for the coming scene move by -0.2 whether or not he
// had to turn.
TEST_F(SkeletonControlTest, PreHoldHandsTurnsRidavidOnlyWhenHeFacesForward) {
  struct Case {
    bool turned;
    void (SkeletonControl::*prepare)();
    std::vector<RigField> moved;
  } cases[] = {
      {false, &SkeletonControl::RidavidPreHoldHands, {&SkeletonControl::ridavidHoldHandsObject}},
      {true, &SkeletonControl::RidavidPreHoldHands, {&SkeletonControl::ridavidHoldHandsObject}},
      {false,
       &SkeletonControl::RidavidPreHoldHands2,
       {&SkeletonControl::ridavidHoldHandsObject2, &SkeletonControl::ridavidHugObject1,
        &SkeletonControl::ridavidHugObject2}},
      {true,
       &SkeletonControl::RidavidPreHoldHands2,
       {&SkeletonControl::ridavidHoldHandsObject2, &SkeletonControl::ridavidHugObject1,
        &SkeletonControl::ridavidHugObject2}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n++));
    CharacterWorld v;
    v.QuietRidavid();
    v.te.Step();
    SkeletonControl& r = *v.rigs;
    SceneObject* normal = r.ridavidNormalObject;
    // He walks beforehand, so Idle afterwards shows that the call made him stand. That must happen
    // before the type changes, since only the normal variant listens to it.
    r.RidavidWalk(true);
    // Only the flag is set. In the cases with turned true the rig must therefore keep scale 1 and
    // x 0, and its walk goes on.
    v.ridavid->turned = c.turned;
    std::vector<float> before;
    for (SceneObject* o : v.AllRigs()) before.push_back(o->WorldPosition().x);

    (r.*c.prepare)();
    EXPECT_EQ(r.ridavidType, RigVariant::HoldHands);
    EXPECT_EQ(r.ridavid, normal) << "no rig changes";
    EXPECT_TRUE(v.ridavid->turned);
    EXPECT_EQ(v.Playing(normal), c.turned ? "Walk" : "Idle");
    EXPECT_EQ(normal->localScale.x, c.turned ? 1 : -1);
    EXPECT_EQ(normal->localPosition.x, c.turned ? 0 : 15);
    auto rigsList = v.AllRigs();
    for (size_t i = 0; i < rigsList.size(); ++i) {
      SceneObject* o = rigsList[i];
      // The normal rig is left out because its own shift, 15 or 0, has just been checked.
      if (o == normal) continue;
      bool moves =
          std::any_of(c.moved.begin(), c.moved.end(), [&](RigField f) { return r.*f == o; });
      EXPECT_NEAR(o->WorldPosition().x - before[i], moves ? -0.2f : 0, 1e-5) << o->name;
    }
  }
}

// The preparation moves the normal rig to 15 with scale -1 and the hold-hands rig by -0.2, and the
// last call must undo both. The normal variant is chosen again before it, so the rig being turned
// back is the current one.
TEST_F(SkeletonControlTest, PostHoldHandsTurnsTheNormalRigBack) {
  SkeletonControl& r = *w.rigs;
  const float handsX = r.ridavidHoldHandsObject->WorldPosition().x;
  r.RidavidPreHoldHands();
  r.ChangeRidavidType(RigVariant::HoldHands);
  r.ChangeRidavidType(RigVariant::Normal);
  r.RidavidPostHoldHands();
  EXPECT_EQ(r.ridavidType, RigVariant::Normal);
  EXPECT_FALSE(w.ridavid->turned);
  EXPECT_EQ(r.ridavidNormalObject->localPosition.x, 0);
  EXPECT_EQ(r.ridavidNormalObject->localScale.x, 1);
  EXPECT_NEAR(r.ridavidHoldHandsObject->WorldPosition().x, handsX, 1e-5);
}

TEST_F(SkeletonControlTest, SwingOnlyOnTheSwings) {
  w.rigs->Swing(true);
  EXPECT_EQ(w.Playing(w.rigs->vizer), "Idle");
  w.rigs->ChangeVizerType(RigVariant::Swings);
  SceneObject* rig = w.rigs->vizer;
  // Loop and speed get unsuitable values first, so the checks prove that Swing sets them. A time
  // scale of 0.45 is also what an earlier back swing leaves behind.
  w.Anim(rig)->loop = false;
  w.Anim(rig)->timeScale = 0.45f;
  w.rigs->Swing(true);
  EXPECT_EQ(w.Playing(rig), "Swing higher");
  EXPECT_TRUE(w.Track(rig)->Loop());
  EXPECT_TRUE(w.Anim(rig)->loop);
  EXPECT_EQ(w.Anim(rig)->timeScale, 1);

  // Again while it swings: only the loop setting; the swing goes on.
  w.te.Run(0.5);
  engine::TrackEntry* swing = w.Track(rig);
  w.Anim(rig)->loop = false;
  // The speed of 0.8 must survive the second request: only a fresh start sets it to 1.
  w.Anim(rig)->timeScale = 0.8f;
  w.rigs->Swing(true);
  EXPECT_EQ(w.Track(rig), swing);
  EXPECT_TRUE(w.Anim(rig)->loop);
  EXPECT_FLOAT_EQ(w.Anim(rig)->timeScale, 0.8f);
}

// The stop has three parts: the running stroke ends, the back swing plays for a second, then the
// resting animation loops.
TEST_F(SkeletonControlTest, SwingFalseFinishesTheStrokeThenSwingsBackSlowly) {
  testing_support::LogCapture log;
  w.rigs->ChangeVizerType(RigVariant::Swings);
  SceneObject* rig = w.rigs->vizer;
  w.rigs->Swing(true);
  w.te.Step();
  w.rigs->Swing(false);
  // "Swing higher" lasts 1.5 s; the back swing waits for its end.
  ASSERT_TRUE(w.te.RunUntil([&] { return w.Playing(rig) != "Swing higher"; }, 3));
  // The time includes the frame run by SetUp and the one before the stop was asked for, hence two
  // frames on top of the 1.5 s.
  EXPECT_NEAR(w.te.Now(), 1.5 + 2 * w.te.Dt(), 2 * w.te.Dt());
  EXPECT_EQ(w.Playing(rig), "Back Swing to Stop");
  EXPECT_FALSE(w.Track(rig)->Loop());
  EXPECT_FLOAT_EQ(w.Anim(rig)->timeScale, 0.45f);
  EXPECT_TRUE(log.Contains("!!!!!!!!>??"));

  // The second is game time; it isn't stretched by the rig's slower time scale of 0.45.
  w.te.Run(1.0 - w.te.Dt());
  EXPECT_EQ(w.Playing(rig), "Back Swing to Stop");
  w.te.Step();
  EXPECT_EQ(w.Playing(rig), "animation");
  EXPECT_TRUE(w.Track(rig)->Loop());
  EXPECT_FLOAT_EQ(w.Anim(rig)->timeScale, 0.45f);
  // The slow time scale stays after the swing has come to rest, and only the next Swing(true)
  // brings it back to 1.
  w.te.Run(2.0);
  EXPECT_FLOAT_EQ(w.Anim(rig)->timeScale, 0.45f);
}

// The second hug rig is never the current one, so it has to be started separately. The Hug variant
// leaves both of Ridavid's hug rigs switched on, and they must play together.
TEST_F(SkeletonControlTest, HugPlaysOnBothRigsAndTheSecondHugRig) {
  w.rigs->ChangeVizerType(RigVariant::Hug);
  w.rigs->ChangeRidavidType(RigVariant::Hug);
  w.rigs->Hug();
  for (SceneObject* rig :
       {w.rigs->vizerHugObject, w.rigs->ridavidHugObject1, w.rigs->ridavidHugObject2}) {
    EXPECT_EQ(w.Playing(rig), "animation") << rig->name;
    EXPECT_FALSE(w.Track(rig)->Loop()) << rig->name;
  }
}

TEST_F(SkeletonControlTest, MoveAfterSwingsPlacesBothCharacters) {
  w.rigs->ChangeVizerType(RigVariant::Swings);
  w.rigs->ChangeRidavidType(RigVariant::Swings);
  w.rigs->ChangeVizerType(RigVariant::Normal);
  w.rigs->ChangeRidavidType(RigVariant::Normal);
  w.rigs->MoveAfterSwings();
  EXPECT_EQ(w.vizerObj->localPosition, (engine::Vec3{64.6f, 3.3f, -0.23f}));
  EXPECT_EQ(w.ridavidObj->localPosition, (engine::Vec3{66.3f, 3.3f, 0}));
}

}  // namespace
}  // namespace characters_test
