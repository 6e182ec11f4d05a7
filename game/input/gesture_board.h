#pragma once
// The board the gesture indicator reports to: which gesture a scene asks for and whether
// the player has made it. The overlay controller above keeps the flags; the game scene's
// one (UIController) lets the indicator see them and hand a swipe on to the next one.

#include "game/input/gesture.h"

namespace game {

// An event flag says which gesture is asked for (raised only by the overlay controller's
// MouseEnable), its result flag that the player made it (raised only by MouseUI).
// MouseDisable clears all ten.
struct GestureFlags {
  bool mouseCircleEvent = false;
  bool mouseCircleFull = false;
  bool mouseSwingLeftEvent = false;
  bool mouseSwangLeft = false;
  bool mouseSwingRightEvent = false;
  bool mouseSwangRight = false;
  bool bothMouseButtonsEvent = false;
  bool bothMouseButtons = false;
  bool bothMouseButtonsHoldEvent = false;
  bool bothMouseButtonsHold = false;
  int swingsTutorial = 0;  // accepted left swipes; nothing resets it
};

class GestureBoard {
 public:
  // The game scene's UIController keeps the board; a load error names it as the type missing.
  static constexpr const char* kFoundAs = "UIController";

  virtual GestureFlags& Gestures() = 0;
  // Asks for the next gesture (a swipe hands over to the other way).
  virtual void MouseEnable(Gesture kind) = 0;

 protected:
  ~GestureBoard() = default;
};

}  // namespace game
