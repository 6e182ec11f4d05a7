// The built-in player behind --autoplay. It looks at the game's state to decide what a
// player would do next (which gesture is asked for, where the shown and focused buttons
// are; never the prompt's words) and acts only through input events of its one device:
//   keys   the arrows, Return, Escape, Up/Down/Tab and the number keys
//   mouse  clicks on the halves of the screen and on buttons, drags, both buttons, the wheel
//   touch  taps, drags and one, two or three fingers
//   pad    a game controller's d-pad, A, B, Start and shoulder buttons; it unplugs its
//          controller once in the middle of a hold and plugs in another
// With --idle it plays as someone who does nothing at each wait until the screen says what
// to do (a prompt, or a stuck player's cue), and gives up when nothing does in 10 s.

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
#include "engine/ui/focus.h"
#include "engine/ui/ui.h"
#include "game/characters/skeleton_control.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/story/idle_cues.h"
#include "game/story/story_logic.h"

namespace app {
namespace {

using engine::Key;
using engine::Vec2;

class Player : public AutoplayPlayer {
 public:
  Player(std::string device, int loops, bool idle)
      : device_(std::move(device)), loops_(loops), idle_(idle) {}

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
  bool Keys() const { return device_ == "keys"; }
  bool Mouse() const { return device_ == "mouse"; }
  bool Touch() const { return device_ == "touch"; }
  bool Pad() const { return device_ == "pad"; }
  // Keyboard and controller players press what has the focus; the others point at it.
  bool Focuses() const { return Keys() || Pad(); }

  // --- what the player does ---
  bool Act(engine::Engine& e, double now) {
    // Leave an escape menu that came up by mistake.
    if (menu_->exitMenu && menu_->exitMenu->ActiveSelf() && menu_->canPressEsc) {
      if (Keys())
        Tap(e, Key::Escape, now);
      else if (Pad())
        TapPad(e, engine::PadButton::B, now);
      else if (menu_->cog)
        ClickObject(e, *menu_->cog, now);
      busyUntil_ = now + 0.2;
      return true;
    }
    // The ending: let the roll run a while, nudge it, then start over.
    if (ui_->creditsMove) {
      // Nothing stays held into the credits: a finger left on the glass would be where
      // every later tap lands.
      if (holding_ != Held::None) LetGo(e);
      if (creditsSeenAt_ < 0) creditsSeenAt_ = now;
      if (!nudged_ && now - creditsSeenAt_ > 4) {
        if (Mouse()) e.Input().ScrollWheel(-1);
        if (Touch()) DragFinger(e, {0, -40}, now);
        nudged_ = true;
      }
      if (now - creditsSeenAt_ > 10 && ui_->startOver2) Press(e, ui_->startOver2, now);
      return true;
    }
    // The main menu, once the opening has gone.
    if (!(ui_->shade && ui_->shade->ActiveSelf()) && menu_->beginButton &&
        menu_->beginButton->Object().ActiveInHierarchy()) {
      auto* b = menu_->beginButton->Object().GetComponent<engine::Button>();
      if (b && b->interactable && menu_->beginButton->VisibleAlpha() > 0.9f) {
        Press(e, menu_->beginButton, now);
        return true;
      }
    }
    if (idle_) {
      // Nothing stays held into a wait that asks for no hold.
      if (!HoldAsked() && holding_ != Held::None && holding_ != Held::Step) LetGo(e);
      if (WaitsToBeTold(e, now)) return true;
    }
    // The walk assist's held step ends with the step input, and gives way to an answer.
    const bool stepping =
        ui_->shoes && ui_->shoes->Object().ActiveInHierarchy() && !ui_->shoes->blockSteps;
    if (holding_ == Held::Step && (!stepping || (dialogue_ && dialogue_->questionUp))) LetGo(e);
    // A question: pick an answer, a different one on each loop.
    if (dialogue_ && dialogue_->questionUp) {
      std::vector<game::Choice*> shown;
      for (game::Choice* c :
           {dialogue_->inUse.choices[0], dialogue_->inUse.choices[1], dialogue_->inUse.choices[2]})
        if (c && c->Object().ActiveInHierarchy() && !c->fadeIn && !c->chosen) shown.push_back(c);
      if (!shown.empty() && now - questionSeenAt_ > 0.6) {
        game::Choice* pick = shown[(loop_ + answers_) % shown.size()];
        if (Answer(e, shown, pick, now)) ++answers_;
        return true;
      }
      if (questionSeenAt_ < 0 || questionSeenAt_ > now) questionSeenAt_ = now;
      // Questions asked while walking are answered while Vizer walks by herself.
    } else {
      questionSeenAt_ = -1;
    }
    // The gesture indicator. A hold ends when the scene no longer asks for one.
    if (!HoldAsked() && holding_ != Held::None && holding_ != Held::Step) LetGo(e);
    if (ui_->mouse && ui_->mouse->Object().ActiveInHierarchy()) return Gesture(e, now);
    // The step input.
    if (ui_->shoes && ui_->shoes->Object().ActiveInHierarchy() && !ui_->shoes->blockSteps)
      return Walk(e, now);
    return false;
  }

  bool HoldAsked() const {
    return ui_->mouse && ui_->mouse->Object().ActiveInHierarchy() &&
           (ui_->mouseCircleEvent || ui_->bothMouseButtonsEvent || ui_->bothMouseButtonsHoldEvent);
  }

  // --- the idle player ---
  // What the game waits for the player to do now, as a key that changes when a new wait
  // begins; "" while it asks nothing of the player, or asks a question (its answers are on
  // the screen).
  std::string WaitNow() const {
    if (dialogue_ && dialogue_->questionUp) return "";
    const std::string scene =
        story_ ? std::string(game::PlayerWaitName(story_->playerWait)) : std::string();
    if (ui_->mouse && ui_->mouse->Object().ActiveInHierarchy()) {
      if (ui_->mouseCircleEvent) return "hold " + scene;
      if (ui_->bothMouseButtonsEvent) return "both buttons " + scene;
      if (ui_->bothMouseButtonsHoldEvent) return "hold both " + scene;
      if (ui_->mouseSwingLeftEvent || ui_->mouseSwingRightEvent) return "swipe " + scene;
    }
    if (ui_->shoes && ui_->shoes->Object().ActiveInHierarchy() && !ui_->shoes->blockSteps)
      return "walk " + scene;
    return "";
  }
  static bool Showing(const engine::TextLabel* label) {
    return label && !label->text.empty() && label->Object().ActiveInHierarchy() &&
           label->VisibleAlpha() > 0.5f;
  }
  // Whether the screen says what to do now: the story's prompt, or a cue. Holding on in
  // the hug is the one wait whose prompt ("Don't let go") does not say how to go on.
  bool Told() const {
    const auto* cues = scene_->Find<game::IdleCues>();
    if (cues && Showing(cues->label)) return true;
    const bool promptTells = !story_ || story_->playerWait != game::PlayerWait::HugHeld;
    return promptTells && story_ && Showing(story_->subs);
  }
  // True while the player keeps still at a wait, waiting to be told what to do.
  bool WaitsToBeTold(engine::Engine& e, double now) {
    const std::string wait = WaitNow();
    if (wait != idleWait_) {
      idleWait_ = wait;
      idleSince_ = now;
      toldSince_ = -1;
      told_ = wait.empty();
    }
    if (told_) return false;
    // A prompt still fading out from the last wait does not count: what tells the player
    // stays up long enough to be read.
    if (!Told())
      toldSince_ = -1;
    else if (toldSince_ < 0)
      toldSince_ = now;
    if (toldSince_ >= 0 && now - toldSince_ >= 1) {
      told_ = true;
      engine::Log("autoplay: told what to do at \"" + wait + "\" after " +
                  std::to_string(static_cast<int>(std::round(now - idleSince_))) + " s");
      return false;
    }
    if (now - idleSince_ > kToldWithin) {
      failed_ = true;
      failure_ = "at node " + std::to_string(dialogue_ ? dialogue_->currentDialogueNumber : -1) +
                 " the game waits (\"" + wait +
                 "\") and nothing on the screen said what to do for " +
                 std::to_string(static_cast<int>(kToldWithin)) +
                 " s of game time; the last beat was " + e.GetTrace().Last();
    }
    return true;
  }

  bool Gesture(engine::Engine& e, double now) {
    game::MouseUI* m = ui_->mouse;
    // Hold-free mode: one press and let go; the circle fills by itself.
    const bool holdFree = e.Config().holdFree;
    if (ui_->mouseCircleEvent) {
      if (holdFree && holding_ != Held::None) {
        LetGo(e);
      } else if (!ui_->mouseCircleFull && !(holdFree && m->circle && m->circle->FillAmount() > 0)) {
        HoldOne(e);
        // A controller pulled out mid-hold and another plugged in: the hold begins again.
        if (!holdFree && Pad() && !replugged_ && m->circle && m->circle->FillAmount() > 0.3f)
          Replug(e);
      } else {
        LetGo(e);
      }
      return true;
    }
    if (ui_->bothMouseButtonsEvent) {
      if (!ui_->bothMouseButtons)
        HoldBoth(e);
      else
        LetGo(e);
      return true;
    }
    if (ui_->bothMouseButtonsHoldEvent) {
      // The hug (Vizer's hug rig) lasts while the player holds on; hold it a few seconds.
      bool hug = skeleton_ && skeleton_->vizerType == kHugRig;
      if (hug && hugDone_) return true;  // let go once; the ending follows
      if (hug && hugSince_ < 0) hugSince_ = now;
      if (hug && now - hugSince_ > 4) {
        LetGo(e);
        hugSince_ = -1;
        hugDone_ = true;
        busyUntil_ = now + 1;
      } else if (holdFree && !hug && holding_ != Held::None) {
        LetGo(e);
      } else if (holdFree && !hug && !ui_->bothMouseButtonsHold && m->circle &&
                 m->circle->FillAmount() > 0) {
        // filling by itself
      } else if (!ui_->bothMouseButtonsHold || hug) {
        HoldBoth(e);
      } else {
        LetGo(e);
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
    if (e.Config().walkAssist) {
      HoldStep(e);
      return true;
    }
    if (s->stopWalkingTimer > 0 || !s->allowStep) return false;
    bool ready = s->walkingTimer <= 0 && s->stepFoot == -1;
    bool next = s->walkingTimer > 0 && s->walkingTimer < 0.8f;
    if (!ready && !next) return false;
    bool leftFoot = s->stepFoot != 1;
    // Pointer steps land low on the screen, on the path, clear of the answers and menus.
    Vec2 screen = e.ScreenSize();
    Vec2 p{leftFoot ? screen.x * 0.25f : screen.x * 0.75f, screen.y * 0.12f};
    if (Keys())
      Tap(e, leftFoot ? Key::Left : Key::Right, now);
    else if (Pad())
      TapPad(e, leftFoot ? engine::PadButton::DpadLeft : engine::PadButton::DpadRight, now);
    else if (Touch())
      TouchTap(e, p, now);
    else
      MouseClick(e, p, now);
    busyUntil_ = now + 0.1;
    return true;
  }

  // Returns whether the answer was pressed (a focus player may first move the focus).
  bool Answer(engine::Engine& e, const std::vector<game::Choice*>& shown, game::Choice* pick,
              double now) {
    if (Keys() && !menu_->inDebug) {
      // The number keys count the answers in screen order.
      std::vector<game::Choice*> order = shown;
      std::stable_sort(order.begin(), order.end(), [](game::Choice* a, game::Choice* b) {
        Vec2 pa = a->FocusPosition(), pb = b->FocusPosition();
        if (std::abs(pa.y - pb.y) > 4) return pa.y > pb.y;
        return pa.x < pb.x;
      });
      int n = static_cast<int>(std::find(order.begin(), order.end(), pick) - order.begin());
      Tap(e, static_cast<Key>(static_cast<int>(Key::Alpha1) + n), now);
      busyUntil_ = now + 0.4;
      return true;
    }
    if (Focuses()) return PressFocusable(e, pick, now);
    ClickObject(e, pick->Object(), now);
    busyUntil_ = now + 0.4;
    return true;
  }

  // --- pressing a control ---
  void Press(engine::Engine& e, engine::Graphic* g, double now) {
    if (Focuses()) {
      if (auto* b = g->Object().GetComponent<engine::Button>()) PressFocusable(e, b, now);
      return;
    }
    ClickGraphic(e, g, now);
    busyUntil_ = now + 1;
  }
  // Moves the focus until it is on target, then presses it.
  bool PressFocusable(engine::Engine& e, engine::Focusable* target, double now) {
    auto* focus = e.GetSystem<engine::FocusSystem>();
    if (!focus) return false;
    const auto& shown = focus->Candidates();
    if (std::find(shown.begin(), shown.end(), target) == shown.end()) return false;  // not yet
    busyUntil_ = now + 0.15;
    if (focus->Focused() != target) {
      if (Keys())
        Tap(e, Key::Down, now);
      else
        TapPad(e, engine::PadButton::DpadDown, now);
      return false;
    }
    if (Keys())
      Tap(e, Key::Return, now);
    else
      TapPad(e, engine::PadButton::A, now);
    busyUntil_ = now + 1;
    return true;
  }

  // --- input helpers ---
  void Tap(engine::Engine& e, Key k, double now) {
    e.Input().PressKey(k);
    pendingKeys_.push_back({k, now + 0.05});
  }
  void TapPad(engine::Engine& e, engine::PadButton b, double now) {
    e.Input().PressPadButton(padId_, b);
    pendingPad_.push_back({b, now + 0.05});
  }
  void TouchTap(engine::Engine& e, Vec2 p, double now) {
    long long id = nextFinger_++;
    e.Input().TouchDown(id, p);
    pendingTouches_.push_back({id, now + 0.05});
  }
  void MouseClick(engine::Engine& e, Vec2 p, double now) {
    e.Input().MoveMouse(p);
    e.Input().PressMouseButton(engine::kPrimaryButton);
    pendingButtons_.push_back({engine::kPrimaryButton, now + 0.05});
  }
  void PointAndPress(engine::Engine& e, Vec2 p, double now) {
    if (Touch())
      TouchTap(e, p, now);
    else
      MouseClick(e, p, now);
  }
  void ClickGraphic(engine::Engine& e, engine::Graphic* g, double now) {
    // Canvas objects sit in design pixels around the canvas's centre.
    engine::SceneObject* root = &g->Object();
    while (root->Parent()) root = root->Parent();
    Vec2 world{g->Object().WorldPosition().x, g->Object().WorldPosition().y};
    Vec2 canvas = root->WorldMatrix().Inverse().Apply(world);
    Vec2 pixel = engine::Letterbox::For(e.ScreenSize(), e.DesignSize()).CanvasToWindow(canvas);
    if (OnScreen(e, pixel, g->Object())) PointAndPress(e, pixel, now);
  }
  void ClickObject(engine::Engine& e, engine::SceneObject& o, double now) {
    if (auto* g = o.GetComponent<engine::Graphic>(); g && g->OnCanvas()) {
      ClickGraphic(e, g, now);
      return;
    }
    engine::Camera* cam = engine::Camera::Active(*scene_);
    if (!cam) return;
    engine::Vec3 w = o.WorldPosition();
    Vec2 pixel = cam->WorldToScreen({w.x, w.y}, e.ScreenSize());
    if (OnScreen(e, pixel, o)) PointAndPress(e, pixel, now);
  }
  // A player can only press what is on the screen: a button placed outside it is a fault
  // of the scene, and the run says so instead of pressing where nobody could.
  bool OnScreen(engine::Engine& e, Vec2 pixel, const engine::SceneObject& o) {
    Vec2 size = e.ScreenSize();
    if (pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.x && pixel.y < size.y) return true;
    failed_ = true;
    failure_ = "\"" + o.name + "\" is off the screen (at pixel " +
               std::to_string(static_cast<int>(pixel.x)) + ", " +
               std::to_string(static_cast<int>(pixel.y)) + "); no player could press it";
    return false;
  }

  // Step: the walk assist's one step input, held while the step input is on.
  enum class Held { None, One, Both, Step };
  void HoldOne(engine::Engine& e) {
    if (holding_ == Held::One) return;
    LetGo(e);
    engine::InputState& in = e.Input();
    if (Keys())
      in.PressKey(Key::Return);
    else if (Pad())
      in.PressPadButton(padId_, engine::PadButton::A);
    else if (Touch())
      FingersDown(e, 1);
    else {
      in.MoveMouse(Centre(e));
      in.PressMouseButton(engine::kPrimaryButton);
    }
    holding_ = Held::One;
  }
  // The walk assist walks on one step input held down: the right one.
  void HoldStep(engine::Engine& e) {
    if (holding_ == Held::Step) return;
    LetGo(e);
    engine::InputState& in = e.Input();
    const Vec2 screen = e.ScreenSize();
    const Vec2 p{screen.x * 0.75f, screen.y * 0.12f};
    if (Keys()) {
      in.PressKey(Key::Right);
    } else if (Pad()) {
      in.PressPadButton(padId_, engine::PadButton::DpadRight);
    } else if (Touch()) {
      in.TouchDown(kStepFinger, p);
    } else {
      in.MoveMouse(p);
      in.PressMouseButton(engine::kPrimaryButton);
    }
    holding_ = Held::Step;
  }
  static constexpr long long kStepFinger = 2000;
  void HoldBoth(engine::Engine& e) {
    if (holding_ == Held::Both) return;
    LetGo(e);
    engine::InputState& in = e.Input();
    if (Keys()) {
      in.PressKey(Key::Left);
      in.PressKey(Key::Right);
    } else if (Pad()) {
      in.PressPadButton(padId_, engine::PadButton::LeftShoulder);
      in.PressPadButton(padId_, engine::PadButton::RightShoulder);
    } else if (Touch()) {
      FingersDown(e, 2);
    } else {
      in.MoveMouse(Centre(e));
      in.PressMouseButton(engine::kPrimaryButton);
      in.PressMouseButton(engine::kSecondaryButton);
    }
    holding_ = Held::Both;
  }
  void LetGo(engine::Engine& e) {
    engine::InputState& in = e.Input();
    if (Keys()) {
      for (Key k : {Key::Return, Key::Left, Key::Right}) in.ReleaseKey(k);
    } else if (Pad()) {
      for (auto b : {engine::PadButton::A, engine::PadButton::LeftShoulder,
                     engine::PadButton::RightShoulder, engine::PadButton::DpadRight})
        in.ReleasePadButton(padId_, b);
    } else if (Touch()) {
      for (int i = 0; i < holdFingers_; ++i) in.TouchUp(1000 + i);
      holdFingers_ = 0;
      if (holding_ == Held::Step) in.TouchUp(kStepFinger);
    } else {
      for (int b = 0; b < 3; ++b) in.ReleaseMouseButton(b);
    }
    holding_ = Held::None;
  }
  void FingersDown(engine::Engine& e, int n) {
    Vec2 c = Centre(e);
    for (int i = holdFingers_; i < n; ++i) e.Input().TouchDown(1000 + i, {c.x + 60.0f * i, c.y});
    holdFingers_ = n;
  }
  // The controller goes away in the middle of what it holds; another one arrives.
  void Replug(engine::Engine& e) {
    e.Input().PadRemoved(padId_);
    padId_ += 1;
    e.Input().PadAdded(padId_);
    holding_ = Held::None;
    replugged_ = true;
    engine::Log("autoplay: controller " + std::to_string(padId_ - 1) + " removed, controller " +
                std::to_string(padId_) + " connected");
  }
  void Swipe(engine::Engine& e, bool left, double now) {
    if (Keys()) {
      Tap(e, left ? Key::Left : Key::Right, now);
    } else if (Pad()) {
      TapPad(e, left ? engine::PadButton::DpadLeft : engine::PadButton::DpadRight, now);
    } else {
      DragFinger(e, {left ? -60.0f : 60.0f, 0}, now);
    }
    busyUntil_ = now + 0.3;
  }
  // Down this frame, moved the next, up after that: the movement between two frames is the
  // drag. The mouse drags with its left button held.
  void DragFinger(engine::Engine& e, Vec2 by, double now) {
    Vec2 c = Centre(e);
    drag_ = {c + by, true};
    if (Touch()) {
      long long id = nextFinger_++;
      e.Input().TouchDown(id, c);
      drag_.id = id;
      pendingTouches_.push_back({id, now + 0.1});
    } else {
      e.Input().MoveMouse(c);
      e.Input().PressMouseButton(engine::kPrimaryButton);
      pendingButtons_.push_back({engine::kPrimaryButton, now + 0.1});
    }
  }
  static Vec2 Centre(engine::Engine& e) { return {e.ScreenSize().x / 2, e.ScreenSize().y * 0.4f}; }

  void ReleaseDue(engine::Engine& e, double now) {
    if (drag_.active) {
      if (Touch())
        e.Input().TouchMove(drag_.id, drag_.to);
      else
        e.Input().MoveMouse(drag_.to);
      drag_.active = false;
    }
    for (auto it = pendingKeys_.begin(); it != pendingKeys_.end();)
      if (now >= it->at) {
        e.Input().ReleaseKey(it->key);
        it = pendingKeys_.erase(it);
      } else {
        ++it;
      }
    for (auto it = pendingPad_.begin(); it != pendingPad_.end();)
      if (now >= it->at) {
        e.Input().ReleasePadButton(padId_, it->button);
        it = pendingPad_.erase(it);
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
    skeleton_ = s.Find<game::SkeletonControl>();
    creditsSeenAt_ = -1;
    nudged_ = false;
    hugDone_ = false;
    hugSince_ = -1;
    busyUntil_ = 0;
    holdFingers_ = 0;
    holding_ = Held::None;
    pendingKeys_.clear();
    pendingPad_.clear();
    pendingButtons_.clear();
    pendingTouches_.clear();
    e.Input().ReleaseAll();
    if (Pad() && !reload) e.Input().PadAdded(padId_);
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
                 " s of game time; the last beat was " +
                 (trace.Count() == 0 ? std::string("none") : trace.Last());
    }
  }

  static constexpr double kStallSeconds = 90;
  // How long the idle player waits to be told what to do at a wait before it gives up.
  static constexpr double kToldWithin = 10;
  // SkeletonControl's variant number of Vizer's hug rig.
  static constexpr game::RigVariant kHugRig = game::RigVariant::Hug;
  struct PendingKey {
    Key key;
    double at;
  };
  struct PendingPad {
    engine::PadButton button;
    double at;
  };
  struct PendingButton {
    int button;
    double at;
  };
  struct PendingTouch {
    long long id;
    double at;
  };
  struct DragMove {
    Vec2 to;
    bool active = false;
    long long id = 0;
  };

  std::string device_;
  int loops_;
  bool idle_ = false;
  std::string idleWait_;
  double idleSince_ = 0, toldSince_ = -1;
  bool told_ = true;
  int loop_ = 0;
  int answers_ = 0;
  bool finished_ = false, failed_ = false;
  std::string failure_;
  engine::Scene* scene_ = nullptr;
  game::UIController* ui_ = nullptr;
  game::MenuLogic* menu_ = nullptr;
  game::Dialogue* dialogue_ = nullptr;
  game::StoryLogic* story_ = nullptr;
  game::SkeletonControl* skeleton_ = nullptr;
  double busyUntil_ = 0, creditsSeenAt_ = -1, questionSeenAt_ = -1, hugSince_ = -1,
         lastProgress_ = 0;
  bool nudged_ = false, replugged_ = false, hugDone_ = false;
  Held holding_ = Held::None;
  int holdFingers_ = 0;
  int padId_ = 0;
  long long nextFinger_ = 1;
  long long seenLines_ = 0;
  std::vector<PendingKey> pendingKeys_;
  std::vector<PendingPad> pendingPad_;
  std::vector<PendingButton> pendingButtons_;
  std::vector<PendingTouch> pendingTouches_;
  DragMove drag_;
};

}  // namespace

std::unique_ptr<AutoplayPlayer> MakeAutoplay(const Options& options, engine::Engine& engine) {
  if (options.monkey) return MakeMonkey(options.monkeySeed);
  if (options.autoplay.empty()) return nullptr;
  engine.GetTrace().Watch(true);
  engine::Log("autoplay: playing with " + options.autoplay);
  if (options.idlePlayer) engine::Log("autoplay: waiting at each wait until told what to do");
  return std::make_unique<Player>(options.autoplay, options.loops, options.idlePlayer);
}

}  // namespace app
