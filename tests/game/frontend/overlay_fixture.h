#pragma once
// A small front-end scene built in code: an overlay controller (UIController or
// UIController3) with the menu logic, the step input, the gesture indicator and every label
// and image the controllers name, laid out under one canvas. Vizer, the rig control and the
// music player are there for the calls the widgets make on them; their own per-frame steps
// are switched off and their "found" references stay empty.
//
// The loop runs at 1/64 s, so times such as 0.5, 1 and 5 seconds land exactly on frame ends.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/frontend/ui_controller3.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "tests/support/test_engine.h"

namespace overlay_test {

using engine::SceneObject;

constexpr float kDt = 1.0f / 64;
// One canvas pixel is this many world units, so a push of the credits by 0.2 world units
// moves them by 20 in their local units.
constexpr float kCanvasScale = 0.01f;
constexpr float kCreditsStartY = -173;
// Where the main menu's begin button sits on the canvas (design pixels from the centre), away
// from everything else, so the pointer can click it.
constexpr engine::Vec2 kBeginButtonAt{600, 400};

struct Options {
  bool debug = false;
  // The scene's start value; true skips the opening.
  bool onMainMenu = true;
  bool canPressEsc = false;
  // Vizer's rig (2 is the swings rig).
  game::RigVariant vizerType = game::RigVariant::Normal;
};

template <class C>
class OverlayWorld {
 public:
  static constexpr bool kVariant = std::is_same_v<C, game::UIController3>;

  testing_support::TestEngine te{{"UiSystem"}, kDt};

  C* ui = nullptr;
  game::MenuLogic* menu = nullptr;
  game::ShoesUI* shoes = nullptr;
  game::MouseUI* mouse = nullptr;
  game::Vizer* vizer = nullptr;
  game::SkeletonControl* rigs = nullptr;
  game::MusicPlayer* music = nullptr;
  engine::RawImage* shoeIndicator = nullptr;
  engine::Image* mousePicture = nullptr;
  SceneObject* canvas = nullptr;
  std::vector<engine::Texture*> gesturePictures;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
  std::vector<std::unique_ptr<engine::Texture>> textures;

  // Builds the scene and wakes it, as loading it does; the first frame has not run.
  void Build(Options o = {}) {
    auto& scene = te.NewScene("1");
    SceneObject* world = scene.CreateObject("World");
    world->SetActive(false);  // everything wakes together at the end
    auto obj = [&](const std::string& name, SceneObject* parent) {
      return scene.CreateObject(name, parent ? parent : world);
    };
    auto off = [](SceneObject* x) {
      x->SetActive(false);
      return x;
    };
    auto quiet = [](auto* c) {
      c->enabled = false;
      return c;
    };
    auto label = [&](const std::string& name, SceneObject* parent) {
      return scene.AddComponent<engine::TextLabel>(obj(name, parent));
    };
    auto buttonLabel = [&](const std::string& name, SceneObject* parent, bool interactable) {
      engine::TextLabel* l = label(name, parent);
      scene.AddComponent<engine::Button>(&l->Object())->interactable = interactable;
      return l;
    };
    auto image = [&](const std::string& name, SceneObject* parent) {
      return scene.AddComponent<engine::Image>(obj(name, parent));
    };
    auto rawImage = [&](const std::string& name, SceneObject* parent) {
      return scene.AddComponent<engine::RawImage>(obj(name, parent));
    };

    canvas = obj("Canvas", nullptr);
    canvas->localScale = {kCanvasScale, kCanvasScale, 1};
    scene.AddComponent<engine::Canvas>(canvas);

    // The step input, on its indicator, with its panels.
    SceneObject* shoesObj = obj("Shoes", canvas);
    shoes = scene.AddComponent<game::ShoesUI>(shoesObj);
    shoeIndicator = scene.AddComponent<engine::RawImage>(shoesObj);
    shoes->leftPanel = image("LeftPanel", canvas);
    shoes->rightPanel = image("RightPanel", canvas);
    shoes->leftShoe = rawImage("LeftShoe", canvas);
    shoes->rightShoe = rawImage("RightShoe", canvas);
    shoes->leftMitten = rawImage("LeftMitten", canvas);
    shoes->rightMitten = rawImage("RightMitten", canvas);
    for (auto* t :
         {&shoes->shoesReady, &shoes->shoesNotReady, &shoes->leftShoeReady, &shoes->rightShoeReady,
          &shoes->leftShoeGray, &shoes->leftShoeGreen, &shoes->rightShoeGray,
          &shoes->rightShoeGreen, &shoes->leftShoeBlack, &shoes->rightShoeBlack})
      *t = NewTexture("shoes");

    // The gesture indicator, on its picture, with the circle below it.
    SceneObject* mouseObj = obj("Mouse", canvas);
    mouse = scene.AddComponent<game::MouseUI>(mouseObj);
    mousePicture = scene.AddComponent<engine::Image>(mouseObj);
    mouse->circle = image("Circle", mouseObj);
    mouse->circle->fillMethod = engine::FillMethod::Radial;
    mouse->circle->SetFillAmount(0);
    mouse->mouseInteractionImage.clear();
    for (const char* name :
         {"hold.png", "both.png", "swipe_left.png", "swipe_right.png", "hold_both.png"})
      mouse->mouseInteractionImage.push_back(NewTexture(std::string("ui/gestures/") + name));
    gesturePictures = mouse->mouseInteractionImage;
    mouse->shoesUI = shoes;

    // The menus.
    SceneObject* menuObj = obj("Menu", canvas);
    menu = scene.AddComponent<game::MenuLogic>(menuObj);
    menu->inDebug = o.debug;
    menu->canPressEsc = o.canPressEsc;
    menu->beginButton = buttonLabel("BeginButton", menuObj, true);
    menu->beginButton->Object().localPosition = {kBeginButtonAt.x, kBeginButtonAt.y, 0};
    menu->logo = label("Title", menuObj);
    menu->twitter = buttonLabel("Twitter", menuObj, true);
    menu->version = label("MenuVersion", menuObj);
    menu->version->text = "0.0";
    menu->credits = buttonLabel("CreditsButton", menuObj, true);
    menu->quit0 = buttonLabel("Quit0", menuObj, true);
    menu->exitMenu = off(obj("ExitMenu", menuObj));
    menu->escMainMenu = buttonLabel("EscMainMenu", menu->exitMenu, false);
    menu->escQuit = buttonLabel("EscQuit", menu->exitMenu, false);
    menu->cog = off(obj("Cog", menuObj));
    scene.AddComponent<engine::RawImage>(menu->cog);

    // The overlay controller and what it shows.
    SceneObject* overlay = obj("Overlay", canvas);
    ui = scene.AddComponent<C>(overlay);
    ui->shoes = shoes;
    ui->mouse = mouse;
    ui->onMainMenu = o.onMainMenu;
    ui->shade = off(obj("Shade", overlay));
    scene.AddComponent<engine::Image>(ui->shade);
    ui->introLogo = image("IntroLogo", overlay);
    off(&ui->introLogo->Object());
    ui->finalTitle = off(obj("FinalTitle", overlay));
    ui->finalLogo = label("FinalLogo", ui->finalTitle);
    ui->logo = image("MakersLogo", overlay);
    off(&ui->logo->Object());
    ui->qeb = label("Qeb", &ui->logo->Object());
    ui->qebcredits = label("QebCredits", &ui->logo->Object());
    ui->logoText = label("LogoText", overlay);
    ui->startOver = label("StartOver", overlay);
    ui->quit0 = label("OverlayQuit0", overlay);
    ui->qebpresents = label("QebPresents", overlay);
    ui->dunlark = label("Dunlark", overlay);
    ui->credits = off(obj("Credits", overlay));
    ui->credits->localPosition = {5, kCreditsStartY, 2};
    ui->marnteam = label("Marnteam", ui->credits);
    ui->creditstext = label("CreditsText", ui->credits);
    ui->basedOn = label("BasedOn", ui->credits);
    ui->cast = label("Cast", ui->credits);
    ui->specialThanks1 = label("SpecialThanks1", ui->credits);
    ui->specialThanks2 = label("SpecialThanks2", ui->credits);
    ui->quit = buttonLabel("Quit", ui->credits, false);
    ui->dunlark2 = buttonLabel("Dunlark2", ui->credits, false);
    ui->startOver2 = buttonLabel("StartOver2", ui->credits, false);
    for (auto* l : {ui->quit, ui->dunlark2, ui->startOver2}) off(&l->Object());
    if constexpr (kVariant) {
      ui->promoComing = label("PromoComing", overlay);
      ui->promoTwitter = label("PromoTwitter", overlay);
      ui->promoStores = off(obj("PromoStores", overlay));
      ui->promoSteam = image("Steam", ui->promoStores);
      ui->promoItchio = image("Itchio", ui->promoStores);
      ui->promoAndroid = image("Android", ui->promoStores);
    } else {
      ui->thankYou = label("ThankYou", ui->credits);
      ui->version = label("OverlayVersion", overlay);
      ui->audioDisclaimerImage = image("AudioDisclaimerImage", overlay);
      off(&ui->audioDisclaimerImage->Object());
      ui->audioDisclaimer = label("AudioDisclaimer", overlay);
      off(&ui->audioDisclaimer->Object());
    }

    // Vizer, her rigs and the music, for the calls the widgets make.
    SceneObject* vizerObj = obj("Vizer", nullptr);
    vizer = quiet(scene.AddComponent<game::Vizer>(vizerObj));
    vizer->audioSourceFootsteps = scene.AddComponent<engine::AudioSource>(vizerObj);
    vizer->vizerAnimator = scene.AddComponent<engine::Animator>(vizerObj);
    for (auto* clip : {&vizer->swings1, &vizer->swings2, &vizer->leftStep, &vizer->rightStep})
      *clip = NewClip(0.5f);
    rigs = quiet(scene.AddComponent<game::SkeletonControl>(obj("Rigs", nullptr)));
    rigs->vizerType = o.vizerType;
    // The rig the swipes swing, as the rig control's first frame (switched off here) would
    // make it current.
    rigs->vizer = obj("VizerRig", vizerObj);
    scene.AddComponent<engine::SkeletonAnimation>(rigs->vizer);
    SceneObject* musicObj = obj("Music", nullptr);
    music = quiet(scene.AddComponent<game::MusicPlayer>(musicObj));
    music->audioSource = scene.AddComponent<engine::AudioSource>(obj("Main", musicObj));
    music->part1 = NewClip(4);
    music->part2 = NewClip(4);

    world->SetActive(true);
  }

  // Builds and runs the first frame.
  void BuildAndStart(Options o = {}) {
    Build(o);
    te.Step();
  }

  engine::AudioClip* NewClip(float seconds) {
    clips.push_back(std::make_unique<engine::AudioClip>(engine::AudioClip::Silence(seconds)));
    return clips.back().get();
  }
  engine::Texture* NewTexture(const std::string& path) {
    textures.push_back(std::make_unique<engine::Texture>(nullptr, path));
    return textures.back().get();
  }

  // Steps frames until `seconds` more have passed (exact at 1/64 s per frame).
  void Advance(double seconds) {
    int frames = static_cast<int>(seconds * 64 + 0.5);
    te.Step(frames);
  }

  static bool Interactable(const engine::TextLabel* l) {
    return l->Object().template GetComponent<engine::Button>()->interactable;
  }
  static bool Shown(const engine::Component* c) { return c->Object().ActiveSelf(); }
  engine::Image* ShadeImage() const { return ui->shade->template GetComponent<engine::Image>(); }

  // --- the trace ---
  const std::vector<std::string>& TraceLines() { return te.GetEngine().GetTrace().Lines(); }
  // The value of a field of a trace line, as written ("" if it has none; strings unquoted).
  static std::string FieldOf(const std::string& line, const std::string& key) {
    std::string k = "\"" + key + "\":";
    auto at = line.find(k);
    if (at == std::string::npos) return "";
    at += k.size();
    if (line[at] == '"') {
      auto end = line.find('"', at + 1);
      return line.substr(at + 1, end - at - 1);
    }
    auto end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
  }
  std::vector<std::string> Events(const std::string& event, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& l : TraceLines())
      if (FieldOf(l, "event") == event) out.push_back(FieldOf(l, key));
    return out;
  }
  // "shoes/mouse" of every widget event, e.g. "false/3".
  std::vector<std::string> WidgetEvents() {
    std::vector<std::string> out;
    for (const auto& l : TraceLines())
      if (FieldOf(l, "event") == "widget")
        out.push_back(FieldOf(l, "shoes") + "/" + FieldOf(l, "mouse"));
    return out;
  }
  void ClearTrace() { traceMark_ = TraceLines().size(); }
  // Events written since ClearTrace().
  std::vector<std::string> NewEvents(const std::string& event, const std::string& key) {
    std::vector<std::string> out;
    const auto& lines = TraceLines();
    for (size_t i = traceMark_; i < lines.size(); ++i)
      if (FieldOf(lines[i], "event") == event) out.push_back(FieldOf(lines[i], key));
    return out;
  }

 private:
  size_t traceMark_ = 0;
};

// A moment of a timeline: seconds after a sequence started (on a frame of 1/64 s; a moment
// between two frames is taken at the earlier), and what holds then.
template <class World>
struct Moment {
  double at;
  std::function<void(World&)> check;
};

template <class World>
void PlayTimeline(World& w, const std::vector<Moment<World>>& timeline) {
  int done = 0;
  for (const auto& m : timeline) {
    int frame = static_cast<int>(m.at * 64 + 1e-6);
    w.te.Step(frame - done);
    done = frame;
    SCOPED_TRACE("at " + std::to_string(m.at) + " s");
    m.check(w);
  }
}

}  // namespace overlay_test
