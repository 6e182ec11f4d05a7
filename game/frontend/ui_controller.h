#pragma once
// The game scene's overlay controller: the switchboard of the input widgets with the
// gesture flags (OverlayController), the opening over the main menu with the sound notice,
// and the ending with the final title, the makers' logo and the credits roll. It also
// fixes the frame rate.

#include "game/frontend/overlay_controller.h"

namespace game {

class UIController : public OverlayController, public GestureBoard {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  engine::Image* audioDisclaimerImage = nullptr;  // the picture of the sound notice
  engine::TextLabel* thankYou = nullptr;          // the credits' thank-you line
  engine::TextLabel* version = nullptr;           // faded out with the intro logo
  engine::TextLabel* audioDisclaimer = nullptr;   // the text of the sound notice

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Awake() override;
  // The credits roll, the debug key, and a press that skips the opening.
  void Update() override;

  engine::Sequence ShowLogo() override;
  engine::Sequence IntroLogo() override;

  // The board the gesture indicator reports to (GestureBoard).
  GestureFlags& Gestures() override { return *this; }
  void MouseEnable(Gesture kind) override { OverlayController::MouseEnable(kind); }

 protected:
  engine::TextLabel* ThankYouLine() const override { return thankYou; }

 private:
  void MoveCredits(float d);
  // A wait of the opening's logo and sound notice that a press cuts short.
  engine::Until OpeningWait(double seconds);
  // The opening's logo or sound notice is up and a press skips to the menu's fade-in.
  bool openingSkippable_ = false;
  bool openingSkipped_ = false;
  float CanvasPerWindowPixel() const;
};

}  // namespace game
