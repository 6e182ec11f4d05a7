#pragma once
// What the player did this frame. Real SDL events and injected events (tests, autoplay)
// arrive through the same calls, so both are judged alike.

#include <array>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/math.h"

namespace engine {

enum class Key {
  Left,
  Right,
  Up,
  Down,
  Escape,
  Space,
  Return,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F11,
  LeftAlt,
  RightAlt,
  Tab,
  H,
  PageUp,
  PageDown,
  Home,
  End,
  Count
};

// Game controller buttons and axes, named as on the common layout (A at the bottom).
enum class PadButton {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class PadAxis { LeftX, LeftY, LeftTrigger, RightTrigger, Count };

// The kinds of device a player may use; each event says which one it came from.
enum class Device { None, Keyboard, Mouse, Touch, Pad };
const char* DeviceName(Device d);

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
  bool GetKeyDown(Key k) const { return keyPresses_[Index(k)] > 0; }
  // How many times the key went down since the previous frame: two quick presses that fall
  // between the same two frames are two presses.
  int KeyPresses(Key k) const { return keyPresses_[Index(k)]; }
  bool GetKey(Key k) const { return keyHeld_[Index(k)]; }
  bool GetKeyUp(Key k) const { return keyUp_[Index(k)]; }
  // A button counts as held when the mouse holds it or, on a touch screen, when at least
  // button+1 fingers are down: two fingers are primary and secondary together.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  // Wheel movement this frame; positive is away from the player ("up").
  float MouseScrollDelta() const { return wheel_; }
  // Pixels, origin bottom-left.
  Vec2 MousePosition() const { return mouse_; }
  // How far the mouse moved since the previous frame, in pixels.
  Vec2 MouseDelta() const { return mouseDelta_; }
  // The mouse's own buttons, without the fingers that also count as buttons.
  bool GetMouseDeviceButton(int button) const {
    return button >= 0 && button < 3 && mouseHeldNow_[button];
  }
  bool GetMouseDeviceButtonDown(int button) const {
    return button >= 0 && button < 3 && mouseDownNow_[button];
  }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const {
    ENGINE_ASSERT(i >= 0 && i < TouchCount() && "ask for a touch below TouchCount()");
    return touches_[i];
  }
  // Where the pointer is: the first touch if there is one, else the mouse.
  Vec2 PointerPosition() const { return touches_.empty() ? mouse_ : touches_[0].position; }
  bool AnyInputThisFrame() const { return anyInput_; }
  // Game controllers: a button or axis counts if any connected controller has it.
  bool GetPadButton(PadButton b) const { return padHeldNow_[PadIndex(b)]; }
  bool GetPadButtonDown(PadButton b) const { return padPresses_[PadIndex(b)] > 0; }
  int PadButtonPresses(PadButton b) const { return padPresses_[PadIndex(b)]; }
  bool GetPadButtonUp(PadButton b) const { return padUp_[PadIndex(b)]; }
  // -1..1 for the stick (y positive is up), 0..1 for the triggers; the largest of all pads.
  float GetPadAxis(PadAxis a) const { return padAxisNow_[static_cast<int>(a)]; }
  int PadCount() const { return static_cast<int>(pads_.size()); }
  // The device of the last event that reached the game, and how many events each sent
  // (releases forced by a lost focus or a removed controller are not counted).
  Device LastDevice() const { return lastDevice_; }
  long long EventCount(Device d) const { return eventCounts_[static_cast<int>(d)]; }

  // --- events: call between frames; they take effect in the next frame ---
  void PressKey(Key k);
  void ReleaseKey(Key k);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  // A move counts as the player taking up the mouse only when it carries the pointer some
  // pixels from where it rested (kMouseUsePixels); byUser false is a move the player did
  // not make (the window moved or grew under a parked pointer), which only updates where
  // the pointer is.
  void MoveMouse(Vec2 pixels, bool byUser = true);
  static constexpr float kMouseUsePixels = 4;
  void ScrollWheel(float delta);
  void TouchDown(long long fingerId, Vec2 pixels);
  void TouchMove(long long fingerId, Vec2 pixels);
  void TouchUp(long long fingerId);
  // Controllers come and go while the game runs; removing one releases what it held.
  void PadAdded(int padId);
  void PadRemoved(int padId);
  void PressPadButton(int padId, PadButton b);
  void ReleasePadButton(int padId, PadButton b);
  void MovePadAxis(int padId, PadAxis a, float value);
  // A key, mouse button or pad button the game has no use for: it says which device the
  // player holds and wakes a paused game, and is nobody's press.
  void PressOtherInput(Device d);
  // Forget everything held (focus lost).
  void ReleaseAll();

  // --- called by the engine ---
  void BeginFrame();
  void EndFrame();

 private:
  static int Index(Key k) { return static_cast<int>(k); }
  static int PadIndex(PadButton b) { return static_cast<int>(b); }
  int HeldButtonsFromTouches() const;
  void Count(Device d);
  struct Pad {
    int id = 0;
    std::array<bool, static_cast<int>(PadButton::Count)> held{};
    std::array<float, static_cast<int>(PadAxis::Count)> axes{};
  };
  Pad* FindPad(int id);

  static constexpr int kKeys = static_cast<int>(Key::Count);
  static constexpr int kPadButtons = static_cast<int>(PadButton::Count);
  std::array<bool, kKeys> keyHeld_{}, keyUp_{}, keyUpPending_{};
  std::array<int, kKeys> keyPresses_{}, keyPressesPending_{};
  std::array<bool, 3> mouseHeld_{}, mouseDownPending_{}, mouseUpPending_{};
  std::array<bool, 3> heldNow_{}, heldBefore_{}, downNow_{}, upNow_{};
  std::array<bool, 3> mouseHeldNow_{}, mouseDownNow_{};
  float wheel_ = 0, wheelPending_ = 0;
  Vec2 mouse_, mouseDelta_, mouseAtFrame_, mouseRest_;
  std::vector<Pad> pads_;
  std::array<bool, kPadButtons> padHeldNow_{}, padUp_{}, padUpPending_{};
  std::array<int, kPadButtons> padPresses_{}, padPressesPending_{};
  std::array<float, static_cast<int>(PadAxis::Count)> padAxisNow_{};
  Device lastDevice_ = Device::None;
  std::array<long long, 5> eventCounts_{};
  struct PendingTouch {
    long long id;
    Vec2 pos;
    bool down;
    bool up;
    bool moved;
  };
  std::vector<Touch> touches_;
  std::vector<Touch> touchesNext_;
  std::vector<long long> endedPending_;
  bool anyInput_ = false, anyPending_ = false;
};

}  // namespace engine
