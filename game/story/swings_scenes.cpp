// The scenes at the swings: stopping before them, sitting down and swinging while the pair
// talk, the pause before node 88, and getting off again.

#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/dialogue/story_nodes.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/story/story_logic.h"

namespace game {

using engine::Seconds;
using engine::TraceAs;
using engine::Until;

// Node 45 begins: Vizer stops and Ridavid turns before they talk.
engine::Sequence StoryLogic::BeforeSwings() {
  co_await TraceAs("BeforeSwings");
  uiController->ShoesDisable();
  co_await Seconds(1.7);
  skeletonControl->RidavidTurn1();
  co_await Seconds(0.3);
  actionComplete = true;
}

// Node 45's branch ends: walking again.
engine::Sequence StoryLogic::BeforeSwings2() {
  co_await TraceAs("BeforeSwings2");
  uiController->ShoesEnable();
  postActionComplete = true;
}

// Node 53 begins: hold to sit down, then swing; node 53's lines wait for two left swipes.
engine::Sequence StoryLogic::Swings() {
  co_await TraceAs("Swings");

  // Centred from here on: no later scene sets the alignment back.
  subs->horizontalAlignment = "center";
  subs->verticalAlignment = "middle";
  FadeBoth(0, 0);
  swings3->SetActive(true);
  dialogue->SwitchCamera(2);
  uiController->MouseEnable(Gesture::Hold);
  SetPromptText("Touch the screen and hold to get on the swings");
  FadeBoth(1, 1);
  swings1->SetActive(false);
  swings21->SetActive(true);
  swings22->SetActive(true);
  uiController->mouse->fillingRate = 1.5f;
  co_await Until([this] { return CircleFill() > 0.55f; });

  co_await Until([this] { return uiController->mouseCircleFull; });

  PlayVizerClip(&Vizer::swingsOn);
  uiController->MouseDisable();
  FadeBoth(0, 0);
  skeletonControl->ChangeVizerType(RigVariant::Swings);
  skeletonControl->ChangeRidavidType(RigVariant::Swings);
  dialogue->SwitchCamera(1);
  uiController->MouseEnable(Gesture::SwipeLeft);
  FadeBoth(1, 1);
  SetPromptText("Swipe left and right to swing");
  SetPanelScale(0.71f);
  musicPlayer->fadeOutSwings = true;
  PlayPart(musicPlayer->part4);
  // Only left swipes are counted, so this is left, right and left again.
  co_await Until([this] { return uiController->swingsTutorial > 1; });

  // The swing input stays on: the player may go on swinging through node 53's lines.
  FadeBoth(0, 1);
  actionComplete = true;
}

// Node 53's branch ends: a pause on the swings, then node 88.
engine::Sequence StoryLogic::FinishingSwingsConversation() {
  co_await TraceAs("FinishingSwingsConversation");
  co_await Seconds(3);
  postActionComplete = true;
  BeginNode(nodes::kOffTheSwings);
}

// Node 88's branch ends: hold to get off the swings, then walking again.
engine::Sequence StoryLogic::GetOffSwings() {
  co_await TraceAs("GetOffSwings");

  dialogue->SwitchCamera(2);
  skeletonControl->ChangeVizerType(RigVariant::Normal);
  skeletonControl->ChangeRidavidType(RigVariant::Normal);
  skeletonControl->MoveAfterSwings();
  ridavid->StopWalkingImmediately();
  skeletonControl->VizerWalk(false);
  uiController->MouseEnable(Gesture::Hold);
  uiController->mouse->fillingRate = 1.8f;
  SetPromptText("Touch the screen and hold to get off the swings");
  SetPanelScale(1.06f);
  FadeBoth(1, 1);
  swings1->SetActive(true);
  swings21->SetActive(false);
  swings22->SetActive(false);
  co_await Until([this] { return CircleFill() > 0.8f; });

  co_await Until([this] { return uiController->mouseCircleFull; });

  PlayVizerClip(&Vizer::swingsOff);
  dialogue->SwitchCamera(1);
  uiController->MouseDisable();
  swings3->SetActive(false);
  FadeBoth(0, 1);
  // The box goes for good; forget it so that nothing reaches it after the frame removes it.
  GetScene().Destroy(swingsBox);
  swingsBox = nullptr;
  uiController->ShoesEnable();
  postActionComplete = true;
}

}  // namespace game
