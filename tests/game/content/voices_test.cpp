// The voices and fixed bubbles of the shipped story, node by node: every line is voiced by
// the clip it has always had, the answers by the sounds they have always had, no clip in the
// voices folder is left over, and the bubbles of fixed width are the ones they have been.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/load_error.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "game/dialogue/dialogue.h"
#include "tests/support/test_engine.h"

namespace {

class StoryVoices : public ::testing::Test {
 protected:
  StoryVoices() : t({"all"}) {
    try {
      t.GetEngine().LoadSceneNow("1");
    } catch (const engine::LoadError& e) {
      ADD_FAILURE() << e.what();
      throw;
    }
    dialogue = t.GetScene().Find<game::Dialogue>();
    graph = engine::Dialogues(t.GetEngine()).Graph();
  }
  std::string PathOf(const engine::AudioClip* clip) {
    return clip ? t.GetEngine().GetAssets().PathOf(clip) : std::string("(none)");
  }
  testing_support::TestEngine t;
  game::Dialogue* dialogue = nullptr;
  const engine::DialogueGraph* graph = nullptr;
};

// The nodes whose lines were voiced when each had a numbered slot of its own; each by
// voices/line_<node>.wav.
const std::set<int> kVoicedLines = {
    0,   1,   3,   4,   5,   7,   8,   9,   11,  12,  14,  15,  17,  19,  20,  21,  22,
    23,  24,  25,  26,  27,  28,  29,  30,  31,  45,  46,  47,  48,  49,  50,  51,  53,
    54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,
    71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  88,  90,  92,  93,  94,  95,
    97,  98,  99,  101, 102, 103, 104, 105, 107, 110, 112, 114, 115, 116, 118, 119, 120,
    121, 122, 123, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 138, 139};

TEST_F(StoryVoices, EveryLineKeepsTheVoiceOfItsNode) {
  ASSERT_TRUE(dialogue && graph);
  std::set<int> voiced;
  for (int i = 0; i < graph->NodeCount(); ++i) {
    const int n = graph->Node(i).number;
    const engine::AudioClip* clip = dialogue->LineVoice(n);
    if (!clip) continue;
    voiced.insert(n);
    EXPECT_EQ(PathOf(clip), "voices/line_" + std::to_string(n) + ".wav") << "node " << n;
  }
  EXPECT_EQ(voiced, kVoicedLines);
}

// Each answer's sound as it was, by the clip that played it: answers that shared a clip
// (the no-answer line of all three questions) still sound the same, the others apart.
// Voices stream as the game plays them; read whole from their files to compare.
std::vector<int16_t> WholeSamples(const engine::AudioClip& clip) {
  return engine::AudioClip::Load(clip.Path())->Samples();
}

TEST_F(StoryVoices, EveryAnswerKeepsItsSound) {
  ASSERT_TRUE(dialogue);
  const struct {
    int node, answer;
    int before;  // the clip it had
  } answers[] = {
      {1, 1, 0}, {1, 2, 1},  {1, 3, 7},  {9, 1, 2},  {9, 2, 3},
      {9, 3, 7}, {92, 1, 4}, {92, 2, 5}, {92, 3, 6}, {92, 4, 7},
  };
  std::set<std::pair<int, int>> expected;
  std::map<int, const engine::AudioClip*> byBefore;
  for (const auto& a : answers) {
    SCOPED_TRACE(testing::Message() << "node " << a.node << ", answer " << a.answer);
    expected.insert({a.node, a.answer});
    const engine::AudioClip* clip = dialogue->AnswerVoice(a.node, a.answer);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(PathOf(clip),
              "voices/answer_" + std::to_string(a.node) + "_" + std::to_string(a.answer) + ".wav");
    auto [it, fresh] = byBefore.try_emplace(a.before, clip);
    if (!fresh) {
      EXPECT_EQ(WholeSamples(*clip), WholeSamples(*it->second)) << "a sound it shared";
    }
  }
  for (const auto& [before, clip] : byBefore) {
    for (const auto& [other, otherClip] : byBefore) {
      if (before < other) {
        EXPECT_NE(WholeSamples(*clip), WholeSamples(*otherClip))
            << "clips " << before << ", " << other;
      }
    }
  }
  std::set<std::pair<int, int>> found;
  for (const auto& [key, clip] : dialogue->answerVoice) found.insert(key);
  EXPECT_EQ(found, expected);
}

// A clip the build made for a node the graph no longer holds, or under a name the scene does
// not look for, would ship without ever playing.
TEST_F(StoryVoices, NoVoiceInTheFolderIsLeftOver) {
  ASSERT_TRUE(dialogue);
  std::set<std::string> used;
  for (const auto& [node, clip] : dialogue->lineVoice) used.insert(PathOf(clip));
  for (const auto& [key, clip] : dialogue->answerVoice) used.insert(PathOf(clip));
  int seen = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(GAME_GENERATED_ASSETS_DIR "/voices")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".wav" || name == "click.wav") continue;
    ++seen;
    EXPECT_TRUE(used.count("voices/" + name)) << name << " is voiced but never played";
  }
  EXPECT_GT(seen, 0);
}

TEST_F(StoryVoices, TheBubblesOfFixedWidthAreTheOnesTheyWere) {
  ASSERT_TRUE(dialogue && graph);
  const std::map<int, float> following = {{14, 35.35f},  {59, 34.87f},  {60, 34.5f},
                                          {63, 35.5f},   {64, 30.11f},  {65, 33.8f},
                                          {128, 30.11f}, {133, 37.14f}, {134, 28.15f}};
  const std::map<int, float> fixed = {{105, 3.12f}};
  for (int i = 0; i < graph->NodeCount(); ++i) {
    const int n = graph->Node(i).number;
    for (auto [camera, widths] : {std::pair{1, &following}, std::pair{2, &fixed}}) {
      auto it = widths->find(n);
      const std::optional<float> want =
          it == widths->end() ? std::nullopt : std::optional<float>(it->second);
      EXPECT_EQ(dialogue->FixedBubbleWidth(camera, n), want)
          << "node " << n << " on camera " << camera;
    }
  }
}

}  // namespace
