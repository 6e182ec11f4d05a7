#include "engine/core/input.h"

#include <algorithm>

namespace engine {

bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && heldNow_[b]; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && downNow_[b]; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && upNow_[b]; }

void InputState::PressKey(Key k) {
  if (!keyHeld_[Index(k)]) keyDownPending_[Index(k)] = true;
  keyHeld_[Index(k)] = true;
  anyPending_ = true;
}
void InputState::ReleaseKey(Key k) { keyHeld_[Index(k)] = false; }

void InputState::PressMouseButton(int b) {
  if (b < 0 || b >= 3) return;
  if (!mouseHeld_[b]) mouseDownPending_[b] = true;
  mouseHeld_[b] = true;
  anyPending_ = true;
}
void InputState::ReleaseMouseButton(int b) {
  if (b < 0 || b >= 3) return;
  if (mouseHeld_[b]) mouseUpPending_[b] = true;
  mouseHeld_[b] = false;
}
void InputState::MoveMouse(Vec2 p) { mouse_ = p; }
void InputState::ScrollWheel(float d) {
  wheelPending_ += d;
  anyPending_ = true;
}

void InputState::TouchDown(long long id, Vec2 p) {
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
    if (t.fingerId == id) t.position = p;
}
void InputState::TouchUp(long long id) { endedPending_.push_back(id); }

void InputState::ReleaseAll() {
  keyHeld_.fill(false);
  for (int b = 0; b < 3; ++b) ReleaseMouseButton(b);
  for (auto& t : touchesNext_) endedPending_.push_back(t.fingerId);
}

int InputState::HeldButtonsFromTouches() const {
  int down = 0;
  for (const auto& t : touches_)
    if (t.phase != TouchPhase::Ended) ++down;
  return down;
}

void InputState::BeginFrame() {
  keyDown_ = keyDownPending_;
  keyDownPending_.fill(false);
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
    bool ended = std::find(endedPending_.begin(), endedPending_.end(), t.fingerId) !=
                 endedPending_.end();
    // A touch that began and ended between two frames still shows up once, as began.
    if (ended && t.phase != TouchPhase::Began) t.phase = TouchPhase::Ended;
    now.push_back(t);
  }
  touches_ = std::move(now);
  // Remove ended touches from what the next frame will see.
  std::vector<Touch> keep;
  for (auto& t : touchesNext_) {
    bool ended = std::find(endedPending_.begin(), endedPending_.end(), t.fingerId) !=
                 endedPending_.end();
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
    upNow_[b] = (!held && heldBefore_[b]) || (mouseUpPending_[b] && !held);
    // A click that went down and up between two frames: down this frame, up the next.
    if (mouseDownPending_[b] && !mouseHeld_[b]) mouseUpPending_[b] = true;
    else mouseUpPending_[b] = false;
    mouseDownPending_[b] = false;
  }
}

void InputState::EndFrame() { keyDown_.fill(false); }

}  // namespace engine
