// Ridavid: keeping his distance ahead of Vizer, walking in place on camera 2, turning to
// face her when she waits and his remarks, footprints, closeness, contacts and respawns.

#include <cmath>

#include "tests/game/characters/character_world.h"

namespace characters_test {
namespace {

// Every test gets a fresh CharacterWorld and starts before its first frame, so positions, the
// camera or the blocking flag can be set before Ridavid first looks at them. Time passes only when
// a test calls Step, Run or RunUntil on the engine in w.
class RidavidTest : public ::testing::Test {
 protected:
  // Sets only the local x of both characters and leaves y and z alone. Called before the first
  // step, it decides the gap Ridavid sees when he first measures it.
  void Place(float vizerX, float ridavidX) {
    w.vizerObj->localPosition.x = vizerX;
    w.ridavidObj->localPosition.x = ridavidX;
  }
  float X() const { return w.ridavidObj->WorldPosition().x; }
  // A turn flips the sign of the rig's x scale, so the sign tells which way he faces. The normal
  // rig is read rather than the current one, so the answer doesn't follow a change of variant.
  bool Mirrored() const { return w.rigs->ridavidNormalObject->localScale.x < 0; }
  double Dt() { return w.te.Dt(); }
  CharacterWorld w;
};

// The test assigns none of these fields itself; one frame must be enough for Ridavid to fill them.
// The other tests step once before calling his methods directly for the same reason.
TEST_F(RidavidTest, FirstFrameFindsHisCollaborators) {
  w.te.Step();
  EXPECT_EQ(w.ridavid->hero, w.vizer);
  EXPECT_EQ(w.ridavid->skeletonControl, w.rigs);
  EXPECT_EQ(w.ridavid->storyLogic, w.story);
  EXPECT_EQ(w.ridavid->dialogue, w.dialogue);
}

// Camera 1: she stands one unit behind him; he sets off after 0.8 s at 0.65, stops at 1.8
// and drifts on at 0.36 for the half second his rig still walks.
TEST_F(RidavidTest, SetsOffWhenSheIsTooCloseAndStopsAtHisDistance) {
  // An assertion that ends the test, because every later measurement needs him on his way.
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 2));
  // One frame is added to the 0.8 s, and one more is allowed either way. The extra 1 % of a frame
  // absorbs rounding in the summed time.
  EXPECT_NEAR(w.te.Now(), 0.8 + Dt(), Dt() * 1.01);
  EXPECT_EQ(X(), kRidavidX) << "he stands while he gets ready";
  EXPECT_FALSE(w.ridavid->currentSequence) << "the start has ended";

  // In the frame where walking turns true he is still at kRidavidX, as checked above. Measuring
  // starts a frame later, so that a frame without movement doesn't lower the speed.
  w.te.Step();
  const double t0 = w.te.Now();
  const float x0 = X();
  w.te.Run(0.5);
  // The distance is compared with the time that really passed, not with 0.5 s, so it doesn't
  // matter how Run rounds to whole frames.
  EXPECT_NEAR(X() - x0, 0.65 * (w.te.Now() - t0), 1e-4);

  ASSERT_TRUE(w.te.RunUntil([&] { return !w.ridavid->walking; }, 3));
  const float stopGap = w.Gap();
  // The gap is checked once a frame, so he can overshoot his distance by at most one frame of
  // walking. With a frame of 0.02 s, for example, he would stop between 1.8 and 1.813.
  EXPECT_GE(stopGap, 1.8f);
  EXPECT_LT(stopGap, 1.8f + 0.65f * Dt() + 1e-4f);
  EXPECT_TRUE(w.rigs->IsRidavidWalking());

  // Two frames more than the half second, so that the rig has surely stopped before the drift is
  // measured. She stands still, so the growth of the gap is his movement alone: 0.36 * 0.5 = 0.18,
  // give or take one frame.
  w.te.Run(0.5 + 2 * Dt());
  EXPECT_FALSE(w.rigs->IsRidavidWalking());
  EXPECT_NEAR(w.Gap() - stopGap, 0.36f * 0.5f, 0.36f * Dt() * 1.01f);
  const float rest = X();
  w.te.Run(1.0);
  // Exact equality is intended: once the rig stands, nothing may add even a tiny step to his
  // position.
  EXPECT_EQ(X(), rest);
  EXPECT_FALSE(w.ridavid->walking);
}

// Vizer starts at x = 2, past him, so the gap is below zero. That also counts as too close, and he
// covers about 0.65 in one second, the same speed as when she is just behind him.
TEST_F(RidavidTest, OvertakenHeWalksAtHisFasterSpeed) {
  Place(2.0f, kRidavidX);
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 2));
  w.te.Step();
  const float x0 = X();
  w.te.Run(1.0);
  EXPECT_NEAR(X() - x0, 0.65f, 0.02f);
}

// The gap of 2.5 is above his distance of 1.8, so she first has to close 0.7 units. Until then he
// must neither walk nor have a start pending.
TEST_F(RidavidTest, WithHisDistanceAheadHeWaitsUntilSheComesCloserThenKeepsPace) {
  Place(kVizerX, kVizerX + 2.5f);
  w.te.Step();
  w.vizer->StartWalking(0);
  while (w.Gap() >= 1.8f) {
    // Ends the loop with a failure if she doesn't get closer within 5 s, instead of letting the
    // test hang.
    ASSERT_LT(w.te.Now(), 5);
    EXPECT_FALSE(w.ridavid->walking);
    EXPECT_FALSE(w.ridavid->currentSequence);
    w.te.Step();
  }
  // The 0.8 s of getting ready counts from the first frame with a gap below 1.8, not from the
  // moment she began to walk.
  const double closer = w.te.Now();
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 2));
  EXPECT_NEAR(w.te.Now() - closer, 0.8, Dt() * 1.01);

  // While she walks he keeps pace, never falling back inside his distance for long.
  w.te.Run(5);
  EXPECT_TRUE(w.ridavid->walking);
  EXPECT_GE(w.Gap(), 1.8f - 1e-4f);
  EXPECT_LT(w.Gap(), 1.8f + 0.65f * Dt() + 1e-3f);

  // She stops: he is far enough ahead, so he stops at once.
  w.vizer->StopWalking();
  w.te.Step();
  EXPECT_FALSE(w.ridavid->walking);
}

// On camera 2 the distance doesn't matter: he starts although he is 5 units ahead, and his x stays
// the same throughout. Two animations have to agree here, the one on his rig and the one of
// ridavidAnimator, which follows later at both the start and the stop.
TEST_F(RidavidTest, OnCameraTwoHeWalksInPlaceWheneverSheWalks) {
  w.dialogue->currentCamera = 2;
  Place(kRidavidX - 5, kRidavidX);
  w.te.Step();
  w.vizer->StartWalking(0);
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 2));
  EXPECT_TRUE(w.rigs->IsRidavidWalking());
  EXPECT_FALSE(w.ridavid->ridavidAnimator->GetBool("isWalking"));
  // Running to one frame before the expected time and then stepping once pins the change to a
  // single frame. The same pattern is used below for the stop, where the flag stays on for 1.0 s
  // although the rig stands at once.
  w.te.Run(0.2 - Dt());
  EXPECT_FALSE(w.ridavid->ridavidAnimator->GetBool("isWalking"));
  w.te.Step();
  EXPECT_TRUE(w.ridavid->ridavidAnimator->GetBool("isWalking"));
  w.te.Run(1.0);
  EXPECT_EQ(X(), kRidavidX);

  w.vizer->StopWalking();
  w.te.Step();
  EXPECT_FALSE(w.ridavid->walking);
  EXPECT_EQ(w.Playing(w.rigs->ridavid), "Idle") << "his rig stands at once";
  w.te.Run(1.0 - Dt());
  EXPECT_TRUE(w.ridavid->ridavidAnimator->GetBool("isWalking"));
  w.te.Step();
  EXPECT_FALSE(w.ridavid->ridavidAnimator->GetBool("isWalking"));
  EXPECT_EQ(X(), kRidavidX);
}

// The block must win over her walking: he stops in the next frame, and his rig is at rest
// afterwards.
TEST_F(RidavidTest, BlockedHeStopsAtOnceThoughSheWalksOn) {
  w.te.Step();
  w.vizer->StartWalking(0);
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 2));
  w.te.Run(0.3);
  w.ridavid->blockWalking = true;
  w.te.Step();
  EXPECT_FALSE(w.ridavid->walking);
  EXPECT_TRUE(w.vizer->isWalking);
  w.te.Run(2.0);
  EXPECT_FALSE(w.ridavid->walking);
  // No start may be pending while he is blocked, or he would set off from a sequence begun before
  // he was let go.
  EXPECT_FALSE(w.ridavid->currentSequence);
  EXPECT_FALSE(w.rigs->IsRidavidWalking());
  // Vizer walks past him; he only follows once he is let go.
  w.ridavid->blockWalking = false;
  // The limit of 1 s leaves room for the 0.8 s he needs to get ready, but for little more.
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 1));
}

TEST_F(RidavidTest, AfterStandingHeTurnsToHerAndTurnsForwardWhenHeSetsOffAgain) {
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 2));
  ASSERT_TRUE(w.te.RunUntil([&] { return !w.ridavid->walking; }, 4));
  const double stoppedAt = w.te.Now();
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->turned; }, 4));
  // The 2.55 s count from the frame in which walking goes off. His rig walks on for the first half
  // second of that time.
  EXPECT_NEAR(w.te.Now() - stoppedAt, 2.55, Dt() * 1.01);
  EXPECT_TRUE(Mirrored());
  EXPECT_EQ(w.rigs->ridavidNormalObject->localPosition.x, 15);
  EXPECT_EQ(w.ridavid->timesTurned, 1) << "she had kept him waiting long enough to count";
  // This is the first counted turn, and a remark comes only with the second, so neither node may
  // have begun.
  EXPECT_EQ(w.NodesBegun(138) + w.NodesBegun(139), 0);

  // Her first timer does not run while he faces her.
  const float waited = w.ridavid->vizerStopTimer;
  w.te.Run(1.0);
  EXPECT_EQ(w.ridavid->vizerStopTimer, waited);

  w.vizer->StartWalking(1);
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 3));
  // The turn back has to happen exactly once before he walks. Without it he would walk mirrored,
  // with his rig still moved by 15.
  EXPECT_FALSE(w.ridavid->turned);
  EXPECT_FALSE(Mirrored());
  EXPECT_EQ(w.rigs->ridavidNormalObject->localPosition.x, 0);
}

// The turn-around sequence on its own, with the waiting timers set by hand.
class RidavidTurnTest : public RidavidTest {
 protected:
  // Ridavid is quieted and Vizer disabled before the first frame, so the timers and flags a test
  // sets by hand keep their values. A timer set to exactly 2.5 would otherwise pass the limit
  // while the sequence waits.
  void SetUp() override {
    w.QuietRidavid();
    w.vizer->enabled = false;
    w.te.Step();
  }
  // Starts one turn sequence under known conditions. If he already faces her he is turned back
  // first, because the sequence leaves a turned Ridavid alone. Both default timers are 3, above
  // the limit of 2.5, so a plain Turn() both turns him and counts.
  void Turn(float timer1 = 3, float timer2 = 3) {
    if (w.ridavid->turned) w.rigs->RidavidTurn2();
    w.ridavid->walking = false;
    w.ridavid->vizerStopTimer = timer1;
    w.ridavid->vizerStopTimer2 = timer2;
    w.ridavid->StartSequence(w.ridavid->StopWalking());
  }
};

// The cases build on each other in one world, so their order matters. The node columns are running
// totals: turn 2 begins node 138, turn 4 begins node 139, turn 7 begins 138 again, and turns 8 and
// 9 add nothing.
TEST_F(RidavidTurnTest, TheSecondFourthAndSeventhCountedTurnsRemark) {
  struct Case {
    int count, node138, node139;
  } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 1}, {5, 1, 1},
               {6, 1, 1}, {7, 2, 1}, {8, 2, 1}, {9, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("turn " + std::to_string(c.count));
    Turn();
    w.te.Run(2.55 - Dt());
    EXPECT_FALSE(w.ridavid->turned);
    w.te.Step();
    EXPECT_TRUE(w.ridavid->turned);
    EXPECT_TRUE(Mirrored());
    EXPECT_EQ(w.ridavid->timesTurned, c.count);
    EXPECT_EQ(w.NodesBegun(138), c.node138);
    EXPECT_EQ(w.NodesBegun(139), c.node139);
  }
}

// Turning and counting are separate decisions: in all three cases he does turn, but timesTurned
// stays 0 and no remark begins. The limit is strict, so a second timer of exactly 2.5 isn't
// enough.
TEST_F(RidavidTurnTest, ATurnWhileTalkingOrTooSoonIsNotCounted) {
  struct Case {
    const char* name;
    float timer2;
    bool script, question;
  } cases[] = {
      {"second timer not past 2.5", 2.5f, false, false},
      {"a script runs", 3, true, false},
      {"a question is up", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both flags are written in every case, so a value from the case before can't carry over.
    w.dialogue->scriptInProgress = c.script;
    w.dialogue->questionUp = c.question;
    Turn(3, c.timer2);
    w.te.Run(2.6);
    EXPECT_TRUE(w.ridavid->turned);
    EXPECT_EQ(w.ridavid->timesTurned, 0);
  }
  EXPECT_EQ(w.NodesBegun(138) + w.NodesBegun(139), 0);
}

// Each case breaks just one condition while the others would allow a turn, so a failure names the
// condition that was ignored. Each also builds its own world, because the variant and the flags
// would otherwise leak into the next one.
TEST_F(RidavidTurnTest, HeDoesNotTurnUnlessSheHasKeptHimWaiting) {
  struct Case {
    const char* name;
    bool turned;
    game::RigVariant ridavidType;
    bool vizerWalking;
    float timer1;
  } cases[] = {
      {"already facing her", true, game::RigVariant::Normal, false, 3},
      {"another variant", false, game::RigVariant::HoldHands, false, 3},
      {"she walks", false, game::RigVariant::Normal, true, 3},
      {"first timer not past 2.5", false, game::RigVariant::Normal, false, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterWorld v;
    v.QuietRidavid();
    v.vizer->enabled = false;
    v.te.Step();
    v.ridavid->vizerStopTimer = c.timer1;
    v.ridavid->vizerStopTimer2 = 3;
    // Only the flag is set, not the rig. In the first case the scale must therefore still be 1 at
    // the end; a second turn would show as -1.
    v.ridavid->turned = c.turned;
    v.rigs->ridavidType = c.ridavidType;
    v.vizer->isWalking = c.vizerWalking;
    v.ridavid->StartSequence(v.ridavid->StopWalking());
    v.te.Run(3);
    EXPECT_EQ(v.ridavid->turned, c.turned);
    EXPECT_EQ(v.rigs->ridavidNormalObject->localScale.x, 1);
    EXPECT_EQ(v.ridavid->timesTurned, 0);
  }
}

TEST_F(RidavidTurnTest, HeTurnsOnlyOnceHeStandsAndHisRigHasStopped) {
  w.rigs->RidavidWalk(true);
  Turn();
  // Turn() has just cleared walking, so it is set again after the sequence began. The sequence
  // must look at the flag when its wait is over, not when it starts.
  w.ridavid->walking = true;
  w.te.Run(3);
  EXPECT_FALSE(w.ridavid->turned) << "still walking";
  w.ridavid->walking = false;
  w.te.Run(1);
  EXPECT_FALSE(w.ridavid->turned) << "his rig still walks";
  w.rigs->RidavidWalk(false);
  // One frame is enough, because the 2.55 s are long past and the sequence waits only for the rig
  // to leave its walk.
  w.te.Step();
  EXPECT_TRUE(w.ridavid->turned);
  EXPECT_TRUE(Mirrored());
}

// The first sequence is 3.7 s old and the second 2.7 s when the rig stops, so both are ready in
// the same frame. The later one must check turned again after its wait. Otherwise it would mirror
// him back, move the rig to 30 and count a second turn.
TEST_F(RidavidTurnTest, TwoWaitingTurnsMirrorHimOnlyOnce) {
  w.rigs->RidavidWalk(true);
  Turn();
  w.te.Run(1.0);
  Turn();
  w.te.Run(2.7);  // both now wait for his rig to stop
  w.rigs->RidavidWalk(false);
  w.te.Step();
  EXPECT_TRUE(w.ridavid->turned);
  EXPECT_TRUE(Mirrored());
  EXPECT_EQ(w.rigs->ridavidNormalObject->localPosition.x, 15);
  EXPECT_EQ(w.ridavid->timesTurned, 1);
}

// Footprints come from the walk animation's time on his current rig: a right one in
// 0.3-0.4 s, a left one in 1.2-1.3 s, alternating, starting with the left.
class RidavidFootprintTest : public RidavidTest {
 protected:
  // Ridavid stays enabled, since his own frames lay the prints, while the disabled Vizer keeps
  // isWalking as set here. The walk is asked for after the first step, because that frame makes
  // the normal rig current.
  void SetUp() override {
    w.dialogue->currentCamera = 2;  // he walks in place: only the feet matter
    w.vizer->enabled = false;
    w.vizer->isWalking = true;
    w.ridavid->walking = true;
    w.te.Step();
    w.rigs->RidavidWalk(true);
  }
  size_t Lefts() { return w.PrintsOf("RidavidStepL").size(); }
  size_t Rights() { return w.PrintsOf("RidavidStepR").size(); }
  // Steps until the walk animation's time is past t of its cycle number `cycle` (0 first).
  void RunTo(int cycle, float t) {
    // The track time keeps rising over the loops of 1.6 s, so RunTo(1, 0.45f) waits for 1.6 + 0.45
    // = 2.05. The 10 s limit ends the loop if the animation stands still. The entry is fetched
    // once, so the walk must not be restarted meanwhile.
    const double end = w.te.Now() + 10;
    auto* entry = w.Track(w.rigs->ridavid);
    while (entry->TrackTime() < cycle * 1.6f + t && w.te.Now() < end) w.te.Step();
  }
};

// The first pass of the right foot's window, at 0.3-0.4 s, leaves nothing, because the left foot
// has to begin. A window can last several frames, but leftRight flips with the first print, so one
// pass gives one print.
TEST_F(RidavidFootprintTest, LeftThenRightOnePerPassOfEachWindow) {
  RunTo(0, 1.15f);
  EXPECT_EQ(Lefts(), 0u);
  RunTo(0, 1.35f);
  ASSERT_EQ(Lefts(), 1u);
  EXPECT_EQ(Rights(), 0u);
  EXPECT_TRUE(w.ridavid->leftRight);
  SceneObject* left = w.PrintsOf("RidavidStepL")[0];
  // The print has no parent, so it stays where it was laid when he moves on.
  EXPECT_EQ(left->Parent(), nullptr);
  EXPECT_NEAR(left->WorldPosition().x, kRidavidX - 4.7f, 1e-5);
  EXPECT_NEAR(left->WorldPosition().y, kPathY + 2.4f, 1e-5);
  EXPECT_NEAR(left->localScale.x, 19 * kPrintScaleX, 1e-5);
  EXPECT_NEAR(left->localScale.y, 19 * kPrintScaleY, 1e-5);
  EXPECT_EQ(left->localScale.z, 0);

  RunTo(1, 0.45f);
  ASSERT_EQ(Rights(), 1u);
  EXPECT_EQ(Lefts(), 1u);
  EXPECT_FALSE(w.ridavid->leftRight);
  SceneObject* right = w.PrintsOf("RidavidStepR")[0];
  EXPECT_NEAR(right->WorldPosition().x, kRidavidX - 4.7f, 1e-5);
  EXPECT_NEAR(right->WorldPosition().y, kPathY - 1, 1e-5);

  RunTo(1, 1.35f);
  EXPECT_EQ(Lefts(), 2u);
  EXPECT_EQ(Rights(), 1u);
}

// From about 1.12 s the animation jumps by 0.2 s to about 1.32 s, so no frame sees the time
// between 1.2 and 1.3. The right window of the next cycle then passes unused, and the order
// resumes with the left foot at 1.2 s of that cycle.
TEST_F(RidavidFootprintTest, AFrameThatJumpsOverTheWindowLeavesNoneAndTheFeetWait) {
  RunTo(0, 1.12f);
  w.Anim(w.rigs->ridavid)->AdvanceState(0.2f);  // one long frame over 1.2-1.3
  RunTo(1, 1.15f);
  EXPECT_EQ(Lefts(), 0u);
  EXPECT_EQ(Rights(), 0u) << "the right foot waits for the left one";
  EXPECT_FALSE(w.ridavid->leftRight);
  RunTo(1, 1.35f);
  EXPECT_EQ(Lefts(), 1u);
  EXPECT_EQ(Rights(), 0u);
}

// Pavement suppresses only the print. The flag still changes with every foot, so the order of the
// feet is kept.
TEST_F(RidavidFootprintTest, OnPavementTheFeetAlternateWithoutPrints) {
  w.ridavid->pavement = true;
  RunTo(0, 1.35f);
  EXPECT_TRUE(w.ridavid->leftRight);
  RunTo(1, 0.45f);
  EXPECT_FALSE(w.ridavid->leftRight);
  EXPECT_EQ(Lefts() + Rights(), 0u);
}

TEST_F(RidavidFootprintTest, StandingHeLeavesNone) {
  w.ridavid->walking = false;
  // Her flag has to go off as well: on camera 2 her walking alone would make him start again.
  w.vizer->isWalking = false;
  RunTo(1, 1.35f);
  EXPECT_EQ(Lefts() + Rights(), 0u);
}

TEST_F(RidavidTest, ASnowballHitRemovesTheBallPlaysVizersHitSoundAndShowsTheParticles) {
  w.QuietRidavid();
  w.te.Step();
  w.snowball->SetActive(true);
  // The handler is called directly, so this test needs no physics. The flight into a real trigger
  // area is tested with the rig control.
  w.ridavid->OnTriggerEnter2D(*w.snowball);
  EXPECT_EQ(w.Playing(w.rigs->ridavid), "Snowball hit");
  EXPECT_EQ(w.vizer->audioSourceFootsteps->clip, w.vizer->snowball_hit_sound);
  EXPECT_TRUE(w.vizer->audioSourceFootsteps->IsPlaying());
  EXPECT_TRUE(w.particles->ActiveSelf());
  EXPECT_EQ(w.rigs->snowball, nullptr) << "the rig control lets go of the removed ball";
  w.te.Step();
  EXPECT_EQ(w.Scene().FindObject("Snowball"), nullptr);
  // A later throw finds no ball and breaks nothing.
  w.rigs->ThrowSnowball();
  // The throw shows the ball only after 0.5 s, so a run of 1 s covers the moment at which the
  // missing ball would be used.
  w.te.Run(1.0);
}

// Every case gets its own world, because the pavement flag would stay set. The particles must stay
// off in all three, as they belong to the snowball contact.
TEST_F(RidavidTest, ContactsByTag) {
  struct Case {
    const char* tag;
    bool close, pavement;
  } cases[] = {{"Vizer", true, false}, {"Pavement", false, true}, {"Untagged", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    CharacterWorld v;
    v.QuietRidavid();
    v.te.Step();
    SceneObject* other = v.Scene().CreateObject("Other");
    other->tag = c.tag;
    v.ridavid->OnTriggerEnter2D(*other);
    EXPECT_EQ(v.story->closeToRidavid, c.close);
    EXPECT_EQ(v.ridavid->pavement, c.pavement);
    EXPECT_FALSE(v.particles->ActiveSelf());
    // The director may clear the flag; the next contact sets it again.
    v.story->closeToRidavid = false;
    v.ridavid->OnTriggerEnter2D(*other);
    EXPECT_EQ(v.story->closeToRidavid, c.close);
  }
}

TEST_F(RidavidTest, EveryHouseContactStartsTheDoorSceneOnRidavid) {
  w.QuietRidavid();
  // The story gets its partners by hand, before the first frame, because the door scene works on
  // them as soon as the contact starts it.
  w.story->ridavid = w.ridavid;
  w.story->skeletonControl = w.rigs;
  w.story->musicPlayer = w.music;
  w.te.Step();
  w.ridavid->walking = true;
  SceneObject* house = w.Scene().CreateObject("House");
  house->tag = "House";
  const size_t before = w.Scene().Sequences().Count();
  w.ridavid->OnTriggerEnter2D(*house);
  EXPECT_FALSE(w.ridavid->walking);
  EXPECT_EQ(w.rigs->ridavidType, game::RigVariant::HoldHands);
  EXPECT_FLOAT_EQ(w.ridavid->acceptableDistance, 1.25f);
  w.ridavid->OnTriggerEnter2D(*house);
  int starts = 0;
  // Starts are counted by searching the trace for this exact text, so a change to the trace format
  // or the sequence name makes the count 0.
  for (const auto& l : w.te.GetEngine().GetTrace().Lines())
    starts += l.find("\"sequence-start\",\"name\":\"StopByTheDoor\"") != std::string::npos;
  EXPECT_EQ(starts, 2);
  // Both wait for Vizer to come close, on Ridavid: they end with his sequences.
  EXPECT_EQ(w.Scene().Sequences().Count(), before + 2);
  w.ridavid->StopAllSequences();
  EXPECT_EQ(w.Scene().Sequences().Count(), before);
}

// The distance is signed, his x minus hers. At -2 she is past him and counts as close even with an
// acceptable distance of 0.01, which an absolute distance of 2 would not.
TEST_F(RidavidTest, ClosenessIsMeasuredOnlyWhileVizerIsInHisArea) {
  struct Case {
    bool close;
    float gap, acceptable;
    bool before, after;
  } cases[] = {
      {true, 1.0f, 0.85f, false, false}, {true, 0.5f, 0.85f, false, true},
      {true, 1.0f, 0.85f, true, false},  {true, -2.0f, 0.85f, false, true},  // she stands ahead
      {true, -2.0f, 0.01f, false, true}, {false, 0.5f, 0.85f, false, false},
      {false, 5.0f, 0.85f, true, true},  // keeps its last value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("close " + std::to_string(c.close) + ", gap " + std::to_string(c.gap));
    CharacterWorld v;
    // He must not set off, or the gap would no longer be the one in the table.
    v.ridavid->blockWalking = true;
    v.ridavidObj->localPosition.x = kVizerX + c.gap;
    v.ridavid->acceptableDistance = c.acceptable;
    v.story->closeToRidavid = c.close;
    v.story->hugCloseToRidavid = c.before;
    v.te.Step();
    EXPECT_EQ(v.story->hugCloseToRidavid, c.after);
  }
}

// The first timer decides whether he turns and stops when he faces her or camera 2 is on. The
// second decides whether a turn counts and stops while a script runs or a question is up. Her
// walking stops both.
TEST_F(RidavidTest, WaitingTimersRunOnlyWhileSheStands) {
  struct Case {
    const char* name;
    bool vizerWalking, turned;
    int camera;
    bool script, question;
    bool first, second;
  } cases[] = {
      {"standing", false, false, 1, false, false, true, true},
      {"walking", true, false, 1, false, false, false, false},
      {"he faces her", false, true, 1, false, false, false, true},
      {"camera 2", false, false, 2, false, false, false, true},
      {"a script runs", false, false, 1, true, false, true, false},
      {"a question is up", false, false, 1, false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharacterWorld v;
    v.vizer->enabled = false;
    v.ridavid->blockWalking = true;
    v.vizer->isWalking = c.vizerWalking;
    v.ridavid->turned = c.turned;
    v.dialogue->currentCamera = c.camera;
    v.dialogue->scriptInProgress = c.script;
    v.dialogue->questionUp = c.question;
    v.te.Run(1.0);
    EXPECT_NEAR(v.ridavid->vizerStopTimer, c.first ? 1 : 0, 1e-4);
    EXPECT_NEAR(v.ridavid->vizerStopTimer2, c.second ? 1 : 0, 1e-4);
  }
}

// Here the sequence runs on the dialogue object instead of on Ridavid, with walking already true.
// The rig walks in all three cases; only the picture depends on the camera and the swings.
TEST_F(RidavidTest, AStartFromTheCameraSwitchStartsHisCameraTwoPictureOnlyOnCameraTwo) {
  struct Case {
    int camera;
    bool swings, picture;
  } cases[] = {{2, false, true}, {2, true, false}, {1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("camera " + std::to_string(c.camera) + (c.swings ? " on the swings" : ""));
    CharacterWorld v;
    v.QuietRidavid();
    v.te.Step();
    v.ridavid->walking = true;
    v.dialogue->currentCamera = c.camera;
    v.swings3->SetActive(c.swings);
    v.dialogue->StartSequence(v.ridavid->StartWalking());
    // The whole start takes 1.0 s, which fits 0.8 s of getting ready plus the 0.2 s by which the
    // picture follows in the camera 2 test.
    v.te.Run(1.0 - v.te.Dt());
    EXPECT_FALSE(v.ridavid->ridavidAnimator->GetBool("isWalking"));
    v.te.Step();
    EXPECT_EQ(v.ridavid->ridavidAnimator->GetBool("isWalking"), c.picture);
    EXPECT_TRUE(v.ridavid->walking);
    EXPECT_TRUE(v.rigs->IsRidavidWalking());
  }
}

// Only x comes from the spawn point; he keeps his own y and z. The gap of 1.5 - 0.25 = 1.25 must
// be taken before he moves, and she lands at 40 - 1.25 = 38.75 with his y and z.
TEST_F(RidavidTest, RespawnKeepsTheGapAndPutsVizerOnHisLine) {
  w.QuietRidavid();
  w.te.Step();
  w.ridavidObj->localPosition = {1.5f, 3.3f, 0.25f};
  w.vizerObj->localPosition = {0.25f, 2.0f, 5};
  SceneObject* spawn = w.Scene().CreateObject("Spawn");
  spawn->localPosition = {40, 10, 3};
  w.ridavid->Respawn(spawn);
  EXPECT_EQ(w.ridavidObj->WorldPosition(), (engine::Vec3{40, 3.3f, 0.25f}));
  EXPECT_EQ(w.vizerObj->WorldPosition(), (engine::Vec3{38.75f, 3.3f, 0.25f}));
}

// At a gap of 2.5 he would wait with his usual 1.8, and she stands still, so only the new distance
// can send him off. He then needs about 1 / 0.65 = 1.5 s to reach 3.5, well within the limit.
TEST_F(RidavidTest, ALongerDistanceSendsHimOnEarlier) {
  Place(kVizerX, kVizerX + 2.5f);
  w.ridavid->ChangeCurrentDistance(3.5f);
  EXPECT_FLOAT_EQ(w.ridavid->currentDistance, 3.5f);
  ASSERT_TRUE(w.te.RunUntil([&] { return w.ridavid->walking; }, 1.0));
  ASSERT_TRUE(w.te.RunUntil([&] { return !w.ridavid->walking; }, 3.0));
  EXPECT_GE(w.Gap(), 3.5f);
}

TEST_F(RidavidTest, StopWalkingImmediatelyStandsHisRigAtOnce) {
  w.QuietRidavid();
  w.te.Step();
  w.rigs->RidavidWalk(true);
  // No frame passes between this call and the check, so the rig can't walk on for the half second
  // of a normal stop.
  w.ridavid->StopWalkingImmediately();
  EXPECT_EQ(w.Playing(w.rigs->ridavid), "Idle");
}

}  // namespace
}  // namespace characters_test
