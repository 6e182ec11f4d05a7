// The cues for a stuck player: the table's checks of its file, and, on the shipped scene, a
// cue that comes only after the player has done nothing for its seconds, says what its wait
// asks, and goes as soon as the player acts.

#include "game/story/idle_cues.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/frontend/ui_controller.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"
#include "tests/support/test_engine.h"

namespace {

std::string WriteTemp(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(IdleCueTable, BadCuesAreRefusedWithTheLineAndTheFault) {
  const std::string words = "touch: a, keys: b, mouse: c, pad: d";
  struct Case {
    const char* name;
    std::string yaml;
    int line;
    const char* fault;
  } cases[] = {
      {"a wait the story has not", "cues:\n  - {wait: sleep, " + words + "}\n", 2,
       "\"wait\" needs one of walk,"},
      {"no wait", "cues:\n  - {after: 3, " + words + "}\n", 2, "the cue has no \"wait\""},
      {"seconds that are words", "cues:\n  - {wait: walk, after: soon, " + words + "}\n", 2,
       "\"after\" needs a number of seconds"},
      {"seconds below nothing", "cues:\n  - {wait: walk, after: -1, " + words + "}\n", 2,
       "\"after\" needs a number of seconds"},
      {"a device without words", "cues:\n  - {wait: hug, touch: a, keys: b, mouse: c}\n", 2,
       "no \"pad\" text"},
      {"an unknown field", "cues:\n  - {wait: hug, colour: red, " + words + "}\n", 2,
       "unknown field \"colour\""},
      {"one wait twice", "cues:\n  - {wait: hug, " + words + "}\n  - {wait: hug, " + words + "}\n",
       3, "a second cue for the wait \"hug\""},
      {"not a list", "cues: walk\n", 1, "\"cues\" needs a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteTemp("cues_bad.yaml", c.yaml);
    try {
      game::LoadIdleCues(path);
      ADD_FAILURE() << "accepted";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.File(), path);
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(e.Message().find(c.fault), std::string::npos) << e.what();
    }
  }
  // A prompt table without cues is a table without cues, not a fault.
  EXPECT_TRUE(game::LoadIdleCues(WriteTemp("cues_none.yaml", "prompts: []\n")).empty());
}

// Every wait the story names has its cue in the shipped table (a wait without one leaves a
// player who does not know what to do waiting for ever), in each device's own words.
TEST(IdleCueTable, EveryWaitOfTheStoryHasItsCue) {
  testing_support::TestEngine t;
  const auto cues = game::LoadIdleCues(t.GetEngine().GetAssets().Resolve("scenes/1.prompts.yaml"));
  for (game::PlayerWait w :
       {game::PlayerWait::Walk, game::PlayerWait::GetCloser, game::PlayerWait::WalkUpToRidavid,
        game::PlayerWait::Hug, game::PlayerWait::HugHeld}) {
    SCOPED_TRACE(std::string(game::PlayerWaitName(w)));
    int found = 0;
    for (const auto& c : cues) found += c.wait == w;
    EXPECT_EQ(found, 1);
  }
  // Each device's words speak of that device's own ways, the walk assist's words too.
  std::vector<const game::PromptEntry*> words;
  for (const auto& c : cues) {
    words.push_back(&c.words);
    if (c.words.assisted) words.push_back(c.words.assisted.get());
  }
  for (const game::PromptEntry* w : words) {
    SCOPED_TRACE(w->touch);
    for (const std::string* other : {&w->keys, &w->mouse, &w->pad})
      for (const char* touchWord : {"Tap", "tap", "finger", "swip", "Swip"})
        EXPECT_EQ(other->find(touchWord), std::string::npos) << *other;
    for (const char* notKeys : {"mouse", "Click", "click", "d-pad", "shoulder"})
      EXPECT_EQ(w->keys.find(notKeys), std::string::npos) << w->keys;
    for (const char* notPad : {"mouse", "Return", "←"})
      EXPECT_EQ(w->pad.find(notPad), std::string::npos) << w->pad;
  }
}

class IdleCuesOnTheScene : public ::testing::Test {
 protected:
  IdleCuesOnTheScene() : t({"all"}) {
    t.GetEngine().LoadSceneNow("1");
    t.Step();
    scene = &t.GetScene();
    cues = scene->Find<game::IdleCues>();
    story = scene->Find<game::StoryLogic>();
    ui = scene->Find<game::UIController>();
  }
  bool CueUp() const { return cues->Shown() != nullptr && cues->label->text != ""; }
  float CueAlphaTarget() {
    t.Run(1.0);
    return cues->label->VisibleAlpha();
  }
  testing_support::TestEngine t;
  engine::Scene* scene = nullptr;
  game::IdleCues* cues = nullptr;
  game::StoryLogic* story = nullptr;
  game::UIController* ui = nullptr;
};

TEST_F(IdleCuesOnTheScene, ACueComesAfterItsSecondsOfNothingAndGoesWhenThePlayerActs) {
  ASSERT_TRUE(cues && story && ui);
  struct Case {
    const char* name;
    game::PlayerWait wait;  // named by the scene; None: the walk between scenes
    double after;
    bool stepsOpen;
    const char* keysWords;
    bool walkAssist = false;
  } cases[] = {
      {"standing still between scenes", game::PlayerWait::None, 5, true,
       "Press ← and → in turn to walk on"},
      {"standing still on the walk assist", game::PlayerWait::None, 5, true,
       "Hold ← or → to walk on", true},
      {"Ridavid waits at the door", game::PlayerWait::WalkUpToRidavid, 4, true,
       "Walk up to Ridavid: press ← and → in turn"},
      {"Ridavid waits at the door, on the walk assist", game::PlayerWait::WalkUpToRidavid, 4, true,
       "Walk up to Ridavid: hold ← or →", true},
      {"the hug asked for", game::PlayerWait::Hug, 3, false, "Hold both ← and → to hug him"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.GetEngine().Config().walkAssist = c.walkAssist;
    t.Input().PressKey(engine::Key::Up);  // the keyboard is the device used last
    t.Step();
    t.Input().ReleaseKey(engine::Key::Up);
    if (c.stepsOpen)
      ui->ShoesEnable();
    else
      ui->ShoesDisable();
    story->playerWait = c.wait;
    t.Run(c.after - 0.3);
    EXPECT_FALSE(CueUp()) << "too early";
    t.Run(0.5);
    ASSERT_TRUE(CueUp());
    EXPECT_EQ(cues->label->text, c.keysWords);
    EXPECT_GT(CueAlphaTarget(), 0.9f);
    t.GetEngine().Config().walkAssist = false;

    // The player acts: a step, or the two keys of the hug.
    if (c.stepsOpen) {
      t.Input().PressKey(engine::Key::Right);
      t.Step();
      t.Input().ReleaseKey(engine::Key::Right);
    } else {
      t.Input().PressKey(engine::Key::Left);
      t.Input().PressKey(engine::Key::Right);
    }
    t.Step(2);
    EXPECT_FALSE(CueUp()) << "stays up after the player acted";
    EXPECT_LT(CueAlphaTarget(), 0.05f);
    t.Input().ReleaseKey(engine::Key::Left);
    t.Input().ReleaseKey(engine::Key::Right);
    // Her step runs out before the next case (switching the steps off would freeze it).
    t.Run(2);
    story->playerWait = game::PlayerWait::None;
    ui->ShoesDisable();
  }
}

TEST_F(IdleCuesOnTheScene, HoldingOnInTheHugBringsItsCueWhileAStepPromptKeepsTheWalkCueAway) {
  ASSERT_TRUE(cues && story && ui);
  // A prompt that already says how to step: no walk cue under it, however long she stands.
  ui->ShoesEnable();
  story->subs->text = "Alternate between     and      to step";
  story->subs->CrossFadeAlpha(1, 0);
  t.Run(12);
  EXPECT_FALSE(CueUp());
  story->subs->CrossFadeAlpha(0, 0);
  ui->ShoesDisable();

  // In the hug, holding on is not "doing nothing" for the story, yet it is what the cue
  // waits out: it comes while both keys stay held.
  story->playerWait = game::PlayerWait::HugHeld;
  t.Input().PressKey(engine::Key::Left);
  t.Input().PressKey(engine::Key::Right);
  t.Run(6.5);
  EXPECT_FALSE(CueUp());
  t.Run(1);
  ASSERT_TRUE(CueUp());
  EXPECT_EQ(cues->label->text, "Let go of ← and → when you're ready");
  // The hug over, the cue goes with it.
  story->playerWait = game::PlayerWait::None;
  t.Step(2);
  EXPECT_FALSE(CueUp());
}

}  // namespace
