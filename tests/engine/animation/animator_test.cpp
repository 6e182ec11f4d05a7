// The sprite animator: transitions on bool parameters, frames and their timing, the
// playback speed, offsets, and the file's errors.

#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/load_error.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::LoadError;
using engine::SpriteRenderer;
using testing_support::LogCapture;
using testing_support::TestEngine;

// Runs sprite animators in a small test engine and checks their state, frame, offset and effect on
// the sprite. Each of these tests builds its own engine, scene and object from a controller file,
// sets parameters or speed, lets time pass, and then reads the result. A parameter can be read
// back at once, but the tests look for the state change only after a step. The last test needs no
// engine: it parses a table of faulty texts and compares the file, line and message of each error.
struct Walker {
  explicit Walker(const char* file = "animators/walker.anim.yaml") : t({"AnimationSystem"}) {
    t.GetEngine().GetAssets().SetRoots(
        {TEST_FIXTURES_DIR, GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
    t.NewScene();
    auto* o = t.GetScene().CreateObject("walker");
    // The object stays inactive until the sprite, its size and the controller are in place, so
    // that activation finds them all.
    o->SetActive(false);
    sprite = t.GetScene().AddComponent<SpriteRenderer>(o);
    // The width of 2 enters the pivot arithmetic of the scrolling test; change both together.
    sprite->size = {2, 1};
    animator = t.GetScene().AddComponent<Animator>(o);
    animator->controller = t.GetEngine().GetAssets().Load<AnimatorController>(file);
    o->SetActive(true);
  }
  TestEngine t;
  SpriteRenderer* sprite = nullptr;
  Animator* animator = nullptr;
};

// No step is run here, so activation alone must have put the animator in its first state.
TEST(Animator, StartsInTheFirstStateWithTheDeclaredDefaults) {
  Walker w;
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");
  EXPECT_FALSE(w.animator->GetBool("isWalking"));
  EXPECT_TRUE(w.animator->GetBool("other"));
  EXPECT_FALSE(w.animator->GetBool("undeclared"));
}

TEST(Animator, TransitionsFollowTheBoolParameter) {
  Walker w;
  w.t.Step();
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");
  w.animator->SetBool("isWalking", true);
  w.t.Step();
  EXPECT_EQ(w.animator->CurrentStateName(), "Walk");
  w.t.Run(0.5);
  EXPECT_EQ(w.animator->CurrentStateName(), "Walk");  // stays while the parameter holds
  w.animator->SetBool("isWalking", false);
  w.t.Step();
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");
  EXPECT_EQ(w.animator->CurrentFrame(), 0);
}

TEST(Animator, AnyStateTransitionIsTakenFromEveryStateButItsTarget) {
  Walker w;
  w.animator->SetBool("isWalking", true);
  w.t.Step();
  // "other" is true by default, so false is what triggers the transition to Wave.
  w.animator->SetBool("other", false);
  w.t.Step();
  EXPECT_EQ(w.animator->CurrentStateName(), "Wave");
  // The condition still holds during this run. If it entered Wave again at each step, the frame
  // would stay at 0.
  w.t.Run(0.15);
  EXPECT_EQ(w.animator->CurrentFrame(), 1);  // not restarted by its own condition
}

TEST(Animator, FramesAdvanceByTheirDurationsAndLoop) {
  Walker w;
  w.animator->SetBool("isWalking", true);
  w.t.Step();  // enters Walk; the entering frame also counts its time
  struct Step {
    double seconds;
    int frame;
  } steps[] = {{0.05, 0}, {0.1, 1}, {0.1, 2}, {0.1, 0}, {0.1, 1}};
  // The runs add up: the checks come 0.05, 0.15, 0.25, 0.35 and 0.45 s after the entering step,
  // away from the frame changes at multiples of 0.1 s. Frame 0 at 0.35 s is the loop starting over
  // after three frames.
  for (const auto& s : steps) {
    w.t.Run(s.seconds);
    EXPECT_EQ(w.animator->CurrentFrame(), s.frame) << "at " << w.t.Now();
  }
}

TEST(Animator, ANonLoopingStateHoldsItsLastFrame) {
  Walker w;
  w.animator->SetBool("other", false);
  // Wave already shows frame 1 after 0.15 s, so a full second would expose a loop or a step beyond
  // the last frame.
  w.t.Run(1.0);
  EXPECT_EQ(w.animator->CurrentStateName(), "Wave");
  EXPECT_EQ(w.animator->CurrentFrame(), 1);
}

TEST(Animator, SpeedZeroFreezesTheFramesAndSpeedOneResumes) {
  Walker w;
  w.animator->SetBool("isWalking", true);
  w.t.Run(0.12);
  int frozenAt = w.animator->CurrentFrame();
  EXPECT_EQ(frozenAt, 1);
  w.animator->speed = 0;
  w.t.Run(1.0);
  EXPECT_EQ(w.animator->CurrentFrame(), frozenAt);
  EXPECT_EQ(w.animator->CurrentStateName(), "Walk");
  w.animator->speed = 1;
  // The freeze came about 0.02 s into frame 1, so 0.1 s more ends in frame 2. The frozen second
  // must not count towards it.
  w.t.Run(0.1);
  EXPECT_EQ(w.animator->CurrentFrame(), frozenAt + 1);
}

TEST(Animator, SlowSpeedStretchesEachFrame) {
  Walker w;
  w.animator->SetBool("isWalking", true);
  // At this speed a frame of 0.1 s lasts 0.5 s, so the change must fall between the checks at 0.45
  // and 0.55 s.
  w.animator->speed = 0.2f;
  w.t.Run(0.45);  // 0.09 s of animation
  EXPECT_EQ(w.animator->CurrentFrame(), 0);
  w.t.Run(0.1);  // 0.11 s
  EXPECT_EQ(w.animator->CurrentFrame(), 1);
}

TEST(Animator, TweenedOffsetsGlideAndLoopSeamlessly) {
  Walker w("animators/scroll.anim.yaml");
  // Set before the first step, because the pivots expected below are all measured from this one.
  w.sprite->pivot = {0.5f, 0};
  w.t.Step();
  EXPECT_FLOAT_EQ(w.sprite->pivot.x, 0.5f);  // the still state keeps the scene's pivot
  w.animator->SetBool("Walking", true);
  // The offset falls by 10 units a second and starts over after 0.4 s, so 0.5 s gives -1 again, as
  // 0.1 s did. The jump from -4 to 0 is a whole picture width and does not show.
  struct Sample {
    double at;  // seconds since the walk began
    float offsetX;
  } samples[] = {{0.1, -1}, {0.2, -2}, {0.3, -3}, {0.35, -3.5f}, {0.5, -1}};
  double start = w.t.Now();
  for (const auto& s : samples) {
    // Each run covers what is left until an absolute time, so a run that ends slightly early or
    // late does not shift the later samples.
    w.t.Run(start + s.at - w.t.Now());
    // A step of 1/60 s moves the offset by about 0.17, so the tolerance of 0.2 allows for one
    // step.
    EXPECT_NEAR(w.animator->CurrentOffset().x, s.offsetX, 0.2) << "at " << s.at;
    // The sprite (2 units wide) moves by the offset: its pivot moves the other way.
    EXPECT_NEAR(w.sprite->pivot.x, 0.5f - w.animator->CurrentOffset().x / 2, 1e-5);
    // The picture shifts a quarter width for each unit, wrapping round at a whole width.
    float uv = -s.offsetX / 4;
    // At -3.5 units uv is 0.875. The tolerance is the offset's 0.2 divided by the same 4.
    EXPECT_NEAR(w.sprite->uvOffset.x, uv - std::floor(uv), 0.05) << "at " << s.at;
  }
}

TEST(Animator, AnUnknownParameterLogsAndChangesNothing) {
  Walker w;
  // Captured only after the walker is built, so that the count of one line covers SetBool alone.
  LogCapture log;
  w.animator->SetBool("isWalkin", true);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("\"isWalkin\""), std::string::npos);
  w.t.Step();
  EXPECT_EQ(w.animator->CurrentStateName(), "Idle");
}

// A name is looked up once; the index it gives then stands for it.
TEST(Animator, AParameterLookedUpOnceIsSetAndReadByItsIndex) {
  Walker w;
  const AnimatorController& c = *w.animator->controller;
  const int walking = c.ParameterIndex("isWalking");
  ASSERT_GE(walking, 0);
  // An unknown name gives -1 and no exception, so a caller can test the index once and keep it.
  EXPECT_EQ(c.ParameterIndex("isWalkin"), -1);
  EXPECT_TRUE(w.animator->GetBool(c.ParameterIndex("other")));
  w.animator->SetBool(walking, true);
  EXPECT_TRUE(w.animator->GetBool(walking));
  EXPECT_TRUE(w.animator->GetBool("isWalking"));
  w.t.Step();
  EXPECT_EQ(w.animator->CurrentState(), c.StateIndex("Walk"));
  EXPECT_EQ(w.animator->CurrentStateName(), "Walk");

  LogCapture log;
  // The indices just outside both ends; -1 is also what a failed lookup returns. Writing false
  // would show if it landed on a real parameter: isWalking would lead back to Idle, and other to
  // Wave.
  for (int bad : {-1, static_cast<int>(c.parameters.size())}) w.animator->SetBool(bad, false);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_FALSE(w.animator->GetBool(-1));
  w.t.Step();
  EXPECT_EQ(w.animator->CurrentStateName(), "Walk") << "a bad index changes nothing";
}

TEST(Animator, TheFixedCamerasPicturesSitUntilTheGameFirstSpeaksToThem) {
  // They sit on the bench through the menu and the first talk; the first camera change
  // sets isWalking, to either value, and from then on they stand or walk.
  struct Case {
    // The case set to false shows that the call itself ends the sitting, whatever value it
    // carries.
    bool set;
    bool value;
    const char* after;
  } cases[] = {{false, false, "Sitting"}, {true, false, "Idle"}, {true, true, "Walk"}};
  for (const char* file : {"animators/vizer_walk.anim.yaml", "animators/ridavid_walk.anim.yaml"})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(file) +
                   (c.set ? (c.value ? ", set true" : ", set false") : ", never set"));
      Walker w(file);
      w.t.Run(3);
      EXPECT_EQ(w.animator->CurrentStateName(), "Sitting");
      if (c.set) w.animator->SetBool("isWalking", c.value);
      w.t.Run(1);
      EXPECT_EQ(w.animator->CurrentStateName(), c.after);
      // With nothing set, the flip below would be the first call and would itself end the sitting.
      if (!c.set) continue;
      w.animator->SetBool("isWalking", !c.value);  // and never back to the bench
      w.t.Step();
      EXPECT_EQ(w.animator->CurrentStateName(), c.value ? "Idle" : "Walk");
    }
}

struct BadAnimator {
  const char* name;
  const char* yaml;
  int line;
  const char* message;
};

// Apart from its one fault, an entry must be good enough for the parser to get that far; otherwise
// another error, with another line, is reported first.
const BadAnimator kBad[] = {
    {"not a mapping", "- Idle\n", 1, "is a mapping"},
    {"no states", "parameters: {a: true}\n", 1, "has no states"},
    {"parameter not a bool", "parameters:\n  isWalking: maybe\nstates: []\n", 2,
     "must be true or false"},
    {"parameter declared twice",
     "parameters:\n  w: false\n  w: true\nstates:\n  - name: Idle\n    frames: [{texture: "
     "a.svg}]\n",
     3, "parameter \"w\" is declared twice"},
    {"state without frames", "states:\n  - name: Idle\n", 2, "has no frames"},
    {"state defined twice",
     "states:\n  - name: Idle\n    frames: [{texture: a.svg}]\n  - name: Idle\n    frames: "
     "[{texture: a.svg}]\n",
     4, "defined twice"},
    {"frame without a texture", "states:\n  - name: Idle\n    frames:\n      - {duration: 1}\n", 4,
     "has no texture"},
    {"frame of zero duration",
     "states:\n  - name: Idle\n    frames:\n      - {texture: a.svg, duration: 0}\n", 4,
     "above 0 seconds"},
    {"missing texture", "states:\n  - name: Idle\n    frames:\n      - {texture: gone.svg}\n", 4,
     "texture 'gone.svg' of state \"Idle\" is not in the asset folders"},
    {"misspelt frame key",
     "states:\n  - name: Idle\n    frames:\n      - {texture: a.svg, offest: [0, 0]}\n", 4,
     "unknown key 'offest'"},
    {"transition to an unknown state",
     "parameters: {w: false}\nstates:\n  - name: Idle\n    frames: [{texture: "
     "a.svg}]\ntransitions:\n"
     "  - {from: Idle, to: Run, parameter: w}\n",
     6, "unknown state \"Run\""},
    {"transition on an undeclared parameter",
     "states:\n  - name: Idle\n    frames: [{texture: a.svg}]\ntransitions:\n  - {from: any, to: "
     "Idle, parameter: w}\n",
     5, "undeclared parameter \"w\""},
    {"transition on a value and on being set",
     "parameters: {w: false}\nstates:\n  - name: Idle\n    frames: [{texture: "
     "a.svg}]\ntransitions:\n"
     "  - {from: Idle, to: Idle, parameter: w, value: true, set: true}\n",
     6, "not both"},
    {"not YAML", "states: [\n", 2, "not valid YAML"},
};

TEST(AnimatorController, BadFilesNameFileLineAndFault) {
  // The entries' a.svg has to be found in this folder and gone.svg must not be, or the missing
  // texture error would appear in the wrong cases.
  engine::Assets assets({TEST_FIXTURES_DIR "/rigs/images"});
  for (const auto& c : kBad) {
    SCOPED_TRACE(c.name);
    try {
      engine::ParseAnimatorController(c.yaml, "bad.anim.yaml", &assets);
      // Records the failure without leaving the loop, so the remaining entries are still tried.
      ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.File(), "bad.anim.yaml");
      EXPECT_EQ(e.Line(), c.line) << e.what();
      // Only a part of the message is compared, so the wording around it may change freely.
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
