// Vizer's cold hands: she walks up to Ridavid and takes his hand, the player warms her
// hands by holding two buttons, and they let go.

#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/dialogue/story_nodes.h"
#include "game/frontend/ui_controller.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"

namespace game {

using engine::TraceAs;
using engine::Until;

// After node 11's branch: Ridavid waits, the player walks Vizer up to him; then node 14.
engine::Sequence StoryLogic::ChillyHands1() {
  co_await TraceAs("ChillyHands1");

  // The step input stays on: the player walks her there.
  SetPromptText("Get closer to Ridavid");
  SetPanelScale(0.51f);
  FadeBoth(1, 1);
  skeletonControl->RidavidPreHoldHands();
  ridavidHoldHands = true;
  // Being close before this moment does not count: she has to come to him again.
  closeToRidavid = false;
  hugCloseToRidavid = false;
  ridavid->acceptableDistance = 1.25f;
  playerWait = PlayerWait::GetCloser;
  co_await Until([this] { return hugCloseToRidavid; });

  playerWait = PlayerWait::None;
  ridavid->acceptableDistance = 0.85f;
  FadeBoth(0, 1);
  hugCloseToRidavid = false;
  skeletonControl->ChangeRidavidType(RigVariant::HoldHands);
  skeletonControl->VizerWalk(false);
  skeletonControl->ChangeVizerType(RigVariant::HoldHands);
  skeletonControl->HoldHandsAnimation();
  uiController->ShoesDisable();
  postActionComplete = true;
  BeginNode(nodes::kHandsHeld);
}

// After node 14's branch: hold both side buttons to warm her hands; then node 17.
engine::Sequence StoryLogic::ChillyHands2() {
  co_await TraceAs("ChillyHands2");

  SetPromptText("Warm your hands by holding the side buttons");
  SetPanelScale(0.98f);
  shoesUI->FadeMittensPanels(true);
  FadeBoth(1, 1);
  // Mode 4 fills at 0.5 a second: two seconds of holding.
  uiController->MouseEnable(Gesture::HoldBoth);
  co_await Until([this] { return uiController->bothMouseButtonsHold; });

  uiController->MouseDisable();
  FadeBoth(0, 1);
  shoesUI->FadeMittensPanels(false);
  FadeImages(mittensButtonsUI, 0, 1);
  postActionComplete = true;
  BeginNode(nodes::kHandsWarm);
}

// After node 17's branch: they let go and walk on.
engine::Sequence StoryLogic::ChillyHands3() {
  co_await TraceAs("ChillyHands3");
  skeletonControl->ResetHoldHands();
  skeletonControl->ChangeVizerType(RigVariant::Normal);
  skeletonControl->ChangeRidavidType(RigVariant::Normal);
  ridavidHoldHands = false;
  skeletonControl->RidavidPostHoldHands();
  uiController->ShoesEnable();
  postActionComplete = true;
}

}  // namespace game
