// The random player behind --monkey SEED: it presses and holds keys (Escape among them),
// clicks and holds mouse buttons, turns the wheel, touches with one to three fingers that
// wander about, and presses a game controller's buttons and sticks (pulling it out and
// plugging it in now and then), all at random but the same for the same seed. Half of its clicks
// and touches go anywhere in the window, half at something that takes them (a button, an object
// with a solid collider), or the buttons would hardly ever be hit. A click or tap that would land
// on a button that quits is moved elsewhere, and Return, Space and A are not pressed while the
// focus is on one, so that a long run stays in the game.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay_hook.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/focus.h"
#include "engine/ui/ui.h"
#include "game/frontend/menu_logic.h"

namespace app {
namespace {

using engine::Key;
using engine::Vec2;

class Monkey : public AutoplayPlayer {
 public:
  explicit Monkey(unsigned long long seed) : random_(seed) {}

  void BeforeFrame(engine::Engine& e) override {
    engine::Scene* scene = e.CurrentScene();
    if (!scene) return;
    if (scene != scene_) {
      // What is held stays held into the new scene, as a player's finger would.
      scene_ = scene;
      ++scenes_;
      if (scenes_ > 1)
        engine::Log("monkey: scene \"" + scene->Name() + "\" loaded after " +
                    std::to_string(events_) + " events");
    }
    const double now = e.Time().Now();
    ReleaseDue(e, *scene, now);
    MoveFingers(e);
    if (Chance(0.2)) Act(e, *scene, now);
  }

  bool Finished() const override { return false; }
  bool Failed() const override { return false; }
  std::string Failure() const override { return {}; }

 private:
  void Act(engine::Engine& e, engine::Scene& scene, double now) {
    ++events_;
    restartsAllowed_ = Chance(0.002);
    engine::InputState& in = e.Input();
    if (Chance(kOnPurpose)) return ActOnPurpose(e, scene, now);
    switch (Pick(8)) {
      case 0: {  // a key, tapped or held
        Key k = static_cast<Key>(Pick(static_cast<int>(Key::Count)));
        if ((k == Key::Return || k == Key::Space) && FocusOnQuit(e)) break;
        if (!Holding(k)) {
          in.PressKey(k);
          keys_.push_back({k, now + HoldTime()});
        }
        break;
      }
      case 1:  // Escape on its own: the menu comes and goes often
        if (!Holding(Key::Escape)) {
          in.PressKey(Key::Escape);
          keys_.push_back({Key::Escape, now + 0.05});
        }
        break;
      case 2:
        in.MoveMouse(SafePoint(e, scene));
        break;
      case 3: {  // a mouse button, clicked or held
        int b = Pick(3);
        if (std::none_of(buttons_.begin(), buttons_.end(),
                         [b](const Held& h) { return h.id == b; })) {
          in.MoveMouse(SafePoint(e, scene));
          in.PressMouseButton(b);
          buttons_.push_back({b, now + HoldTime()});
        }
        break;
      }
      case 4:
        in.ScrollWheel(static_cast<float>(Pick(7) - 3));
        break;
      case 5: {  // the controller: a button, a stick or trigger, or a new controller
        int what = Pick(10);
        if (what == 0) {
          in.PadRemoved(padId_);
          pads_.clear();
          in.PadAdded(++padId_);
        } else if (what < 4) {
          in.MovePadAxis(
              padId_, static_cast<engine::PadAxis>(Pick(static_cast<int>(engine::PadAxis::Count))),
              Uniform(-1, 1));
        } else {
          auto b = static_cast<engine::PadButton>(Pick(static_cast<int>(engine::PadButton::Count)));
          if (b == engine::PadButton::A && FocusOnQuit(e)) break;
          if (std::none_of(pads_.begin(), pads_.end(),
                           [b](const Held& h) { return h.id == static_cast<int>(b); })) {
            in.PressPadButton(padId_, b);
            pads_.push_back({static_cast<int>(b), now + HoldTime()});
          }
        }
        break;
      }
      default: {  // one to three fingers, which then wander and lift
        int n = 1 + Pick(3);
        double until = now + HoldTime();
        for (int i = 0; i < n && fingers_.size() < 3; ++i) {
          long long id = nextFinger_++;
          Vec2 p = SafePoint(e, scene);
          in.TouchDown(id, p);
          Vec2 drift{Uniform(-40, 40), Uniform(-40, 40)};
          fingers_.push_back({id, p, drift, until});
        }
        break;
      }
    }
  }

  // What the story asks for, done on purpose: random presses alone hardly ever step in
  // turn or hold long enough, and never got far into the story.
  void ActOnPurpose(engine::Engine& e, engine::Scene& scene, double now) {
    engine::InputState& in = e.Input();
    const bool mouseFree = buttons_.empty() && fingers_.empty();
    switch (Pick(4)) {
      case 0: {  // a step: the arrows, left and right in turn (they also swipe)
        Key k = nextStepRight_ ? Key::Right : Key::Left;
        if (!Holding(k)) {
          nextStepRight_ = !nextStepRight_;
          in.PressKey(k);
          keys_.push_back({k, now + 0.05});
        }
        break;
      }
      case 1:  // a hold long enough to fill the circle
        if (mouseFree) {
          in.MoveMouse(SafePoint(e, scene));
          in.PressMouseButton(0);
          buttons_.push_back({0, now + Uniform(2.5f, 5.0f)});
        }
        break;
      case 2:  // both buttons held together
        if (mouseFree) {
          double until = now + Uniform(2.5f, 5.0f);
          in.MoveMouse(SafePoint(e, scene));
          for (int b = 0; b < 3; ++b) {
            in.PressMouseButton(b);
            buttons_.push_back({b, until});
          }
        }
        break;
      default: {  // a click on something that takes it: an answer, a menu button
        if (!mouseFree) break;
        Vec2 p = SafePoint(e, scene);
        Target(e, scene, p);
        if (QuitsAt(e, scene, p)) break;
        in.MoveMouse(p);
        in.PressMouseButton(0);
        buttons_.push_back({0, now + 0.05});
        break;
      }
    }
  }

  struct Held {
    int id;
    double until;
  };
  struct HeldKey {
    Key key;
    double until;
  };
  struct Finger {
    long long id;
    Vec2 at, drift;
    double until;
  };

  bool Holding(Key k) const {
    return std::any_of(keys_.begin(), keys_.end(), [k](const HeldKey& h) { return h.key == k; });
  }

  // A finger or a button let go over a button that quits would click it: what is held
  // wanders, and the press was only checked where it began.
  void ReleaseDue(engine::Engine& e, const engine::Scene& scene, double now) {
    engine::InputState& in = e.Input();
    const bool mouseDue = std::any_of(buttons_.begin(), buttons_.end(),
                                      [&](const Held& h) { return now >= h.until; });
    if (mouseDue && QuitsAt(e, scene, in.MousePosition())) in.MoveMouse(SafePoint(e, scene));
    for (Finger& f : fingers_)
      if (now >= f.until && QuitsAt(e, scene, f.at)) {
        f.at = SafePoint(e, scene);
        in.TouchMove(f.id, f.at);
      }
    std::erase_if(keys_, [&](const HeldKey& h) {
      if (now < h.until) return false;
      in.ReleaseKey(h.key);
      return true;
    });
    std::erase_if(buttons_, [&](const Held& h) {
      if (now < h.until) return false;
      in.ReleaseMouseButton(h.id);
      return true;
    });
    std::erase_if(pads_, [&](const Held& h) {
      if (now < h.until) return false;
      in.ReleasePadButton(padId_, static_cast<engine::PadButton>(h.id));
      return true;
    });
    std::erase_if(fingers_, [&](const Finger& f) {
      if (now < f.until) return false;
      in.TouchUp(f.id);
      return true;
    });
  }

  void MoveFingers(engine::Engine& e) {
    Vec2 screen = e.ScreenSize();
    for (Finger& f : fingers_) {
      if (!Chance(0.5)) continue;
      f.at = {std::clamp(f.at.x + f.drift.x, 0.0f, screen.x - 1),
              std::clamp(f.at.y + f.drift.y, 0.0f, screen.y - 1)};
      e.Input().TouchMove(f.id, f.at);
    }
  }

  // Mostly taps, sometimes a hold of a few seconds (the gestures ask for those).
  double HoldTime() { return Chance(0.7) ? Uniform(0.02f, 0.3f) : Uniform(0.5f, 5.0f); }

  // The keys that press the focused button would press one that quits.
  bool FocusOnQuit(engine::Engine& e) const {
    auto* focus = e.GetSystem<engine::FocusSystem>();
    return Avoided(focus ? dynamic_cast<engine::Button*>(focus->Focused()) : nullptr);
  }

  bool QuitsAt(engine::Engine& e, const engine::Scene& scene, Vec2 p) const {
    const engine::Graphic* g = engine::UiSystem::HitTest(
        scene, engine::UiSystem::WindowToCanvas(scene, p, e.ScreenSize()));
    return Avoided(engine::UiSystem::ButtonOf(g));
  }

  // Quit always ends the run; Start over, pressed as often as the escape menu comes up,
  // would keep the story near its beginning, so it is let through only now and then.
  bool Avoided(const engine::Button* b) const {
    if (!b) return false;
    if (b->onClickAction == kLeave) {
      const auto* menu =
          b->onClickObject ? b->onClickObject->GetComponent<game::MenuLogic>() : nullptr;
      return !menu || menu->LeavingQuits() || !restartsAllowed_;
    }
    return b->onClickAction == kQuit || (b->onClickAction == kStartOver && !restartsAllowed_);
  }

  // A point in the window, at random or at something that takes clicks, that is not over
  // a button that quits the game.
  Vec2 SafePoint(engine::Engine& e, const engine::Scene& scene) {
    Vec2 screen = e.ScreenSize();
    for (int tries = 0; tries < 20; ++tries) {
      Vec2 p{Uniform(0, screen.x - 1), Uniform(0, screen.y - 1)};
      if (Chance(0.5)) Target(e, scene, p);
      if (!QuitsAt(e, scene, p)) return p;
    }
    return {0, 0};
  }

  // The window pixel of a random button or solid collider that is active; p is left as it
  // is when there is none.
  void Target(engine::Engine& e, const engine::Scene& scene, Vec2& p) {
    Vec2 screen = e.ScreenSize();
    std::vector<Vec2> targets;
    for (engine::Button* b : scene.FindAll<engine::Button>()) {
      if (!b->IsActiveAndEnabled() || Avoided(b)) continue;
      auto* g = b->Object().GetComponent<engine::Graphic>();
      if (!g || !g->GetCanvas()) continue;
      float x, y, w, h;
      g->LocalRect(x, y, w, h);
      Vec2 canvas = g->SpaceMatrix().Apply({x + w / 2, y + h / 2});
      targets.push_back(engine::Letterbox::For(screen, scene.DesignSize()).CanvasToWindow(canvas));
    }
    if (engine::Camera* cam = engine::Camera::Active(scene)) {
      for (engine::Collider2D* c : scene.FindAll<engine::Collider2D>()) {
        if (c->isTrigger || !c->IsActiveAndEnabled()) continue;
        engine::Vec3 w = c->Object().WorldPosition();
        targets.push_back(cam->WorldToScreen({w.x, w.y}, screen));
      }
    }
    if (!targets.empty()) p = targets[static_cast<size_t>(Pick(static_cast<int>(targets.size())))];
  }

  static constexpr const char* kQuit = "QuitStory";
  static constexpr const char* kStartOver = "StartOver";
  // The escape menu's Main menu and Quit only ask; the answer that leaves does either.
  static constexpr const char* kLeave = "LeaveConfirmed";
  bool restartsAllowed_ = false;
  static constexpr double kOnPurpose = 0.4;
  bool nextStepRight_ = false;

  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  float Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random_);
  }

  std::mt19937_64 random_;
  engine::Scene* scene_ = nullptr;
  int scenes_ = 0;
  long long events_ = 0;
  long long nextFinger_ = 1;
  std::vector<HeldKey> keys_;
  std::vector<Held> buttons_;
  std::vector<Finger> fingers_;
  std::vector<Held> pads_;  // controller buttons held, by PadButton
  int padId_ = 0;
};

}  // namespace

std::unique_ptr<AutoplayPlayer> MakeMonkey(unsigned long long seed) {
  engine::Log("monkey: playing at random with seed " + std::to_string(seed));
  return std::make_unique<Monkey>(seed);
}

}  // namespace app
