#pragma once
// A small game scene for the story director's tests, built in code: the director and the real
// collaborators it talks to, wired as the game scene wires them. The collaborators' own
// per-frame steps are switched off (their "found" references are set by hand instead), so a
// test sees what the director does and drives the rest by setting flags, as the players of the
// gestures and the runner would.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/render/camera.h"
#include "engine/render/film_grain.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/audio_camera/my_camera.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"
#include "tests/support/test_engine.h"

namespace story_test {

using engine::SceneObject;

// Where the debug keys and the respawns put Ridavid: far apart, so each is told apart.
constexpr float kCloseUpX = 10, k19X = 20, kClockX = 30, k52X = 40, kFX = 50, kDoorX = 60,
                k90X = 70;
// The panel's width in the scene before any prompt sets it.
constexpr float kPanelStartScale = 0.9f;

class StoryWorld {
 public:
  // Audio on the null output: play positions follow game time, so music parts meet their seams.
  testing_support::TestEngine te{{"AudioSystem"}};

  game::StoryLogic* story = nullptr;
  game::MenuLogic* menu = nullptr;
  game::UIController* ui = nullptr;
  game::ShoesUI* shoes = nullptr;
  game::MouseUI* mouse = nullptr;
  game::Vizer* vizer = nullptr;
  game::Ridavid* ridavid = nullptr;
  game::SkeletonControl* rigs = nullptr;
  game::MusicPlayer* music = nullptr;
  game::MyCamera* myCamera = nullptr;
  game::Dialogue* dialogue = nullptr;

  engine::TextLabel* subs = nullptr;
  engine::Image* subsBackground = nullptr;
  engine::RawImage* shoeIndicator = nullptr;
  engine::Image* mousePicture = nullptr;
  std::vector<engine::Image*> alternateImages, mittenImages;
  std::vector<SceneObject*> sideObjects;
  SceneObject* world = nullptr;

  std::vector<std::unique_ptr<engine::AudioClip>> clips;

  // Builds the scene and wakes it, as loading scene "1" does; the first frame has not run.
  void Build(bool debug = false) {
    alternateImages.clear();
    mittenImages.clear();
    sideObjects.clear();
    engine::Dialogues(te.GetEngine()).SetAssetRoots({TEST_FIXTURES_DIR "/story"});
    auto& scene = te.NewScene("story");
    world = scene.CreateObject("World");
    world->SetActive(false);  // everything wakes together at the end
    auto obj = [&](const std::string& name, SceneObject* parent) {
      return scene.CreateObject(name, parent ? parent : world);
    };
    auto off = [](SceneObject* o) {
      o->SetActive(false);
      return o;
    };
    auto quiet = [](auto* c) {
      c->enabled = false;  // no first frame and no per-frame step of its own
      return c;
    };

    // Menu.
    SceneObject* menuObj = obj("Menu", nullptr);
    menu = quiet(scene.AddComponent<game::MenuLogic>(menuObj));
    menu->inDebug = debug;
    menu->canPressEsc = true;
    menu->cog = obj("Cog", menuObj);

    // Canvas: the prompt label and panel, the step input, the gesture indicator, the groups.
    SceneObject* canvasObj = obj("Canvas", nullptr);
    scene.AddComponent<engine::Canvas>(canvasObj);
    subs = scene.AddComponent<engine::TextLabel>(obj("Subs", canvasObj));
    subsBackground = scene.AddComponent<engine::Image>(obj("SubsPanel", canvasObj));
    subsBackground->Object().localScale = {kPanelStartScale, 1, 1};

    // Off, as the overlay controller leaves the step input on its first frame.
    SceneObject* shoesObj = off(obj("Shoes", canvasObj));
    shoes = quiet(scene.AddComponent<game::ShoesUI>(shoesObj));
    shoeIndicator = scene.AddComponent<engine::RawImage>(shoesObj);
    shoes->leftPanel = scene.AddComponent<engine::Image>(obj("LeftPanel", canvasObj));
    shoes->rightPanel = scene.AddComponent<engine::Image>(obj("RightPanel", canvasObj));
    shoes->leftShoe = scene.AddComponent<engine::RawImage>(obj("LeftShoe", canvasObj));
    shoes->rightShoe = scene.AddComponent<engine::RawImage>(obj("RightShoe", canvasObj));
    shoes->leftMitten = scene.AddComponent<engine::RawImage>(obj("LeftMitten", canvasObj));
    shoes->rightMitten = scene.AddComponent<engine::RawImage>(obj("RightMitten", canvasObj));

    SceneObject* mouseObj = off(obj("Mouse", canvasObj));
    mouse = quiet(scene.AddComponent<game::MouseUI>(mouseObj));
    mousePicture = scene.AddComponent<engine::Image>(mouseObj);
    mouse->circle = scene.AddComponent<engine::Image>(obj("Circle", mouseObj));
    mouse->circle->SetFillAmount(0);
    mouse->mouseInteractionImage.assign(5, nullptr);

    SceneObject* alternate = off(obj("AlternateButtons", canvasObj));
    SceneObject* mittens = obj("MittensButtons", canvasObj);
    for (const char* side : {"Left", "Right"}) {
      alternateImages.push_back(
          scene.AddComponent<engine::Image>(obj(std::string("Alt") + side, alternate)));
      mittenImages.push_back(
          scene.AddComponent<engine::Image>(obj(std::string("Mitten") + side, mittens)));
    }

    SceneObject* uiObj = obj("Overlay", nullptr);
    ui = quiet(scene.AddComponent<game::UIController>(uiObj));
    ui->shoes = shoes;
    ui->mouse = mouse;
    ui->menuLogic = menu;
    ui->onMainMenu = false;

    // Characters and their rigs.
    SceneObject* vizerObj = obj("Vizer", nullptr);
    vizerObj->tag = "Vizer";
    vizerObj->localPosition = {3, 3.3f, 0};
    vizer = quiet(scene.AddComponent<game::Vizer>(vizerObj));
    vizer->audioSourceFootsteps = scene.AddComponent<engine::AudioSource>(vizerObj);
    vizer->vizerAnimator = scene.AddComponent<engine::Animator>(vizerObj);
    for (auto* clip :
         {&vizer->benchOff, &vizer->snowballMakeSound, &vizer->swingsOn, &vizer->swingsOff,
          &vizer->swings1, &vizer->swings2, &vizer->snowball_hit_sound, &vizer->leftStep,
          &vizer->rightStep, &vizer->leftStepC, &vizer->rightStepC})
      *clip = NewClip(0.5f);
    SceneObject* sides = obj("SideObjects", nullptr);
    vizer->sideAnimators.clear();
    for (int i = 0; i < 10; ++i) {
      SceneObject* s = off(obj("Side" + std::to_string(i), sides));
      sideObjects.push_back(s);
      vizer->sideAnimators.push_back(scene.AddComponent<engine::Animator>(s));
    }

    SceneObject* ridavidObj = obj("Ridavid", nullptr);
    ridavidObj->localPosition = {5, 3.3f, 0};
    ridavid = quiet(scene.AddComponent<game::Ridavid>(ridavidObj));
    ridavid->ridavidAnimator = scene.AddComponent<engine::Animator>(ridavidObj);

    rigs = quiet(scene.AddComponent<game::SkeletonControl>(obj("Rigs", nullptr)));
    auto rig = [&](const std::string& name, SceneObject* owner, bool on) {
      SceneObject* r = obj(name, owner);
      if (!on) r->SetActive(false);
      scene.AddComponent<engine::SkeletonAnimation>(r);
      return r;
    };
    rigs->vizerNormalObject = rig("VizerNormal", vizerObj, true);
    rigs->vizerBack = rig("VizerBack", vizerObj, false);
    rigs->vizerHoldHandsObject = rig("VizerHoldHands", vizerObj, false);
    rigs->vizerHugObject = rig("VizerHug", vizerObj, false);
    rigs->vizerSwingsObject = rig("VizerSwings", vizerObj, false);
    rigs->vizerHoldHandsObject2 = rig("VizerHoldHands2", vizerObj, false);
    rigs->vizerSnowball = rig("VizerSnowball", vizerObj, false);
    rigs->ridavidNormalObject = rig("RidavidNormal", ridavidObj, true);
    rigs->ridavidHoldHandsObject = rig("RidavidHoldHands", ridavidObj, false);
    rigs->ridavidHugObject1 = rig("RidavidHug1", ridavidObj, false);
    rigs->ridavidHugObject2 = rig("RidavidHug2", ridavidObj, false);
    rigs->ridavidSwingsObject = rig("RidavidSwings", ridavidObj, false);
    rigs->ridavidHoldHandsObject2 = rig("RidavidHoldHands2", ridavidObj, false);
    rigs->snowball = off(obj("Snowball", nullptr));
    rigs->vizer = rigs->vizerNormalObject;
    rigs->ridavid = rigs->ridavidNormalObject;

    // Music and cameras.
    SceneObject* musicObj = obj("Music", nullptr);
    music = quiet(scene.AddComponent<game::MusicPlayer>(musicObj));
    music->audioSource = scene.AddComponent<engine::AudioSource>(obj("Main", musicObj));
    music->audioSource2 = scene.AddComponent<engine::AudioSource>(obj("Second", musicObj));
    music->audioSource3 = scene.AddComponent<engine::AudioSource>(obj("Third", musicObj));
    for (auto* part : {&music->part1, &music->part2, &music->part3, &music->part4, &music->part5,
                       &music->part6, &music->part7, &music->sting})
      *part = NewClip(4);

    SceneObject* camera1Obj = obj("Camera1", nullptr);
    auto* camera1 = scene.AddComponent<engine::Camera>(camera1Obj);
    myCamera = quiet(scene.AddComponent<game::MyCamera>(camera1Obj));
    myCamera->grainEffect = scene.AddComponent<engine::FilmGrain>(camera1Obj);
    myCamera->hero = vizer;
    SceneObject* camera2Obj = obj("Camera2", nullptr);
    auto* camera2 = scene.AddComponent<engine::Camera>(camera2Obj);

    // The story director and its scene objects.
    SceneObject* storyObj = obj("Story", nullptr);
    story = scene.AddComponent<game::StoryLogic>(storyObj);
    story->subs = subs;
    story->subsBackground = subsBackground;
    story->shade = off(obj("Shade", nullptr));
    story->introStuff = obj("IntroStuff", nullptr);
    auto point = [&](const std::string& name, float x) {
      SceneObject* p = obj(name, nullptr);
      p->localPosition = {x, 9, 0};
      return p;
    };
    story->spawnPointCloseUp = point("SpawnCloseUp", kCloseUpX);
    story->spawnPoint19 = point("Spawn19", k19X);
    story->spawnPoint52 = point("Spawn52", k52X);
    story->spawnPoint90 = point("Spawn90", k90X);
    story->spawnPointF = point("SpawnF", kFX);
    story->spawnPointDoor = point("SpawnDoor", kDoorX);
    story->spawnPointClock = point("SpawnClock", kClockX);
    story->swingsBox = obj("SwingsBox", nullptr);
    story->swings1 = obj("Swings1", nullptr);
    story->swings21 = off(obj("Swings21", nullptr));
    story->swings22 = off(obj("Swings22", nullptr));
    story->swings3 = off(obj("Swings3", nullptr));
    story->snowSet1 = obj("SnowSet1", nullptr);
    story->snowSet2 = off(obj("SnowSet2", nullptr));
    story->snowSet3 = off(obj("SnowSet3", nullptr));
    story->alternateButtonsUI = alternate;
    story->mittensButtonsUI = mittens;

    // The runner last: it switches cameras when it wakes.
    SceneObject* dialogueObj = obj("Dialogue", nullptr);
    dialogue = scene.AddComponent<game::Dialogue>(dialogueObj);
    dialogue->audioSource = scene.AddComponent<engine::AudioSource>(dialogueObj);
    dialogue->cameraSet1.camera = camera1;
    dialogue->cameraSet2.camera = camera2;
    for (auto* label : {&dialogue->cameraSet2.vizerLabel, &dialogue->cameraSet2.ridavidLabel,
                        &dialogue->cameraSet1.vizerLabel, &dialogue->cameraSet1.ridavidLabel})
      *label = scene.AddComponent<engine::TextLabel>(obj("Line", nullptr));
    for (auto* bubble : {&dialogue->cameraSet2.vizerBubble, &dialogue->cameraSet2.ridavidBubble,
                         &dialogue->cameraSet1.vizerBubble, &dialogue->cameraSet1.ridavidBubble})
      *bubble = off(obj("Bubble", nullptr));
    for (auto* set : {&dialogue->cameraSet1, &dialogue->cameraSet2})
      for (game::Choice*& choice : set->choices)
        choice = scene.AddComponent<game::Choice>(off(obj("Choice", nullptr)));

    // What the collaborators would find on their own first frames.
    vizer->skeletonControl = rigs;
    vizer->ridavid = ridavid;
    vizer->dialogue = dialogue;
    ridavid->hero = vizer;
    ridavid->skeletonControl = rigs;
    ridavid->storyLogic = story;
    ridavid->dialogue = dialogue;
    shoes->vizer = vizer;
    mouse->uiController = ui;
    mouse->skeletonControl = rigs;
    mouse->vizer = vizer;

    world->SetActive(true);
  }

  // Builds, runs the first frame, and puts the runner in the middle of a node's script, as it
  // is whenever it calls a dispatcher: a node a scene begins then waits its turn.
  void BuildAndStart(bool debug = false) {
    Build(debug);
    te.Step();
    dialogue->scriptInProgress = true;
  }

  engine::AudioClip* NewClip(float seconds) {
    clips.push_back(std::make_unique<engine::AudioClip>(engine::AudioClip::Silence(seconds)));
    return clips.back().get();
  }

  // --- the trace ---
  const std::vector<std::string>& TraceLines() { return te.GetEngine().GetTrace().Lines(); }
  // The value of a string field of a trace line ("" if it has none).
  static std::string FieldOf(const std::string& line, const std::string& key) {
    std::string k = "\"" + key + "\":\"";
    auto at = line.find(k);
    if (at == std::string::npos) return "";
    std::string out;
    for (size_t i = at + k.size(); i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      out += line[i];
    }
    return out;
  }
  std::vector<std::string> Events(const std::string& event, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& l : TraceLines())
      if (FieldOf(l, "event") == event) out.push_back(FieldOf(l, key));
    return out;
  }
  // The music parts the player started, in order (the sting as 0).
  std::vector<int> MusicParts() {
    std::vector<int> out;
    for (const auto& l : TraceLines()) {
      if (FieldOf(l, "event") != "music") continue;
      auto at = l.find("\"part\":");
      if (at != std::string::npos) out.push_back(std::atoi(l.c_str() + at + 7));
    }
    return out;
  }
  std::vector<std::string> StartedScenes() { return Events("sequence-start", "name"); }
  std::vector<std::string> EndedScenes() { return Events("sequence-end", "name"); }
  std::vector<std::string> Prompts() { return Events("prompt", "text"); }
  int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  bool Started(const std::string& name) { return Count(StartedScenes(), name) > 0; }
  bool Ended(const std::string& name) { return Count(EndedScenes(), name) > 0; }

  // --- playing the gestures ---
  // A player who does, before a frame, what the prompt on screen asks for; Vizer comes close
  // to Ridavid and both buttons go down whenever a scene waits for it without a prompt. Both
  // mouse buttons stay held until the hug asks not to let go; then one lets go.
  void Gestures() {
    const std::string& prompt = subs->text;
    if (prompt.rfind("Touch the screen and hold", 0) == 0 || prompt == "Hold to hug Ridavid") {
      mouse->circle->SetFillAmount(1);
      ui->mouseCircleFull = true;
    }
    if (prompt == "Throw a snowball by swiping right") ui->mouseSwangRight = true;
    if (prompt == "Swipe left and right to swing")
      ui->swingsTutorial = std::max(ui->swingsTutorial, 2);
    if (prompt == "Warm your hands by holding the side buttons") ui->bothMouseButtonsHold = true;
    ui->bothMouseButtons = true;
    story->hugCloseToRidavid = true;
    bool hold = prompt != "Don't let go";
    if (hold != buttonsHeld_) {
      if (hold) {
        te.Input().PressMouseButton(engine::kPrimaryButton);
        te.Input().PressMouseButton(engine::kSecondaryButton);
      } else {
        te.Input().ReleaseMouseButton(engine::kSecondaryButton);
      }
      buttonsHeld_ = hold;
    }
  }
  // The player stops acting: every gesture flag and count back to nothing, the circle empty.
  // The buttons stay as they are.
  void NoGestures() {
    ui->mouseCircleFull = false;
    ui->mouseSwangRight = false;
    ui->bothMouseButtons = false;
    ui->bothMouseButtonsHold = false;
    ui->swingsTutorial = 0;
    mouse->circle->SetFillAmount(0);
    story->hugCloseToRidavid = false;
  }
  // Plays the gestures frame by frame until cond holds; false after maxSeconds.
  template <class F>
  bool PlayUntil(F cond, double maxSeconds = 30) {
    double end = te.Now() + maxSeconds;
    while (!cond()) {
      if (te.Now() >= end) return false;
      Gestures();
      te.Step();
    }
    return true;
  }

  float PanelScale() const { return subsBackground->Object().localScale.x; }

  // Starts a scene on the director, as its dispatchers do.
  using Scene = engine::Sequence (game::StoryLogic::*)();
  void StartScene(Scene scene) { story->StartSequence((story->*scene)()); }

 private:
  bool buttonsHeld_ = false;
};

class StoryTest : public ::testing::Test, public StoryWorld {};

}  // namespace story_test
