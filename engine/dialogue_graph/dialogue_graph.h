#pragma once
// The dialogue graph: the story's lines and how they lead on, read once from a .graph file
// (docs/graph-format.md) into a compact structure, and the runtime that walks it node by node.
//
//   DialogueNode     the node data the dialogue runner reads (and partly writes)
//   DialogueGraph    a parsed graph: nodes in file order, lookup by number, the edges
//   DialogueRuntime  one current dialogue and one current node; load, jump, advance, end

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/load_error.h"

namespace engine {

struct DialogueNode {
  int number = 0;
  bool isEnd = false;                     // closes a branch; holds nothing else
  bool isPlayer = false;                  // said by the player (the first speaker named)
  int speaker = -1;                       // index into the graph's speakers; -1 at an end
  std::vector<std::string> lines;         // one: a plain node; two or more: a question
  std::vector<std::string> extraStrings;  // a question's button labels
  std::string tag;                        // plain node: empty or decimal seconds before the line
  int selectedLineIndex = 0;              // the answer minus one; the runner writes it

  bool IsQuestion() const { return lines.size() >= 2; }
  // 2 for a question with 2 or 3 lines, 3 for one with 4 or more, 0 for a plain node.
  int ButtonCount() const { return lines.size() >= 4 ? 3 : lines.size() >= 2 ? 2 : 0; }
};

// The stable ids of a node's texts, by which their translations are found: the graph's name
// and the node's number, and for a question the place of the line or button in it
// ("Vizer_and_Ridavid 57", "Vizer_and_Ridavid 1 line 2", "Vizer_and_Ridavid 1 button 1";
// counted from 1). They stay when the words are edited, as node numbers do.
std::string LineId(const std::string& graph, const DialogueNode& node, size_t line);
std::string ButtonId(const std::string& graph, const DialogueNode& node, size_t button);

class DialogueGraph {
 public:
  // A line longer than this does not fit a speech bubble, and types for so long that the
  // player walks past whatever comes after it.
  static constexpr int kMostCharacters = 160;
  // The longest wait a tag may ask for before its line, in seconds; the graph waits 1.5.
  static constexpr double kLongestTag = 60;
  // Throws the first fault (in file order) as a LoadError naming fileName and the line.
  static DialogueGraph Parse(std::string_view text, const std::string& fileName);
  // Collects every fault, in file order, into errors instead of throwing. When errors is not
  // empty the graph holds what could be read and is not fit to run.
  static DialogueGraph Parse(std::string_view text, const std::string& fileName,
                             std::vector<LoadError>& errors);
  static DialogueGraph LoadFile(const std::string& path);
  static DialogueGraph LoadFile(const std::string& path, std::vector<LoadError>& errors);

  const std::string& Name() const { return name_; }
  const std::string& FileName() const { return fileName_; }
  int HeaderLine() const { return headerLine_; }
  // Who speaks, as the "speakers:" line names them; the first is the player.
  const std::vector<std::string>& Speakers() const { return speakers_; }
  // The name of the node's speaker, or "end" for an end node.
  const std::string& SpeakerOf(const DialogueNode& node) const;

  // Nodes keep the order of the file; index 0 is the first node written.
  int NodeCount() const { return static_cast<int>(nodes_.size()); }
  const DialogueNode& Node(int index) const { return nodes_[index]; }
  DialogueNode& Node(int index) { return nodes_[index]; }
  // The index of the node with this number, or -1.
  int IndexOf(int number) const;
  // The 1-based line of the node's "node" statement.
  int SourceLine(int index) const { return links_[index].sourceLine; }

  // The index of the node that follows, or -1 at an end node and at a player question.
  int NextOf(int index) const { return links_[index].next; }
  // At a player question: the index each line leads to, one per line. Empty elsewhere.
  std::span<const int> BranchesOf(int index) const {
    const Links& l = links_[index];
    return {branchTargets_.data() + l.branchBegin, static_cast<size_t>(l.branchCount)};
  }

 private:
  friend class DialogueGraphParser;

  struct Links {
    int next = -1;
    int branchBegin = 0;
    int branchCount = 0;
    int sourceLine = 0;
  };

  std::string name_;
  std::string fileName_;
  int headerLine_ = 0;
  std::vector<std::string> speakers_;
  std::vector<DialogueNode> nodes_;
  std::vector<Links> links_;                // parallel to nodes_
  std::vector<int> branchTargets_;          // node indices, sliced by Links
  std::vector<std::pair<int, int>> index_;  // (number, node index), sorted by number
};

// The dialogue-graph runtime the game's dialogue runner drives. Not thread-safe; it lives on
// the frame loop.
class DialogueRuntime {
 public:
  // assetRoots are searched in order for dialogue/<name>.graph.
  explicit DialogueRuntime(std::vector<std::string> assetRoots = {});
  void SetAssetRoots(std::vector<std::string> assetRoots) { assetRoots_ = std::move(assetRoots); }

  // Makes the named graph the current dialogue, its first node the current node. Throws
  // LoadError when no root holds the file or the file is bad; the dialogue loaded before, if
  // any, then stays.
  void LoadDialogue(const std::string& name);
  bool HasDialogue() const { return graph_.has_value(); }
  // Makes the node current and resets its selectedLineIndex. A missing node (or no dialogue)
  // logs one line, returns false and leaves the current node as it was.
  bool JumpToNode(int number);
  // Moves to the node that follows; at a player question, along the branch of the line at
  // selectedLineIndex (clamped into range, with a log line, when it is outside). The node
  // entered has its selectedLineIndex reset. At an end node it logs and stays.
  void Advance();
  // Closes the current dialogue.
  void EndDialogue();

  // The current node's data. Without a dialogue, a stand-in end node, so that a walker that
  // outlives its dialogue ends its branch instead of reading freed data.
  DialogueNode& Current();
  // The current dialogue's graph, or nullptr.
  const DialogueGraph* Graph() const { return graph_ ? &*graph_ : nullptr; }

 private:
  void Enter(int index);

  std::vector<std::string> assetRoots_;
  std::optional<DialogueGraph> graph_;
  int current_ = 0;
  DialogueNode closed_;
};

}  // namespace engine
