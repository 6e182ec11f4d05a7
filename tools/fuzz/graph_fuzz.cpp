// Fuzzes the dialogue graph reader: any text must give either a graph whose links all lead
// to nodes that exist, or LoadErrors that name the file and a line inside the text. Both
// ways of reading (first fault thrown, every fault collected) must agree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogue_graph/dialogue_graph.h"

namespace {

constexpr const char* kFile = "fuzz.graph";

[[noreturn]] void Fault(const char* what, int detail = 0) {
  std::fprintf(stderr, "graph fuzz: %s (%d)\n", what, detail);
  std::abort();
}

int CountLines(std::string_view text) {
  int lines = 1;
  for (char c : text)
    if (c == '\n') ++lines;
  return lines;
}

// Every link of a graph that read without a fault points at a node of the graph.
void CheckLinks(const engine::DialogueGraph& g) {
  const int n = g.NodeCount();
  if (n == 0) Fault("a graph without faults has no nodes");
  for (int i = 0; i < n; ++i) {
    const engine::DialogueNode& node = g.Node(i);
    if (g.IndexOf(node.number) != i) Fault("a node is not found by its own number", i);
    const int next = g.NextOf(i);
    if (next < -1 || next >= n) Fault("next leads outside the graph", next);
    for (int b : g.BranchesOf(i))
      if (b < 0 || b >= n) Fault("a branch leads outside the graph", b);
    if (node.isEnd && (next != -1 || !g.BranchesOf(i).empty() || !node.lines.empty()))
      Fault("an end node leads on", i);
    if (!node.isEnd && node.lines.empty()) Fault("a node without lines was accepted", i);
    if (node.IsQuestion() && node.isPlayer && g.BranchesOf(i).size() != node.lines.size())
      Fault("a player question has a branch count unlike its line count", i);
    if (!node.isEnd && !(node.IsQuestion() && node.isPlayer) && next == -1)
      Fault("a node that is no player question has no way on", i);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int lines = CountLines(text);

  std::vector<engine::LoadError> errors;
  engine::DialogueGraph all = engine::DialogueGraph::Parse(text, kFile, errors);
  for (const engine::LoadError& e : errors) {
    if (e.File() != kFile) Fault("a fault names another file");
    if (e.Line() < 0 || e.Line() > lines) Fault("a fault names a line outside the text", e.Line());
    if (e.Message().empty()) Fault("a fault without a message");
  }
  for (size_t i = 1; i < errors.size(); ++i)
    if (errors[i].Line() < errors[i - 1].Line()) Fault("faults out of file order");

  try {
    engine::DialogueGraph first = engine::DialogueGraph::Parse(text, kFile);
    if (!errors.empty()) Fault("the throwing reader accepted a graph with faults");
    if (first.NodeCount() != all.NodeCount()) Fault("the two readers disagree on the nodes");
    CheckLinks(first);
  } catch (const engine::LoadError& e) {
    if (errors.empty()) Fault("the throwing reader refused a graph without faults");
    if (std::string(e.what()) != errors.front().what()) Fault("the first fault differs");
  }
  return 0;
}
