#include "engine/core/input_actions.h"

namespace engine {

void InputActions::ClaimPointerPress() {
  claimed_ = true;
  if (pointerHold_) pointerTaken_ = true;
  swipeLeft_ = swipeLeft_ && !pointerSwipeLeft_;
  swipeRight_ = swipeRight_ && !pointerSwipeRight_;
}

void InputActions::ClaimConfirm() {
  if (keyConfirm_) keyTaken_ = true;
  if (padConfirm_) padTaken_ = true;
}

void InputActions::BeginFrame(const InputState& in, Vec2 screenSize) {
  claimed_ = false;
  device_ = in.LastDevice();
  screenMiddle_ = static_cast<float>(static_cast<int>(screenSize.x) / 2);
  auto key = [&](Key k) { return in.GetKeyDown(k); };
  auto held = [&](Key k) { return in.GetKey(k); };
  auto pad = [&](PadButton b) { return in.GetPadButtonDown(b); };
  auto padHeld = [&](PadButton b) { return in.GetPadButton(b); };

  // The stick pushed in a direction counts once per push, as a d-pad press does.
  const float sx = in.GetPadAxis(PadAxis::LeftX), sy = in.GetPadAxis(PadAxis::LeftY);
  const std::array<bool, 4> stick{(sx < -kStickPush), (sx > kStickPush), (sy > kStickPush),
                                  (sy < -kStickPush)};
  std::array<bool, 4> pushed{};
  for (int i = 0; i < 4; ++i) {
    pushed[i] = stick[i] && !stickBefore_[i];
    stickBefore_[i] = stick[i];
  }
  const bool padLeft = pad(PadButton::DpadLeft) || pushed[0];
  const bool padRight = pad(PadButton::DpadRight) || pushed[1];

  stepHeld_ = held(Key::Left) || held(Key::Right) || padHeld(PadButton::DpadLeft) ||
              padHeld(PadButton::DpadRight) || stick[0] || stick[1];

  // Steps: the arrows and the pad at once; a pointer press only if no button takes it.
  stepLeft_ = key(Key::Left) || padLeft;
  stepRight_ = key(Key::Right) || padRight;
  sideMove_ = (stepRight_ ? 1 : 0) - (stepLeft_ ? 1 : 0);
  pointerStepLeft_ = pointerStepRight_ = false;
  if (in.TouchCount() > 0) {
    // Only the first touch's beginning counts; a touch exactly on the middle is neither.
    const Touch& t = in.GetTouch(0);
    if (t.phase == TouchPhase::Began) {
      if (t.position.x < screenMiddle_)
        pointerStepLeft_ = true;
      else if (t.position.x > screenMiddle_)
        pointerStepRight_ = true;
    }
  }
  if (in.GetMouseDeviceButtonDown(kPrimaryButton)) {
    const float x = in.MousePosition().x;
    if (x < screenMiddle_)
      pointerStepLeft_ = true;
    else if (x > screenMiddle_)
      pointerStepRight_ = true;
  }

  // Swipes: a finger moved while down, or the mouse dragged with its left button.
  const bool primary = in.GetMouseButton(kPrimaryButton);
  const bool touched = primary && in.TouchCount() > 0;
  const float touchDx = touched ? in.GetTouch(0).deltaPosition.x : 0;
  const bool mouseHeld = in.GetMouseDeviceButton(kPrimaryButton);
  const float mouseDx = mouseHeld && mousePrimaryBefore_ ? in.MouseDelta().x : 0;
  mousePrimaryBefore_ = mouseHeld;
  // A drag that began on a menu stays the menu's.
  if (!primary) pointerTaken_ = false;
  pointerSwipeLeft_ =
      !pointerTaken_ && ((touched && touchDx < -kSwipePixels) || mouseDx < -kSwipePixels);
  pointerSwipeRight_ =
      !pointerTaken_ && ((touched && touchDx > kSwipePixels) || mouseDx > kSwipePixels);
  swipeLeft_ = key(Key::Left) || padLeft || pointerSwipeLeft_;
  swipeRight_ = key(Key::Right) || padRight || pointerSwipeRight_;

  // Holds.
  const bool spaceIsHold = !debugKeys_;
  pointerHold_ = primary;
  keyHold_ = held(Key::Return) || (spaceIsHold && held(Key::Space));
  padHold_ = padHeld(PadButton::A);
  if (!keyHold_) keyTaken_ = false;
  if (!padHold_) padTaken_ = false;
  const bool mouseBoth = primary && in.GetMouseButton(kSecondaryButton);
  const bool keysBoth = held(Key::Left) && held(Key::Right);
  const bool padBoth = (padHeld(PadButton::LeftShoulder) && padHeld(PadButton::RightShoulder)) ||
                       (in.GetPadAxis(PadAxis::LeftTrigger) > kStickPush &&
                        in.GetPadAxis(PadAxis::RightTrigger) > kStickPush);
  bothHands_ = mouseBoth || keysBoth || padBoth;
  both_ = bothHands_ || in.GetMouseButton(kMiddleButton);
  pointerInBoth_ = (mouseBoth || in.GetMouseButton(kMiddleButton)) && !keysBoth && !padBoth;
  // The mouse buttons (and fingers) as they always were: either one going up; the other
  // devices when the pair they held is no longer held.
  bothLetGo_ = in.GetMouseButtonUp(kPrimaryButton) || in.GetMouseButtonUp(kSecondaryButton) ||
               (bothBefore_ && !bothHands_);
  bothBefore_ = bothHands_;

  // Menus and answers.
  keyConfirm_ = key(Key::Return) || (spaceIsHold && key(Key::Space));
  padConfirm_ = pad(PadButton::A);
  confirm_ = keyConfirm_ || padConfirm_;
  auto presses = [&](Key k) { return in.KeyPresses(k); };
  auto padPresses = [&](PadButton b) { return in.PadButtonPresses(b); };
  focusMove_ = presses(Key::Down) + presses(Key::Tab) + padPresses(PadButton::DpadDown) +
               (pushed[3] ? 1 : 0) - presses(Key::Up) - padPresses(PadButton::DpadUp) -
               (pushed[2] ? 1 : 0);
  answer_ = 0;
  if (!debugKeys_) {
    if (key(Key::Alpha1))
      answer_ = 1;
    else if (key(Key::Alpha2))
      answer_ = 2;
    else if (key(Key::Alpha3))
      answer_ = 3;
  }
  escape_ = key(Key::Escape) || pad(PadButton::Start);
  back_ = pad(PadButton::B);

  // Scrolling.
  scroll_ = in.MouseScrollDelta();
  dragging_ = false;
  drag_ = {};
  if (in.TouchCount() > 0) {
    const Touch& t = in.GetTouch(0);
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
      dragging_ = true;
      drag_ = t.deltaPosition;
    }
  }
}

}  // namespace engine
