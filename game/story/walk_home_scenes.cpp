// The walk home and the ending: the friends question, the window, the door, the last
// hand-holding, the hug and the way into the closing logo and credits.

#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/audio_camera/my_camera.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/dialogue/story_nodes.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"

namespace game {

using engine::Seconds;
using engine::TraceAs;
using engine::Until;

// After node 90's branch: music part 5 and the friends question.
engine::Sequence StoryLogic::AskAboutFriends1() {
  co_await TraceAs("AskAboutFriends1");
  PlayPart(musicPlayer->part5);
  BeginNode(nodes::kNamesQuestion);
  postActionComplete = true;
}

// After node 92's branch: ask again until every name has been asked, then walk on.
engine::Sequence StoryLogic::AskAboutFriends2() {
  co_await TraceAs("AskAboutFriends2");
  if (dialogue->allNamesCalled) {
    ridavid->Respawn(spawnPoint90);
    dialogue->SwitchCamera(1);
  } else {
    BeginNode(nodes::kNamesQuestion);
  }
  postActionComplete = true;
}

// After node 112's branch: Ridavid stops at the window; then node 114.
engine::Sequence StoryLogic::StopByWindow() {
  co_await TraceAs("StopByWindow");
  ridavid->walking = false;
  ridavid->blockWalking = true;
  ridavid->StopWalkingImmediately();
  co_await Seconds(0.7);

  postActionComplete = true;
  BeginNode(nodes::kLitWindow);
  ridavid->blockWalking = false;
}

// Ridavid reaches the house (he hosts this); the music and node 118 run on the director.
engine::Sequence StoryLogic::StopByTheDoor() {
  co_await TraceAs("StopByTheDoor");
  ridavid->walking = false;
  skeletonControl->RidavidPreHoldHands2();
  ridavidHoldHands = true;
  // Only the trigger flag: a closeness left over from before still counts here.
  closeToRidavid = false;
  PlayPart(musicPlayer->part6);
  ridavid->acceptableDistance = 1.25f;
  // No prompt here: he only turns to her. The cues say to walk up to him if she stays.
  playerWait = PlayerWait::WalkUpToRidavid;
  co_await Until([this] { return hugCloseToRidavid; });

  playerWait = PlayerWait::None;
  skeletonControl->ChangeRidavidType(RigVariant::HoldHandsHome);
  skeletonControl->FinalHoldHands();
  musicPlayer->fadeOutFinal = true;
  skeletonControl->ChangeVizerType(RigVariant::HoldHandsHome);
  uiController->ShoesDisable();
  // No node's script may be open here; the flag then waits for node 118's sequence.
  postActionComplete = true;
  BeginNode(nodes::kTheDoor);
  Find<MyCamera>()->finalScene1 = true;
}

// After node 118's branch: press both buttons to hold hands; then node 125.
engine::Sequence StoryLogic::HoldHands() {
  co_await TraceAs("HoldHands");
  // Ridavid asks for her hands; the prompt says how to give them.
  SetPromptText("Touch the screen with two fingers to take his hands");
  SetPanelScale(1.0f);
  FadeBoth(1, 1);
  shoesUI->FadeMittensPanels(true);
  FadeHoldInputImage(0, 0);
  uiController->MouseEnable(Gesture::BothButtons);
  co_await Until([this] { return uiController->bothMouseButtons; });

  uiController->MouseDisable();
  shoesUI->FadeMittensPanels(false);
  {
    MyCamera* camera = Find<MyCamera>();
    camera->finalScene1 = false;
    camera->finalScene2 = false;
    camera->finalScene11 = true;
  }
  skeletonControl->HoldHandsAnimation();
  FadeBoth(0, 1);
  uiController->MouseDisable();
  postActionComplete = true;
  BeginNode(nodes::kWarmHandsLastTime);
}

// After node 125's branch: the hug, as long as both buttons stay held; then node 135 and,
// three seconds later, the closing logo and credits.
engine::Sequence StoryLogic::FromHeadToToe() {
  co_await TraceAs("FromHeadToToe");

  SetPromptText("Hold to hug Ridavid");
  SetPanelScale(0.52f);
  FadeBoth(1, 1);
  FadeHoldInputImage(1, 0);
  uiController->MouseEnable(Gesture::HoldBoth);
  // 12.5 seconds to fill: the circle only measures how long the hug has been held.
  uiController->mouse->fillingRate = 0.08f;
  shoesUI->FadeMittensPanels(true);
  playerWait = PlayerWait::Hug;
  // The middle button fills the circle too, but the hug asks for both hands.
  co_await Until([this] { return BothButtonsHeld() && CircleFill() > 0.01f; });

  subs->CrossFadeAlpha(0, 0.5f);
  co_await Until([this] { return BothButtonsHeld() && CircleFill() > 0.07f; });

  musicPlayer->FadeOutOn();
  skeletonControl->ChangeVizerType(RigVariant::Hug);
  skeletonControl->ChangeRidavidType(RigVariant::Hug);
  skeletonControl->Hug();
  // Every prompt speaks in the one style of the prompt panel; this one only says less.
  SetPromptText("Don't let go");
  FadeBoth(1, 1);
  {
    MyCamera* camera = Find<MyCamera>();
    camera->finalScene1 = false;
    camera->finalScene11 = false;
    camera->finalScene2 = true;
    camera->TurnGrainOn(true);
  }
  // "Don't let go" says nothing of how the story goes on; after a while a cue does.
  playerWait = PlayerWait::HugHeld;
  // Hold-free: nobody holds, so the hug lasts until its circle is full, or a press ends it.
  co_await Until([this] {
    return Actions().BothLetGo() || (GetEngine().Config().holdFree && CircleFill() >= 1.0f);
  });

  playerWait = PlayerWait::None;
  menuLogic->cog->SetActive(false);
  menuLogic->canPressEsc = false;
  PlayPart(musicPlayer->part7);
  FadeBoth(0, 0);
  // The hug is done: its hands, circle and mitten panels leave with the prompt, so that the
  // last line stands alone.
  uiController->MouseDisable();
  shoesUI->FadeMittensPanels(false);
  // Towards the viewer, in front of the shade.
  Find<Vizer>()->Object().Translate({0, 0, -10});
  shade->SetActive(true);
  dialogue->SwitchCamera(2);
  postActionComplete = true;
  BeginNode(nodes::kGoodnight);
  co_await Seconds(3);

  musicPlayer->fadeOutFinal = false;
  StartSequence(uiController->ShowLogo().Named("ShowLogo"));
}

}  // namespace game
