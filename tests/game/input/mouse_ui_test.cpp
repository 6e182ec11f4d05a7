// The gesture indicator: filling and draining the circle, both buttons, the swipes and their
// acceptance windows, the swings' alternation, and the picture it shows.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "tests/game/frontend/overlay_fixture.h"

namespace {

using overlay_test::kDt;
using overlay_test::Options;
using World = overlay_test::OverlayWorld<game::UIController>;
using game::Gesture;

// What the player holds.
enum class Hold { Nothing, Primary, Secondary, PrimaryAndSecondary, Middle, OneFinger, TwoFingers };

// Sends the input for a hold without advancing time, so the caller has to step the world before
// the game reacts. The touch ids 1 and 2 are the ones Release lifts; a new kind of hold must use
// ids and buttons that Release knows.
void Press(World& w, Hold h) {
  auto& in = w.te.Input();
  switch (h) {
    case Hold::Nothing:
      break;
    case Hold::Primary:
      in.PressMouseButton(engine::kPrimaryButton);
      break;
    case Hold::Secondary:
      in.PressMouseButton(engine::kSecondaryButton);
      break;
    case Hold::PrimaryAndSecondary:
      in.PressMouseButton(engine::kPrimaryButton);
      in.PressMouseButton(engine::kSecondaryButton);
      break;
    case Hold::Middle:
      in.PressMouseButton(engine::kMiddleButton);
      break;
    case Hold::OneFinger:
      in.TouchDown(1, {300, 300});
      break;
    case Hold::TwoFingers:
      in.TouchDown(1, {300, 300});
      in.TouchDown(2, {900, 300});
      break;
  }
}

// Lets go of everything Press can put down, whatever was really held, so callers need not remember
// the hold.
void Release(World& w) {
  auto& in = w.te.Input();
  for (int b : {engine::kPrimaryButton, engine::kSecondaryButton, engine::kMiddleButton})
    in.ReleaseMouseButton(b);
  in.TouchUp(1);
  in.TouchUp(2);
}

// A world on the main menu (no opening), with a gesture asked for.
void Ask(World& w, Gesture kind, Options o = {}) {
  // The world must have started before the gesture is asked for. MouseEnable also sets the filling
  // rate, so a test that wants its own rate has to write it after this call.
  w.BuildAndStart(o);
  w.ui->MouseEnable(kind);
}

// --- the circle ---

struct FillCase {
  // One way of holding and what the circle should make of it. A row with a negative fullAfter
  // expects an empty circle and no flag however long the hold lasts.
  const char* name;
  Gesture kind;
  float rate;  // < 0: the rate MouseEnable leaves
  Hold hold;
  double seconds;  // held this long
  float fill;      // fill amount then
  // Seconds of holding until the result flag is up (the frame after the fill reaches 1);
  // < 0: never.
  double fullAfter;
};

// A frame is 1/64 s, and the fill grows by rate / 64 in each. At 1.05 that is 0.0164, so 61 frames
// reach 1 and the flag follows on the 62nd. At 0.55 it takes 117 frames, and the flag comes on the
// 118th. At rate 1 it is 64 frames plus one, and at HoldBoth's own 0.5 it is 128 plus one.
const FillCase kFills[] = {
    {"hold the primary button, rate 1", Gesture::Hold, -1, Hold::Primary, 0.5, 0.5f, 1 + kDt},
    {"a touch is the primary button", Gesture::Hold, -1, Hold::OneFinger, 0.5, 0.5f, 1 + kDt},
    {"rate 1.05 set by a scene", Gesture::Hold, 1.05f, Hold::Primary, 0.5, 0.525f, 62 * kDt},
    {"rate 0.55 set by a scene", Gesture::Hold, 0.55f, Hold::Primary, 1, 0.55f, 118 * kDt},
    {"the secondary button alone does not hold", Gesture::Hold, -1, Hold::Secondary, 1, 0, -1},
    {"both buttons at the rate HoldBoth leaves", Gesture::HoldBoth, -1, Hold::PrimaryAndSecondary,
     1, 0.5f, 2 + kDt},
    {"the middle button holds both", Gesture::HoldBoth, -1, Hold::Middle, 1, 0.5f, 2 + kDt},
    {"two fingers hold both", Gesture::HoldBoth, -1, Hold::TwoFingers, 1, 0.5f, 2 + kDt},
    {"both buttons at rate 1 set by a scene", Gesture::HoldBoth, 1, Hold::PrimaryAndSecondary, 0.5,
     0.5f, 1 + kDt},
    {"the primary button alone does not hold both", Gesture::HoldBoth, -1, Hold::Primary, 1, 0, -1},
    {"one finger does not hold both", Gesture::HoldBoth, -1, Hold::OneFinger, 1, 0, -1},
};

TEST(MouseUICircle, FillsAtTheRateWhileHeldAndRaisesItsFlagOnceFull) {
  for (const auto& c : kFills) {
    SCOPED_TRACE(c.name);
    World w;
    Ask(w, c.kind);
    if (c.rate >= 0) w.mouse->fillingRate = c.rate;
    // A reference, so that later checks read the controller's current value and not a copy taken
    // before the hold.
    bool& full = c.kind == Gesture::Hold ? w.ui->mouseCircleFull : w.ui->bothMouseButtonsHold;
    const char* flagName = c.kind == Gesture::Hold ? "mouseCircleFull" : "bothMouseButtonsHold";
    Press(w, c.hold);
    w.Advance(c.seconds);
    EXPECT_NEAR(w.mouse->circle->FillAmount(), c.fill, 1e-4);
    if (c.fullAfter < 0) {
      // Three more seconds is longer than the slowest fill in the table, so a hold that counted at
      // all would have shown by now.
      w.Advance(3);
      EXPECT_FALSE(full);
      EXPECT_FLOAT_EQ(w.mouse->circle->FillAmount(), 0);
      EXPECT_TRUE(w.Events("gesture", "flag").empty());
      continue;
    }
    // The flag comes up on the frame after the fill reaches 1, not before.
    w.Advance(c.fullAfter - c.seconds - kDt);
    EXPECT_FALSE(full);
    w.te.Step();
    EXPECT_TRUE(full);
    EXPECT_FLOAT_EQ(w.mouse->circle->FillAmount(), 1);
    w.Advance(1);  // it stays up, reported once
    EXPECT_TRUE(full);
    // The trace holds a single entry although the button stayed down for another second, so the
    // flag is raised once and not on every frame.
    EXPECT_EQ(w.Events("gesture", "flag"), std::vector<std::string>{flagName});
  }
}

TEST(MouseUICircle, DrainsAtHalfPerSecondWhenLetGoAndResumesFromThere) {
  // The drain does not depend on the filling rate. At 0.55 the fill goes 0.1375, 0.0125, 0.15; at
  // 2 it goes 0.5, 0.375, 0.875. No rate here reaches 1, so the flag has to stay down throughout.
  for (float rate : {1.0f, 0.55f, 2.0f}) {
    SCOPED_TRACE(rate);
    World w;
    Ask(w, Gesture::Hold);
    w.mouse->fillingRate = rate;
    Press(w, Hold::Primary);
    w.Advance(0.25);
    const float held = 0.25f * rate;
    EXPECT_NEAR(w.mouse->circle->FillAmount(), held, 1e-4);
    Release(w);
    w.Advance(0.25);
    EXPECT_NEAR(w.mouse->circle->FillAmount(), held - 0.125f, 1e-4);
    Press(w, Hold::Primary);
    w.Advance(0.25);
    EXPECT_NEAR(w.mouse->circle->FillAmount(), held - 0.125f + held, 1e-4);
    Release(w);
    // Five seconds could drain 2.5, far more than any of the fills left here, so this also checks
    // that the amount does not go below 0.
    w.Advance(5);
    EXPECT_FLOAT_EQ(w.mouse->circle->FillAmount(), 0);  // stops at empty
    EXPECT_FALSE(w.ui->mouseCircleFull);
  }
}

TEST(MouseUICircle, LettingGoAfterTheFlagKeepsItUpUntilTheGestureIsReset) {
  World w;
  Ask(w, Gesture::Hold);
  Press(w, Hold::Primary);
  // 80 frames: the circle is full after 64 and the flag is up after 65.
  w.Advance(1.25);
  ASSERT_TRUE(w.ui->mouseCircleFull);
  Release(w);
  w.Advance(1);
  EXPECT_TRUE(w.ui->mouseCircleFull);
  // The circle drains from 1 by half in one second even though the flag remains, so the two must
  // not be derived from each other. MouseDisable then resets both.
  EXPECT_NEAR(w.mouse->circle->FillAmount(), 0.5f, 1e-4);
  w.ui->MouseDisable();
  EXPECT_FALSE(w.ui->mouseCircleFull);
  EXPECT_FLOAT_EQ(w.mouse->circle->FillAmount(), 0);
}

// --- both buttons ---

struct BothCase {
  Hold hold;
  bool raised;
};

TEST(MouseUIBothButtons, RaisedOnTheFirstFrameBothAreDown) {
  const BothCase cases[] = {
      {Hold::PrimaryAndSecondary, true}, {Hold::Middle, true},
      {Hold::TwoFingers, true},          {Hold::Primary, false},
      {Hold::Secondary, false},          {Hold::OneFinger, false},
  };
  for (const auto& c : cases) {
    // The trace prints the position in Hold: 1 is Primary, 2 Secondary, 3 both, 4 Middle, 5 one
    // finger, 6 two fingers.
    SCOPED_TRACE(static_cast<int>(c.hold));
    World w;
    Ask(w, Gesture::BothButtons);
    // A frame with nothing held comes first, so that the flag can be put down to the press and not
    // to asking for the gesture.
    w.te.Step();
    EXPECT_FALSE(w.ui->bothMouseButtons);
    Press(w, c.hold);
    w.te.Step();
    EXPECT_EQ(w.ui->bothMouseButtons, c.raised);
    EXPECT_FLOAT_EQ(w.mouse->circle->FillAmount(), 0);  // no circle for this gesture
    EXPECT_EQ(w.Events("gesture", "flag").size(), c.raised ? 1u : 0u);
  }
}

TEST(MouseUIBothButtons, NotWatchedWhileTheCircleIsAskedFor) {
  World w;
  Ask(w, Gesture::HoldBoth);
  w.ui->bothMouseButtonsEvent = true;  // both asked at once: the circle wins
  Press(w, Hold::PrimaryAndSecondary);
  w.te.Step();
  EXPECT_FALSE(w.ui->bothMouseButtons);
  EXPECT_GT(w.mouse->circle->FillAmount(), 0);
}

// --- swipes ---

// Swipes with the arrow keys, one per frame.
void Key(World& w, engine::Key k) {
  // Takes exactly one frame, which callers must count in their timing. The release is sent after
  // the step, so the game sees it in the next frame, and the same key can then be pressed afresh.
  w.te.Input().PressKey(k);
  w.te.Step();
  w.te.Input().ReleaseKey(k);
}

// A left swipe, then a right one 1.5 seconds later, on the swings rig: the left swipe is
// asked for again and the swipe timer runs from 0.
void SwingOnce(World& w) {
  // The checks in here are fatal for this helper alone: a failed one returns to the calling test,
  // which goes on.
  Key(w, engine::Key::Left);
  ASSERT_TRUE(w.ui->mouseSwingRightEvent);
  // One frame less than 1.5 s, because the swipe below takes a frame of its own: 95 + 1 = 96
  // frames, inside the window in which a swipe is accepted.
  w.Advance(1.5 - kDt);
  Key(w, engine::Key::Right);
  ASSERT_TRUE(w.ui->mouseSwingLeftEvent);
  ASSERT_EQ(w.ui->swingsTutorial, 1);
}

TEST(MouseUISwipe, AcceptedOnlyStrictlyBetweenOneAndFiveSecondsAfterTheLastOne) {
  struct Case {
    int frames;  // after the accepted swipe: the swipe timer reads frames / 64
    bool accepted;
  } cases[] = {
      {32, false},                                          // 0.5 s
      {64, false},                                          // exactly 1 s
      {65, true},  {200, true}, {319, true}, {320, false},  // exactly 5 s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    World w;
    Ask(w, Gesture::SwipeLeft, {.vizerType = game::RigVariant::Swings});
    SwingOnce(w);
    // The swipe itself is the last frame, so a row of 65 steps 64 times and then swipes with the
    // timer at 65/64 s.
    w.te.Step(c.frames - 1);
    Key(w, engine::Key::Left);
    // SwingOnce leaves the count at 1. An accepted left swipe makes it 2, asks for the right side
    // and restarts the timer. A refused one changes none of these and the timer runs on. At 320
    // frames it reads 5 and is not set back to -1, unlike a fifth second that passes with no
    // swipe.
    EXPECT_EQ(w.ui->swingsTutorial, c.accepted ? 2 : 1);
    EXPECT_EQ(w.ui->mouseSwingRightEvent, c.accepted);
    if (c.accepted)
      EXPECT_FLOAT_EQ(w.mouse->swingsTimer, 0);
    else
      EXPECT_FLOAT_EQ(w.mouse->swingsTimer, c.frames * kDt);
  }
}

// The picture's fade tells the player whether a swipe would count. It is dim from the accepted
// swipe up to frame 63 and full from frame 64. A swipe made in frame 64 is itself still refused,
// but after that frame the next one would be accepted.
TEST(MouseUISwipe, TheIndicatorIsDimWhileASwipeWouldBeIgnored) {
  World w;
  Ask(w, Gesture::SwipeLeft, {.vizerType = game::RigVariant::Swings});
  w.te.Step();
  EXPECT_FLOAT_EQ(w.mousePicture->FadeFactor(), 1);  // ready
  Key(w, engine::Key::Left);
  struct Check {
    int frame;  // since the accepted swipe
    float alpha;
  } checks[] = {{1, 0.4f}, {32, 0.4f}, {63, 0.4f}, {64, 1}, {200, 1}, {319, 1}};
  int at = 0;
  for (const auto& c : checks) {
    // The table gives frames since the swipe, while Step takes a number to advance, so the
    // distance from the last check is used: 1, then 31, 31, 1, 136 and 119.
    w.te.Step(c.frame - at);
    at = c.frame;
    SCOPED_TRACE(c.frame);
    EXPECT_FLOAT_EQ(w.mousePicture->FadeFactor(), c.alpha);
  }
}

TEST(MouseUISwipe, FiveSecondsWithoutASwipeLetTheSwingDieDown) {
  World w;
  Ask(w, Gesture::SwipeLeft, {.vizerType = game::RigVariant::Swings});
  SwingOnce(w);
  // 319 frames leave the timer one frame short of 5 s, with the left swipe still asked for.
  w.te.Step(319);
  EXPECT_TRUE(w.ui->mouseSwingLeftEvent);
  EXPECT_FLOAT_EQ(w.mouse->swingsTimer, 319 * kDt);
  // Empties the trace so that the last widget event read below must come from the single step that
  // follows.
  w.ClearTrace();
  w.te.Step();  // the timer reads 5 and nothing was swiped
  // -1 is the timer's ready state, in which a swipe is accepted without waiting. The swing dying
  // down returns to it, and the side being asked for stays the left one.
  EXPECT_FLOAT_EQ(w.mouse->swingsTimer, -1);
  EXPECT_TRUE(w.ui->mouseSwingLeftEvent);
  EXPECT_FALSE(w.ui->mouseSwingRightEvent);
  EXPECT_EQ(w.WidgetEvents().back(), "false/2");
  // Ready again: the next left swipe counts at once.
  Key(w, engine::Key::Left);
  EXPECT_EQ(w.ui->swingsTutorial, 2);
}

// Each accepted swipe asks for the opposite side, changes the picture to match and plays that
// side's clip. Picture 3 belongs to the right swipe and picture 2 to the left, the same order as
// in Gesture.
TEST(MouseUISwipe, AcceptedSwipesAlternateOnTheSwingsWithTheirSounds) {
  World w;
  Ask(w, Gesture::SwipeLeft, {.vizerType = game::RigVariant::Swings});
  engine::AudioSource* steps = w.vizer->audioSourceFootsteps;
  Key(w, engine::Key::Left);
  EXPECT_EQ(w.ui->swingsTutorial, 1);
  EXPECT_TRUE(w.ui->mouseSwingRightEvent);
  EXPECT_FALSE(w.ui->mouseSwingLeftEvent);
  EXPECT_EQ(steps->clip, w.vizer->swings1);
  EXPECT_TRUE(steps->IsPlaying());
  EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[3]);
  // Puts the right swipe well inside the window; straight after the left one it would be refused.
  w.Advance(2);
  Key(w, engine::Key::Right);
  EXPECT_TRUE(w.ui->mouseSwingLeftEvent);
  EXPECT_EQ(steps->clip, w.vizer->swings2);
  EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[2]);
  EXPECT_EQ(w.ui->swingsTutorial, 1);  // only left swipes count
  // Each raised its flag once, though asking for the other side clears it again at once.
  EXPECT_EQ(w.Events("gesture", "flag"),
            (std::vector<std::string>{"mouseSwangLeft", "mouseSwangRight"}));
  EXPECT_FALSE(w.ui->mouseSwangLeft);
  EXPECT_FALSE(w.ui->mouseSwangRight);
}

// Alternation belongs to the swings rig. On the four others the swipe is accepted, as the timer at
// 0 shows, but the same side stays asked for, so the flag is not cleared again and can be read
// directly.
TEST(MouseUISwipe, ARightSwipeOffTheSwingsRaisesItsFlagButKeepsAskingForTheRight) {
  using game::RigVariant;
  for (RigVariant rig :
       {RigVariant::Normal, RigVariant::HoldHands, RigVariant::Hug, RigVariant::HoldHandsHome}) {
    SCOPED_TRACE(static_cast<int>(rig));
    World w;
    Ask(w, Gesture::SwipeRight, {.vizerType = rig});
    Key(w, engine::Key::Right);
    EXPECT_TRUE(w.ui->mouseSwangRight);
    EXPECT_FLOAT_EQ(w.mouse->swingsTimer, 0);
    EXPECT_TRUE(w.ui->mouseSwingRightEvent);
    EXPECT_FALSE(w.ui->mouseSwingLeftEvent);
    EXPECT_EQ(w.vizer->audioSourceFootsteps->clip, nullptr);  // no sound
    EXPECT_FALSE(w.vizer->audioSourceFootsteps->IsPlaying());
  }
}

TEST(MouseUISwipe, OnlyTheAskedDirectionIsWatched) {
  World w;
  Ask(w, Gesture::SwipeRight);
  Key(w, engine::Key::Left);
  EXPECT_FALSE(w.ui->mouseSwangRight);
  // Still -1, so the wrong direction did not start the waiting time either.
  EXPECT_FLOAT_EQ(w.mouse->swingsTimer, -1);
  EXPECT_EQ(w.ui->swingsTutorial, 0);
}

// The limit is strict: 0.5 px, which a float holds exactly, is refused, and 0.6 px is accepted.
// Direction matters as well, and a mouse button held at the same time does not get in the way.
TEST(MouseUISwipe, APointerSwipeIsTheFirstTouchMovingMoreThanHalfAPixelWhileDown) {
  struct Case {
    const char* name;
    Gesture kind;
    float dx;   // the first touch's movement in one frame
    bool held;  // the primary button is held besides the touch
    bool seen;
  } cases[] = {
      {"left, 10 px", Gesture::SwipeLeft, -10, false, true},
      {"left, 0.6 px", Gesture::SwipeLeft, -0.6f, false, true},
      {"left, 0.5 px is too little", Gesture::SwipeLeft, -0.5f, false, false},
      {"left, moving right", Gesture::SwipeLeft, 10, false, false},
      {"right, 10 px", Gesture::SwipeRight, 10, false, true},
      {"right, 0.6 px", Gesture::SwipeRight, 0.6f, false, true},
      {"right, 0.5 px is too little", Gesture::SwipeRight, 0.5f, false, false},
      {"right, with the mouse button too", Gesture::SwipeRight, 10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Ask(w, c.kind);
    auto& in = w.te.Input();
    in.TouchDown(7, {400, 300});
    if (c.held) in.PressMouseButton(engine::kPrimaryButton);
    // The finger has to be down for a frame before it moves, so that the next frame has a movement
    // to measure.
    w.te.Step();
    in.TouchMove(7, {400 + c.dx, 300});
    w.te.Step();
    // A left swipe is recognised by the count it adds, since asking for the other side can clear
    // its flag at once. A right swipe is read from its flag.
    bool seen = c.kind == Gesture::SwipeLeft ? w.ui->swingsTutorial == 1 : w.ui->mouseSwangRight;
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(MouseUISwipe, AMouseDragWithTheButtonHeldSwipesAndAMoveWithoutItDoesNot) {
  struct Case {
    const char* name;
    bool held;
    float dx;  // mouse movement in the frame after the button went down
    bool seen;
  } cases[] = {
      {"a drag to the right", true, 40, true},
      {"a drag of 0.6 px is enough", true, 0.6f, true},
      {"a drag of 0.5 px is too small", true, 0.5f, false},
      {"a drag to the left does not swipe right", true, -40, false},
      {"a move without the button", false, 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Ask(w, Gesture::SwipeRight);
    auto& in = w.te.Input();
    in.MoveMouse({300, 300});
    if (c.held) in.PressMouseButton(engine::kPrimaryButton);
    // Lets the jump to the starting point pass in a frame of its own. The next frame then sees a
    // movement of just dx, which matters for the rows around half a pixel.
    w.te.Step();
    in.MoveMouse({300 + c.dx, 300});
    w.te.Step();
    EXPECT_EQ(w.ui->mouseSwangRight, c.seen);
  }
}

// --- picture and set-up ---

TEST(MouseUIPicture, SetMouseImageShowsAndLogsTheGesturePicture) {
  // Runs through every gesture by number, because the picture list is indexed by the gesture's
  // value. The log capture is opened after the start, so the path it finds must have been written
  // by MouseEnable.
  for (int i = 0; i < game::kGestureCount; ++i) {
    SCOPED_TRACE(i);
    World w;
    w.BuildAndStart();
    testing_support::LogCapture log;
    w.ui->MouseEnable(static_cast<Gesture>(i));
    EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[i]);
    EXPECT_TRUE(log.Contains(w.gesturePictures[i]->Path()));
  }
}

TEST(MouseUIPicture, APictureTheSceneDoesNotGiveIsReportedAndLeavesTheImage) {
  World w;
  w.BuildAndStart();
  // Leaves pictures 0 and 1. BothButtons still has one, number 1, and it must remain on show when
  // 3 and then -1 are asked for: an index out of range at either end leaves the image as it was.
  w.mouse->mouseInteractionImage.resize(2);
  w.ui->MouseEnable(Gesture::BothButtons);
  testing_support::LogCapture log;
  w.mouse->SetMouseImage(Gesture::SwipeRight);
  EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[1]);
  EXPECT_TRUE(log.Contains("no gesture picture 3"));
  w.mouse->SetMouseImage(static_cast<Gesture>(-1));
  EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[1]);
}

TEST(MouseUIPicture, ThePictureShowsTheDeviceUsedLastAndFollowsASwitch) {
  World w;
  w.BuildAndStart();
  engine::Texture* keyCap = w.NewTexture("ui/gestures/return_key");
  engine::Texture* padA = w.NewTexture("ui/gestures/pad_a");
  // The lists for the devices are indexed by gesture like the touch list, but may be shorter or
  // hold null. Here the keys have a picture for index 0 and nothing beyond it.
  w.mouse->keysInteractionImage = {keyCap};  // only the hold is drawn for keys
  w.mouse->padInteractionImage = {padA, nullptr};
  w.ui->MouseEnable(Gesture::Hold);
  EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[0]);  // nothing used yet: the touch picture
  auto& in = w.te.Input();
  struct Use {
    const char* name;
    std::function<void()> event;
    engine::Texture* picture;
  } uses[] = {
      {"a key", [&] { in.PressKey(engine::Key::Up); }, keyCap},
      {"a controller", [&] { in.PressPadButton(0, engine::PadButton::B); }, padA},
      {"the mouse, which has no pictures of its own here",
       [&] {
         in.MoveMouse({7, 7});
       },
       w.gesturePictures[0]},
      {"a key again", [&] { in.PressKey(engine::Key::Down); }, keyCap},
  };
  for (const auto& u : uses) {
    SCOPED_TRACE(u.name);
    u.event();
    // The gesture stays the same through all the rows, so one step after the input is enough for
    // the picture to change without another MouseEnable.
    w.te.Step();
    EXPECT_EQ(w.mousePicture->sprite, u.picture);
  }
  // A gesture the keyboard's list leaves out shows the touch picture.
  w.ui->MouseEnable(Gesture::BothButtons);
  // The keyboard was used last and its list ends before index 1, so the touch list supplies the
  // picture. It is in place at once, with no step needed.
  EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[1]);
}

TEST(MouseUISetUp, HasItsCollaboratorsOnceAwake) {
  World w;
  w.Build();
  EXPECT_EQ(w.mouse->uiController, w.ui);
  EXPECT_EQ(w.mouse->skeletonControl, w.rigs);
  EXPECT_EQ(w.mouse->vizer, w.vizer);
  w.te.Step();
  // The overlay controller's first frame leaves the timer ready and the rate at 1.
  EXPECT_FLOAT_EQ(w.mouse->swingsTimer, -1);
  EXPECT_FLOAT_EQ(w.mouse->fillingRate, 1);
  EXPECT_FALSE(w.mouse->Object().ActiveSelf());
}

}  // namespace

namespace {

// Hold-free mode: one press of the gesture's buttons, let go at once, fills the circle by
// itself at the beat's rate; every hold of the story is one of these rows.
TEST(MouseUICircle, HoldFreeCompletesEveryHoldWithOnePress) {
  // The times are the same as for a real hold at that rate, such as 62 frames at 1.05, counted
  // from the frame of the press. Hold-free mode spares the player the holding, not the waiting.
  struct Case {
    const char* name;
    Gesture kind;
    float rate;  // < 0: the rate MouseEnable leaves
    Hold press;
    double fullAfter;  // seconds from the press until the flag is up
  } cases[] = {
      {"get up, rate 1.05", Gesture::Hold, 1.05f, Hold::Primary, 62 * kDt},
      {"a snowball, rate 1", Gesture::Hold, 1.0f, Hold::OneFinger, 1 + kDt},
      {"on and off the swings, rate 0.55", Gesture::Hold, 0.55f, Hold::Primary, 118 * kDt},
      {"warm the hands with both buttons", Gesture::HoldBoth, -1, Hold::PrimaryAndSecondary,
       2 + kDt},
      {"the hug with two fingers", Gesture::HoldBoth, -1, Hold::TwoFingers, 2 + kDt},
      {"both holds with the middle button", Gesture::HoldBoth, 1, Hold::Middle, 1 + kDt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Ask(w, c.kind);
    w.te.GetEngine().Config().holdFree = true;
    if (c.rate >= 0) w.mouse->fillingRate = c.rate;
    bool& full = c.kind == Gesture::Hold ? w.ui->mouseCircleFull : w.ui->bothMouseButtonsHold;
    Press(w, c.press);
    // The press lasts this one frame. It counts towards the time, so the wait below is shortened
    // by it and by one more, ending on the last frame before the flag: 1 + 60 = 61 of 62.
    w.te.Step();
    Release(w);
    w.Advance(c.fullAfter - 2 * kDt);
    EXPECT_FALSE(full);
    w.Advance(2 * kDt);
    EXPECT_TRUE(full);

    // The next hold asked for waits for a press of its own.
    w.ui->MouseEnable(c.kind);
    // MouseEnable has put its own rate back, so the beat's rate is set again. Three seconds is
    // longer than any row needs to fill, so an empty circle shows that the earlier press was not
    // carried over.
    if (c.rate >= 0) w.mouse->fillingRate = c.rate;
    w.Advance(3);
    EXPECT_FALSE(c.kind == Gesture::Hold ? w.ui->mouseCircleFull : w.ui->bothMouseButtonsHold);
    EXPECT_FLOAT_EQ(w.mouse->circle->FillAmount(), 0);
  }
}

// The counterpart to the test above: one frame of holding fills 1/64, and draining at half per
// second removes that within two frames.
TEST(MouseUICircle, WithoutHoldFreeAShortPressDrainsAway) {
  World w;
  Ask(w, Gesture::Hold);
  Press(w, Hold::Primary);
  w.te.Step();
  Release(w);
  w.Advance(3);
  EXPECT_FALSE(w.ui->mouseCircleFull);
  EXPECT_FLOAT_EQ(w.mouse->circle->FillAmount(), 0);
}

}  // namespace
