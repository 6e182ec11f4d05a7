/*
 * Parses dialogue graphs written as text and checks the nodes, edges and errors that come out.
 * Each node has a number, by which the text refers to it, and an index, its place in file order;
 * IndexOf leads from number to index, and NextOf and BranchesOf take and return indices. Parse has
 * two forms: one throws a LoadError, the other collects the faults in a vector, and the fault
 * table runs both on the same text to hold them together. LoadFile is checked with a fixture and
 * with a path that does not exist.
 */
#include "engine/dialogue_graph/dialogue_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Node 4 stands before node 3 on purpose, so that number and index differ and a mix-up of the two
// is noticed. The text holds plain nodes, a player question that branches per line, another
// speaker's question that goes on by "next:", and an end node.
constexpr const char* kExample = R"(dialogue Vizer_and_Ridavid
speakers: Vizer Ridavid

node 0 Ridavid
  say: The bench is cold, but the snow is pretty.
  next: 1

# A question at Vizer's node.
node 1 Vizer
  say: Let's build a snowman!   -> 2
  say: Let's go home.           -> 4
  say: ...                      -> 4
  button: Snowman
  button: Home

node 2 Ridavid
  tag: 1.5
  say: A small one, then.
  next: 3

node 4 Ridavid
  say: Which way?
  say: Left.
  say: Right.
  say: Up.
  say: Nowhere, then.
  button: Left
  button: Right
  button: Up
  next: 3

node 3 end
)";

// Turns an index back into the number written in the text, so that expected edges can be compared
// with the example directly.
int NumberAt(const DialogueGraph& graph, int index) { return graph.Node(index).number; }

TEST(DialogueGraphParse, ReadsNodesInFileOrderWithTheirEdges) {
  const DialogueGraph graph = DialogueGraph::Parse(kExample, "example.graph");
  EXPECT_EQ(graph.Name(), "Vizer_and_Ridavid");
  EXPECT_EQ(graph.HeaderLine(), 1);
  ASSERT_EQ(graph.NodeCount(), 5);
  EXPECT_EQ(NumberAt(graph, 0), 0);
  // The nodes are kept as they stand in the file, 0, 1, 2, 4, 3, and are not sorted by number:
  // index 3 holds node 4.
  EXPECT_EQ(NumberAt(graph, 3), 4);
  EXPECT_EQ(NumberAt(graph, 4), 3);
  // Blank lines and comments count as lines: node 1 is the second node and its "node" line is the
  // ninth of the text.
  EXPECT_EQ(graph.SourceLine(1), 9);

  const DialogueNode& plain = graph.Node(graph.IndexOf(0));
  EXPECT_FALSE(plain.isPlayer);
  EXPECT_FALSE(plain.isEnd);
  EXPECT_EQ(plain.lines, std::vector<std::string>{"The bench is cold, but the snow is pretty."});
  EXPECT_TRUE(plain.tag.empty());
  EXPECT_EQ(NumberAt(graph, graph.NextOf(graph.IndexOf(0))), 1);
  // A plain node has a single way on, given by NextOf, and its branch list stays empty.
  EXPECT_TRUE(graph.BranchesOf(graph.IndexOf(0)).empty());

  const int questionIndex = graph.IndexOf(1);
  const DialogueNode& question = graph.Node(questionIndex);
  EXPECT_TRUE(question.isPlayer);
  EXPECT_TRUE(question.IsQuestion());
  EXPECT_EQ(question.ButtonCount(), 2);
  // The arrows and their targets are cut off the lines, along with the spaces that align them. The
  // third line is the one for no answer, which is why there is one line more than there are
  // buttons.
  EXPECT_EQ(question.lines,
            (std::vector<std::string>{"Let's build a snowman!", "Let's go home.", "..."}));
  EXPECT_EQ(question.extraStrings, (std::vector<std::string>{"Snowman", "Home"}));
  // A player's question has no common way on, as the choice of line decides it; -1 stands for
  // none.
  EXPECT_EQ(graph.NextOf(questionIndex), -1);
  std::vector<int> branchNumbers;
  for (int target : graph.BranchesOf(questionIndex))
    branchNumbers.push_back(NumberAt(graph, target));
  // There is one branch per line, in line order, and equal targets are kept: both "Let's go home."
  // and the no-answer line lead to 4. Merging them would break the match between line and branch.
  EXPECT_EQ(branchNumbers, (std::vector<int>{2, 4, 4}));

  // The tag is kept as the text that was written, not turned into a number.
  EXPECT_EQ(graph.Node(graph.IndexOf(2)).tag, "1.5");

  const int ridavidQuestion = graph.IndexOf(4);
  EXPECT_EQ(graph.Node(ridavidQuestion).ButtonCount(), 3);
  // A question of another speaker than the player is the reverse case: its buttons choose no
  // branch, so the list is empty and NextOf gives the one way on.
  EXPECT_TRUE(graph.BranchesOf(ridavidQuestion).empty());
  EXPECT_EQ(NumberAt(graph, graph.NextOf(ridavidQuestion)), 3);

  const DialogueNode& end = graph.Node(graph.IndexOf(3));
  EXPECT_TRUE(end.isEnd);
  EXPECT_TRUE(end.lines.empty());
  EXPECT_EQ(graph.NextOf(graph.IndexOf(3)), -1);
  // An unknown number gives -1 and does not throw, so a caller has to test the result before using
  // it as an index.
  EXPECT_EQ(graph.IndexOf(99), -1);
}

// The text is deliberately awkward: three bytes of byte order mark before the header, carriage
// returns, tabs for indents and after "speakers:", and no space around the arrow.
TEST(DialogueGraphParse, AcceptsWindowsLineEndsTabsByteOrderMarkAndNegativeNumbers) {
  const DialogueGraph graph = DialogueGraph::Parse(
      "\xEF\xBB\xBF"
      "dialogue t\r\nspeakers:\tVizer\r\n\tnode -7 Vizer\r\n\t\tsay:Hi.->-8\r\nnode -8 end\r\n",
      "t.graph");
  ASSERT_EQ(graph.NodeCount(), 2);
  EXPECT_EQ(graph.Name(), "t");
  // Neither the carriage return nor the arrow may stay in the line. In "Hi.->-8" the second minus
  // belongs to the number, so the target is -8.
  EXPECT_EQ(graph.Node(0).lines, std::vector<std::string>{"Hi."});
  // IndexOf's -1 for "not found" is an index, so negative node numbers do not collide with it.
  EXPECT_EQ(NumberAt(graph, graph.NextOf(graph.IndexOf(-7))), -8);
}

TEST(DialogueGraphParse, KeepsArrowsInsideTextAndAnEmptyLine) {
  // Only the last "->" is the way on; an empty line is shown straight to the hold.
  const DialogueGraph graph = DialogueGraph::Parse(
      "dialogue t\nspeakers: Vizer Ridavid\nnode 0 Vizer\n  say: From 1 -> 2 -> 3\nnode 3 "
      "Ridavid\n  say:\n  next: 4\nnode "
      "4 end\n",
      "t.graph");
  // "From 1 -> 2 -> 3" is split at the last arrow: the text keeps the first one and loses the
  // space before the split, and 3 becomes the target.
  EXPECT_EQ(graph.Node(0).lines, std::vector<std::string>{"From 1 -> 2"});
  // On a plain node the arrow is another way to write "next:", so the target comes from NextOf and
  // not from the branches.
  EXPECT_EQ(NumberAt(graph, graph.NextOf(0)), 3);
  // An empty "say:" gives one line that is an empty string, which is not the same as no line; a
  // node with no "say:" at all is a fault.
  EXPECT_EQ(graph.Node(1).lines, std::vector<std::string>{""});
}

// Every fault the format names, each in a graph that is otherwise sound.
TEST(DialogueGraphParse, ReportsEachFaultWithItsLine) {
  struct Case {
    const char* name;
    std::string text;
    int line;
    std::string message;
  };
  const std::string h = "dialogue t\nspeakers: Vizer Ridavid\n";
  // Gives "next: 1" and "-> 1" a node to lead to. Without it a case would report a missing node
  // besides the fault it is about.
  const std::string end1 = "node 1 end\n";
  const Case cases[] = {
      {"empty file", "", 0, "no \"dialogue NAME\" header"},
      {"comments only", "# nothing yet\n\n", 0, "no \"dialogue NAME\" header"},
      {"no header", "speakers: A\nnode 0 end\n", 1,
       "expected \"dialogue NAME\" before anything else"},
      {"header without name", "dialogue\nspeakers: A\nnode 0 end\n", 1,
       "expected \"dialogue NAME\", one word"},
      {"header with two names", "dialogue a b\nspeakers: A\nnode 0 end\n", 1,
       "expected \"dialogue NAME\", one word"},
      {"no speakers line", "dialogue t\n\nnode 0 end\n", 3,
       "a node before the \"speakers:\" line; expected \"speakers: PLAYER OTHER ...\", the player "
       "first, right after the header"},
      {"speakers line without names", "dialogue t\nspeakers:\nnode 0 end\n", 2,
       "expected \"speakers: PLAYER OTHER ...\", the player first"},
      {"second speakers line", h + "speakers: Ann\nnode 0 end\n", 3,
       "a second \"speakers:\" line (the first is at line 2)"},
      {"end as a speaker", "dialogue t\nspeakers: Ann end\nnode 0 end\n", 2,
       "\"end\" cannot be a speaker"},
      {"speaker named twice", "dialogue t\nspeakers: Ann Bob Ann\nnode 0 end\n", 2,
       "speaker \"Ann\" is named twice"},
      {"speaker not among the speakers", "dialogue t\nspeakers: Ann\nnode 0 Bob\n", 3,
       "unknown speaker \"Bob\" (expected Ann or end)"},
      {"second header", h + "dialogue u\nnode 0 end\n", 3,
       "a second \"dialogue\" header (the first is at line 1)"},
      {"no nodes", h, 1, "the graph has no nodes"},
      {"statement outside a node", h + "say: Hello.\nnode 0 end\n", 3, "\"say:\" outside a node"},
      {"duplicate node", h + "node 0 end\n# again\nnode 0 end\n", 5,
       "duplicate node number 0 (first at line 3)"},
      {"node number not a number", h + "node x Vizer\n", 3,
       "node number \"x\" is not a 32-bit integer"},
      {"node number too large", h + "node 4294967296 end\n", 3,
       "node number \"4294967296\" is not a 32-bit integer"},
      {"unknown speaker", h + "node 0 Bob\n", 3,
       "unknown speaker \"Bob\" (expected Vizer, Ridavid or end)"},
      {"node without speaker", h + "node 0\n", 3, "expected \"node NUMBER SPEAKER\""},
      {"unknown keyed statement", h + "node 0 Ridavid\n  sya: Hi.\n  say: Hi.\n  next: 1\n" + end1,
       4, "unknown statement \"sya:\""},
      {"unknown statement", h + "node 0 Ridavid\n  goto 1\n  say: Hi.\n  next: 1\n" + end1, 4,
       "unknown statement \"goto\""},
      {"say without colon", h + "node 0 Ridavid\n  say Hi.\n  say: Hi.\n  next: 1\n" + end1, 4,
       "\"say\" needs a colon: \"say: ...\""},
      {"end node with a line", h + "node 0 end\n  say: Bye.\n", 4,
       "end node 0 holds \"say:\"; an end node holds nothing else"},
      {"end node with next", h + "node 0 end\n  next: 0\n", 4, "end node 0 holds \"next:\""},
      {"next to a missing node", h + "node 0 Ridavid\n  say: Hi.\n  next: 7\n", 5,
       "\"next: 7\": there is no node 7"},
      {"arrow to a missing node", h + "node 0 Vizer\n  say: Hi. -> 7\n", 4,
       "\"-> 7\": there is no node 7"},
      {"branch to a missing node",
       h + "node 0 Vizer\n  say: A -> 1\n  say: B -> 8\n  say: C -> 1\n  button: A\n  button: B\n" +
           end1,
       5, "\"-> 8\": there is no node 8"},
      {"tag with a unit", h + "node 0 Ridavid\n  tag: 1.5s\n  say: Hi.\n  next: 1\n" + end1, 4,
       "tag \"1.5s\" is not a decimal number of seconds"},
      {"tag with an exponent", h + "node 0 Ridavid\n  tag: 1e3\n  say: Hi.\n  next: 1\n" + end1, 4,
       "tag \"1e3\" is not a decimal number"},
      {"empty tag", h + "node 0 Ridavid\n  tag:\n  say: Hi.\n  next: 1\n" + end1, 4,
       "tag \"\" is not a decimal number"},
      {"second tag", h + "node 0 Ridavid\n  tag: 1\n  tag: 2\n  say: Hi.\n  next: 1\n" + end1, 5,
       "a second \"tag:\" (the first is at line 4)"},
      {"tag on a question",
       h +
           "node 0 Ridavid\n  tag: 1\n  say: A\n  say: B\n  say: C\n  button: A\n  button: B\n  "
           "next: 1\n" +
           end1,
       4, "question node 0 has a tag; only a plain node has one"},
      {"question without its no-answer line",
       h + "node 0 Vizer\n  say: A -> 1\n  say: B -> 1\n  button: A\n  button: B\n" + end1, 3,
       "question node 0 has no no-answer line: a two-button question has 3 lines"},
      {"two-button question with three buttons",
       h +
           "node 0 Ridavid\n  say: A\n  say: B\n  say: C\n  button: A\n  button: B\n  button: C\n  "
           "next: 1\n" +
           end1,
       3, "question node 0 has 3 buttons; a question with 3 lines has 2"},
      {"three-button question with two buttons",
       h +
           "node 0 Ridavid\n  say: A\n  say: B\n  say: C\n  say: D\n  button: A\n  button: B\n  "
           "next: 1\n" +
           end1,
       3, "question node 0 has 2 buttons; a question with 4 lines has 3"},
      {"plain node with a button",
       h + "node 0 Ridavid\n  say: Hi.\n  button: A\n  next: 1\n" + end1, 3,
       "plain node 0 has buttons; only a question has them"},
      {"line with <", h + "node 0 Ridavid\n  say: A <b>bold</b> hello.\n  next: 1\n" + end1, 4,
       "text contains \"<\", which the typewriter keeps for its hiding tag"},
      {"button label with <",
       h + "node 0 Ridavid\n  say: A\n  say: B\n  say: C\n  button: <A\n  button: B\n  next: 1\n" +
           end1,
       7, "text contains \"<\""},
      {"plain node without a way on", h + "node 0 Ridavid\n  say: Hi.\n" + end1, 3,
       "node 0 has no way on (\"next:\" or \"say: TEXT -> M\")"},
      {"Ridavid question without a way on",
       h + "node 0 Ridavid\n  say: A\n  say: B\n  say: C\n  button: A\n  button: B\n" + end1, 3,
       "node 0 has no way on (\"next:\")"},
      {"player question line without a branch",
       h + "node 0 Vizer\n  say: A -> 1\n  say: B\n  say: C -> 1\n  button: A\n  button: B\n" +
           end1,
       5, "player question node 0: every line needs its branch (\"-> M\")"},
      {"player question with next",
       h +
           "node 0 Vizer\n  say: A -> 1\n  say: B -> 1\n  say: C -> 1\n  button: A\n  button: B\n  "
           "next: 1\n" +
           end1,
       9, "player question node 0 takes its branches from \"-> M\" on each line, not \"next:\""},
      {"Ridavid question with a branch",
       h +
           "node 0 Ridavid\n  say: A -> 1\n  say: B\n  say: C\n  button: A\n  button: B\n  next: "
           "1\n" +
           end1,
       4, "Ridavid question node 0 goes on by \"next:\"; its answers choose no branch"},
      {"plain node with next and arrow", h + "node 0 Vizer\n  say: Hi. -> 1\n  next: 1\n" + end1, 5,
       "node 0 has both \"next:\" and \"->\""},
      {"next that is not a number", h + "node 0 Ridavid\n  say: Hi.\n  next: two\n" + end1, 5,
       "\"next: two\" does not name a node number"},
      {"arrow that is not a number", h + "node 0 Vizer\n  say: Left -> right\n" + end1, 4,
       "\"-> right\" does not name a node number"},
      {"second next", h + "node 0 Ridavid\n  say: Hi.\n  next: 1\n  next: 1\n" + end1, 6,
       "a second \"next:\" (the first is at line 5)"},
      {"node without a line", h + "node 0 Ridavid\n  next: 1\n" + end1, 3,
       "node 0 has no \"say:\" line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LoadError> errors;
    DialogueGraph::Parse(c.text, "bad.graph", errors);
    // One fault must give exactly one error, without others that merely follow from it. The
    // assertion also guards the reads of errors[0] below. Its own message reads errors[1] only
    // when it fails with a list that is not empty, which then holds at least two.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[1].what());
    EXPECT_EQ(errors[0].File(), "bad.graph");
    EXPECT_EQ(errors[0].Line(), c.line);
    EXPECT_NE(errors[0].Message().find(c.message), std::string::npos) << errors[0].Message();

    // The form without a vector has to throw the same fault, with the same line and the same
    // wording.
    try {
      DialogueGraph::Parse(c.text, "bad.graph");
      ADD_FAILURE() << "Parse did not throw";
    } catch (const LoadError& e) {
      EXPECT_EQ(e.Line(), c.line);
      // Compared in full with the collected error, whereas the table's text only has to occur in
      // it.
      EXPECT_EQ(e.Message(), errors[0].Message());
    }
  }
}

TEST(DialogueGraphParse, CollectsEveryFaultInLineOrder) {
  // The missing target is only known at the end of the file, yet it comes first.
  const std::string text =
      "dialogue t\n"
      "speakers: Vizer Ridavid\n"
      "node 0 Ridavid\n"
      "  say: Hi.\n"
      "  next: 9\n"
      "node 1 Ridavid\n"
      "  say: <oops>\n"
      "  next: 0\n"
      "node 1 end\n";
  std::vector<LoadError> errors;
  DialogueGraph::Parse(text, "t.graph", errors);
  // Parsing goes on after a fault: the missing target, the "<" in a line and the second node 1 are
  // found in one pass. The "next: 0" of the refused line's node leads to a real node and adds
  // nothing.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].Line(), 5);
  EXPECT_EQ(errors[1].Line(), 7);
  EXPECT_EQ(errors[2].Line(), 9);
  // what() puts file, line and message together, while Message() holds the last part alone.
  EXPECT_STREQ(errors[0].what(), "t.graph:5: \"next: 9\": there is no node 9");
}

// Uses other names than the example, so that a speaker's name fixed in the parser would be
// noticed. Ann is the player because she is first in the header, although Bob has the first node.
TEST(DialogueGraphParse, TakesItsSpeakersFromTheHeaderThePlayerFirst) {
  const DialogueGraph graph = DialogueGraph::Parse(
      "dialogue t\nspeakers: Ann Bob Cy\n"
      "node 0 Bob\n  say: Hi.\n  next: 1\n"
      "node 1 Ann\n  say: Yes -> 2\n  say: No -> 2\n  say: ... -> 2\n  button: Y\n  button: N\n"
      "node 2 Cy\n  say: Bye.\n  next: 3\n"
      "node 3 end\n",
      "t.graph");
  // The order of the header is kept, since the first place is what marks the player.
  EXPECT_EQ(graph.Speakers(), (std::vector<std::string>{"Ann", "Bob", "Cy"}));
  struct Expect {
    int number;
    bool isPlayer;
    std::string speaker;
  };
  // The last row is the end node: SpeakerOf answers "end" for it, though "end" is not in the list
  // of speakers and is refused there as a name.
  for (const Expect& e : {Expect{0, false, "Bob"}, Expect{1, true, "Ann"}, Expect{2, false, "Cy"},
                          Expect{3, false, "end"}}) {
    SCOPED_TRACE(e.number);
    const DialogueNode& node = graph.Node(graph.IndexOf(e.number));
    EXPECT_EQ(node.isPlayer, e.isPlayer);
    EXPECT_EQ(graph.SpeakerOf(node), e.speaker);
  }
}

// The fault table has the same mistake with Ridavid. Here the speaker is Bob, so the name in the
// message has to come from the node.
TEST(DialogueGraphParse, NamesTheSpeakerOfAQuestionThatCannotBranch) {
  std::vector<LoadError> errors;
  DialogueGraph::Parse(
      "dialogue t\nspeakers: Ann Bob\n"
      "node 0 Bob\n  say: A -> 1\n  say: B\n  say: C\n  button: A\n  button: B\n  next: 1\n"
      "node 1 end\n",
      "t.graph", errors);
  // Only the first of the three lines has an arrow, and the node has its "next:", so the arrow is
  // the single fault.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].Message(),
            "Bob question node 0 goes on by \"next:\"; its answers choose no branch");
}

// The order is wrong for both lines, and each is reported at its own place. The parser does not
// stop at the node, nor does it quietly accept the late speakers.
TEST(DialogueGraphParse, ASpeakersLineAfterTheFirstNodeIsRefusedWithTheNode) {
  std::vector<LoadError> errors;
  DialogueGraph::Parse("dialogue t\nnode 0 end\nspeakers: Ann\n", "t.graph", errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].Line(), 2);
  EXPECT_NE(errors[0].Message().find("a node before the \"speakers:\" line"), std::string::npos);
  EXPECT_EQ(errors[1].Line(), 3);
  EXPECT_EQ(
      errors[1].Message(),
      "\"speakers:\" after the first node (line 2); name the speakers right after the header");
}

TEST(DialogueGraphLoadFile, ReportsAMissingFileWithoutALine) {
  try {
    // TEST_FIXTURES_DIR is a string literal set by the build, so it joins with the path next to it
    // at compile time.
    DialogueGraph::LoadFile(TEST_FIXTURES_DIR "/dialogue/no_such.graph");
    ADD_FAILURE() << "LoadFile did not throw";
  } catch (const LoadError& e) {
    EXPECT_EQ(e.File(), TEST_FIXTURES_DIR "/dialogue/no_such.graph");
    // Nothing was read, so there is no line to name and 0 is given, as for a fault of the whole
    // text.
    EXPECT_EQ(e.Line(), 0);
    EXPECT_EQ(e.Message(), "cannot open the file");
  }
}

TEST(DialogueGraphLoadFile, ReadsAFixture) {
  const DialogueGraph graph =
      DialogueGraph::LoadFile(TEST_FIXTURES_DIR "/dialogue/small_walk.graph");
  // Name comes from the header inside the file; FileName below is the path exactly as it was
  // passed in.
  EXPECT_EQ(graph.Name(), "small_walk");
  EXPECT_EQ(graph.NodeCount(), 14);
  EXPECT_EQ(graph.FileName(), TEST_FIXTURES_DIR "/dialogue/small_walk.graph");
}

}  // namespace
}  // namespace engine
