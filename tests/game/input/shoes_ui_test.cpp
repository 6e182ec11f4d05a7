// The step input: the step cycle as sequences of presses with the steps, stops, pictures and
// locks they lead to; blocked input; automatic walking; the display states; the panels.

#include "game/input/shoes_ui.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/ui/ui.h"
#include "game/characters/vizer.h"
#include "game/frontend/menu_logic.h"
#include "tests/support/test_engine.h"

namespace {

// A power of two, so every multiple of it is exact in binary. Timers counted down by it reach
// values such as 1.0 and 0 exactly, and Play can compare whole event times as text. A step such as
// 0.01 would break both.
constexpr float kDt = 1.0f / 64;  // 0.5, 1.0 and 1.5 seconds land on frame ends
// The null platform's window is 1280 pixels wide.
constexpr float kMiddle = 640;

// The step input on its indicator with its panels, and Vizer, whose own per-frame step is
// off: the test sees her steps through the footstep clip she picks and her walking flag.
class ShoesWorld {
 public:
  // The engine holds the scene, and the raw pointers below lead into that scene. They are null
  // until Build has run.
  testing_support::TestEngine te{{}, kDt};
  game::ShoesUI* shoes = nullptr;
  game::Vizer* vizer = nullptr;
  game::MenuLogic* menu = nullptr;
  engine::RawImage* indicator = nullptr;
  std::map<const engine::Texture*, std::string> pictureNames;

  // Builds the whole scene by hand and fills in each reference the tests use, without running a
  // frame. Tests that must see the state before SetShoePicture is called use this directly, the
  // others use BuildAndStart.
  void Build(bool debug = false, float leftPanelAlpha = 1) {
    auto& scene = te.NewScene("steps");
    engine::SceneObject* root = scene.CreateObject("Canvas");
    // The canvas stays inactive while its children are created and wired, and is switched on as
    // the last step of Build. Activated earlier, ShoesUI could wake with references still empty.
    root->SetActive(false);
    scene.AddComponent<engine::Canvas>(root);
    auto obj = [&](const char* name) { return scene.CreateObject(name, root); };

    menu = scene.AddComponent<game::MenuLogic>(obj("Menu"));
    // The menu is there for its inDebug flag alone, so its own per-frame work is kept out of the
    // tests.
    menu->enabled = false;
    menu->inDebug = debug;

    engine::SceneObject* shoesObj = obj("Shoes");
    shoes = scene.AddComponent<game::ShoesUI>(shoesObj);
    indicator = scene.AddComponent<engine::RawImage>(shoesObj);
    // Four different channel values, so that a test can tell a change of alpha from a change of
    // the whole colour.
    indicator->color = {0.2f, 0.4f, 0.6f, 1};
    shoes->leftPanel = scene.AddComponent<engine::Image>(obj("LeftPanel"));
    shoes->leftPanel->color.a = leftPanelAlpha;
    shoes->rightPanel = scene.AddComponent<engine::Image>(obj("RightPanel"));
    shoes->leftShoe = scene.AddComponent<engine::RawImage>(obj("LeftShoe"));
    shoes->rightShoe = scene.AddComponent<engine::RawImage>(obj("RightShoe"));
    shoes->leftMitten = scene.AddComponent<engine::RawImage>(obj("LeftMitten"));
    shoes->rightMitten = scene.AddComponent<engine::RawImage>(obj("RightMitten"));
    // Pairs each texture field of ShoesUI with the name the expected events use for it. A new
    // picture needs a row here, or Picture reports it as "none".
    struct Named {
      engine::Texture** slot;
      const char* name;
    } pictures[] = {
        {&shoes->shoesReady, "ready"},        {&shoes->shoesNotReady, "notReady"},
        {&shoes->leftShoeReady, "leftNext"},  {&shoes->rightShoeReady, "rightNext"},
        {&shoes->leftShoeGray, "leftGray"},   {&shoes->leftShoeGreen, "leftGreen"},
        {&shoes->rightShoeGray, "rightGray"}, {&shoes->rightShoeGreen, "rightGreen"},
        {&shoes->leftShoeBlack, "leftBlack"}, {&shoes->rightShoeBlack, "rightBlack"},
    };
    for (const auto& p : pictures) {
      // Each slot gets a texture object of its own, because pictures are recognised by address:
      // two slots sharing one texture would share one name.
      textures_.push_back(std::make_unique<engine::Texture>(nullptr, p.name));
      *p.slot = textures_.back().get();
      pictureNames[*p.slot] = p.name;
    }

    // Vizer's object has no parent, so the inactive canvas does not cover her; she is disabled
    // right after being added instead.
    engine::SceneObject* vizerObj = scene.CreateObject("Vizer");
    vizer = scene.AddComponent<game::Vizer>(vizerObj);
    vizer->enabled = false;
    vizer->audioSourceFootsteps = scene.AddComponent<engine::AudioSource>(vizerObj);
    vizer->vizerAnimator = scene.AddComponent<engine::Animator>(vizerObj);
    // The two feet need separate clip objects, since Play tells a left step from a right one by
    // comparing clip pointers.
    for (auto* clip : {&vizer->leftStep, &vizer->rightStep}) {
      clips_.push_back(std::make_unique<engine::AudioClip>(engine::AudioClip::Silence(0.3f)));
      *clip = clips_.back().get();
    }
    root->SetActive(true);
  }

  // Runs the first frame and switches the input on as the overlay controller does.
  void BuildAndStart(bool debug = false, float leftPanelAlpha = 1) {
    Build(debug, leftPanelAlpha);
    te.Step();
    shoes->SetShoePicture(game::ShoePicture::Ready);
  }

  // A null texture and one that Build did not make both give "none".
  std::string Picture(const engine::Texture* t) const {
    auto it = pictureNames.find(t);
    return it == pictureNames.end() ? "none" : it->second;
  }
  std::string Indicator() const { return Picture(indicator->texture); }

 private:
  std::vector<std::unique_ptr<engine::Texture>> textures_;
  std::vector<std::unique_ptr<engine::AudioClip>> clips_;
};

// --- the step cycle as press sequences ---

enum class P {
  Left,
  Right,
  BothKeys,  // arrow keys, released after the frame
  TapLeft,
  TapRight,           // one pixel either side of the middle, lifted after the frame
  TapMiddle,          // exactly on the middle
  FingerDownLeft,     // a first finger that stays down
  SecondFingerRight,  // a second finger, lifted after the frame
  MouseClick,         // the primary mouse button
};

// Play turns the time into a frame number by rounding at * 64, so 0.25 is frame 16. Frames count
// from 1, so a press at 0 would never be played.
struct Press {
  double at;  // seconds after the input was switched on; a multiple of 1/64
  P what;
};

// Six decimals show any multiple of 1/64 in full, as 1/64 is 0.015625. At(0.25 + kNext,
// "rightNext") gives "0.765625 rightNext".
std::string At(double t, const std::string& what) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6f ", t);
  return buf + what;
}

// Plays the presses and writes down, frame by frame: Vizer stopping ("stop"), a step ("L" or
// "R", by the footstep she plays), a lock beginning ("lock"), and each new indicator picture.
std::vector<std::string> Play(ShoesWorld& w, const std::vector<Press>& presses, double seconds) {
  // Times count from the start of this call, while the world carries on from the call before.
  // Events within one frame are written in a fixed order: stop, step, lock, picture. Expected
  // lists must follow it.
  std::vector<std::string> out;
  auto& in = w.te.Input();
  // The picture and the walking flag are sampled before the first frame, so only changes made
  // during this call are written down. A stop caused by BlockSteps between two calls, for example,
  // does not appear.
  std::string picture = w.Indicator();
  bool walking = w.vizer->isWalking;
  // Rounds to the nearest whole frame: 4.6 s is 294.4 frames, so 294 are run, which end at 4.59375
  // s.
  int frames = static_cast<int>(seconds * 64 + 0.5);
  // Taps count up from 100 to stay clear of ids 1 and 2, which the two fixed fingers use.
  long long nextFinger = 100;
  for (int k = 1; k <= frames; ++k) {
    const double t = k * static_cast<double>(kDt);
    std::vector<engine::Key> keys;
    std::vector<long long> lift;
    bool click = false;
    for (const Press& p : presses) {
      if (static_cast<int>(p.at * 64 + 0.5) != k) continue;
      switch (p.what) {
        case P::Left:
          keys.push_back(engine::Key::Left);
          break;
        case P::Right:
          keys.push_back(engine::Key::Right);
          break;
        case P::BothKeys:
          keys.push_back(engine::Key::Left);
          keys.push_back(engine::Key::Right);
          break;
        case P::TapLeft:
          in.TouchDown(nextFinger, {kMiddle - 1, 200});
          // The finger is lifted only after the step, so the frame sees it down, and the next tap
          // comes as a fresh first finger.
          lift.push_back(nextFinger++);
          break;
        case P::TapRight:
          in.TouchDown(nextFinger, {kMiddle + 1, 200});
          lift.push_back(nextFinger++);
          break;
        case P::TapMiddle:
          in.TouchDown(nextFinger, {kMiddle, 200});
          lift.push_back(nextFinger++);
          break;
        case P::FingerDownLeft:
          // This finger is never put on the lift list. It stays down for the rest of the run,
          // which makes the later finger a second one.
          in.TouchDown(1, {100, 200});
          break;
        case P::SecondFingerRight:
          in.TouchDown(2, {1200, 200});
          lift.push_back(2);
          break;
        case P::MouseClick:
          // The pointer is moved before the button goes down, so the click lands at x = 100, on
          // the left half.
          in.MoveMouse({100, 200});
          in.PressMouseButton(engine::kPrimaryButton);
          click = true;
          break;
      }
    }
    // Input goes in before the frame and is taken back after it, so each press lasts exactly one
    // frame and the same key can be pressed anew in a later one.
    for (engine::Key key : keys) in.PressKey(key);
    // Read before the frame runs, so that a lock is reported once, in the frame where the timer
    // goes from zero to running.
    const float lockBefore = w.shoes->stopWalkingTimer;
    w.te.Step();
    for (engine::Key key : keys) in.ReleaseKey(key);
    for (long long f : lift) in.TouchUp(f);
    if (click) in.ReleaseMouseButton(engine::kPrimaryButton);

    if (walking && !w.vizer->isWalking) out.push_back(At(t, "stop"));
    // The timer equals the full step time only at the end of the frame in which a step began; the
    // next running frame takes time off it. The exact comparison works because the value is
    // assigned, not computed. Going by the timer rather than by a change of foot also catches two
    // left steps in a row.
    if (w.shoes->walkingTimer == w.shoes->defaultStepTime) {
      bool left = w.vizer->audioSourceFootsteps->clip == w.vizer->leftStep;
      out.push_back(At(t, left ? "L" : "R"));
    }
    if (lockBefore <= 0 && w.shoes->stopWalkingTimer > 0) out.push_back(At(t, "lock"));
    // Setting the picture that is already shown gives no event. That is why a press during
    // "notReady" lists only "stop" and "lock", while a wrong foot during "rightNext" lists
    // "notReady" as well.
    if (w.Indicator() != picture) {
      picture = w.Indicator();
      out.push_back(At(t, picture));
    }
    walking = w.vizer->isWalking;
  }
  return out;
}

struct CycleCase {
  const char* name;
  std::vector<Press> presses;
  double seconds;
  std::vector<std::string> expected;
};

// A step at s shows the next foot 33 frames later (the first frame that begins with at most
// 1.0 s left) and runs out 1.5 s after s.
constexpr double kNext = 0.515625;

// In these timings a step at 0.25 has its first half second until 0.75, shows the next foot at
// 0.765625 and runs out at 1.75. A press at 1.0 is therefore in the last second, and one at 0.5 is
// too early. The last case spells its times out as text, so it does not depend on At or kNext.
const std::vector<CycleCase>& CycleCases() {
  static const std::vector<CycleCase> cases = {
      {"Ready: a left press steps with the left foot",
       {{0.25, P::Left}},
       2,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.75, "stop"),
        At(1.75, "ready")}},
      {"Ready: a right press steps with the right foot",
       {{0.25, P::Right}},
       2,
       {At(0.25, "R"), At(0.25, "notReady"), At(0.25 + kNext, "leftNext"), At(1.75, "stop"),
        At(1.75, "ready")}},
      {"the expected foot in the last second of each step keeps her walking",
       {{0.25, P::Left}, {1.0, P::Right}, {1.75, P::Left}},
       3.5,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.0, "R"),
        At(1.0, "notReady"), At(1.0 + kNext, "leftNext"), At(1.75, "L"), At(1.75, "notReady"),
        At(1.75 + kNext, "rightNext"), At(3.25, "stop"), At(3.25, "ready")}},
      {"a press in the first half second stops her and locks the input for a second",
       {{0.25, P::Left}, {0.5, P::Right}, {1.0, P::Left}, {1.5, P::Left}, {1.5 + kDt, P::Right}},
       3.5,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.5, "stop"), At(0.5, "lock"),
        // the presses at 1.0 and 1.5 fall in the lock (1.5 is the frame it ends in)
        At(1.5, "ready"), At(1.5 + kDt, "R"), At(1.5 + kDt, "notReady"),
        At(1.5 + kDt + kNext, "leftNext"), At(3.0 + kDt, "stop"), At(3.0 + kDt, "ready")}},
      {"the foot that just stepped, in the last second, stops her",
       {{0.25, P::Left}, {1.0, P::Left}},
       2.5,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.0, "stop"),
        At(1.0, "lock"), At(1.0, "notReady"), At(2.0, "ready")}},
      {"no press after a step: she stops, and either foot may begin again",
       {{0.25, P::Left}, {2.0, P::Left}},
       3.75,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.75, "stop"),
        At(1.75, "ready"), At(2.0, "L"), At(2.0, "notReady"), At(2.0 + kNext, "rightNext"),
        At(3.5, "stop"), At(3.5, "ready")}},
      {"both keys from Ready: the left foot",
       {{0.25, P::BothKeys}},
       2,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.75, "stop"),
        At(1.75, "ready")}},
      {"both keys while the right foot is expected: the left foot again",
       {{0.25, P::Left}, {1.0, P::BothKeys}},
       2.75,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.0, "L"),
        At(1.0, "notReady"), At(1.0 + kNext, "rightNext"), At(2.5, "stop"), At(2.5, "ready")}},
      {"both keys while the left foot is expected: the left foot",
       {{0.25, P::Right}, {1.0, P::BothKeys}},
       2.75,
       {At(0.25, "R"), At(0.25, "notReady"), At(0.25 + kNext, "leftNext"), At(1.0, "L"),
        At(1.0, "notReady"), At(1.0 + kNext, "rightNext"), At(2.5, "stop"), At(2.5, "ready")}},
      {"taps either side of the middle are left and right presses",
       {{0.25, P::TapLeft}, {1.0, P::TapRight}},
       2.75,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.0, "R"),
        At(1.0, "notReady"), At(1.0 + kNext, "leftNext"), At(2.5, "stop"), At(2.5, "ready")}},
      {"a tap exactly on the middle is neither",
       {{0.25, P::TapMiddle}, {1.0, P::TapMiddle}},
       2,
       {}},
      {"a second finger while the first is down is no press",
       {{0.25, P::FingerDownLeft}, {1.0, P::SecondFingerRight}},
       2,
       {At(0.25, "L"), At(0.25, "notReady"), At(0.25 + kNext, "rightNext"), At(1.75, "stop"),
        At(1.75, "ready")}},
      {"a click on the left half is a left step, and again the wrong foot",
       {{0.25, P::MouseClick}, {1.0, P::MouseClick}},
       2,
       {"0.250000 L", "0.250000 notReady", "0.765625 rightNext", "1.000000 stop", "1.000000 lock",
        "1.000000 notReady", "2.000000 ready"}},
  };
  return cases;
}

TEST(ShoesUICycle, PressSequencesLeadToTheirStepsStopsPicturesAndLocks) {
  for (const auto& c : CycleCases()) {
    SCOPED_TRACE(c.name);
    ShoesWorld w;
    w.BuildAndStart();
    // Play writes down only changes, so a wrong starting picture would otherwise go unseen or show
    // up as a confusing extra event.
    ASSERT_EQ(w.Indicator(), "ready");
    EXPECT_EQ(Play(w, c.presses, c.seconds), c.expected);
  }
}

TEST(ShoesUICycle, PressesDuringALockAreIgnoredAndLeaveTheLockAsItRuns) {
  ShoesWorld w;
  w.BuildAndStart();
  // The second press comes 0.25 s after the step, which is too early for either foot, so the call
  // ends on the frame where the lock begins, with its full second left.
  Play(w, {{0.25, P::Left}, {0.5, P::Left}}, 0.5);
  ASSERT_FLOAT_EQ(w.shoes->stopWalkingTimer, 1);
  // The clock starts again at 0 here. 48 frames take 0.75 s off the lock and leave 0.25; had a
  // press restarted it, more would be left.
  Play(w, {{0.25, P::Right}, {0.5, P::Left}, {0.75, P::TapRight}}, 0.75);
  EXPECT_FLOAT_EQ(w.shoes->stopWalkingTimer, 0.25f);
  EXPECT_FALSE(w.vizer->isWalking);
  EXPECT_FALSE(w.shoes->allowStep);
}

// --- blocked input ---

TEST(ShoesUIBlocked, BlockingStopsVizerAndFreezesTheCycleWhilePressesAreDiscarded) {
  ShoesWorld w;
  w.BuildAndStart();
  Play(w, {{0.25, P::Left}}, 0.5);  // a step 0.25 s old
  ASSERT_TRUE(w.vizer->isWalking);
  // The step has 1.25 s left at this point, and the same value must still be there after the
  // blocked second.
  const float walking = w.shoes->walkingTimer;
  // Vizer's flag is checked before any further frame, so the call itself must stop her, not the
  // next update.
  w.shoes->BlockSteps(true);
  EXPECT_FALSE(w.vizer->isWalking);
  EXPECT_TRUE(w.shoes->blockSteps);
  auto& in = w.te.Input();
  for (int i = 0; i < 64; ++i) {
    w.shoes->swingLeft = w.shoes->swingUp = true;
    in.PressKey(i % 2 ? engine::Key::Left : engine::Key::Right);
    // Every eighth frame adds a touch, on alternating halves: i = 0, 16, 32 and 48 touch at 1200
    // on the right, i = 8, 24, 40 and 56 at 100 on the left.
    if (i % 8 == 0) in.TouchDown(50 + i, {i % 16 ? 100.0f : 1200.0f, 100});
    w.te.Step();
    in.ReleaseKey(engine::Key::Left);
    in.ReleaseKey(engine::Key::Right);
    in.TouchUp(50 + i);
    // The presses are still cleared at the frame's end.
    ASSERT_FALSE(w.shoes->leftSide);
    ASSERT_FALSE(w.shoes->rightSide);
    ASSERT_FALSE(w.shoes->swingLeft);
    ASSERT_FALSE(w.shoes->swingUp);
  }
  EXPECT_FLOAT_EQ(w.shoes->walkingTimer, walking);
  EXPECT_EQ(w.Indicator(), "notReady");
  // 1 is the value that goes with "rightNext": after the left step the right foot is still the
  // expected one, whatever was pressed while blocked.
  EXPECT_EQ(w.shoes->stepFoot, 1);
  EXPECT_FALSE(w.vizer->isWalking);

  // Unblocked, the frozen step runs down from where it stood.
  w.shoes->BlockSteps(false);
  // The step was 16 frames old when it froze, so the next foot shows after the remaining 17
  // frames, at 0.25 + 1/64, and the step runs out after its remaining 1.25 s. No "stop" is
  // expected, because blocking had already stopped her.
  auto events = Play(w, {}, 1.5);
  EXPECT_EQ(events, (std::vector<std::string>{At(0.25 + kDt, "rightNext"), At(1.25, "ready")}));
}

TEST(ShoesUIBlocked, ALockIsFrozenToo) {
  ShoesWorld w;
  w.BuildAndStart();
  Play(w, {{0.25, P::Left}, {0.5, P::Right}}, 0.75);  // locked for 0.75 s more
  w.shoes->BlockSteps(true);
  // Two blocked seconds are longer than what is left of the lock, so a lock that kept running
  // would be over by the end of this call.
  Play(w, {{0.5, P::Left}}, 2);
  EXPECT_FLOAT_EQ(w.shoes->stopWalkingTimer, 0.75f);
  w.shoes->BlockSteps(false);
  EXPECT_EQ(Play(w, {}, 1), (std::vector<std::string>{At(0.75, "ready")}));
}

// --- automatic walking ---

TEST(ShoesUIAutomatic, StepsByItselfEveryStepAlternatingFromTheRightFoot) {
  ShoesWorld w;
  w.BuildAndStart();
  // The capture must exist before the first automatic step, as the "step" lines in the log are
  // counted at the end.
  testing_support::LogCapture log;
  w.shoes->AutomaticWalk(true);
  EXPECT_FLOAT_EQ(w.indicator->color.a, 0);
  EXPECT_FLOAT_EQ(w.indicator->color.r, 0.2f);  // only the alpha changes
  EXPECT_FLOAT_EQ(w.indicator->color.b, 0.6f);
  // A right press in the middle of an automatic step is ignored: no lock.
  auto events = Play(w, {{0.75, P::Right}}, 4.6);
  // A step lasts 96 frames, so the steps fall on frames 1, 97, 193 and 289. The run ends at frame
  // 294, after the fourth step but before its "leftNext" or "rightNext" picture, which would come
  // 33 frames later. No "stop" stands between the steps: each begins as the last one runs out.
  EXPECT_EQ(events,
            (std::vector<std::string>{
                At(kDt, "R"), At(kDt, "notReady"), At(kDt + kNext, "leftNext"), At(1.5 + kDt, "L"),
                At(1.5 + kDt, "notReady"), At(1.5 + kDt + kNext, "rightNext"), At(3.0 + kDt, "R"),
                At(3.0 + kDt, "notReady"), At(3.0 + kDt + kNext, "leftNext"), At(4.5 + kDt, "L"),
                At(4.5 + kDt, "notReady")}));
  int steps = 0;
  for (const auto& l : log.Lines()) steps += l == "step";
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(w.vizer->isWalking);
}

TEST(ShoesUIAutomatic, ALeftPressInTheFrameOfTheNextStepMakesItALeftStep) {
  ShoesWorld w;
  w.BuildAndStart();
  w.shoes->AutomaticWalk(true);
  // Steps at 1/64 (right) and 1.5 + 1/64 (left); the third would be a right one.
  auto events = Play(w, {{3.0 + kDt, P::Left}}, 3.25);
  ASSERT_GE(events.size(), 2u);
  // The run ends 15 frames after the third step, before its next-foot picture, so the last two
  // events are that step and its "notReady".
  EXPECT_EQ(events[events.size() - 2], At(3.0 + kDt, "L"));
  EXPECT_EQ(w.shoes->stepFoot, 1);
}

TEST(ShoesUIAutomatic, SwitchedOffTheRunningStepEndsNormally) {
  for (bool continues : {false, true}) {
    SCOPED_TRACE(continues);
    ShoesWorld w;
    w.BuildAndStart();
    w.shoes->AutomaticWalk(true);
    Play(w, {}, 0.25);  // a right step at the first frame, 15 frames old
    w.shoes->AutomaticWalk(false);
    EXPECT_FLOAT_EQ(w.indicator->color.a, 1);
    EXPECT_FLOAT_EQ(w.indicator->color.g, 0.4f);
    std::vector<Press> presses;
    if (continues) presses.push_back({1.0, P::Left});
    auto events = Play(w, presses, 1.5);
    // The step is 15 frames old when automatic walking ends. The next foot shows on its 33rd
    // frame, 18 frames into this call, which is 0.28125 or 0.25 + 2/64.
    std::vector<std::string> expected{At(0.25 + 2 * kDt, "leftNext")};
    // A left press at 1.0 falls in the step's last second and carries on by hand. Its own next
    // picture would come at 1.515625, just after the run ends. Without the press the step runs out
    // after its remaining 81 frames, at 1.265625.
    if (continues) {
      expected.insert(expected.end(), {At(1.0, "L"), At(1.0, "notReady")});
    } else {
      expected.insert(expected.end(), {At(1.25 + kDt, "stop"), At(1.25 + kDt, "ready")});
    }
    EXPECT_EQ(events, expected);
  }
}

// --- display states ---

TEST(ShoesUIPicture, EachDisplayStateSetsTheIndicatorTheStepStateAndTheBigShoes) {
  struct Case {
    int i;
    const char* indicator;
    bool allowStep;
    int stepFoot;  // from a state with stepFoot 1 and allowStep false
    const char* leftShoe;
    const char* rightShoe;  // "none": left as it was
  } cases[] = {
      {0, "ready", true, -1, "leftGray", "rightGray"},
      {1, "notReady", false, 1, "leftBlack", "rightBlack"},
      {2, "leftNext", true, 0, "leftGreen", "none"},
      {3, "rightNext", true, 1, "none", "rightGreen"},
      {5, "none", false, 1, "none", "none"},
      {-1, "none", false, 1, "none", "none"},
  };
  for (float panelAlpha : {1.0f, 0.0f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.i) + (panelAlpha > 0 ? " visible panel" : " clear panel"));
      ShoesWorld w;
      w.Build(false, panelAlpha);
      w.te.Step();
      w.indicator->texture = nullptr;
      w.shoes->leftShoe->texture = nullptr;
      w.shoes->rightShoe->texture = nullptr;
      w.shoes->stepFoot = 1;
      w.shoes->allowStep = false;
      // A value outside the four (data gone wrong) changes nothing.
      w.shoes->SetShoePicture(static_cast<game::ShoePicture>(c.i));
      EXPECT_EQ(w.Indicator(), c.indicator);
      EXPECT_EQ(w.shoes->allowStep, c.allowStep);
      EXPECT_EQ(w.shoes->stepFoot, c.stepFoot);
      // The big shoes follow only where the scene gives the left panel a visible colour,
      // whatever its fade.
      EXPECT_EQ(w.Picture(w.shoes->leftShoe->texture), panelAlpha > 0 ? c.leftShoe : "none");
      EXPECT_EQ(w.Picture(w.shoes->rightShoe->texture), panelAlpha > 0 ? c.rightShoe : "none");
    }
  }
}

// --- first frame and panels ---

TEST(ShoesUISetUp, FirstFrameHidesThePanelsAndTakesTheMiddleOfTheScreen) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    ShoesWorld w;
    w.Build(debug);
    w.te.Step();
    EXPECT_EQ(w.shoes->vizer, w.vizer);
    EXPECT_FLOAT_EQ(w.shoes->screenMiddle, kMiddle);
    EXPECT_FALSE(w.shoes->leftPanel->raycastTarget);
    EXPECT_FALSE(w.shoes->rightPanel->raycastTarget);
    // Long enough for the debug fade-in to finish, so the factors compared below are end values.
    w.te.Step(128);                           // 2 s
    const float shown = debug ? 1.0f : 0.0f;  // debug mode shows the step tutorial panels
    EXPECT_FLOAT_EQ(w.shoes->leftPanel->FadeFactor(), shown);
    EXPECT_FLOAT_EQ(w.shoes->leftShoe->FadeFactor(), shown);
    EXPECT_FLOAT_EQ(w.shoes->rightPanel->FadeFactor(), shown);
    EXPECT_FLOAT_EQ(w.shoes->rightShoe->FadeFactor(), shown);
    EXPECT_FLOAT_EQ(w.shoes->leftMitten->FadeFactor(), 0);
    EXPECT_FLOAT_EQ(w.shoes->rightMitten->FadeFactor(), 0);
    // Checked again after the fade, since in debug mode the panels are now fully visible and still
    // must not catch the pointer.
    EXPECT_FALSE(w.shoes->leftPanel->raycastTarget);
  }
}

class OddWidthPlatform : public engine::Platform {
 public:
  // Half of 1281 is 640.5; the test expects the fraction to be dropped, giving 640.
  engine::Vec2 ScreenSize() const override { return {1281, 600}; }
};

TEST(ShoesUISetUp, AnOddScreenWidthIsHalvedInWholePixels) {
  // Built without ShoesWorld, because the platform has to be handed to the engine when it is made.
  // The scene has no panels, menu or Vizer, so ShoesUI must get through its first frame without
  // them.
  engine::Engine e(std::make_unique<OddWidthPlatform>());
  e.SetScene(std::make_unique<engine::Scene>(&e, "odd"));
  engine::SceneObject* o = e.CurrentScene()->CreateObject("Shoes");
  e.CurrentScene()->AddComponent<engine::RawImage>(o);  // the indicator it sits on
  auto* shoes = e.CurrentScene()->AddComponent<game::ShoesUI>(o);
  e.Frame(kDt);
  EXPECT_FLOAT_EQ(shoes->screenMiddle, 640);
}

TEST(ShoesUIPanels, FadesInAndOutOverTheirTimes) {
  // Times count from the start of the fade in question, and each row gives the fade factors
  // expected at that moment.
  struct Check {
    double at;
    float panels, shoes, mittens;
  };
  struct Case {
    const char* name;
    // A pointer to the member function, so that both kinds of fade go through the same checks.
    void (game::ShoesUI::*fade)(bool);
    // The fades are linear. Everything takes 2 s, except that the mittens fade out in 1.5 s while
    // their panels still take 2: at 0.75 s the mittens are at 0.5 and the panels at 1 - 0.75 / 2 =
    // 0.625.
    std::vector<Check> in, out;  // after fading in from hidden, then out again
  } cases[] = {
      {"step tutorial",
       &game::ShoesUI::FadePanels,
       {{1, 0.5f, 0.5f, 0}, {2, 1, 1, 0}},
       {{1, 0.5f, 0.5f, 0}, {2, 0, 0, 0}}},
      {"mittens",
       &game::ShoesUI::FadeMittensPanels,
       {{1, 0.5f, 0, 0.5f}, {2, 1, 0, 1}},
       {{0.75, 0.625f, 0, 0.5f}, {1.5, 0.25f, 0, 0}, {2, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShoesWorld w;
    w.BuildAndStart();
    auto check = [&](const std::vector<Check>& checks) {
      double at = 0;
      for (const auto& k : checks) {
        // Runs only the frames since the previous row: from 0.75 to 1.5 that is 48.
        w.te.Step(static_cast<int>((k.at - at) * 64 + 0.5));
        at = k.at;
        SCOPED_TRACE(k.at);
        EXPECT_NEAR(w.shoes->leftPanel->FadeFactor(), k.panels, 1e-4);
        EXPECT_NEAR(w.shoes->rightPanel->FadeFactor(), k.panels, 1e-4);
        EXPECT_NEAR(w.shoes->leftShoe->FadeFactor(), k.shoes, 1e-4);
        EXPECT_NEAR(w.shoes->rightShoe->FadeFactor(), k.shoes, 1e-4);
        EXPECT_NEAR(w.shoes->leftMitten->FadeFactor(), k.mittens, 1e-4);
        EXPECT_NEAR(w.shoes->rightMitten->FadeFactor(), k.mittens, 1e-4);
      }
    };
    (w.shoes->*c.fade)(true);
    check(c.in);
    // Set by hand so that the checks after the fade-out call mean something. They come before any
    // frame, so the call itself has to clear both flags.
    w.shoes->leftPanel->raycastTarget = w.shoes->rightPanel->raycastTarget = true;
    (w.shoes->*c.fade)(false);
    EXPECT_FALSE(w.shoes->leftPanel->raycastTarget);
    EXPECT_FALSE(w.shoes->rightPanel->raycastTarget);
    check(c.out);
  }
}

// --- the walk assist ---

TEST(ShoesWalkAssist, HoldingOneInputWalksAtTheStepsOwnPaceOnlyWithTheAssist) {
  struct Case {
    const char* name;
    void (*hold)(engine::InputState&);
    void (*letGo)(engine::InputState&);
    bool assist;
    std::vector<std::string> expected;  // steps (by foot) and stops, with their times
  } cases[] = {
      {"the right arrow held",
       [](engine::InputState& in) { in.PressKey(engine::Key::Right); },
       [](engine::InputState& in) { in.ReleaseKey(engine::Key::Right); },
       true,
       {At(0.25, "R"), At(1.75, "L"), At(3.25, "R"), At(4.75, "L"), At(6.25, "stop")}},
      {"the left arrow held",
       [](engine::InputState& in) { in.PressKey(engine::Key::Left); },
       [](engine::InputState& in) { in.ReleaseKey(engine::Key::Left); },
       true,
       {At(0.25, "L"), At(1.75, "R"), At(3.25, "L"), At(4.75, "R"), At(6.25, "stop")}},
      {"the d-pad held right",
       [](engine::InputState& in) { in.PressPadButton(0, engine::PadButton::DpadRight); },
       [](engine::InputState& in) { in.ReleasePadButton(0, engine::PadButton::DpadRight); },
       true,
       {At(0.25, "R"), At(1.75, "L"), At(3.25, "R"), At(4.75, "L"), At(6.25, "stop")}},
      {"a finger held on the right half",
       [](engine::InputState& in) {
         in.TouchDown(1, {kMiddle + 200, 200});
       },
       [](engine::InputState& in) { in.TouchUp(1); },
       true,
       {At(0.25, "R"), At(1.75, "L"), At(3.25, "R"), At(4.75, "L"), At(6.25, "stop")}},
      {"the mouse's button held on the left half",
       [](engine::InputState& in) {
         in.MoveMouse({100, 200});
         in.PressMouseButton(engine::kPrimaryButton);
       },
       [](engine::InputState& in) { in.ReleaseMouseButton(engine::kPrimaryButton); },
       true,
       {At(0.25, "L"), At(1.75, "R"), At(3.25, "L"), At(4.75, "R"), At(6.25, "stop")}},
      {"Return held, which is no step press of its own",
       [](engine::InputState& in) { in.PressKey(engine::Key::Return); },
       [](engine::InputState& in) { in.ReleaseKey(engine::Key::Return); },
       true,
       {At(0.25, "R"), At(1.75, "L"), At(3.25, "R"), At(4.75, "L"), At(6.25, "stop")}},
      {"the right arrow held, without the assist",
       [](engine::InputState& in) { in.PressKey(engine::Key::Right); },
       [](engine::InputState& in) { in.ReleaseKey(engine::Key::Right); },
       false,
       {At(0.25, "R"), At(1.75, "stop")}},
      {"Return held, without the assist",
       [](engine::InputState& in) { in.PressKey(engine::Key::Return); },
       [](engine::InputState& in) { in.ReleaseKey(engine::Key::Return); },
       false,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShoesWorld w;
    w.BuildAndStart();
    w.te.GetEngine().Config().walkAssist = c.assist;
    auto& in = w.te.Input();
    std::vector<std::string> out;
    bool walking = w.vizer->isWalking;
    for (int k = 1; k <= 7 * 64; ++k) {
      const double t = k * static_cast<double>(kDt);
      if (k == 16) c.hold(in);
      if (k == 5 * 64) c.letGo(in);
      w.te.Step();
      if (walking && !w.vizer->isWalking) out.push_back(At(t, "stop"));
      if (w.shoes->walkingTimer == w.shoes->defaultStepTime)
        out.push_back(At(t, w.vizer->audioSourceFootsteps->clip == w.vizer->leftStep ? "L" : "R"));
      walking = w.vizer->isWalking;
    }
    EXPECT_EQ(out, c.expected);
  }
}

}  // namespace
