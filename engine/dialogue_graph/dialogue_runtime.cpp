#include <algorithm>
#include <filesystem>

#include "engine/core/assets.h"
#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/dialogue_graph/dialogue_graph.h"

namespace engine {
namespace {

// A dialogue name names one file in the dialogue folder, never a path out of it.
bool IsPlainName(const std::string& name) {
  // The explicit length 3 keeps the NUL in the searched set; a plain literal would end before it.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

}  // namespace

DialogueRuntime::DialogueRuntime(std::vector<std::string> assetRoots)
    : assetRoots_(std::move(assetRoots)) {}

void DialogueRuntime::LoadDialogue(const std::string& name) {
  const std::string relative = "dialogue/" + name + ".graph";
  if (!IsPlainName(name)) {
    throw LoadError(relative, 0, "a dialogue name is a file name without folders");
  }
  // Found as every asset is: the first folder holding the name decides, and a folder or a
  // pipe there is told of.
  const Assets assets(assetRoots_);
  if (const std::string path = assets.Resolve(relative); !path.empty()) {
    DialogueGraph graph = DialogueGraph::LoadFile(path);
    if (graph.Name() != name) {
      throw LoadError(
          path, graph.HeaderLine(),
          "declares dialogue \"" + graph.Name() + "\" but is loaded as \"" + name + "\"");
    }
    graph_ = std::move(graph);
    Enter(0);
    return;
  }
  if (const std::string fault = assets.NotPlainFault(relative); !fault.empty())
    throw LoadError(relative, 0, fault);
  std::string roots;
  for (const std::string& root : assetRoots_) roots += (roots.empty() ? "" : ", ") + root;
  throw LoadError(relative, 0,
                  roots.empty() ? "not found: no asset folders are set" : "not found in " + roots);
}

bool DialogueRuntime::JumpToNode(int number) {
  if (!graph_) {
    Log("Dialogue: no dialogue is loaded; cannot jump to node " + std::to_string(number));
    return false;
  }
  const int index = graph_->IndexOf(number);
  if (index < 0) {
    Log("Dialogue: " + graph_->Name() + " has no node " + std::to_string(number) +
        "; staying at node " + std::to_string(graph_->Node(current_).number));
    return false;
  }
  Enter(index);
  return true;
}

void DialogueRuntime::Advance() {
  if (!graph_) {
    Log("Dialogue: no dialogue is loaded; cannot advance");
    return;
  }
  const DialogueNode& node = graph_->Node(current_);
  if (node.isEnd) {
    Log("Dialogue: node " + std::to_string(node.number) + " ends its branch; nothing follows");
    return;
  }
  const std::span<const int> branches = graph_->BranchesOf(current_);
  if (branches.empty()) {
    Enter(graph_->NextOf(current_));
    return;
  }
  const int last = static_cast<int>(branches.size()) - 1;
  // With 3 branches, a selected line of 5 becomes 2 and -1 becomes 0. Clamping needs last >= 0, so
  // the empty case has to return earlier.
  const int line = std::clamp(node.selectedLineIndex, 0, last);
  if (line != node.selectedLineIndex) {
    Log("Dialogue: node " + std::to_string(node.number) + " has no line " +
        std::to_string(node.selectedLineIndex) + "; following line " + std::to_string(line));
  }
  Enter(branches[line]);
}

void DialogueRuntime::EndDialogue() {
  graph_.reset();
  current_ = 0;
}

// With nothing loaded, each call resets the stand-by end node, so changes written to it do not
// last.
DialogueNode& DialogueRuntime::Current() {
  if (graph_) return graph_->Node(current_);
  closed_ = DialogueNode();
  closed_.isEnd = true;
  return closed_;
}

void DialogueRuntime::Enter(int index) {
  current_ = index;
  // An answer belongs to one asking of the question; the next visit starts unanswered.
  graph_->Node(index).selectedLineIndex = 0;
}

}  // namespace engine
