// The runner's per-node data: voices found by node number and answer, silent nodes, and
// bubbles of fixed width; what is wrong with them stops the start with the node and file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/load_error.h"
#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

// One scene per case: a start that fails leaves nothing behind for the next.
struct Start : DialogueFixture {
  using DialogueFixture::dialogue;
  // GoogleTest leaves TestBody pure virtual; this empty one lets Start be created as a plain
  // local, so that a single test can build several scenes.
  void TestBody() override {}
  // Wakes the runner on the voice fixture's graph with the given data; "" when it starts,
  // else what stopped it.
  std::string Try(const std::function<void(game::Dialogue&)>& data) {
    // Puts the voice fixture's folder ahead of the engine's own asset roots, in place of the
    // default runner fixture.
    Options o;
    o.root = TEST_FIXTURES_DIR "/dialogue/voices";
    o.beforeWake = [&] {
      dialogue->fixedBubbleWidths1.clear();
      dialogue->fixedBubbleWidths2.clear();
      data(*dialogue);
    };
    try {
      Build(o);
    } catch (const engine::LoadError& e) {
      return e.what();
    }
    return "";
  }
  // A null clip becomes a readable "(none)", so a missing voice shows up as a mismatch in the
  // comparison.
  std::string PathOf(const engine::AudioClip* clip) {
    return clip ? E().GetAssets().PathOf(clip) : std::string("(none)");
  }
};

// Sets patterns whose placeholders are filled per node and answer: node 1 with answer 2 gives
// talk/answer_1_2.wav. The nodes in silent are the lines allowed to have no clip.
void Voices(game::Dialogue& d, std::vector<int> silent) {
  d.lineVoices = "talk/line_{node}.wav";
  d.answerVoices = "talk/answer_{node}_{answer}.wav";
  d.silentNodes = std::move(silent);
}

TEST(DialogueVoices, EachLineAndAnswerIsFoundByItsNodeNumber) {
  Start s;
  ASSERT_EQ(s.Try([](game::Dialogue& d) { Voices(d, {3}); }), "");
  // Whole maps are compared, so a surplus voice fails the test just as a missing one does.
  std::map<int, std::string> lines;
  for (const auto& [node, clip] : s.dialogue->lineVoice) lines[node] = s.PathOf(clip);
  EXPECT_EQ(lines, (std::map<int, std::string>{{0, "talk/line_0.wav"}, {1, "talk/line_1.wav"}}));
  // Question 1 shows two buttons but has three voiced answers, so the keys run from {1, 1} to {1,
  // 3}.
  std::map<std::pair<int, int>, std::string> answers;
  for (const auto& [key, clip] : s.dialogue->answerVoice) answers[key] = s.PathOf(clip);
  EXPECT_EQ(answers, (std::map<std::pair<int, int>, std::string>{{{1, 1}, "talk/answer_1_1.wav"},
                                                                 {{1, 2}, "talk/answer_1_2.wav"},
                                                                 {{1, 3}, "talk/answer_1_3.wav"}}));
  EXPECT_EQ(s.dialogue->LineVoice(3), nullptr) << "a silent node";
  EXPECT_EQ(s.dialogue->AnswerVoice(1, 4), nullptr) << "a two-button question has no answer 4";
}

TEST(DialogueVoices, WithoutPatternsNothingIsVoiced) {
  Start s;
  // Node 3 is not declared silent here, yet the start succeeds: without a pattern no clip is
  // demanded.
  ASSERT_EQ(s.Try([](game::Dialogue&) {}), "");
  EXPECT_TRUE(s.dialogue->lineVoice.empty());
  EXPECT_TRUE(s.dialogue->answerVoice.empty());
}

// Each case spoils one thing in data that would otherwise start, so the error can be pinned to it.
TEST(DialogueVoices, AMissingOrMisplacedVoiceStopsTheStartNamingNodeAndFile) {
  const std::string graph = "dialogue/Vizer_and_Ridavid.graph";
  struct Case {
    const char* what;
    std::function<void(game::Dialogue&)> data;
    std::vector<std::string> says;  // in the one line, in this order
  } cases[] = {
      {"a line without its clip",
       [](game::Dialogue& d) { Voices(d, {}); },
       {graph + ":18: node 3 has no voice: talk/line_3.wav", "silentNodes"}},
      {"an answer without its clip",
       [](game::Dialogue& d) {
         // With node 3 silent all the lines pass, which leaves the answers as the fault; answer 1
         // is the one reported.
         Voices(d, {3});
         d.answerVoices = "talk/reply_{node}_{answer}.wav";
       },
       {graph + ":11: node 1, answer 1 has no voice: talk/reply_1_1.wav"}},
      {"a silent node the graph does not hold",
       [](game::Dialogue& d) {
         // Node 3 stays in the list so that 99 is the sole fault.
         Voices(d, {3, 99});
       },
       {"silentNodes names node 99, which is not a line"}},
      {"an end node called silent",
       [](game::Dialogue& d) {
         // Unlike 99, node 4 is in the graph, but as an end node it has no line to silence.
         Voices(d, {3, 4});
       },
       {"silentNodes names node 4, which is not a line"}},
      {"a fixed width for a node the graph does not hold",
       [](game::Dialogue& d) { d.fixedBubbleWidths1 = {"14: 35.35"}; },
       {"fixedBubbleWidths1 names node 14, which is not a line"}},
      {"a fixed width for an end node",
       [](game::Dialogue& d) { d.fixedBubbleWidths2 = {"4: 3"}; },
       {"fixedBubbleWidths2 names node 4, which is not a line"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each case, with its own engine and scene.
    Start s;
    const std::string error = s.Try(c.data);
    size_t at = 0;
    for (const std::string& part : c.says) {
      // Each search starts where the previous part was found, which enforces the order. After a
      // miss there is no position to go on from, so the loop stops.
      at = error.find(part, at);
      EXPECT_NE(at, std::string::npos) << "\"" << part << "\" not in: " << error;
      if (at == std::string::npos) break;
    }
  }
}

// Faults in the fields themselves stop the loading of the scene with its file and line.
TEST(DialogueSceneData, BadVoicePatternsAndWidthsNameTheirField) {
  // The value is raw YAML placed after the field's name, so the width lists are written as
  // bracketed sequences. A negative width gets the same message as a malformed entry, while a
  // repeated node has its own.
  struct Case {
    const char* field;
    const char* value;
    const char* says;
  } cases[] = {
      {"lineVoices", "voices/line.wav", "does not say where the node number goes"},
      {"answerVoices", "voices/answer_{node}.wav", "does not say where the answer goes"},
      {"answerVoices", "voices/answer_{answer}.wav", "does not say where the node number goes"},
      {"fixedBubbleWidths1", "[\"14 35.35\"]", "is not \"NODE: WIDTH\""},
      {"fixedBubbleWidths1", "[\"14: wide\"]", "is not \"NODE: WIDTH\""},
      {"fixedBubbleWidths2", "[\"105: -3\"]", "is not \"NODE: WIDTH\""},
      {"fixedBubbleWidths1", "[\"14: 3\", \"14: 4\"]", "node 14 is given a width twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.field << ": " << c.value);
    // No dialogue fixture is needed: these faults are raised while the YAML is read, before any
    // graph or clip matters.
    testing_support::TestEngine t;
    try {
      t.LoadYaml(std::string("objects:\n"
                             "  - name: Dialogue\n"
                             "    components:\n"
                             "      - type: Dialogue\n"
                             "        ") +
                 c.field + ": " + c.value + "\n");
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      EXPECT_EQ(e.Line(), 5) << what;
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

// The runner cannot show a line, voice it or switch cameras without these: a scene that
// leaves one out does not load, and says which.
TEST(DialogueSceneData, EveryReferenceTheRunnerNeedsIsRequired) {
  // These names must match the ones in refs below. A name missing there would leave nothing out,
  // and the scene would load with every reference set.
  const std::vector<std::string> needed = {
      "choice1c",    "choice2c",       "choice3c",       "choice1f",       "choice2f",
      "choice3f",    "audioSource",    "subtitles1c",    "subtitles2c",    "subtitles1f",
      "subtitles2f", "speechBubble1c", "speechBubble2c", "speechBubble1f", "speechBubble2f",
      "camera1",     "camera2"};
  // Every reference given, then each left out in turn.
  auto scene = [](const std::string& leftOut) {
    // Builds a scene that is complete but for one field of the Dialogue component. The six choices
    // have objects of their own, while labels, bubbles and cameras share one each, which is enough
    // for a test of whether a reference is given.
    std::string yaml =
        "objects:\n"
        "  - name: Voice\n"
        "    components: [{type: AudioSource}]\n"
        "  - name: Camera\n"
        "    components: [{type: Camera}]\n"
        "  - name: Label\n"
        "    components: [{type: TextLabel}]\n"
        "  - name: Bubble\n";
    for (int k = 1; k <= 6; ++k)
      yaml += "  - name: Choice" + std::to_string(k) + "\n    components: [{type: Choice}]\n";
    yaml +=
        "  - name: Dialogue\n"
        "    components:\n"
        "      - type: Dialogue\n";
    const std::vector<std::pair<std::string, std::string>> refs = {
        {"choice1c", "Choice1"},      {"choice2c", "Choice2"},      {"choice3c", "Choice3"},
        {"choice1f", "Choice4"},      {"choice2f", "Choice5"},      {"choice3f", "Choice6"},
        {"audioSource", "Voice"},     {"subtitles1c", "Label"},     {"subtitles2c", "Label"},
        {"subtitles1f", "Label"},     {"subtitles2f", "Label"},     {"speechBubble1c", "Bubble"},
        {"speechBubble2c", "Bubble"}, {"speechBubble1f", "Bubble"}, {"speechBubble2f", "Bubble"},
        {"camera1", "Camera"},        {"camera2", "Camera"}};
    // The field left out is absent from the YAML altogether, not written with an empty value.
    for (const auto& [field, object] : refs)
      if (field != leftOut) yaml += "        " + field + ": " + object + "\n";
    return yaml;
  };
  for (const std::string& field : needed) {
    SCOPED_TRACE(field);
    testing_support::TestEngine t;
    try {
      t.LoadYaml(scene(field));
      ADD_FAILURE() << "loaded without " << field;
    } catch (const engine::LoadError& e) {
      const std::string what = e.what();
      // The closing quote is part of the search, so the message has to end the field's name
      // exactly there.
      EXPECT_NE(what.find("'" + field + "': is empty, and Dialogue cannot work without it"),
                std::string::npos)
          << what;
    }
  }
}

// A page brings the voices while the game plays: a line whose voice is still on its way
// waits for it, and the host hears which file the game stands still for; once the file has
// come the line is said, and the story goes on to its question.
struct DialogueVoicesOnTheirWay : DialogueFixture {};

TEST_F(DialogueVoicesOnTheirWay, ALineWhoseVoiceIsOnItsWayWaitsForIt) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("dialogue_late_voice_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::copy(TEST_FIXTURES_DIR "/dialogue/voices", root, fs::copy_options::recursive);
  const fs::path file = root / "talk" / "line_0.wav";
  fs::rename(file, root / "line_0.wav.later");
  std::set<std::string> onTheWay = {file.string()};
  std::vector<std::string> awaited;

  E().GetAssets().SetArrivals({[&](const std::string& p) { return onTheWay.count(p) > 0; },
                               [&](const std::string& p) { awaited.push_back(p); }});
  Options o;
  o.root = root.string();
  o.beforeWake = [&] {
    dialogue->fixedBubbleWidths1.clear();
    dialogue->fixedBubbleWidths2.clear();
    Voices(*dialogue, {3});
  };
  Build(o);
  Begin(0);
  Run(3);
  EXPECT_EQ(Story(), std::vector<std::string>{"begin 0"});
  ASSERT_FALSE(awaited.empty());
  EXPECT_EQ(awaited.back(), file.string());

  fs::rename(root / "line_0.wav.later", file);
  onTheWay.clear();
  EXPECT_TRUE(RunUntilStory("line 0", 5));
  EXPECT_TRUE(voice->IsPlaying() || voice->Time() > 0) << "the line was said without its voice";
  EXPECT_TRUE(RunUntilStory("question 1", 10));
  fs::remove_all(root);
}

}  // namespace
}  // namespace dialogue_test
