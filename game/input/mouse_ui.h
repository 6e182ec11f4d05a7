#pragma once
// The gesture indicator and detector: holding to fill the circle, both buttons together,
// holding both, and swipes left and right. It reports through the overlay controller's
// result flags (a GestureBoard, a floor above) and drives Vizer's swinging.

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "game/input/gesture.h"
#include "game/input/gesture_board.h"

namespace engine {
class Texture;
class Image;
}  // namespace engine

namespace game {

class ShoesUI;
class SkeletonControl;
class Vizer;

class MouseUI : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  std::vector<engine::Texture*> mouseInteractionImage = std::vector<engine::Texture*>(2, nullptr);
  GestureBoard* uiController = nullptr;  // the scene's UIController
  ShoesUI* shoesUI = nullptr;            // not used
  SkeletonControl* skeletonControl = nullptr;
  float swingsTimer = -1;
  engine::Image* circle = nullptr;
  float fillingRate = 1.0f;
  Vizer* vizer = nullptr;
  // The same five gestures drawn for a keyboard (key caps), a mouse (its buttons) and a
  // game controller (its buttons); an empty list or entry keeps mouseInteractionImage's
  // picture, which shows what a touch screen asks for. The picture follows the device the
  // player used last.
  std::vector<engine::Texture*> keysInteractionImage;
  std::vector<engine::Texture*> mouseButtonsImage;
  std::vector<engine::Texture*> padInteractionImage;

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Start() override;
  void Update() override;

  // Shows the picture of gesture `kind` (logged); a number that names no picture shows none.
  void SetMouseImage(Gesture kind);

  // Hold-free mode: a press has started the circle, which fills by itself; it counts as
  // held until the hold is asked anew.
  bool HoldFreeLatched() const { return holdFreeLatched_; }

 private:
  void Raise(bool& flag, const char* name);
  // Hold-free mode: a press has started the circle, which now fills on its own.
  bool holdFreeLatched_ = false;
  float holdFreeFill_ = 0;  // the fill this component left last frame
  engine::Texture* PictureFor(Gesture kind) const;
  void ShowPicture();

  std::optional<Gesture> shown_;  // the gesture whose picture is up
  int shownDevice_ = -1;
};

}  // namespace game
