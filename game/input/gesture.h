#pragma once
// The gestures the gesture indicator can ask for. The numbers are fixed: they index the
// indicator's pictures (MouseUI's mouseInteractionImage and its twins for each device) and
// the trace writes them.

namespace game {

enum class Gesture : int {
  Hold = 0,         // hold to fill the circle
  BothButtons = 1,  // press both buttons together (or the middle one)
  SwipeLeft = 2,
  SwipeRight = 3,
  HoldBoth = 4,  // hold both buttons to fill the circle, at half the filling rate
};

inline constexpr int kGestureCount = 5;

}  // namespace game
