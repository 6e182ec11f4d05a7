#include "engine/core/input.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && heldNow_[b]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && downNow_[b]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && upNow_[b]; }

const char* DeviceName(Device d) {
  switch (d) {
    case Device::Keyboard:
      return "keys";
    case Device::Mouse:
      return "mouse";
    case Device::Touch:
      return "touch";
    case Device::Pad:
      return "pad";
    default:
      return "none";
  }
}

// Callers reach this only after dropping events that change nothing, such as the release of a key
// that is not held. The value of d indexes eventCounts_, whose five places match the five Device
// values, so a new device needs a larger array.
void InputState::Count(Device d) {
  lastDevice_ = d;
  ++eventCounts_[static_cast<int>(d)];
}

void InputState::PressKey(Key k) {
  Count(Device::Keyboard);
  if (!keyHeld_[Index(k)]) ++keyPressesPending_[Index(k)];
  keyHeld_[Index(k)] = true;
  anyPending_ = true;
}
void InputState::ReleaseKey(Key k) {
  if (!keyHeld_[Index(k)]) return;
  Count(Device::Keyboard);
  keyHeld_[Index(k)] = false;
  keyUpPending_[Index(k)] = true;
}

void InputState::PressMouseButton(int b) {
  if (b < 0 || b >= 3) return;
  Count(Device::Mouse);
  if (!mouseHeld_[b]) mouseDownPending_[b] = true;
  mouseHeld_[b] = true;
  anyPending_ = true;
}
void InputState::ReleaseMouseButton(int b) {
  if (b < 0 || b >= 3 || !mouseHeld_[b]) return;
  Count(Device::Mouse);
  mouseUpPending_[b] = true;
  mouseHeld_[b] = false;
}
void InputState::MoveMouse(Vec2 p, bool byUser) {
  if (p.x == mouse_.x && p.y == mouse_.y) return;
  mouse_ = p;
  const Vec2 d = p - mouseRest_;
  if (!byUser || d.x * d.x + d.y * d.y < kMouseUsePixels * kMouseUsePixels) {
    if (!byUser) mouseRest_ = p;
    return;
  }
  mouseRest_ = p;
  Count(Device::Mouse);
}

void InputState::PressOtherInput(Device d) {
  Count(d);
  anyPending_ = true;
}
void InputState::ScrollWheel(float d) {
  Count(Device::Mouse);
  wheelPending_ += d;
  anyPending_ = true;
}

InputState::Pad* InputState::FindPad(int id) {
  for (auto& p : pads_)
    if (p.id == id) return &p;
  return nullptr;
}

void InputState::PadAdded(int id) {
  if (FindPad(id)) return;
  Pad p;
  p.id = id;
  pads_.push_back(p);
}

void InputState::PadRemoved(int id) {
  Pad* p = FindPad(id);
  if (!p) return;
  for (int b = 0; b < kPadButtons; ++b)
    if (p->held[b]) padUpPending_[b] = true;
  pads_.erase(pads_.begin() + (p - pads_.data()));
}

void InputState::PressPadButton(int id, PadButton b) {
  PadAdded(id);
  Pad* p = FindPad(id);
  Count(Device::Pad);
  if (!p->held[PadIndex(b)]) ++padPressesPending_[PadIndex(b)];
  p->held[PadIndex(b)] = true;
  anyPending_ = true;
}

void InputState::ReleasePadButton(int id, PadButton b) {
  Pad* p = FindPad(id);
  if (!p || !p->held[PadIndex(b)]) return;
  Count(Device::Pad);
  p->held[PadIndex(b)] = false;
  padUpPending_[PadIndex(b)] = true;
}

void InputState::MovePadAxis(int id, PadAxis a, float v) {
  PadAdded(id);
  Pad* p = FindPad(id);
  if (!(v >= -1)) v = v > 1 ? 1 : 0;  // not-a-number rests
  if (v > 1) v = 1;
  float& axis = p->axes[static_cast<int>(a)];
  if (axis == v) return;
  // Resting sticks drift by small amounts; only a real push says the pad is in use.
  constexpr float kDeadZone = 0.25f;
  // Testing the old value too makes letting go count: 0.8 to 0.1 is use of the pad, 0.05 to 0.1 is
  // not, though it is still stored.
  if (std::abs(v) > kDeadZone || std::abs(axis) > kDeadZone) Count(Device::Pad);
  axis = v;
  anyPending_ = true;
}

void InputState::TouchDown(long long id, Vec2 p) {
  Count(Device::Touch);
  anyPending_ = true;
  for (auto& t : touchesNext_)
    if (t.fingerId == id) {
      t.position = p;
      return;
    }
  touchesNext_.push_back({id, TouchPhase::Began, p, {}});
}
void InputState::TouchMove(long long id, Vec2 p) {
  for (auto& t : touchesNext_)
    if (t.fingerId == id && (t.position.x != p.x || t.position.y != p.y)) {
      Count(Device::Touch);
      t.position = p;
    }
}
void InputState::TouchUp(long long id) {
  for (auto& t : touchesNext_)
    if (t.fingerId == id) {
      Count(Device::Touch);
      endedPending_.push_back(id);
      return;
    }
}

void InputState::ReleaseAll() {
  for (int k = 0; k < kKeys; ++k)
    if (keyHeld_[k]) keyUpPending_[k] = true;
  keyHeld_.fill(false);
  for (int b = 0; b < 3; ++b) {
    if (mouseHeld_[b]) mouseUpPending_[b] = true;
    mouseHeld_[b] = false;
  }
  // Touches stay in the list and are only queued as ended, so the next BeginFrame can still report
  // them.
  for (auto& t : touchesNext_) endedPending_.push_back(t.fingerId);
  for (auto& p : pads_) {
    for (int b = 0; b < kPadButtons; ++b)
      if (p.held[b]) padUpPending_[b] = true;
    p.held.fill(false);
    p.axes.fill(0);
  }
}

// An ended touch stays listed for one frame but is not counted, so its button goes up in that same
// frame. BeginFrame must have replaced touches_ first.
int InputState::HeldButtonsFromTouches() const {
  int down = 0;
  for (const auto& t : touches_)
    if (t.phase != TouchPhase::Ended) ++down;
  return down;
}

void InputState::BeginFrame() {
  keyPresses_ = keyPressesPending_;
  keyPressesPending_.fill(0);
  keyUp_ = keyUpPending_;
  keyUpPending_.fill(false);
  mouseDelta_ = mouse_ - mouseAtFrame_;
  mouseAtFrame_ = mouse_;

  // Controllers: held if any pad holds it; a press and release between two frames still
  // shows as down for one frame.
  for (int b = 0; b < kPadButtons; ++b) {
    bool held = false;
    for (const auto& p : pads_) held = held || p.held[b];
    padPresses_[b] = padPressesPending_[b];
    padUp_[b] = padUpPending_[b] && !held;
    padHeldNow_[b] = held || padPressesPending_[b] > 0;
  }
  padPressesPending_.fill(0);
  padUpPending_.fill(false);
  padAxisNow_.fill(0);
  for (const auto& p : pads_)
    for (int a = 0; a < static_cast<int>(PadAxis::Count); ++a)
      if (std::abs(p.axes[a]) > std::abs(padAxisNow_[a])) padAxisNow_[a] = p.axes[a];
  wheel_ = wheelPending_;
  wheelPending_ = 0;
  anyInput_ = anyPending_;
  anyPending_ = false;

  // Build this frame's touch list: phases and movement since the previous frame.
  std::vector<Touch> now;
  now.reserve(touchesNext_.size());
  for (auto& next : touchesNext_) {
    Touch t = next;
    auto prev = std::find_if(touches_.begin(), touches_.end(),
                             [&](const Touch& o) { return o.fingerId == t.fingerId; });
    if (prev == touches_.end() || prev->phase == TouchPhase::Ended) {
      t.phase = TouchPhase::Began;
      t.deltaPosition = {};
    } else {
      t.deltaPosition = t.position - prev->position;
      t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved
                                                                   : TouchPhase::Stationary;
    }
    bool ended =
        std::find(endedPending_.begin(), endedPending_.end(), t.fingerId) != endedPending_.end();
    // A touch that began and ended between two frames still shows up once, as began.
    if (ended && t.phase != TouchPhase::Began) t.phase = TouchPhase::Ended;
    now.push_back(t);
  }
  touches_ = std::move(now);
  // Remove ended touches from what the next frame will see.
  std::vector<Touch> keep;
  for (auto& t : touchesNext_) {
    bool ended =
        std::find(endedPending_.begin(), endedPending_.end(), t.fingerId) != endedPending_.end();
    if (!ended) keep.push_back(t);
  }
  touchesNext_ = std::move(keep);
  endedPending_.clear();

  // Buttons: the mouse's own, or the number of fingers down.
  int fingers = HeldButtonsFromTouches();
  for (int b = 0; b < 3; ++b) {
    bool held = mouseHeld_[b] || mouseDownPending_[b] || fingers > b;
    heldBefore_[b] = heldNow_[b];
    heldNow_[b] = held;
    downNow_[b] = (held && !heldBefore_[b]) || mouseDownPending_[b];
    mouseHeldNow_[b] = mouseHeld_[b] || mouseDownPending_[b];
    mouseDownNow_[b] = mouseDownPending_[b];
    upNow_[b] = (!held && heldBefore_[b]) || (mouseUpPending_[b] && !held);
    // A click that went down and up between two frames: down this frame, up the next.
    if (mouseDownPending_[b] && !mouseHeld_[b])
      mouseUpPending_[b] = true;
    else
      mouseUpPending_[b] = false;
    mouseDownPending_[b] = false;
  }
}

void InputState::EndFrame() {
  keyPresses_.fill(0);
  keyUp_.fill(false);
  padPresses_.fill(0);
  padUp_.fill(false);
}

}  // namespace engine
