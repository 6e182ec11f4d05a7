#pragma once
// A small stand-in for the game scene around the dialogue runner, built in code: the real
// director, the two cameras with their labels, bubbles and answer buttons, the voice source,
// and the fixture story graph (tests/fixtures/dialogue/runner). The loop steps 1/100 s, so
// one typed character (0.04 s) is four frames.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/audio_camera/my_camera.h"
#include "game/characters/ridavid.h"
#include "game/characters/vizer.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/dialogue/dialogue_box.h"
#include "game/frontend/menu_logic.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"
#include "tests/support/test_engine.h"

namespace dialogue_test {

inline constexpr float kDt = 0.01f;
inline constexpr const char* kHideTag = "<alpha=#00>";

// Hosts node sequences, as the director, the script areas and Ridavid do.
class Host : public engine::Component {};

struct Button {
  game::Choice* choice = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  engine::TextLabel* label = nullptr;
};

// The text of a field of a trace line: a number, a string without its quotes, or a list.
inline std::string Field(const std::string& line, const std::string& key) {
  const std::string k = "\"" + key + "\":";
  size_t p = line.find(k);
  if (p == std::string::npos) return "";
  p += k.size();
  if (line[p] == '"') {
    std::string out;
    for (size_t i = p + 1; i < line.size() && line[i] != '"'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;
      out += line[i];
    }
    return out;
  }
  size_t end = line[p] == '[' ? line.find(']', p) + 1 : line.find_first_of(",}", p);
  return line.substr(p, end - p);
}

class DialogueFixture : public ::testing::Test {
 protected:
  struct Options {
    bool debug = false;       // a MenuLogic with inDebug
    bool characters = false;  // Vizer, Ridavid and the music player, for the camera switch
    std::string root = TEST_FIXTURES_DIR "/dialogue/runner";
    // Runs after the objects are made and before the scene wakes: scene data for Awake.
    std::function<void()> beforeWake;
  };

  // Physics for the pointer and the trigger areas, audio so that voice lines end.
  explicit DialogueFixture(float dt = kDt) : t({"PhysicsSystem", "AudioSystem"}, dt) {}

  engine::Engine& E() { return t.GetEngine(); }
  engine::Scene& S() { return t.GetScene(); }

  // Builds the scene, wakes it as loading scene "1" does (throwing what Awake throws) and
  // runs the first frame, on which the director and the buttons find their collaborators.
  void Build() { Build(Options{}); }
  void Build(const Options& o) {
    std::vector<std::string> roots{o.root};
    for (const auto& r : E().GetAssets().Roots()) roots.push_back(r);
    E().GetAssets().SetRoots(roots);
    engine::Dialogues(E()).SetAssetRoots(roots);

    auto owned = std::make_unique<engine::Scene>(&E(), "dialogue-test");
    scene_ = owned.get();

    auto* cam1Obj = Obj("Camera1");
    cam1Obj->localPosition = {0, 0, -10};
    camera1 = Add<engine::Camera>(cam1Obj);
    auto* cam2Obj = Obj("Camera2");
    cam2Obj->localPosition = {0, 0, -10};
    camera2 = Add<engine::Camera>(cam2Obj);
    canvas = Add<engine::Canvas>(Obj("Canvas"));

    auto* storyObj = Obj("Story");
    story = Add<game::StoryLogic>(storyObj);
    story->subs = Add<engine::TextLabel>(Obj("Subs", &canvas->Object()));
    story->subsBackground = Add<engine::Image>(Obj("SubsBackground", &canvas->Object()));
    story->swings21 = Obj("Swings21");
    story->swings21->SetActive(false);
    story->swings3 = Obj("Swings3");
    story->swings3->SetActive(false);
    story->snowSet1 = Obj("SnowSet1");
    story->snowSet2 = Obj("SnowSet2");
    story->snowSet2->SetActive(false);
    story->snowSet3 = Obj("SnowSet3");
    story->snowSet3->SetActive(false);
    story->spawnPoint19 = Obj("SpawnPoint19");
    story->spawnPoint19->localPosition = {30, 0, 0};
    story->spawnPoint90 = Obj("SpawnPoint90");

    if (o.debug) {
      // Switched off: only its debug flag is read here.
      auto* menuObj = Obj("Menu");
      menuObj->SetActive(false);
      menu = Add<game::MenuLogic>(menuObj);
      menu->inDebug = true;
    }

    auto* dialogueObj = Obj("Dialogue");
    voiceObj = Obj("Voice");
    voice = Add<engine::AudioSource>(voiceObj);
    dialogue = Add<game::Dialogue>(dialogueObj);
    dialogue->audioSource = voice;
    dialogue->cameraSet1.camera = camera1;
    dialogue->cameraSet2.camera = camera2;

    // Camera 2's elements live at world scale, camera 1's under a parent twenty times smaller.
    auto* setC = Obj("SetC");
    auto* setF = Obj("SetF");
    setF->localScale = {0.05f, 0.05f, 1};
    dialogue->cameraSet2.vizerLabel = Label("Subtitles1c", setC, {-2, 0, 0});
    dialogue->cameraSet2.ridavidLabel = Label("Subtitles2c", setC, {2, 0, 0});
    dialogue->cameraSet1.vizerLabel = Label("Subtitles1f", setF, {-40, 0, 0});
    dialogue->cameraSet1.ridavidLabel = Label("Subtitles2f", setF, {40, 0, 0});
    dialogue->cameraSet2.vizerBubble = Bubble("SpeechBubble1c", setC, {-2, 0, 0.1f});
    dialogue->cameraSet2.ridavidBubble = Bubble("SpeechBubble2c", setC, {2, 0, 0.1f});
    dialogue->cameraSet1.vizerBubble = Bubble("SpeechBubble1f", setF, {-40, 0, 0.1f});
    dialogue->cameraSet1.ridavidBubble = Bubble("SpeechBubble2f", setF, {40, 0, 0.1f});
    for (int k = 0; k < 3; ++k) {
      buttonsC[k] =
          MakeButton("Choice" + std::to_string(k + 1) + "c", k + 1, {-3.0f + 3 * k, -3, 0});
      buttonsF[k] =
          MakeButton("Choice" + std::to_string(k + 1) + "f", k + 1, {-3.0f + 3 * k, -3, 0});
    }
    dialogue->cameraSet2.choices[0] = buttonsC[0].choice;
    dialogue->cameraSet2.choices[1] = buttonsC[1].choice;
    dialogue->cameraSet2.choices[2] = buttonsC[2].choice;
    dialogue->cameraSet1.choices[0] = buttonsF[0].choice;
    dialogue->cameraSet1.choices[1] = buttonsF[1].choice;
    dialogue->cameraSet1.choices[2] = buttonsF[2].choice;
    // As the scene has them: node 14's bubble on the following camera, 105's on the fixed one.
    dialogue->fixedBubbleWidths1 = {"14: 35.35"};
    dialogue->fixedBubbleWidths2 = {"105: 3.12"};

    if (o.characters) {
      auto* vizerObj = Obj("Vizer");
      vizerObj->tag = "Vizer";
      vizerObj->localPosition = {4, 1, 0};
      vizer = Add<game::Vizer>(vizerObj);
      walkController_.path = "test-walk";
      walkController_.states.push_back({"Idle", {}, true});
      walkController_.parameters.push_back({"isWalking", false});
      vizer->vizerAnimator = Add<engine::Animator>(Obj("VizerSprite", vizerObj));
      vizer->vizerAnimator->controller = &walkController_;
      for (int k = 0; k < 10; ++k) {
        auto* side = Obj("Side" + std::to_string(k));
        side->SetActive(false);
        vizer->sideAnimators[k] = Add<engine::Animator>(side);
      }
      // The follower cannot be without the Vizer it follows.
      myCamera = Add<game::MyCamera>(cam1Obj);
      myCamera->hero = vizer;
      auto* ridavidObj = Obj("Ridavid");
      ridavidObj->localPosition = {6, 1, 0};
      ridavid = Add<game::Ridavid>(ridavidObj);
      ridavid->hero = vizer;
      ridavid->ridavidAnimator = Add<engine::Animator>(Obj("RidavidSprite", ridavidObj));
      ridavid->ridavidAnimator->controller = &walkController_;
      // Their own frames are not under test here; only the operations the runner and the
      // director call on them.
      vizerObj->SetActive(false);
      ridavidObj->SetActive(false);
      auto* musicObj = Obj("Music");
      musicObj->SetActive(false);
      music = Add<game::MusicPlayer>(musicObj);
      music->audioSource = Add<engine::AudioSource>(musicObj);
      music->audioSource2 = Add<engine::AudioSource>(musicObj);
      music->audioSource3 = Add<engine::AudioSource>(musicObj);
    }

    // The step input is switched off: only its automatic walk is read here.
    auto* shoesObj = Obj("Shoes");
    shoesObj->SetActive(false);
    Add<engine::RawImage>(shoesObj);
    shoes = Add<game::ShoesUI>(shoesObj);

    host = Add<Host>(Obj("Host"));
    if (o.beforeWake) o.beforeWake();
    E().SetScene(std::move(owned));
    Step();
  }

  // --- driving the story ---

  void Begin(int n, Host* h = nullptr) { (h ? h : host)->StartSequence(dialogue->Begin(n)); }
  Host* AnotherHost(const std::string& name) {
    return S().AddComponent<Host>(S().CreateObject(name));
  }

  void Step(int frames = 1) { t.Step(frames); }
  void Run(double seconds) { t.Run(seconds); }
  template <class F>
  bool RunUntil(F cond, double maxSeconds = 30) {
    return t.RunUntil(cond, maxSeconds);
  }

  // --- the trace ---

  const std::vector<std::string>& Trace() { return E().GetTrace().Lines(); }
  // The trace lines of one event kind.
  std::vector<std::string> Events(const std::string& event) {
    std::vector<std::string> out;
    for (const auto& l : Trace())
      if (Field(l, "event") == event) out.push_back(l);
    return out;
  }
  // The story as the dialogue traces it, one short entry per event:
  // "begin 12", "line 12 Ridavid: Cold?", "question 1 [\"Yes\",\"No\"]", "answer 1 3", "end 12".
  std::vector<std::string> Story() {
    std::vector<std::string> out;
    for (const auto& l : Trace()) {
      const std::string ev = Field(l, "event"), node = Field(l, "node");
      if (ev == "node-begin")
        out.push_back("begin " + node);
      else if (ev == "line")
        out.push_back("line " + node + " " + Field(l, "speaker") + ": " + Field(l, "text"));
      else if (ev == "question")
        out.push_back("question " + node + " " + Field(l, "buttons"));
      else if (ev == "answer")
        out.push_back("answer " + node + " " + Field(l, "answer"));
      else if (ev == "branch-finished")
        out.push_back("end " + node);
    }
    return out;
  }
  size_t CountEvents(const std::string& event) { return Events(event).size(); }
  // Steps until the story has one more entry starting with prefix than it had before.
  bool RunUntilStory(const std::string& prefix, double maxSeconds = 30) {
    auto count = [&] {
      size_t n = 0;
      for (const auto& e : Story())
        if (e.rfind(prefix, 0) == 0) ++n;
      return n;
    };
    const size_t before = count();
    return RunUntil([&] { return count() > before; }, maxSeconds);
  }
  bool Idle() { return !dialogue->scriptInProgress; }

  // --- the buttons ---

  Button& InUse(int k) {
    game::Choice* c = dialogue->inUse.choices.at(k - 1);
    for (auto* set : {&buttonsC, &buttonsF})
      for (Button& b : *set)
        if (b.choice == c) return b;
    ADD_FAILURE() << "choice " << k << " is not a fixture button";
    return buttonsC[0];
  }
  // Moves the pointer over the button's collider through the active camera.
  void PointAt(const Button& b) {
    engine::Camera* cam = engine::Camera::Active(S());
    ASSERT_NE(cam, nullptr);
    engine::Vec3 w = b.choice->Object().WorldPosition();
    t.Input().MoveMouse(cam->WorldToScreen({w.x, w.y}, E().ScreenSize()));
  }
  void PointAway() { t.Input().MoveMouse({1, 1}); }
  // A click of the primary button over the button, as the platform would deliver it.
  void Click(const Button& b) {
    PointAt(b);
    t.Input().PressMouseButton(engine::kPrimaryButton);
    Step();
    t.Input().ReleaseMouseButton(engine::kPrimaryButton);
    Step();
  }
  // Waits until the buttons in use have faded in, then clicks button k.
  void Answer(int k) {
    ASSERT_TRUE(RunUntil([&] { return !InUse(k).choice->fadeIn; }, 3))
        << "button " << k << " never faded in";
    Click(InUse(k));
    PointAway();
  }

  // --- scene building ---

  engine::SceneObject* Obj(const std::string& name, engine::SceneObject* parent = nullptr) {
    return scene_->CreateObject(name, parent);
  }
  template <class T>
  T* Add(engine::SceneObject* o) {
    return scene_->AddComponent<T>(o);
  }
  engine::TextLabel* Label(const std::string& name, engine::SceneObject* parent, engine::Vec3 at) {
    auto* o = Obj(name, parent);
    o->localPosition = at;
    auto* l = Add<engine::TextLabel>(o);
    l->fontSize = 0.3f;
    l->size = {4.3f, 2.11f};
    return l;
  }
  engine::SceneObject* Bubble(const std::string& name, engine::SceneObject* parent,
                              engine::Vec3 at) {
    auto* o = Obj(name, parent);
    o->localPosition = at;
    Add<engine::SpriteRenderer>(o);
    o->SetActive(false);
    return o;
  }
  Button MakeButton(const std::string& name, int number, engine::Vec3 at) {
    auto* o = Obj(name);
    o->localPosition = at;
    Button b;
    b.sprite = Add<engine::SpriteRenderer>(o);
    b.sprite->size = {2, 1};
    auto* collider = Add<engine::Collider2D>(o);
    collider->size = {2, 1};
    b.choice = Add<game::Choice>(o);
    b.choice->choiceNumber = number;
    auto* labelObj = Obj("Label", o);
    b.label = Add<engine::TextLabel>(labelObj);
    b.label->fontSize = 0.3f;
    o->SetActive(false);
    return b;
  }

  // Voice clips made for a test; the clips live as long as the fixture.
  engine::AudioClip* Clip(float seconds) {
    clips_.push_back(std::make_unique<engine::AudioClip>(engine::AudioClip::Silence(seconds)));
    return clips_.back().get();
  }

  // Declared first so that they outlive the scene whose sources point at them.
  std::vector<std::unique_ptr<engine::AudioClip>> clips_;
  engine::AnimatorController walkController_;  // one bool, "isWalking"
  testing_support::TestEngine t;
  engine::Scene* scene_ = nullptr;
  game::Dialogue* dialogue = nullptr;
  game::StoryLogic* story = nullptr;
  game::MenuLogic* menu = nullptr;
  game::MyCamera* myCamera = nullptr;
  game::Vizer* vizer = nullptr;
  game::Ridavid* ridavid = nullptr;
  game::MusicPlayer* music = nullptr;
  game::ShoesUI* shoes = nullptr;
  engine::Camera* camera1 = nullptr;
  engine::Camera* camera2 = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::SceneObject* voiceObj = nullptr;
  engine::AudioSource* voice = nullptr;
  Button buttonsC[3];
  Button buttonsF[3];
  Host* host = nullptr;
};

}  // namespace dialogue_test
