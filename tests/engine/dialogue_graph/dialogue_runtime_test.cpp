/*
 * Walks a dialogue runtime through fixture graphs and checks which node is current after a load,
 * jump, advance or end. The fixture class loads small_walk before each of its tests, and Jump then
 * picks the starting node. An answer is written into the current node's selectedLineIndex and read
 * by the next Advance, so it must be set after the jump, since entering a node puts it back to 0.
 * Moves that cannot be made log a line, which LogCapture collects, while load faults are thrown as
 * LoadError. The last two tests build their own runtime because they need other asset roots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/dialogue_graph/dialogue_graph.h"

namespace engine {
namespace {

// Collects log lines for the life of the test and puts the previous sink back.
class LogCapture {
 public:
  // The sink holds a pointer to this object, so a capture must stay where it was built. The public
  // lines member is declared before previous_ and is therefore ready before the sink is installed.
  LogCapture()
      : previous_(SetLogSink([this](std::string_view line) { lines.emplace_back(line); })) {}
  // Runs before the members are destroyed, so no log line can reach a dead vector.
  ~LogCapture() { SetLogSink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  LogSink previous_;
};

class DialogueRuntimeTest : public testing::Test {
 protected:
  void SetUp() override { runtime.LoadDialogue("small_walk"); }

  // A failed assertion returns from Jump alone and the test body goes on; the number in the
  // message tells which jump it was.
  void Jump(int number) { ASSERT_TRUE(runtime.JumpToNode(number)) << number; }

  DialogueRuntime runtime{{TEST_FIXTURES_DIR}};
};

TEST_F(DialogueRuntimeTest, LoadingMakesTheFirstNodeOfTheFileCurrent) {
  EXPECT_TRUE(runtime.HasDialogue());
  // File order decides, not the lowest number: the graph also has a node 0.
  EXPECT_EQ(runtime.Current().number, 50);
  EXPECT_EQ(runtime.Current().lines, std::vector<std::string>{"The snow has stopped."});
}

TEST_F(DialogueRuntimeTest, WalksABranchThroughAPlayerQuestion) {
  Jump(0);
  EXPECT_EQ(runtime.Current().number, 0);
  EXPECT_FALSE(runtime.Current().isPlayer);

  runtime.Advance();
  // A reference, so that the selection written below lands in the node that Advance reads.
  DialogueNode& question = runtime.Current();
  ASSERT_EQ(question.number, 1);
  EXPECT_TRUE(question.isPlayer);
  EXPECT_EQ(question.ButtonCount(), 2);
  EXPECT_EQ(question.extraStrings, (std::vector<std::string>{"Snowman", "Home"}));

  question.selectedLineIndex = 0;
  runtime.Advance();
  EXPECT_EQ(runtime.Current().number, 2);
  EXPECT_EQ(runtime.Current().tag, "1.5");

  runtime.Advance();
  EXPECT_EQ(runtime.Current().number, 5);
  EXPECT_TRUE(runtime.Current().isEnd);
}

TEST_F(DialogueRuntimeTest, APlayerQuestionFollowsTheSelectedLine) {
  struct Case {
    int question;
    int selected;
    int expectedNode;
    bool logs;  // an index outside the lines is clamped, with a log line
  } cases[] = {
      {1, 0, 2, false},   {1, 1, 4, false},   {1, 2, 4, false},  // two buttons, line 2: no answer
      {30, 0, 31, false}, {30, 1, 32, false}, {30, 2, 33, false},
      {30, 3, 35, false},  // three buttons, line 3: no answer
      {1, 3, 4, true},    {30, 9, 35, true},  {1, -2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.question << ", line " << c.selected);
    Jump(c.question);
    runtime.Current().selectedLineIndex = c.selected;
    // Installed after the jump and gone at the end of the round, so the count covers this one
    // Advance.
    LogCapture log;
    runtime.Advance();
    EXPECT_EQ(runtime.Current().number, c.expectedNode);
    EXPECT_EQ(log.lines.size(), c.logs ? 1u : 0u);
  }
}

// The indexes that lead from node 30 to four different nodes all lead from node 20 to 21.
TEST_F(DialogueRuntimeTest, ARidavidQuestionFollowsNextWhateverTheSelectedLine) {
  for (int selected : {0, 1, 2, 3}) {
    Jump(20);
    ASSERT_EQ(runtime.Current().ButtonCount(), 3);
    runtime.Current().selectedLineIndex = selected;
    runtime.Advance();
    EXPECT_EQ(runtime.Current().number, 21) << selected;
  }
}

TEST_F(DialogueRuntimeTest, AVizerPlainNodeFollowsItsArrow) {
  Jump(4);
  EXPECT_EQ(runtime.Current().tag, "-1");
  runtime.Advance();
  EXPECT_EQ(runtime.Current().number, 5);
}

TEST_F(DialogueRuntimeTest, EnteringANodeResetsItsSelectedLine) {
  Jump(1);
  runtime.Current().selectedLineIndex = 2;
  Jump(1);
  EXPECT_EQ(runtime.Current().selectedLineIndex, 0);

  // Reached by advancing, a question asked before starts unanswered as well.
  runtime.Current().selectedLineIndex = 1;
  Jump(0);
  runtime.Advance();
  ASSERT_EQ(runtime.Current().number, 1);
  EXPECT_EQ(runtime.Current().selectedLineIndex, 0);
}

TEST_F(DialogueRuntimeTest, JumpToAMissingNodeLogsOnceAndStays) {
  Jump(20);
  // The address is kept as well as the number, to show that the very same node object stays
  // current.
  DialogueNode* before = &runtime.Current();
  LogCapture log;
  EXPECT_FALSE(runtime.JumpToNode(99));
  EXPECT_EQ(&runtime.Current(), before);
  EXPECT_EQ(runtime.Current().number, 20);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("no node 99"), std::string::npos) << log.lines[0];
}

TEST_F(DialogueRuntimeTest, AdvanceAtAnEndNodeLogsAndStays) {
  Jump(21);
  LogCapture log;
  runtime.Advance();
  EXPECT_EQ(runtime.Current().number, 21);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DialogueRuntimeTest, EndDialogueClosesItUntilTheNextLoad) {
  Jump(2);
  runtime.EndDialogue();
  EXPECT_FALSE(runtime.HasDialogue());
  EXPECT_EQ(runtime.Graph(), nullptr);
  // A walker that outlives the dialogue sees an end node and stops.
  EXPECT_TRUE(runtime.Current().isEnd);
  {
    // The scope puts the old sink back before the reload, so only the refused jump and the advance
    // are counted.
    LogCapture log;
    EXPECT_FALSE(runtime.JumpToNode(0));
    runtime.Advance();
    EXPECT_EQ(log.lines.size(), 2u);
  }
  runtime.LoadDialogue("small_walk");
  EXPECT_TRUE(runtime.HasDialogue());
  EXPECT_EQ(runtime.Current().number, 50);
}

TEST_F(DialogueRuntimeTest, AFailedLoadKeepsTheDialogueBefore) {
  // Node 20 is not where a load starts, so finding it afterwards shows that the position was kept
  // and not merely reset to 50.
  Jump(20);
  EXPECT_THROW(runtime.LoadDialogue("broken_walk"), LoadError);
  ASSERT_TRUE(runtime.HasDialogue());
  EXPECT_EQ(runtime.Graph()->Name(), "small_walk");
  EXPECT_EQ(runtime.Current().number, 20);
}

TEST(DialogueRuntime, ReportsEveryLoadFault) {
  struct Case {
    const char* name;
    std::string fileEnd;
    int line;
    std::string message;
  } cases[] = {
      {"missing_walk", "dialogue/missing_walk.graph", 0,
       "not found in /nowhere, " TEST_FIXTURES_DIR},
      {"broken_walk", "fixtures/dialogue/broken_walk.graph", 5, "text contains \"<\""},
      {"misnamed_walk", "fixtures/dialogue/misnamed_walk.graph", 1,
       "declares dialogue \"small_walk\" but is loaded as \"misnamed_walk\""},
      {"../dialogue/small_walk", ".graph", 0, "a dialogue name is a file name without folders"},
      {"", ".graph", 0, "without folders"},
  };
  DialogueRuntime runtime({"/nowhere", TEST_FIXTURES_DIR});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      runtime.LoadDialogue(c.name);
      ADD_FAILURE() << "LoadDialogue did not throw";
    } catch (const LoadError& e) {
      EXPECT_TRUE(e.File().ends_with(c.fileEnd)) << e.File();
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
    }
    // The runtime is shared by the cases, so this also shows that no earlier failure left a
    // dialogue open.
    EXPECT_FALSE(runtime.HasDialogue());
  }
}

TEST(DialogueRuntime, SearchesTheAssetRootsInOrder) {
  DialogueRuntime runtime;
  // Without asset roots even an existing dialogue is not found; the same runtime loads it once the
  // roots are set.
  EXPECT_THROW(runtime.LoadDialogue("small_walk"), LoadError);
  runtime.SetAssetRoots({"/nowhere", TEST_FIXTURES_DIR});
  runtime.LoadDialogue("small_walk");
  EXPECT_EQ(runtime.Graph()->FileName(),
            std::string(TEST_FIXTURES_DIR) + "/dialogue/small_walk.graph");
}

}  // namespace
}  // namespace engine
