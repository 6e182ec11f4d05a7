// The story director: set-up, the start of the script, the debug keys and the building blocks
// that every scene uses. The beats and both dispatchers are in story_beats.cpp; the scenes
// live beside this file: snow_scenes.cpp, swings_scenes.cpp, cold_hands_scenes.cpp and
// walk_home_scenes.cpp.
//
// Sections: scene fields · set-up · BeginTheScript · debug keys · building blocks.

#include "game/story/story_logic.h"

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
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
#include "game/input/device_prompts.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"

namespace game {

// --- scene fields ---

void StoryLogic::Fields(engine::FieldVisitor& f) {
  f("subs", subs);
  f("subsBackground", subsBackground);
  f("shade", shade);
  f("introStuff", introStuff);
  f("spawnPointCloseUp", spawnPointCloseUp);
  f("spawnPoint19", spawnPoint19);
  f("spawnPoint52", spawnPoint52);
  f("spawnPoint90", spawnPoint90);
  f("spawnPointF", spawnPointF);
  f("swingsBox", swingsBox);
  f("spawnPointDoor", spawnPointDoor);
  f("spawnPointClock", spawnPointClock);
  f("swings1", swings1);
  f("swings21", swings21);
  f("swings22", swings22);
  f("swings3", swings3);
  f("snowSet1", snowSet1);
  f("snowSet2", snowSet2);
  f("snowSet3", snowSet3);
  f("alternateButtonsUI", alternateButtonsUI);
  f("mittensButtonsUI", mittensButtonsUI);
  // Every scene of the story uses some of them.
  engine::RequireReferences(f, *this);
}

// --- set-up ---

// The story's scenes use every one of them; none is tested before use.
void StoryLogic::RequireFound(engine::Collaborators& need) const {
  need.Need(&StoryLogic::menuLogic);
  need.Need(&StoryLogic::shoesUI);
  need.Need(&StoryLogic::dialogue);
  need.Need(&StoryLogic::uiController);
  need.Need(&StoryLogic::ridavid);
  need.Need(&StoryLogic::skeletonControl);
  need.Need(&StoryLogic::musicPlayer);
  need.Need<Vizer>();
  need.Need<MyCamera>();
}

void StoryLogic::Awake() {
  // The menu sits below the story and begins it when the player asks.
  if (menuLogic) menuLogic->beginTheScript = [this] { return BeginTheScript(); };
}

void StoryLogic::Start() {
  // A scene built in code has had no scene file checked: say once, by name, what it lacks,
  // instead of failing somewhere in the middle of the story.
  std::vector<std::string> missing = engine::EmptyReferences(*this);
  for (const std::string& type : engine::MissingCollaborators(*this))
    missing.push_back("the scene's " + type);
  if (!missing.empty()) {
    std::string names;
    for (const std::string& n : missing) names += (names.empty() ? "" : ", ") + n;
    engine::Log("StoryLogic on " + Object().Path() + " is missing " + names);
  }

  // Every scene shows prompts; a scene file without them does not load at all.
  ENGINE_ASSERT(subs && subsBackground &&
                "give StoryLogic its prompt label (subs) and its panel (subsBackground)");
  subs->CrossFadeAlpha(0, 0);
  subsBackground->CrossFadeAlpha(0, 0);
}

// --- BeginTheScript ---

engine::Sequence StoryLogic::BeginTheScript() {
  co_await engine::TraceAs("BeginTheScript");
  if (!menuLogic->inDebug) {
    co_await engine::Seconds(2.0);
    BeginNode(nodes::kBench);
  } else {
    // Debug: walk freely from the start; script areas and Ridavid begin the nodes.
    uiController->ShoesEnable();
    Find<Ridavid>()->enabled = true;
  }
}

// --- debug keys ---

void StoryLogic::Update() {
  // A scene without a menu logic (said so at Start) has no debug keys.
  if (menuLogic == nullptr || !menuLogic->inDebug) return;
  // In key order: when two go down in one frame, the later point is where they end up.
  const struct {
    engine::Key key;
    engine::SceneObject* StoryLogic::*point;
  } kPoints[] = {
      {engine::Key::Alpha1, &StoryLogic::spawnPointCloseUp},
      {engine::Key::Alpha2, &StoryLogic::spawnPoint19},
      {engine::Key::Alpha3, &StoryLogic::spawnPointClock},
      {engine::Key::Alpha4, &StoryLogic::spawnPoint52},
      {engine::Key::Alpha5, &StoryLogic::spawnPointF},
      {engine::Key::Alpha6, &StoryLogic::spawnPointDoor},
  };
  for (const auto& p : kPoints)
    if (Input().GetKeyDown(p.key)) ridavid->Respawn(this->*p.point);
}

// --- building blocks ---

void StoryLogic::BeginNode(int n) {
  StartSequence(dialogue->Begin(n).Named("Begin(" + std::to_string(n) + ")"));
}

void StoryLogic::PlayPart(engine::AudioClip* part) {
  StartSequence(musicPlayer->PartPlay(part).Named("PartPlay"));
}

// The story names a prompt by its touch-screen words; the device prompts, where the scene
// has them, put it in the words of the player's device.
void StoryLogic::SetPromptText(const std::string& text) {
  GetEngine().GetTrace().Write("prompt", {{"text", text}});
  if (auto* prompts = Find<DevicePrompts>())
    prompts->Show(text);
  else
    subs->text = text;
}

void StoryLogic::SetPanelScale(float w) {
  subsBackground->Object().localScale = {w, 1, 1};
  if (auto* prompts = Find<DevicePrompts>()) prompts->SetPanelScale(w);  // where it has them
}

void StoryLogic::FadeBoth(float alpha, float duration) {
  subs->CrossFadeAlpha(alpha, duration);
  subsBackground->CrossFadeAlpha(alpha, duration);
}

void StoryLogic::FadeImages(engine::SceneObject* group, float alpha, float duration) {
  for (engine::Image* image : group->GetComponentsInChildren<engine::Image>())
    image->CrossFadeAlpha(alpha, duration);
}

void StoryLogic::PlayVizerClip(engine::AudioClip* Vizer::*clip) {
  Vizer* vizer = Find<Vizer>();
  vizer->PlayEffect(vizer->*clip);
}

void StoryLogic::FadeShoeIndicator(float alpha, float duration) {
  // The indicator is a graphic the scene may leave out; fading nothing is harmless.
  if (auto* indicator = uiController->shoes->Object().GetComponent<engine::RawImage>())
    indicator->CrossFadeAlpha(alpha, duration);
}

void StoryLogic::FadeHoldInputImage(float alpha, float duration) {
  if (auto* picture = uiController->mouse->Object().GetComponent<engine::Image>())
    picture->CrossFadeAlpha(alpha, duration);
}

float StoryLogic::CircleFill() const { return uiController->mouse->circle->FillAmount(); }

bool StoryLogic::BothButtonsHeld() const {
  // Hold-free: the press that started the circle goes on holding for the player.
  const bool latched = GetEngine().Config().holdFree && uiController->mouse->HoldFreeLatched();
  return latched || Actions().BothHeld(/*middleCounts=*/false);
}

}  // namespace game
