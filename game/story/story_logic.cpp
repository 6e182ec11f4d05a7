// The story director: set-up, the start of the script, the debug keys and the building blocks
// that every scene uses. The beats and both dispatchers are in story_beats.cpp; the scenes
// live beside this file: snow_scenes.cpp, swings_scenes.cpp, cold_hands_scenes.cpp and
// walk_home_scenes.cpp.
//
// Sections: scene fields · set-up · BeginTheScript · debug keys · building blocks.

#include "game/story/story_logic.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/required_fields.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/input/device_prompts.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_nodes.h"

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

namespace {

// Collects the scene references that the scene left empty, so that a scene missing one says
// so once, by name, instead of failing somewhere in the middle of the story.
class EmptyReferences : public engine::FieldVisitor {
 public:
  std::string names;
  void Add(const std::string& n) { names += (names.empty() ? "" : ", ") + n; }

  void Value(const char*, bool&) override {}
  void Value(const char*, int&) override {}
  void Value(const char*, float&) override {}
  void Value(const char*, std::string&) override {}
  void Value(const char*, engine::Vec2&) override {}
  void Value(const char*, engine::Vec3&) override {}
  void Value(const char*, engine::Color&) override {}
  void Value(const char*, std::vector<int>&) override {}
  void Value(const char*, std::vector<float>&) override {}
  void Value(const char*, std::vector<std::string>&) override {}
  void Object(const char* n, engine::SceneObject*& r) override {
    if (r == nullptr) Add(n);
  }
  void Objects(const char*, std::vector<engine::SceneObject*>&) override {}
  void ComponentRef(const char* n, void*, ComponentAssign, engine::Component* current,
                    const std::type_info&) override {
    if (current == nullptr) Add(n);
  }
  void ComponentRefs(const char*, void*, size_t, void (*)(void*, size_t), void* (*)(void*, size_t),
                     ComponentAssign, engine::Component* (*)(void*, size_t),
                     const std::type_info&) override {}
  void AssetRef(const char*, const std::type_info&, void*&) override {}
  void AssetRefs(const char*, const std::type_info&, std::vector<void*>&) override {}
};

}  // namespace

void StoryLogic::Awake() {
  menuLogic = Find<MenuLogic>();
  shoesUI = Find<ShoesUI>();
}

void StoryLogic::Start() {
  dialogue = Find<Dialogue>();
  uiController = Find<UIController>();
  ridavid = Find<Ridavid>();
  skeletonControl = Find<SkeletonControl>();
  musicPlayer = Find<MusicPlayer>();

  EmptyReferences empty;
  Fields(empty);
  const std::pair<const void*, const char*> found[] = {
      {menuLogic, "MenuLogic"},       {shoesUI, "ShoesUI"}, {dialogue, "Dialogue"},
      {uiController, "UIController"}, {ridavid, "Ridavid"}, {skeletonControl, "SkeletonControl"},
      {musicPlayer, "MusicPlayer"}};
  for (const auto& [ref, type] : found)
    if (ref == nullptr) empty.Add(std::string("the scene's ") + type);
  if (!empty.names.empty())
    engine::Log("StoryLogic on " + Object().Path() + " is missing " + empty.names);

  if (subs) subs->CrossFadeAlpha(0, 0);
  if (subsBackground) subsBackground->CrossFadeAlpha(0, 0);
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
  if (auto* prompts = Find<DevicePrompts>()) prompts->SetPanelScale(w);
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
  vizer->audioSourceFootsteps->clip = vizer->*clip;
  vizer->audioSourceFootsteps->Play();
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
  const bool latched = GetEngine().Config().holdFree && uiController && uiController->mouse &&
                       uiController->mouse->HoldFreeLatched();
  return latched || Actions().BothHeld(/*middleCounts=*/false);
}

}  // namespace game
