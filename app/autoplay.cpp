// The built-in player behind --autoplay. It looks at the game's state to decide what a
// player would do next and acts only through input events of its device: arrow keys and
// Escape, mouse buttons and the wheel, or touches with one, two and three fingers. Where the
// game offers no way with that device (steps and swipes cannot be made with a mouse), it
// uses the arrow keys, as a mouse player would.

#include <algorithm>
#include <cmath>
#include <string>

#include "app/autoplay_hook.h"
#include "app/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"

namespace app {
namespace {

using engine::Key;
using engine::Vec2;

class Player : public AutoplayPlayer {
 public:
  Player(std::string device, int loops) : device_(std::move(device)), loops_(loops) {}

  void BeforeFrame(engine::Engine& e) override {
    engine::Scene* scene = e.CurrentScene();
    if (!scene || finished_ || failed_) return;
    if (scene != scene_) OnNewScene(e, *scene);
    double now = e.Time().Now();
    CheckStall(e, now);
    ReleaseDue(e, now);
    if (now < busyUntil_) return;

    if (!ui_ || !menu_) return;
    if (Act(e, now)) return;
  }

  bool Finished() const override { return finished_; }
  bool Failed() const override { return failed_; }
  std::string Failure() const override { return failure_; }

 private:
  // --- what the player does ---
  bool Act(engine::Engine& e, double now) {
    engine::InputState& in = e.Input();
    // Leave an escape menu that came up by mistake.
    if (menu_->exitMenu && menu_->exitMenu->ActiveSelf() && menu_->canPressEsc) {
      Tap(e, Key::Escape, now);
      return true;
    }
    // The ending: let the roll run a while, nudge it, then start over.
    if (ui_->creditsMove) {
      if (creditsSeenAt_ < 0) creditsSeenAt_ = now;
      if (device_ == "mouse" && !nudged_ && now - creditsSeenAt_ > 4) {
        in.ScrollWheel(-1);
        nudged_ = true;
      }
      if (now - creditsSeenAt_ > 10 && ui_->startOver2) {
        ClickGraphic(e, ui_->startOver2, now);
        busyUntil_ = now + 1;
      }
      return true;
    }
    // The main menu, once the opening has gone.
    if (!(ui_->shade && ui_->shade->ActiveSelf()) && menu_->beginButton &&
        menu_->beginButton->Object().ActiveInHierarchy()) {
      auto* b = menu_->beginButton->Object().GetComponent<engine::Button>();
      if (b && b->interactable && menu_->beginButton->VisibleAlpha() > 0.9f) {
        ClickGraphic(e, menu_->beginButton, now);
        busyUntil_ = now + 1;
        return true;
      }
    }
    // A question: pick an answer, a different one on each loop.
    if (dialogue_ && dialogue_->questionUp) {
      std::vector<game::Choice*> shown;
      for (game::Choice* c : {dialogue_->choice1, dialogue_->choice2, dialogue_->choice3})
        if (c && c->Object().ActiveInHierarchy() && !c->fadeIn && !c->chosen) shown.push_back(c);
      if (!shown.empty() && now - questionSeenAt_ > 0.6) {
        game::Choice* pick = shown[(loop_ + answers_) % shown.size()];
        ++answers_;
        ClickWorld(e, pick->Object(), now);
        busyUntil_ = now + 0.4;
        return true;
      }
      if (questionSeenAt_ < 0 || questionSeenAt_ > now) questionSeenAt_ = now;
      // Questions asked while walking are answered while Vizer walks by herself.
    } else {
      questionSeenAt_ = -1;
    }
    // The gesture indicator. A hold ends when the scene no longer asks for one.
    bool holdAsked = ui_->mouse && ui_->mouse->Object().ActiveInHierarchy() &&
                     (ui_->mouseCircleEvent || ui_->bothMouseButtonsEvent || ui_->bothMouseButtonsHoldEvent);
    if (!holdAsked && Holding(e)) ReleaseAll(e);
    if (ui_->mouse && ui_->mouse->Object().ActiveInHierarchy()) return Gesture(e, now);
    // The step input.
    if (ui_->shoes && ui_->shoes->Object().ActiveInHierarchy() && !ui_->shoes->blockSteps)
      return Walk(e, now);
    return false;
  }

  bool Gesture(engine::Engine& e, double now) {
    game::MouseUI* m = ui_->mouse;
    if (ui_->mouseCircleEvent) {
      if (!ui_->mouseCircleFull) HoldPrimary(e, now);
      else ReleaseAll(e);
      return true;
    }
    if (ui_->bothMouseButtonsEvent) {
      if (!ui_->bothMouseButtons) HoldBoth(e, now);
      else ReleaseAll(e);
      return true;
    }
    if (ui_->bothMouseButtonsHoldEvent) {
      // The hug ends when the player lets go; hold it a few seconds after "Don't let go".
      bool hug = story_ && story_->subs && story_->subs->text == "Don't let go";
      if (hug && hugSince_ < 0) hugSince_ = now;
      if (hug && now - hugSince_ > 4) {
        ReleaseAll(e);
        hugSince_ = -1;
        busyUntil_ = now + 1;
      } else if (!ui_->bothMouseButtonsHold || hug) {
        HoldBoth(e, now);
      } else {
        ReleaseAll(e);
      }
      return true;
    }
    bool left = ui_->mouseSwingLeftEvent, right = ui_->mouseSwingRightEvent;
    if (left || right) {
      float t = m->swingsTimer;
      bool ready = t == -1 || (t > 1.3f && t < 4.5f);
      if (ready) Swipe(e, left, now);
      return true;
    }
    return false;
  }

  bool Walk(engine::Engine& e, double now) {
    game::ShoesUI* s = ui_->shoes;
    if (s->stopWalkingTimer > 0 || !s->allowStep) return false;
    bool ready = s->walkingTimer <= 0 && s->stepFoot == -1;
    bool next = s->walkingTimer > 0 && s->walkingTimer < 0.8f;
    if (!ready && !next) return false;
    bool leftFoot = s->stepFoot != 1;
    if (device_ == "touch") {
      Vec2 screen = e.ScreenSize();
      Vec2 p{leftFoot ? screen.x * 0.25f : screen.x * 0.75f, screen.y * 0.5f};
      TouchTap(e, p, now);
    } else {
      Tap(e, leftFoot ? Key::Left : Key::Right, now);
    }
    busyUntil_ = now + 0.1;
    return true;
  }

  // --- input helpers ---
  void Tap(engine::Engine& e, Key k, double now) {
    e.Input().PressKey(k);
    pendingKeys_.push_back({k, now + 0.05});
  }
  void TouchTap(engine::Engine& e, Vec2 p, double now) {
    long long id = nextFinger_++;
    e.Input().TouchDown(id, p);
    pendingTouches_.push_back({id, now + 0.05});
  }
  void Press(engine::Engine& e, Vec2 p, double now) {
    if (device_ == "touch") {
      TouchTap(e, p, now);
    } else {
      e.Input().MoveMouse(p);
      e.Input().PressMouseButton(engine::kPrimaryButton);
      pendingButtons_.push_back({engine::kPrimaryButton, now + 0.05});
    }
  }
  void ClickGraphic(engine::Engine& e, engine::Graphic* g, double now) {
    // Canvas objects sit in design pixels around the canvas's centre.
    engine::SceneObject* root = &g->Object();
    while (root->Parent()) root = root->Parent();
    Vec2 world{g->Object().WorldPosition().x, g->Object().WorldPosition().y};
    Vec2 canvas = root->WorldMatrix().Inverse().Apply(world);
    Vec2 design = engine::Camera::DesignSize();
    Vec2 pixel = engine::Letterbox::For(e.ScreenSize()).DesignToWindow({canvas.x + design.x / 2, canvas.y + design.y / 2});
    if (OnScreen(e, pixel, g->Object())) Press(e, pixel, now);
  }
  // A player can only press what is on the screen: a button placed outside it is a fault
  // of the scene, and the run says so instead of pressing where nobody could.
  bool OnScreen(engine::Engine& e, Vec2 pixel, const engine::SceneObject& o) {
    Vec2 size = e.ScreenSize();
    if (pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.x && pixel.y < size.y) return true;
    failed_ = true;
    failure_ = "\"" + o.name + "\" is off the screen (at pixel " + std::to_string(static_cast<int>(pixel.x)) +
               ", " + std::to_string(static_cast<int>(pixel.y)) + "); no player could press it";
    return false;
  }
  void ClickWorld(engine::Engine& e, engine::SceneObject& o, double now) {
    engine::Camera* cam = engine::Camera::Active(*scene_);
    if (!cam) return;
    engine::Vec3 w = o.WorldPosition();
    Vec2 pixel = cam->WorldToScreen({w.x, w.y}, e.ScreenSize());
    if (OnScreen(e, pixel, o)) Press(e, pixel, now);
  }
  void HoldPrimary(engine::Engine& e, double) {
    if (device_ == "touch") {
      if (holdFingers_ < 1) FingersDown(e, 1);
    } else if (!e.Input().GetMouseButton(engine::kPrimaryButton)) {
      e.Input().MoveMouse(Centre(e));
      e.Input().PressMouseButton(engine::kPrimaryButton);
    }
  }
  void HoldBoth(engine::Engine& e, double) {
    if (device_ == "touch") {
      if (holdFingers_ < 2) FingersDown(e, 2);
    } else {
      e.Input().MoveMouse(Centre(e));
      e.Input().PressMouseButton(engine::kPrimaryButton);
      e.Input().PressMouseButton(engine::kSecondaryButton);
    }
  }
  void FingersDown(engine::Engine& e, int n) {
    Vec2 c = Centre(e);
    for (int i = holdFingers_; i < n; ++i) e.Input().TouchDown(1000 + i, {c.x + 60.0f * i, c.y});
    holdFingers_ = n;
  }
  bool Holding(engine::Engine& e) const {
    return holdFingers_ > 0 || e.Input().GetMouseButton(engine::kPrimaryButton) ||
           e.Input().GetMouseButton(engine::kSecondaryButton);
  }
  void ReleaseAll(engine::Engine& e) {
    for (int b = 0; b < 3; ++b) e.Input().ReleaseMouseButton(b);
    for (int i = 0; i < holdFingers_; ++i) e.Input().TouchUp(1000 + i);
    holdFingers_ = 0;
  }
  void Swipe(engine::Engine& e, bool left, double now) {
    if (device_ == "touch") {
      // Down this frame, moved the next: the movement since the previous frame is the swipe.
      Vec2 c = Centre(e);
      long long id = nextFinger_++;
      e.Input().TouchDown(id, c);
      swipe_ = {id, {c.x + (left ? -60.0f : 60.0f), c.y}, true};
      pendingTouches_.push_back({id, now + 0.1});
    } else {
      Tap(e, left ? Key::Left : Key::Right, now);
    }
    busyUntil_ = now + 0.3;
  }
  static Vec2 Centre(engine::Engine& e) { return {e.ScreenSize().x / 2, e.ScreenSize().y * 0.4f}; }

  void ReleaseDue(engine::Engine& e, double now) {
    if (swipe_.active) {
      e.Input().TouchMove(swipe_.id, swipe_.to);
      swipe_.active = false;
    }
    for (auto it = pendingKeys_.begin(); it != pendingKeys_.end();)
      if (now >= it->at) {
        e.Input().ReleaseKey(it->key);
        it = pendingKeys_.erase(it);
      } else {
        ++it;
      }
    for (auto it = pendingButtons_.begin(); it != pendingButtons_.end();)
      if (now >= it->at) {
        e.Input().ReleaseMouseButton(it->button);
        it = pendingButtons_.erase(it);
      } else {
        ++it;
      }
    for (auto it = pendingTouches_.begin(); it != pendingTouches_.end();)
      if (now >= it->at) {
        e.Input().TouchUp(it->id);
        it = pendingTouches_.erase(it);
      } else {
        ++it;
      }
  }

  // --- bookkeeping ---
  void OnNewScene(engine::Engine& e, engine::Scene& s) {
    bool reload = scene_ != nullptr;
    scene_ = &s;
    ui_ = s.Find<game::UIController>();
    menu_ = s.Find<game::MenuLogic>();
    dialogue_ = s.Find<game::Dialogue>();
    story_ = s.Find<game::StoryLogic>();
    creditsSeenAt_ = -1;
    nudged_ = false;
    busyUntil_ = 0;
    holdFingers_ = 0;
    e.Input().ReleaseAll();
    if (reload) {
      ++loop_;
      // The memory after each story shows whether playing again leaks.
      engine::Log("autoplay: story " + std::to_string(loop_) + " of " + std::to_string(loops_) +
                  " played; resident memory " + std::to_string(ResidentKb() / 1024) + " MiB");
      if (loop_ >= loops_) finished_ = true;
    }
    if (!ui_ || !menu_) {
      failed_ = true;
      failure_ = "scene \"" + s.Name() + "\" has no overlay controller or menu to play";
    }
  }

  void CheckStall(engine::Engine& e, double now) {
    const engine::Trace& trace = e.GetTrace();
    if (trace.Count() != seenLines_) {
      seenLines_ = trace.Count();
      lastProgress_ = now;
      return;
    }
    // Vizer walking counts as progress too: the trace is quiet between script areas.
    if (ui_ && ui_->shoes && ui_->shoes->walkingTimer > 0) lastProgress_ = now;
    if (now - lastProgress_ > kStallSeconds) {
      failed_ = true;
      failure_ = "nothing happened for " + std::to_string(static_cast<int>(kStallSeconds)) +
                 " s of game time; the last beat was " + (trace.Count() == 0 ? std::string("none") : trace.Last());
    }
  }

  static constexpr double kStallSeconds = 90;
  struct PendingKey { Key key; double at; };
  struct PendingButton { int button; double at; };
  struct PendingTouch { long long id; double at; };
  struct SwipeMove { long long id = 0; Vec2 to; bool active = false; };

  std::string device_;
  int loops_;
  int loop_ = 0;
  int answers_ = 0;
  bool finished_ = false, failed_ = false;
  std::string failure_;
  engine::Scene* scene_ = nullptr;
  game::UIController* ui_ = nullptr;
  game::MenuLogic* menu_ = nullptr;
  game::Dialogue* dialogue_ = nullptr;
  game::StoryLogic* story_ = nullptr;
  double busyUntil_ = 0, creditsSeenAt_ = -1, questionSeenAt_ = -1, hugSince_ = -1, lastProgress_ = 0;
  bool nudged_ = false;
  int holdFingers_ = 0;
  long long nextFinger_ = 1;
  long long seenLines_ = 0;
  std::vector<PendingKey> pendingKeys_;
  std::vector<PendingButton> pendingButtons_;
  std::vector<PendingTouch> pendingTouches_;
  SwipeMove swipe_;
};

}  // namespace

std::unique_ptr<AutoplayPlayer> MakeAutoplay(const Options& options, engine::Engine& engine) {
  if (options.monkey) return MakeMonkey(options.monkeySeed);
  if (options.autoplay.empty()) return nullptr;
  engine.GetTrace().Watch(true);
  engine::Log("autoplay: playing with " + options.autoplay);
  return std::make_unique<Player>(options.autoplay, options.loops);
}

}  // namespace app
