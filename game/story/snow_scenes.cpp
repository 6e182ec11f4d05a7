// The first scenes: getting off the bench with the step tutorial, the second step hint, and
// the snowball thrown at Ridavid.

#include "engine/audio/audio.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"

namespace game {

using engine::Seconds;
using engine::TraceAs;
using engine::Until;

// After node 0's branch: hold to get up, then the step tutorial comes up.
engine::Sequence StoryLogic::OffBench() {
  co_await TraceAs("OffBench");

  SetPromptText("Touch the screen and hold when you're ready");
  FadeBoth(1, 1);
  uiController->MouseEnable(Gesture::Hold);
  uiController->mouse->fillingRate = 1.05f;
  co_await Until([this] { return uiController->mouseCircleFull; });

  {
    Vizer* vizer = Find<Vizer>();
    uiController->MouseDisable();
    FadeBoth(0, 0.5f);
    vizer->PlayEffect(vizer->benchOff);
  }
  co_await Seconds(0.5);

  dialogue->SwitchCamera(1);
  introStuff->SetActive(false);
  // The group is still off here, and a group's fade finds only active images; hide its
  // pictures all the same, so that they fade in with the prompt instead of popping up.
  for (engine::Image* image : alternateButtonsUI->GetComponentsInChildren<engine::Image>(true))
    image->CrossFadeAlpha(0, 0);
  // The gaps of five and six blanks hold the two shoe pictures of alternateButtonsUI.
  SetPromptText("Alternate between     and      to step");
  alternateButtonsUI->SetActive(true);
  shoesUI->FadePanels(true);
  FadeImages(alternateButtonsUI, 1, 1);
  FadeBoth(1, 1);
  co_await Seconds(0.01);

  uiController->ShoesEnable();
  FadeShoeIndicator(0, 0.5f);
  Find<Ridavid>()->enabled = true;
  postActionComplete = true;
}

// Node 3 begins: its lines run at once while the step hints change beside them.
engine::Sequence StoryLogic::ILoveSnow() {
  co_await TraceAs("ILoveSnow");

  actionComplete = true;
  co_await Seconds(4);

  // The panel stays behind the second hint.
  subs->CrossFadeAlpha(0, 1);
  FadeImages(alternateButtonsUI, 0, 1);
  co_await Seconds(1.5);

  SetPromptText("Don't rush. Tap the buttons at your own pace.");
  subs->CrossFadeAlpha(1, 1);
  co_await Seconds(5);

  FadeBoth(0, 1);
  shoesUI->FadePanels(false);
  FadeShoeIndicator(1, 1);
}

// Node 7 begins: hold to make a snowball, swipe right to throw it; then node 7's lines.
engine::Sequence StoryLogic::ThrowASnowball() {
  co_await TraceAs("ThrowASnowball");

  ridavid->ChangeCurrentDistance(3.5f);
  uiController->ShoesDisable();
  SetPromptText("Touch the screen and hold to make a snowball");
  SetPanelScale(1.05f);
  FadeBoth(1, 1);
  co_await Seconds(1);

  uiController->MouseEnable(Gesture::Hold);
  uiController->mouse->fillingRate = 0.55f;
  skeletonControl->PreSnowball();
  // The making sound waits for the snow to gather, not for the hold to begin.
  co_await Until([this] { return CircleFill() >= 0.1f; });

  PlayVizerClip(&Vizer::snowballMakeSound);
  co_await Until([this] { return uiController->mouseCircleFull; });

  uiController->MouseDisable();
  FadeBoth(0, 1);
  co_await Seconds(1);

  SetPromptText("Throw a snowball by swiping right");
  SetPanelScale(0.82f);
  FadeBoth(1, 1);
  uiController->MouseEnable(Gesture::SwipeRight);
  skeletonControl->SnowballPrepared();
  co_await Until([this] { return uiController->mouseSwangRight; });

  skeletonControl->ThrowSnowball();
  FadeBoth(0, 1);
  uiController->MouseDisable();
  co_await Seconds(2);

  ridavid->ChangeCurrentDistance(2);
  uiController->ShoesEnable();
  skeletonControl->SwitchVizerNormal();
  actionComplete = true;
}

}  // namespace game
