#include "game/input/mouse_ui.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/input/shoes_ui.h"

namespace game {

namespace {

// How fast the circle empties when the player lets go, whatever the filling rate.
constexpr float kDrainRate = 0.5f;
// After an accepted swipe the next one counts only between these two times (exclusive);
// from kSwingDiesDown on, with no swipe, the swing stops.
constexpr float kSwingEarliest = 1.0f;
constexpr float kSwingDiesDown = 5.0f;
// The swipe indicator's alpha while a swipe would be ignored.
constexpr float kDimAlpha = 0.4f;

}  // namespace

void MouseUI::Fields(engine::FieldVisitor& f) {
  f("mouseInteractionImage", mouseInteractionImage);
  f("shoesUI", shoesUI);
  f("swingsTimer", swingsTimer);
  f("circle", circle);
  f("fillingRate", fillingRate);
  f("keysInteractionImage", keysInteractionImage);
  f("mouseButtonsImage", mouseButtonsImage);
  f("padInteractionImage", padInteractionImage);
  // The story reads how far the circle has filled.
  engine::RequireReferences(f, *this, {"circle"});
}

engine::Texture* MouseUI::PictureFor(Gesture kind) const {
  const int i = static_cast<int>(kind);
  const std::vector<engine::Texture*>* own = nullptr;
  switch (Actions().LastDevice()) {
    case engine::Device::Keyboard:
      own = &keysInteractionImage;
      break;
    case engine::Device::Mouse:
      own = &mouseButtonsImage;
      break;
    case engine::Device::Pad:
      own = &padInteractionImage;
      break;
    default:
      break;
  }
  if (own && i < static_cast<int>(own->size()) && (*own)[i]) return (*own)[i];
  return mouseInteractionImage[i];
}

void MouseUI::ShowPicture() {
  shownDevice_ = static_cast<int>(Actions().LastDevice());
  Object().GetComponent<engine::Image>()->sprite = PictureFor(*shown_);
}

// Beside the game scene's controller the swipes swing Vizer; the promotional scene's
// indicator reports to nobody and only shows its picture.
void MouseUI::RequireFound(engine::Collaborators& need) const {
  need.Maybe(&MouseUI::uiController);
  if (!need.Has<GestureBoard>()) return;
  need.Need(&MouseUI::skeletonControl);
  need.Need(&MouseUI::vizer);
}

void MouseUI::Start() {
  ENGINE_ASSERT(Object().GetComponent<engine::Image>() &&
                "put MouseUI on the Image that shows the gesture's picture");
  ENGINE_ASSERT((!uiController || (skeletonControl && vizer)) &&
                "a scene with the UIController needs Vizer and her SkeletonControl: the swipes "
                "swing her");
}

// A result flag goes up; the trace notes the moment it does.
void MouseUI::Raise(bool& flag, const char* name) {
  if (flag) return;
  flag = true;
  GetEngine().GetTrace().Write("gesture", {{"flag", name}});
}

void MouseUI::Update() {
  // The promotional scene has no UIController (its own controller is UIController3, which
  // nothing reports to): there the indicator only shows its picture.
  if (!uiController) return;
  GestureFlags* ui = &uiController->Gestures();
  // The picture follows the player to another device.
  if (shown_ && shownDevice_ != static_cast<int>(Actions().LastDevice())) ShowPicture();
  const engine::InputActions& act = Actions();
  const float dt = Time().DeltaTime();
  const bool primary = act.Hold();
  const bool bothButtons = act.BothHeld();

  // 1. The circle.
  if (ui->mouseCircleEvent || ui->bothMouseButtonsHoldEvent) {
    float fill = circle->FillAmount();
    if (fill >= 1.0f) {
      if (ui->mouseCircleEvent) Raise(ui->mouseCircleFull, "mouseCircleFull");
      if (ui->bothMouseButtonsHoldEvent) Raise(ui->bothMouseButtonsHold, "bothMouseButtonsHold");
    }
    bool held = (ui->mouseCircleEvent && primary) || (ui->bothMouseButtonsHoldEvent && bothButtons);
    // Hold-free: one press and the circle fills by itself, until the hold is asked anew
    // (the circle was emptied behind this component's back).
    if (fill < holdFreeFill_) holdFreeLatched_ = false;
    if (held && GetEngine().Config().holdFree) holdFreeLatched_ = true;
    held = held || holdFreeLatched_;
    if (held && fill < 1.0f)
      circle->SetFillAmount(fill + fillingRate * dt);
    else if (!held && fill > 0)
      circle->SetFillAmount(fill - kDrainRate * dt);
    holdFreeFill_ = circle->FillAmount();
  } else if (ui->bothMouseButtonsEvent) {
    if (bothButtons) Raise(ui->bothMouseButtons, "bothMouseButtons");
  }

  // 2. The swipe indicator: bright while a swipe would count.
  if (ui->mouseSwingLeftEvent || ui->mouseSwingRightEvent) {
    if (swingsTimer >= 0) swingsTimer += dt;
    bool bright =
        swingsTimer == -1 || (swingsTimer >= kSwingEarliest && swingsTimer <= kSwingDiesDown);
    Object().GetComponent<engine::Image>()->CrossFadeAlpha(bright ? 1.0f : kDimAlpha, 0);
  }

  // 3. The swipe, one direction per frame.
  const bool left = ui->mouseSwingLeftEvent;
  if (!left && !ui->mouseSwingRightEvent) return;
  const bool seen = left ? act.SwipeLeft() : act.SwipeRight();
  if (seen) {
    bool accepted =
        swingsTimer == -1 || (swingsTimer > kSwingEarliest && swingsTimer < kSwingDiesDown);
    if (!accepted) return;
    skeletonControl->Swing(true);
    if (left) {
      Raise(ui->mouseSwangLeft, "mouseSwangLeft");
      vizer->VizerSound(vizer->swings1);
      ui->swingsTutorial += 1;
      uiController->MouseEnable(Gesture::SwipeRight);
    } else {
      Raise(ui->mouseSwangRight, "mouseSwangRight");
      // Only on the swings does a right swipe hand over to a left one; the snowball throw
      // asks for a single right swipe.
      if (skeletonControl->vizerType == RigVariant::Swings) {
        uiController->MouseEnable(Gesture::SwipeLeft);
        vizer->VizerSound(vizer->swings2);
      }
    }
    swingsTimer = 0;
    return;
  }
  if (swingsTimer >= kSwingDiesDown) {
    skeletonControl->Swing(false);
    uiController->MouseEnable(Gesture::SwipeLeft);
  }
}

void MouseUI::SetMouseImage(Gesture kind) {
  const int i = static_cast<int>(kind);
  if (i < 0 || i >= static_cast<int>(mouseInteractionImage.size())) {
    engine::Log("MouseUI: no gesture picture " + std::to_string(i) +
                " (mouseInteractionImage holds " + std::to_string(mouseInteractionImage.size()) +
                ")");
    return;
  }
  engine::Texture* picture = mouseInteractionImage[i];
  engine::Log("gesture picture " + std::to_string(i) + ": " +
              (picture ? picture->Path() : std::string("none")));
  shown_ = kind;
  ShowPicture();
}

}  // namespace game
