// graph-check FILE [--dot OUT.dot]
//
// Loads a dialogue graph the way the game does. A graph with faults gets every fault printed as
// FILE:LINE: message and exit status 1; so does one that lacks a node the game's code names, or
// has it in the wrong shape (the story would stall there). Otherwise it gets a summary,
// warnings about what the line display expects of it (warnings never fail the check) and,
// with --dot, a Graphviz drawing. Exit status 2 is a wrong command line.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogue_graph/dialogue_graph.h"
#include "game/dialogue/story_nodes.h"

namespace {

using engine::DialogueGraph;
using engine::DialogueNode;

// Tested after the larger limit below, so this milder warning covers lines of 81 to 110
// characters.
constexpr int kLongLine = 80;
// Past about this many characters a line's text is taller than camera 1's bubbles are laid
// out for.
constexpr int kTallOnCamera1 = 110;

using game::nodes::Shape;
using game::nodes::StoryNode;

// Counts code points by skipping UTF-8 continuation bytes, which have the form 10xxxxxx: an é
// stored as C3 A9 counts once. A combining mark still counts as a character of its own.
int Characters(std::string_view utf8) {
  int count = 0;
  for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
  return count;
}

// Words a node's actual shape for the fault messages of CheckNamedNodes. End nodes return before
// the speaker is looked up, and any question without exactly three buttons is called two-button.
std::string Describe(const DialogueGraph& graph, const DialogueNode& node) {
  if (node.isEnd) return "an end node";
  const std::string& speaker = graph.SpeakerOf(node);
  if (!node.IsQuestion()) return "a " + speaker + " plain node";
  return "a " + speaker + (node.ButtonCount() == 3 ? " three-button" : " two-button") + " question";
}

// Successors of each node, by index: its next and its branches.
std::vector<std::vector<int>> Successors(const DialogueGraph& graph) {
  // Entries are node indices, not the numbers written in the file. A negative next means there is
  // none and adds nothing; a next of 4 with branches 5 and 6 gives {4, 5, 6}.
  std::vector<std::vector<int>> out(graph.NodeCount());
  for (int i = 0; i < graph.NodeCount(); ++i) {
    if (graph.NextOf(i) >= 0) out[i].push_back(graph.NextOf(i));
    for (int target : graph.BranchesOf(i)) out[i].push_back(target);
  }
  return out;
}

// Works out at construction which nodes have an edge leading to them, then reports on a graph that
// loaded without faults. Run prints its findings to the error stream and counts them; PrintSummary
// and WriteDot change nothing. The graph is held by reference and must outlive the checker.
class Checker {
 public:
  explicit Checker(const DialogueGraph& graph) : graph_(graph), successors_(Successors(graph)) {
    hasPredecessor_.assign(graph.NodeCount(), false);
    for (const std::vector<int>& targets : successors_) {
      for (int target : targets) hasPredecessor_[target] = true;
    }
  }

  // Call this once and before PrintSummary or Faults: they read the counters filled here, and a
  // second run would count every finding again.
  void Run() {
    CheckName();
    CheckLineLengths();
    CheckNamedNodes();
    // A node from which no end node can be reached is refused by the loader itself.
  }

  void PrintSummary(std::ostream& out) const {
    int ends = 0, starts = 0, twoButtons = 0, threeButtons = 0;
    std::vector<int> linesBySpeaker(graph_.Speakers().size(), 0);
    int longest = 0, longestNode = 0;
    for (int i = 0; i < graph_.NodeCount(); ++i) {
      const DialogueNode& node = graph_.Node(i);
      ends += node.isEnd;
      // Any incoming edge counts, even one from the node itself, so a node that loops back to
      // itself is not a start.
      starts += !hasPredecessor_[i];
      twoButtons += node.ButtonCount() == 2;
      threeButtons += node.ButtonCount() == 3;
      // A negative speaker is no index into the counts, so such a node is left out of them.
      if (node.speaker >= 0) linesBySpeaker[node.speaker] += static_cast<int>(node.lines.size());
      for (const std::string& line : node.lines) {
        // The strict comparison keeps the first node when several share the greatest length.
        if (Characters(line) > longest) {
          longest = Characters(line);
          longestNode = node.number;
        }
      }
    }
    out << graph_.Name() << " (" << graph_.FileName() << ")\n"
        << "  nodes:         " << graph_.NodeCount() << "\n"
        << "  branch starts: " << starts << " (nodes that no edge leads to)\n"
        << "  end nodes:     " << ends << "\n"
        << "  questions:     " << twoButtons + threeButtons << " (" << twoButtons << " two-button, "
        << threeButtons << " three-button)\n"
        << "  lines:         " << SpeakerCounts(linesBySpeaker) << "\n"
        << "  longest line:  " << longest << " characters (node " << longestNode << ")\n"
        << "  warnings:      " << warnings_ << "\n"
        << "  faults:        " << faults_ << "\n";
  }

  int Faults() const { return faults_; }

  // Writes all nodes and then all edges. Both name a node by its number in the file, so the
  // indices held in links are turned back into numbers before they are written.
  void WriteDot(std::ostream& out) const {
    out << "digraph " << Quoted(graph_.Name()) << " {\n"
        << "  node [shape=box, style=\"rounded,filled\", fontname=\"DejaVu Sans\", fontsize=10];\n"
        << "  edge [fontname=\"DejaVu Sans\", fontsize=9];\n";
    for (int i = 0; i < graph_.NodeCount(); ++i) {
      const DialogueNode& node = graph_.Node(i);
      const std::string id = Quoted(std::to_string(node.number));
      if (node.isEnd) {
        out << "  " << id << " [label=\"" << node.number
            << " end\", shape=oval, fillcolor=\"#e0e0e0\"];\n";
        continue;
      }
      std::string label = std::to_string(node.number) + " " + graph_.SpeakerOf(node);
      if (!node.tag.empty()) label += " (tag " + node.tag + ")";
      // The line breaks in the label stay raw here, because Quoted turns them into the
      // two-character escape that Graphviz expects. Escaping them here as well would show a
      // backslash in the drawing.
      label += "\n" + Shorten(node.lines.empty() ? "" : node.lines[0], 40);
      if (node.IsQuestion()) {
        std::string buttons;
        for (const std::string& b : node.extraStrings)
          buttons += (buttons.empty() ? "" : " | ") + b;
        label += "\n[" + buttons + "]";
      }
      out << "  " << id << " [label=" << Quoted(label) << ", fillcolor=\""
          << (node.isPlayer ? "#d6e8ff" : "#fff3c4") << "\""
          << (node.IsQuestion() ? ", peripheries=2" : "") << "];\n";
    }
    for (int i = 0; i < graph_.NodeCount(); ++i) {
      const DialogueNode& node = graph_.Node(i);
      const std::string from = Quoted(std::to_string(node.number));
      if (graph_.NextOf(i) >= 0) {
        out << "  " << from << " -> "
            << Quoted(std::to_string(graph_.Node(graph_.NextOf(i)).number)) << ";\n";
      }
      const auto branches = graph_.BranchesOf(i);
      for (int k = 0; k < static_cast<int>(branches.size()); ++k) {
        const int buttons = node.ButtonCount();
        // Branches come in button order, followed by the one for no answer. A two-button question
        // with three branches labels 0 and 1 with its button texts and 2 with "no answer". A
        // button that has no text falls through to "line" and its position.
        std::string label = k < buttons && k < static_cast<int>(node.extraStrings.size())
                                ? node.extraStrings[k]
                            : k == buttons ? "no answer"
                                           : "line " + std::to_string(k);
        // Dashes set apart the branches that no button leads to, those at or past the button
        // count.
        out << "  " << from << " -> " << Quoted(std::to_string(graph_.Node(branches[k]).number))
            << " [label=" << Quoted(label) << (k >= buttons ? ", style=dashed" : "") << "];\n";
      }
    }
    out << "}\n";
  }

 private:
  // Leaves out the line number when it is not positive. The count goes into the summary and has no
  // effect on the exit status.
  void Warn(int line, const std::string& message) {
    std::cerr << graph_.FileName();
    if (line > 0) std::cerr << ":" << line;
    std::cerr << ": warning: " << message << "\n";
    ++warnings_;
  }
  // Prints like Warn but without the word "warning", and adds to the count that makes main return
  // 1.
  void Fault(int line, const std::string& message) {
    std::cerr << graph_.FileName();
    if (line > 0) std::cerr << ":" << line;
    std::cerr << ": " << message << "\n";
    ++faults_;
  }

  // The game finds a dialogue by its file name and refuses a header that names another.
  void CheckName() {
    // Only the last extension is removed: a file called 1.intro.graph has the stem 1.intro, and
    // that whole stem must match the name in the header.
    const std::string stem = std::filesystem::path(graph_.FileName()).stem().string();
    if (stem != graph_.Name()) {
      Warn(graph_.HeaderLine(), "the header names \"" + graph_.Name() +
                                    "\", so the game cannot load it as \"" + stem + "\"");
    }
  }

  void CheckLineLengths() {
    for (int i = 0; i < graph_.NodeCount(); ++i) {
      const DialogueNode& node = graph_.Node(i);
      for (size_t k = 0; k < node.lines.size(); ++k) {
        const int n = Characters(node.lines[k]);
        const std::string which =
            "node " + std::to_string(node.number) + " line " + std::to_string(k);
        // The larger limit comes first so that a line gets one warning at most: 111 characters
        // gives this one, 110 the milder one, and 80 none.
        if (n > kTallOnCamera1) {
          Warn(graph_.SourceLine(i),
               which + " has " + std::to_string(n) +
                   " characters; it may be too tall for a camera-1 bubble (about " +
                   std::to_string(kTallOnCamera1) + " fit)");
        } else if (n > kLongLine) {
          Warn(graph_.SourceLine(i), which + " has " + std::to_string(n) +
                                         " characters (more than " + std::to_string(kLongLine) +
                                         ")");
        }
      }
    }
  }

  void CheckNamedNodes() {
    // Missing numbers are gathered into one message and count as a single fault, however many
    // there are. A node with the wrong shape gets a fault of its own, placed at its source line.
    std::string missing;
    for (const StoryNode& named : game::nodes::kStoryNodes) {
      const std::string id = "node " + std::to_string(named.number) + " (" + named.name + ")";
      const int index = graph_.IndexOf(named.number);
      if (index < 0) {
        missing += (missing.empty() ? "" : ", ") + std::to_string(named.number);
        continue;
      }
      const DialogueNode& node = graph_.Node(index);
      // Two answers need both a player speaker and exactly two buttons, and one message covers
      // either failing. A shape other than the two tested in this chain asks only that the node
      // exists.
      if (named.shape == Shape::TwoAnswers && !(node.isPlayer && node.ButtonCount() == 2)) {
        Fault(graph_.SourceLine(index), id + " should be a two-button question of the player (" +
                                            Player() + ") but is " + Describe(graph_, node));
      } else if (named.shape == Shape::ThreeAnswers && node.ButtonCount() != 3) {
        // The button count is tested before the speaker, so the last case is reached only by a
        // real three-button question that someone other than the player asks.
        Fault(graph_.SourceLine(index),
              id + " should be a three-button question but is " + Describe(graph_, node));
      } else if (named.shape == Shape::ThreeAnswers && !node.isPlayer) {
        Fault(graph_.SourceLine(index),
              id + " is a " + graph_.SpeakerOf(node) +
                  " question: its answers cannot lead into branches of their own");
      }
    }
    if (!missing.empty()) Fault(0, "the game's code uses nodes that are missing: " + missing);
  }

  // The player's name: the first speaker the graph names.
  const std::string& Player() const { return graph_.Speakers().front(); }

  // The counts run parallel to the graph's speakers and must not be longer than that list, as each
  // position is used to look up a name.
  std::string SpeakerCounts(const std::vector<int>& counts) const {
    std::string out;
    for (size_t k = 0; k < counts.size(); ++k)
      out += (k ? ", " : "") + graph_.Speakers()[k] + " " + std::to_string(counts[k]);
    return out;
  }

  // Makes a quoted Graphviz string. Quotes and backslashes get a backslash in front, so a"b
  // becomes "a\"b", and text from the graph can neither end the string early nor form an escape.
  static std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (c == '\n') {
        out += "\\n";
      } else {
        out += c;
      }
    }
    return out + "\"";
  }

  // At most max characters, cut on a character boundary.
  static std::string Shorten(const std::string& text, int max) {
    // Counts the characters begun so far and cuts where one more than max would start. With max
    // 40, a text of 40 characters comes back whole, while one of 41 keeps its first 40 and gains
    // an ellipsis. The counter moves on lead bytes only, so the cut never splits a character.
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == max) {
        return text.substr(0, i) + "\u2026";
      }
    }
    return text;
  }

  const DialogueGraph& graph_;
  std::vector<std::vector<int>> successors_;
  // Indexed by node index; an entry that stays false marks a branch start in the summary.
  std::vector<bool> hasPredecessor_;
  int warnings_ = 0;
  int faults_ = 0;
};

// Hands the status back so that main can print and return in one statement: help goes to standard
// output with 0, a wrong command line to the error stream with 2.
int Usage(std::ostream& out, int status) {
  out << "usage: graph-check FILE [--dot OUT.dot]\n"
         "  Checks a dialogue graph: prints its faults and what would stall the story (exit 1), or "
         "a\n  summary and warnings (exit 0).\n"
         "  --dot OUT.dot  also writes the graph for Graphviz\n";
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::string dotFile;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") return Usage(std::cout, 0);
    if (arg == "--dot") {
      if (i + 1 >= argc) return Usage(std::cerr, 2);
      // Takes the next argument whatever it looks like, even one that begins with a dash. If the
      // option is repeated, the last name wins.
      dotFile = argv[++i];
    } else if (!arg.starts_with("-") && file.empty()) {
      file = arg;
    } else {
      return Usage(std::cerr, 2);
    }
  }
  if (file.empty()) return Usage(std::cerr, 2);

  std::vector<engine::LoadError> errors;
  // The loader adds its faults to the list instead of throwing. The checker is built only when
  // that list is empty, because it uses the graph's links as indices without testing their upper
  // bound.
  const DialogueGraph graph = DialogueGraph::LoadFile(file, errors);
  if (!errors.empty()) {
    for (const engine::LoadError& error : errors) std::cerr << error.what() << "\n";
    std::cerr << errors.size() << (errors.size() == 1 ? " fault" : " faults") << "\n";
    return 1;
  }

  Checker checker(graph);
  checker.Run();
  checker.PrintSummary(std::cout);
  // The summary is already out by now, so it shows the fault count too, but a graph with faults
  // gets no drawing.
  if (checker.Faults() > 0) return 1;
  if (!dotFile.empty()) {
    std::ofstream dot(dotFile);
    checker.WriteDot(dot);
    // Closing first flushes what is still buffered, so the test below catches a late write error
    // as well as a file that could not be opened.
    dot.close();
    if (!dot) {
      std::cerr << "graph-check: cannot write " << dotFile << "\n";
      return 1;
    }
  }
  return 0;
}
