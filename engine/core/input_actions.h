#pragma once
// The player's actions, whatever the device. Game components ask these questions instead
// of reading keys, buttons, touches or controllers, so every device reaches every gesture
// through one path, and a new way to press (another key, another pad button) is added here
// once.
//
//   const engine::InputActions& act = Actions();   // in a component
//   if (act.StepLeft()) ...        a left step press in this frame
//   if (act.Hold()) ...            the one-button hold is held now
//   if (act.Confirm()) ...         press the focused control (the focus system does this)
//
// Which device does what:
//
// clang-format off
// | action          | keyboard            | mouse                   | touch                  | game controller           |
// |-----------------|---------------------|-------------------------|------------------------|---------------------------|
// | step left/right | Left / Right        | click the left/right half | tap the left/right half | d-pad or stick left/right |
// | swipe           | Left / Right        | drag with the left button | drag a finger        | d-pad or stick left/right |
// | hold            | Return, Space (*)   | left button             | one finger             | A                         |
// | both buttons    | Left and Right held | left and right, or middle | two fingers          | both shoulders or triggers |
// | confirm         | Return, Space (*)   | (clicks the button)     | (taps the button)      | A                         |
// | focus           | Up, Down, Tab       |                         |                        | d-pad or stick up/down    |
// | pick answer n   | 1, 2, 3 (*)         |                         |                        |                           |
// | escape menu     | Escape              |                         |                        | Start                     |
// | back (close)    |                     |                         |                        | B                         |
// | scroll          |                     | wheel                   | drag (see Drag())      |                           |
// clang-format on
//
// (*) In debug mode Space and the number row keep their debug meaning (SetDebugKeys).
//
// A press that lands on a button (a menu button, an answer, the cog) is that button's
// press only: whoever takes it calls ClaimPointerPress() before the components' Update,
// and it is then no step.

#include <array>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace engine {

class InputActions {
 public:
  // --- stepping and gestures ---
  bool StepLeft() const { return stepLeft_ || (pointerStepLeft_ && !claimed_); }
  bool StepRight() const { return stepRight_ || (pointerStepRight_ && !claimed_); }
  bool SwipeLeft() const { return swipeLeft_; }
  bool SwipeRight() const { return swipeRight_; }
  // The one-button hold is held. A press that a button or an open menu took is no hold,
  // for as long as it is held.
  bool Hold() const {
    return (pointerHold_ && !pointerTaken_) || (keyHold_ && !keyTaken_) || (padHold_ && !padTaken_);
  }
  // Both buttons are held. middleCounts: the mouse's middle button alone counts as both
  // (it does for the gestures; the hug asks for two hands).
  bool BothHeld(bool middleCounts = true) const {
    if (pointerTaken_ && pointerInBoth_) return false;
    return middleCounts ? both_ : bothHands_;
  }
  // A step input is held down: an arrow, the d-pad or stick sideways, or the one-button
  // hold (a finger or the mouse's button anywhere, Return, A). The walk assist walks on it.
  bool StepHeld() const { return stepHeld_ || Hold(); }
  // One of the inputs that make up "both buttons" was let go in this frame.
  bool BothLetGo() const { return bothLetGo_; }

  // --- menus and answers ---
  bool Confirm() const { return confirm_; }
  // How many controls to move the focus by: positive to the next ones, negative to the
  // previous ones, 0 none. Every press counts, however quickly they follow each other.
  int FocusMove() const { return focusMove_; }
  // -1 for Left (the d-pad or stick left), +1 for Right, 0 neither: a menu row's value
  // moves down or up. (The same presses are steps during the walk.)
  int SideMove() const { return sideMove_; }
  // 1 to 3 when a number key picks the answer shown at that place; 0 otherwise.
  int AnswerPicked() const { return answer_; }
  // Toggles the escape menu (Escape key, a controller's Start).
  bool Escape() const { return escape_; }
  // Closes an open menu (a controller's B).
  bool Back() const { return back_; }

  // --- scrolling ---
  // The wheel's movement in this frame; positive is away from the player.
  float Scroll() const { return scroll_; }
  // While the first touch is down: its movement in pixels since the previous frame.
  bool Dragging() const { return dragging_; }
  Vec2 Drag() const { return drag_; }

  // --- the device ---
  // The device used last (what the prompts should name).
  Device LastDevice() const { return device_; }
  // The split between the left and right halves of the screen, in whole pixels, for the
  // window's size in this frame.
  float ScreenMiddle() const { return screenMiddle_; }

  // --- for the engine, the user interface and the game's set-up ---
  // The pointer press of this frame went to a button or a menu: it is not also a step, a
  // swipe or a hold, until the pointer is let go.
  void ClaimPointerPress();
  bool PointerPressClaimed() const { return claimed_; }
  // Return, Space or A of this frame pressed a menu's control: held on, it is no hold.
  void ClaimConfirm();
  // Left or Right of this frame moved a focused menu row's value: it is no step or swipe.
  void ClaimSideMove() {
    stepLeft_ = stepRight_ = false;
    swipeLeft_ = pointerSwipeLeft_;
    swipeRight_ = pointerSwipeRight_;
  }
  // Whatever is held now belongs to something else (the press that woke a paused game):
  // no hold until it is let go.
  void TakeEverythingHeld() { pointerTaken_ = keyTaken_ = padTaken_ = true; }
  // In debug mode Space and the number keys belong to the debug shortcuts.
  void SetDebugKeys(bool on) { debugKeys_ = on; }
  bool DebugKeys() const { return debugKeys_; }
  // Reads this frame's input; called by the engine after the input's own BeginFrame.
  void BeginFrame(const InputState& in, Vec2 screenSize);

  // A touch or mouse drag counts as a swipe when it moves more than this many pixels in
  // one frame; a stick counts as pushed beyond kStickPush.
  static constexpr float kSwipePixels = 0.5f;
  static constexpr float kStickPush = 0.5f;

 private:
  bool stepLeft_ = false, stepRight_ = false, pointerStepLeft_ = false, pointerStepRight_ = false;
  bool swipeLeft_ = false, swipeRight_ = false, pointerSwipeLeft_ = false,
       pointerSwipeRight_ = false;
  bool both_ = false, bothHands_ = false, bothLetGo_ = false;
  // The hold's parts, and whether a menu took the press that holds each of them.
  bool pointerHold_ = false, keyHold_ = false, padHold_ = false;
  bool pointerTaken_ = false, keyTaken_ = false, padTaken_ = false;
  bool pointerInBoth_ = false;
  bool stepHeld_ = false;
  int sideMove_ = 0;  // the pointer's buttons make up this frame's "both"
  bool keyConfirm_ = false, padConfirm_ = false;
  bool confirm_ = false, escape_ = false, back_ = false;
  int focusMove_ = 0, answer_ = 0;
  float scroll_ = 0;
  bool dragging_ = false;
  Vec2 drag_;
  Device device_ = Device::None;
  float screenMiddle_ = 0;
  bool claimed_ = false, debugKeys_ = false;
  // The stick pushed beyond kStickPush in the previous frame, per direction (left, right,
  // up, down): a push counts once, as a d-pad press does.
  std::array<bool, 4> stickBefore_{};
  bool mousePrimaryBefore_ = false, bothBefore_ = false;
};

}  // namespace engine
