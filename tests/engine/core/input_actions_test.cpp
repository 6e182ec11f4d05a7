// The input layer: event sequences of each device in, the game's actions out. Each case
// names every action it expects in its last frame, so an action that fires where it should
// not fails the case as much as one that is missing.

#include "engine/core/input_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/input.h"

namespace {

using engine::InputActions;
using engine::InputState;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using Events = std::function<void(InputState&)>;

// Names every action that is on in the frame act has just begun. Cases compare the result as a
// whole vector, so the order of the add calls is part of the contract: an expected list must name
// its actions in this same order, "stepLeft" before "swipeLeft" and "hold" before "letGo".
std::vector<std::string> Active(const InputActions& a) {
  std::vector<std::string> on;
  auto add = [&](bool b, const char* n) {
    if (b) on.push_back(n);
  };
  add(a.StepLeft(), "stepLeft");
  add(a.StepRight(), "stepRight");
  add(a.SwipeLeft(), "swipeLeft");
  add(a.SwipeRight(), "swipeRight");
  add(a.Hold(), "hold");
  add(a.BothHeld(false), "bothHands");
  // BothHeld(true) also accepts the middle mouse button, BothHeld(false) does not. The difference
  // of the two isolates the middle button, so holding left and right together gives "bothHands"
  // alone and never both names.
  add(a.BothHeld(true) && !a.BothHeld(false), "middleOnly");
  add(a.BothLetGo(), "letGo");
  add(a.Confirm(), "confirm");
  // FocusMove is signed: above zero is the next item, below zero the previous one, and zero adds
  // neither name.
  add(a.FocusMove() > 0, "focusNext");
  add(a.FocusMove() < 0, "focusPrevious");
  // Zero means that no answer was picked; any other number becomes part of the name, so 2 gives
  // "answer2".
  if (a.AnswerPicked() != 0) on.push_back("answer" + std::to_string(a.AnswerPicked()));
  add(a.Escape(), "escape");
  add(a.Back(), "back");
  return on;
}

// One row of the device table. Each element of frames holds the events that arrive before one
// frame, so two elements make two frames. Only the actions of the last frame are compared with
// expected; what an earlier frame set off, such as the step of a click that starts a drag, is not
// listed.
struct Case {
  const char* name;
  std::vector<Events> frames;  // events before each frame
  std::vector<std::string> expected;
  engine::Device device;
  // Stands last with a default, so a row leaves it out unless it plays with the debug keys on.
  bool debug = false;
};

// Runs the frames; returns the actions of the last one.
std::vector<std::string> Play(const Case& c, engine::Device* device = nullptr) {
  // Fresh input and actions for each call, so no key, finger or stick position carries over from
  // one case to the next.
  InputState in;
  InputActions act;
  act.SetDebugKeys(c.debug);
  std::vector<std::string> last;
  for (const auto& f : c.frames) {
    // The order within a frame matters: events go in first, then the input state begins its frame,
    // then the actions are worked out from it. They are read before EndFrame closes the frame,
    // while a press still counts as new.
    f(in);
    in.BeginFrame();
    // The window is 1280 wide in each frame, which puts the middle of the screen at x = 640.
    act.BeginFrame(in, {1280, 720});
    last = Active(act);
    // Overwritten in each frame, so the caller is left with the device as it stood in the last
    // one.
    if (device) *device = act.LastDevice();
    in.EndFrame();
  }
  return last;
}

// A frame in which nothing new arrives. It separates a press from a hold: Return gives "hold" and
// "confirm" in the frame it goes down, but only "hold" in the empty frame after it.
Events None() {
  return [](InputState&) {};
}
// Presses without a release, as do Click, Finger and Pad below. What went down stays down in later
// frames until the matching release event, which the cases for holding and letting go rely on.
Events KeyDown(Key k) {
  return [k](InputState& in) { in.PressKey(k); };
}
Events KeyUp(Key k) {
  return [k](InputState& in) { in.ReleaseKey(k); };
}
// Moves the mouse before pressing, so that the press happens at x. The height is fixed at 100
// because steps and swipes here depend on x alone.
Events Click(float x, int button = engine::kPrimaryButton) {
  return [x, button](InputState& in) {
    in.MoveMouse({x, 100});
    in.PressMouseButton(button);
  };
}
Events MouseTo(float x) {
  return [x](InputState& in) { in.MoveMouse({x, 100}); };
}
Events MouseUp(int button) {
  return [button](InputState& in) { in.ReleaseMouseButton(button); };
}
// The id tells fingers apart: FingerTo and FingerUp must pass the same id to reach this finger.
Events Finger(long long id, float x) {
  return [id, x](InputState& in) { in.TouchDown(id, {x, 300}); };
}
Events FingerTo(long long id, float x) {
  return [id, x](InputState& in) { in.TouchMove(id, {x, 300}); };
}
Events FingerUp(long long id) {
  return [id](InputState& in) { in.TouchUp(id); };
}
Events Pad(PadButton b) {
  return [b](InputState& in) { in.PressPadButton(0, b); };
}
Events PadUp(PadButton b) {
  return [b](InputState& in) { in.ReleasePadButton(0, b); };
}
// Sets an axis of pad 0, the pad that all these helpers use. The value stays until the next event
// for that axis, so a stick has to be moved back to 0 before a second push can count.
Events Stick(PadAxis a, float v) {
  return [a, v](InputState& in) { in.MovePadAxis(0, a, v); };
}
// Delivers two events before the same frame, a first. As two separate elements of frames they
// would arrive one frame apart.
Events Both(Events a, Events b) {
  return [a, b](InputState& in) {
    a(in);
    b(in);
  };
}

using D = engine::Device;

// Positions are measured against the middle at 640: x = 100 steps left, 900 steps right and 640
// itself does neither. The drags cover 60 pixels, from 700 to 640 or 760, and count as swipes. A
// stick at 0.3 does nothing while one at 0.9 acts like an arrow key, and going on from -0.9 to
// -0.95 is no second push.
TEST(InputActions, EveryDeviceReachesEveryActionAndNothingElse) {
  const Case cases[] = {
      // Steps and swipes.
      {"left arrow", {KeyDown(Key::Left)}, {"stepLeft", "swipeLeft"}, D::Keyboard},
      {"right arrow", {KeyDown(Key::Right)}, {"stepRight", "swipeRight"}, D::Keyboard},
      {"an arrow held is one press", {KeyDown(Key::Left), None()}, {}, D::Keyboard},
      {"a click on the left half", {Click(100)}, {"stepLeft", "hold"}, D::Mouse},
      {"a click on the right half", {Click(900)}, {"stepRight", "hold"}, D::Mouse},
      {"a click exactly on the middle", {Click(640)}, {"hold"}, D::Mouse},
      {"a right click is no step", {Click(100, engine::kSecondaryButton)}, {}, D::Mouse},
      {"a mouse drag left", {Click(700), MouseTo(640)}, {"swipeLeft", "hold"}, D::Mouse},
      {"a mouse drag right", {Click(700), MouseTo(760)}, {"swipeRight", "hold"}, D::Mouse},
      {"a mouse move without a button", {MouseTo(700), MouseTo(600)}, {}, D::Mouse},
      {"a tap on the left half", {Finger(1, 100)}, {"stepLeft", "hold"}, D::Touch},
      {"a tap on the right half", {Finger(1, 1000)}, {"stepRight", "hold"}, D::Touch},
      {"a tap exactly on the middle", {Finger(1, 640)}, {"hold"}, D::Touch},
      {"a second finger is no step",
       {Finger(1, 1000), Finger(2, 100)},
       {"hold", "bothHands"},
       D::Touch},
      {"a finger swiped left", {Finger(1, 700), FingerTo(1, 640)}, {"swipeLeft", "hold"}, D::Touch},
      {"a finger swiped right",
       {Finger(1, 700), FingerTo(1, 760)},
       {"swipeRight", "hold"},
       D::Touch},
      {"d-pad left", {Pad(PadButton::DpadLeft)}, {"stepLeft", "swipeLeft"}, D::Pad},
      {"d-pad right", {Pad(PadButton::DpadRight)}, {"stepRight", "swipeRight"}, D::Pad},
      {"stick pushed left", {Stick(PadAxis::LeftX, -0.9f)}, {"stepLeft", "swipeLeft"}, D::Pad},
      {"stick held left is one push",
       {Stick(PadAxis::LeftX, -0.9f), Stick(PadAxis::LeftX, -0.95f)},
       {},
       D::Pad},
      {"stick pushed right again",
       {Stick(PadAxis::LeftX, 0.9f), Stick(PadAxis::LeftX, 0), Stick(PadAxis::LeftX, 0.9f)},
       {"stepRight", "swipeRight"},
       D::Pad},
      {"a stick barely moved", {Stick(PadAxis::LeftX, 0.3f)}, {}, D::Pad},
      // The one-button hold.
      {"Return held", {KeyDown(Key::Return), None()}, {"hold"}, D::Keyboard},
      {"Space held", {KeyDown(Key::Space), None()}, {"hold"}, D::Keyboard},
      {"Space in debug mode is the debug key's",
       {KeyDown(Key::Space), None()},
       {},
       D::Keyboard,
       true},
      {"Return held in debug mode", {KeyDown(Key::Return), None()}, {"hold"}, D::Keyboard, true},
      {"the left button held", {Click(700), None()}, {"hold"}, D::Mouse},
      {"one finger held", {Finger(1, 700), None()}, {"hold"}, D::Touch},
      {"A held", {Pad(PadButton::A), None()}, {"hold"}, D::Pad},
      // Both buttons.
      {"Left and Right held together",
       {KeyDown(Key::Left), KeyDown(Key::Right), None()},
       {"bothHands"},
       D::Keyboard},
      {"left and right mouse buttons",
       {Click(700), Click(700, engine::kSecondaryButton), None()},
       {"hold", "bothHands"},
       D::Mouse},
      {"the middle button stands for both, not for two hands",
       {Click(700, engine::kMiddleButton), None()},
       {"middleOnly"},
       D::Mouse},
      {"two fingers", {Finger(1, 300), Finger(2, 900), None()}, {"hold", "bothHands"}, D::Touch},
      {"both shoulders",
       {Pad(PadButton::LeftShoulder), Pad(PadButton::RightShoulder), None()},
       {"bothHands"},
       D::Pad},
      {"both triggers",
       {Stick(PadAxis::LeftTrigger, 1), Stick(PadAxis::RightTrigger, 1)},
       {"bothHands"},
       D::Pad},
      {"one shoulder alone", {Pad(PadButton::LeftShoulder), None()}, {}, D::Pad},
      // Letting go of both.
      {"Right let go after both",
       {KeyDown(Key::Left), KeyDown(Key::Right), KeyUp(Key::Right)},
       {"letGo"},
       D::Keyboard},
      {"the right button let go",
       {Both(Click(700), Click(700, engine::kSecondaryButton)), MouseUp(engine::kSecondaryButton)},
       {"hold", "letGo"},
       D::Mouse},
      {"a finger lifted",
       {Both(Finger(1, 300), Finger(2, 900)), None(), FingerUp(2)},
       {"hold", "letGo"},
       D::Touch},
      {"a shoulder let go",
       {Both(Pad(PadButton::LeftShoulder), Pad(PadButton::RightShoulder)),
        PadUp(PadButton::LeftShoulder)},
       {"letGo"},
       D::Pad},
      // Menus and answers.
      {"Return presses", {KeyDown(Key::Return)}, {"hold", "confirm"}, D::Keyboard},
      {"Down moves on", {KeyDown(Key::Down)}, {"focusNext"}, D::Keyboard},
      {"Tab moves on", {KeyDown(Key::Tab)}, {"focusNext"}, D::Keyboard},
      {"Up moves back", {KeyDown(Key::Up)}, {"focusPrevious"}, D::Keyboard},
      {"2 picks the second answer", {KeyDown(Key::Alpha2)}, {"answer2"}, D::Keyboard},
      {"3 in debug mode is the debug key's", {KeyDown(Key::Alpha3)}, {}, D::Keyboard, true},
      {"4 picks nothing", {KeyDown(Key::Alpha4)}, {}, D::Keyboard},
      {"Escape", {KeyDown(Key::Escape)}, {"escape"}, D::Keyboard},
      {"A presses", {Pad(PadButton::A)}, {"hold", "confirm"}, D::Pad},
      {"d-pad down moves on", {Pad(PadButton::DpadDown)}, {"focusNext"}, D::Pad},
      {"stick up moves back", {Stick(PadAxis::LeftY, 0.9f)}, {"focusPrevious"}, D::Pad},
      {"Start is Escape", {Pad(PadButton::Start)}, {"escape"}, D::Pad},
      {"B goes back", {Pad(PadButton::B)}, {"back"}, D::Pad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects None, so an event that left no device behind would fail its row.
    engine::Device device = D::None;
    EXPECT_EQ(Play(c, &device), c.expected);
    EXPECT_EQ(device, c.device);
  }
}

// A claim takes away only the step that came from the mouse or a finger. Where an arrow key or the
// d-pad asked for the same step in that frame, StepLeft stays true after the claim.
TEST(InputActions, APressThatAButtonTookIsNoStepButAKeyStillIs) {
  struct Claimed {
    const char* name;
    Events events;
    // What StepLeft must return after the claim; before it, each row must give true.
    bool left;
  } cases[] = {
      {"a tap on a button", Finger(1, 100), false},
      {"a click on a button", Click(100), false},
      {"the left arrow in the same frame", Both(Finger(1, 100), KeyDown(Key::Left)), true},
      {"the d-pad in the same frame", Both(Click(100), Pad(PadButton::DpadLeft)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    InputActions act;
    c.events(in);
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    EXPECT_TRUE(act.StepLeft());  // until a button takes it
    act.ClaimPointerPress();
    EXPECT_EQ(act.StepLeft(), c.left);
    in.EndFrame();
    // A second frame without new events. The finger or mouse button is still down, yet the claim
    // must be gone.
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    EXPECT_FALSE(act.PointerPressClaimed());  // a claim lasts one frame
  }
}

// The middle is half the width cut to a whole number, and a tap exactly on it is no step. For a
// tap at 700, a width of 1401 gives 700 and no step, while 1402 gives 701 and a step left. A width
// of 700 gives 350 and a step right.
TEST(InputActions, TheHalvesOfTheScreenFollowTheWindowsSize) {
  // A tap at x = 700 in windows of several widths (after a resize or fullscreen).
  struct Size {
    float width;
    bool left, right;
  } sizes[] = {{1280, false, true},
               {1600, true, false},
               {1401, false, false},
               {1402, true, false},
               {700, false, true}};
  // Shared by all sizes on purpose: the same objects must follow the new width passed to each
  // BeginFrame.
  InputState in;
  InputActions act;
  long long finger = 1;
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.width);
    in.TouchDown(finger, {700, 300});
    in.BeginFrame();
    act.BeginFrame(in, {s.width, 720});
    EXPECT_EQ(act.ScreenMiddle(), static_cast<float>(static_cast<int>(s.width) / 2));
    EXPECT_EQ(act.StepLeft(), s.left);
    EXPECT_EQ(act.StepRight(), s.right);
    in.EndFrame();
    // Lifts this finger and moves on to the next id. The empty frame after it lets the lift pass
    // before the next touch, which must count as the first finger, because a second one would be
    // no step.
    in.TouchUp(finger++);
    in.BeginFrame();
    in.EndFrame();
  }
}

// Drag is the movement since the previous frame, not since the touch began. From y = 300 to 340 it
// is 40, then from 340 to 290 it is -50, where a total from the start would be -10.
TEST(InputActions, ACreditsDragFollowsTheFirstFingerBothWays) {
  InputState in;
  InputActions act;
  auto frame = [&](Events e) {
    e(in);
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    in.EndFrame();
  };
  frame([](InputState& i) { i.TouchDown(1, {500, 300}); });
  EXPECT_FALSE(act.Dragging());  // the touch has only just begun
  frame([](InputState& i) { i.TouchMove(1, {500, 340}); });
  EXPECT_TRUE(act.Dragging());
  EXPECT_FLOAT_EQ(act.Drag().y, 40);
  frame([](InputState& i) { i.TouchMove(1, {500, 290}); });
  EXPECT_FLOAT_EQ(act.Drag().y, -50);
  frame([](InputState& i) { i.TouchUp(1); });
  // Dragging is checked after one more empty frame, not in the frame that carries the lift itself.
  frame([](InputState&) {});
  EXPECT_FALSE(act.Dragging());
}

// No frame is begun here: the counts and the last device follow the events as they arrive.
TEST(InputState, EachDeviceCountsItsOwnEventsAndForcedReleasesCountForNone) {
  InputState in;
  in.PressKey(Key::Left);
  in.ReleaseKey(Key::Left);
  in.ReleaseKey(Key::Left);  // not held: nothing happened
  in.MoveMouse({10, 10});
  in.MoveMouse({10, 10});  // the same place: no event
  in.PressMouseButton(engine::kPrimaryButton);
  in.TouchDown(1, {5, 5});
  in.TouchUp(2);  // no such finger
  in.PressPadButton(3, PadButton::A);
  in.MovePadAxis(3, PadAxis::LeftX, 0.1f);  // a resting stick's drift
  in.PressKey(Key::Right);
  // The Right key, the primary mouse button and finger 1 are still down at this point. Their
  // forced release must add nothing to the counts below.
  in.ReleaseAll();  // focus lost
  in.PadRemoved(3);
  // Left down, Left up and Right down make 3. The mouse has one real move and one press, the touch
  // screen one finger down, and the pad one button press.
  EXPECT_EQ(in.EventCount(D::Keyboard), 3);
  EXPECT_EQ(in.EventCount(D::Mouse), 2);
  EXPECT_EQ(in.EventCount(D::Touch), 1);
  EXPECT_EQ(in.EventCount(D::Pad), 1);
  // The Right key came after the pad's events, and neither ReleaseAll nor the removal of the pad
  // may change which device was last.
  EXPECT_EQ(in.LastDevice(), D::Keyboard);
}

TEST(InputState, AControllerRemovedMidHoldLetsGoAndAnotherTakesOver) {
  InputState in;
  InputActions act;
  auto frame = [&] {
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    in.EndFrame();
  };
  in.PadAdded(0);
  in.PressPadButton(0, PadButton::A);
  in.PressPadButton(0, PadButton::LeftShoulder);
  frame();
  EXPECT_TRUE(act.Hold());
  // Removed with A and the left shoulder still down and no release event sent. Hold must end all
  // the same, or it would stay on with no pad left to release it.
  in.PadRemoved(0);
  frame();
  EXPECT_FALSE(act.Hold());
  EXPECT_EQ(in.PadCount(), 0);
  EXPECT_TRUE(in.GetPadButtonUp(PadButton::A) || !in.GetPadButton(PadButton::A));
  // The new pad has another id than the removed one, so the actions must not be tied to pad 0.
  in.PadAdded(1);
  in.PressPadButton(1, PadButton::A);
  frame();
  EXPECT_TRUE(act.Hold());
  // Two controllers: a button counts while either holds it.
  in.PadAdded(2);
  // Pad 2 presses A before pad 1 lets go, both ahead of the same frame. The button as a whole
  // never comes up, so Hold goes on.
  in.PressPadButton(2, PadButton::A);
  in.ReleasePadButton(1, PadButton::A);
  frame();
  EXPECT_TRUE(act.Hold());
}

TEST(InputActions, EveryPressOfAQuickRunMovesTheFocus) {
  // Presses that fall between the same two frames (a key pressed again some 12 ms later).
  auto tap = [](Key k) {
    return [k](InputState& in) {
      in.PressKey(k);
      in.ReleaseKey(k);
    };
  };
  auto tapPad = [](PadButton b) {
    return [b](InputState& in) {
      in.PressPadButton(0, b);
      in.ReleasePadButton(0, b);
    };
  };
  struct Run {
    const char* name;
    Events events;
    int move;
  } cases[] = {
      {"Down, Down, Down", Both(tap(Key::Down), Both(tap(Key::Down), tap(Key::Down))), 3},
      {"Down twice, Up once", Both(tap(Key::Down), Both(tap(Key::Down), tap(Key::Up))), 1},
      {"Tab and Down", Both(tap(Key::Tab), tap(Key::Down)), 2},
      {"d-pad up twice", Both(tapPad(PadButton::DpadUp), tapPad(PadButton::DpadUp)), -2},
      {"Down held is one press", KeyDown(Key::Down), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    InputActions act;
    c.events(in);
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    EXPECT_EQ(act.FocusMove(), c.move);
    in.EndFrame();
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    EXPECT_EQ(act.FocusMove(), 0) << "each press counts once";
  }
}

TEST(InputActions, APressAMenuTookIsNoHoldForAsLongAsItIsHeld) {
  struct Taken {
    const char* name;
    Events press;
    Events release;
    bool byPointer;  // a button took the pointer's press; otherwise a menu took Return or A
  } cases[] = {
      {"a click on a menu's button", Click(700), MouseUp(engine::kPrimaryButton), true},
      {"a tap on it", Finger(1, 700), FingerUp(1), true},
      {"Return on a focused control", KeyDown(Key::Return), KeyUp(Key::Return), false},
      {"A on a focused control", Pad(PadButton::A), PadUp(PadButton::A), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    InputActions act;
    auto frame = [&](const Events& e) {
      e(in);
      in.BeginFrame();
      act.BeginFrame(in, {1280, 720});
    };
    frame(c.press);
    if (c.byPointer)
      act.ClaimPointerPress();
    else
      act.ClaimConfirm();
    EXPECT_FALSE(act.Hold());
    in.EndFrame();
    frame(None());
    EXPECT_FALSE(act.Hold()) << "held on, it is still the menu's";
    EXPECT_FALSE(act.SwipeLeft() || act.SwipeRight());
    in.EndFrame();
    frame(c.release);
    in.EndFrame();
    frame(None());
    in.EndFrame();
    frame(c.press);
    EXPECT_TRUE(act.Hold()) << "the next press no menu takes is a hold again";
    in.EndFrame();
  }
  // A drag that began on a menu's button is no swipe either.
  InputState in;
  InputActions act;
  Click(700)(in);
  in.BeginFrame();
  act.BeginFrame(in, {1280, 720});
  act.ClaimPointerPress();
  in.EndFrame();
  MouseTo(800)(in);
  in.BeginFrame();
  act.BeginFrame(in, {1280, 720});
  EXPECT_FALSE(act.SwipeRight());
  EXPECT_FALSE(act.Hold());
}

TEST(InputState, OnlyAPointerMoveOfSomePixelsByThePlayerTakesUpTheMouse) {
  struct Moves {
    const char* name;
    std::vector<engine::Vec2> to;
    bool byUser;
    D device;
  } cases[] = {
      {"a move across the window", {{400, 300}}, true, D::Mouse},
      {"a nudge of a pixel or two", {{101, 101}}, true, D::Keyboard},
      {"small moves that add up", {{102, 100}, {104, 100}, {106, 100}}, true, D::Mouse},
      {"the window moving under a parked pointer", {{460, 380}, {470, 390}}, false, D::Keyboard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InputState in;
    in.MoveMouse({100, 100});
    in.PressKey(Key::Return);  // the keyboard is in use
    for (engine::Vec2 p : c.to) in.MoveMouse(p, c.byUser);
    EXPECT_EQ(in.LastDevice(), c.device);
    EXPECT_EQ(in.MousePosition().x, c.to.back().x) << "the pointer is where it is, all the same";
  }
  // After the window has moved, the pointer's new place is where its moves count from.
  InputState in;
  in.PressKey(Key::Return);
  in.MoveMouse({500, 500}, false);
  in.MoveMouse({502, 501});
  EXPECT_EQ(in.LastDevice(), D::Keyboard);
}

TEST(InputState, AKeyOrButtonTheGameHasNoUseForSaysTheDeviceAndIsNobodysPress) {
  for (D d : {D::Keyboard, D::Mouse, D::Pad}) {
    SCOPED_TRACE(engine::DeviceName(d));
    InputState in;
    InputActions act;
    in.PressOtherInput(d);
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    EXPECT_TRUE(in.AnyInputThisFrame()) << "it wakes a paused game";
    EXPECT_EQ(in.LastDevice(), d);
    EXPECT_FALSE(act.Confirm() || act.Hold() || act.Escape() || act.StepLeft() || act.StepRight() ||
                 act.FocusMove() != 0);
  }
}

}  // namespace
