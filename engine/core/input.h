#pragma once
// What the player did this frame. Real SDL events and injected events (tests, autoplay)
// arrive through the same calls, so both are judged alike.

#include <array>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/math.h"

namespace engine {

enum class Key {
  Left, Right, Up, Down, Escape, Space, Return,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F11, LeftAlt, RightAlt,
  Count
};

// Mouse buttons by index: 0 primary, 1 secondary, 2 middle.
enum MouseButton { kPrimaryButton = 0, kSecondaryButton = 1, kMiddleButton = 2 };

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  long long fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // pixels, origin bottom-left like the mouse position
  Vec2 deltaPosition;  // pixels moved since the previous frame
};

class InputState {
 public:
  // --- queries, valid during a frame ---
  bool GetKeyDown(Key k) const { return keyDown_[Index(k)]; }
  bool GetKey(Key k) const { return keyHeld_[Index(k)]; }
  // A button counts as held when the mouse holds it or, on a touch screen, when at least
  // button+1 fingers are down: two fingers are primary and secondary together.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Wheel movement this frame; positive is away from the player ("up").
  float MouseScrollDelta() const { return wheel_; }
  // Pixels, origin bottom-left.
  Vec2 MousePosition() const { return mouse_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const {
    ENGINE_ASSERT(i >= 0 && i < TouchCount() && "ask for a touch below TouchCount()");
    return touches_[i];
  }
  // Where the pointer is: the first touch if there is one, else the mouse.
  Vec2 PointerPosition() const { return touches_.empty() ? mouse_ : touches_[0].position; }
  bool AnyInputThisFrame() const { return anyInput_; }

  // --- events: call between frames; they take effect in the next frame ---
  void PressKey(Key k);
  void ReleaseKey(Key k);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  void MoveMouse(Vec2 pixels);
  void ScrollWheel(float delta);
  void TouchDown(long long fingerId, Vec2 pixels);
  void TouchMove(long long fingerId, Vec2 pixels);
  void TouchUp(long long fingerId);
  // Forget everything held (focus lost).
  void ReleaseAll();

  // --- called by the engine ---
  void BeginFrame();
  void EndFrame();

 private:
  static int Index(Key k) { return static_cast<int>(k); }
  int HeldButtonsFromTouches() const;

  static constexpr int kKeys = static_cast<int>(Key::Count);
  std::array<bool, kKeys> keyHeld_{}, keyDown_{}, keyDownPending_{};
  std::array<bool, 3> mouseHeld_{}, mouseDownPending_{}, mouseUpPending_{};
  std::array<bool, 3> heldNow_{}, heldBefore_{}, downNow_{}, upNow_{};
  float wheel_ = 0, wheelPending_ = 0;
  Vec2 mouse_;
  struct PendingTouch { long long id; Vec2 pos; bool down; bool up; bool moved; };
  std::vector<Touch> touches_;
  std::vector<Touch> touchesNext_;
  std::vector<long long> endedPending_;
  bool anyInput_ = false, anyPending_ = false;
};

}  // namespace engine
