#include "engine/dialogue_graph/dialogue_graph.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "engine/core/files.h"
#include "engine/core/utf8.h"

namespace engine {

std::string LineId(const std::string& graph, const DialogueNode& node, size_t line) {
  std::string id = graph + " " + std::to_string(node.number);
  if (node.IsQuestion()) id += " line " + std::to_string(line + 1);
  return id;
}

std::string ButtonId(const std::string& graph, const DialogueNode& node, size_t button) {
  return graph + " " + std::to_string(node.number) + " button " + std::to_string(button + 1);
}

namespace {

// Line ends are not in this set: Run cuts at '\n' and drops a trailing '\r' before it trims.
constexpr std::string_view kBlank = " \t";
constexpr std::string_view kSpeakersForm =
    "expected \"speakers: PLAYER OTHER ...\", the player first";

// The early return matters: for a blank s, begin would be npos and substr would throw.
std::string_view Trim(std::string_view s) {
  const size_t begin = s.find_first_not_of(kBlank);
  if (begin == std::string_view::npos) return {};
  return s.substr(begin, s.find_last_not_of(kBlank) - begin + 1);
}

// Splits at runs of blanks, so "A  B\t" gives "A" and "B". The views point into s, so they are
// good only while its text lives; callers copy what they keep.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  for (size_t pos = s.find_first_not_of(kBlank); pos != std::string_view::npos;
       pos = s.find_first_not_of(kBlank, pos)) {
    const size_t end = std::min(s.find_first_of(kBlank, pos), s.size());
    words.push_back(s.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The whole of s as a 32-bit integer.
std::optional<int> ParseNumber(std::string_view s) {
  int value = 0;
  const char* end = s.data() + s.size();
  auto [stop, ec] = std::from_chars(s.data(), end, value);
  // from_chars stops at the first character it can't use, so "12x" converts to 12 but is refused
  // by stop != end. "3000000000" is refused through ec as out of range, and "+5" because
  // from_chars takes no plus sign.
  if (s.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// "2", "1.5", "-1", ".5": what the runner reads as seconds. No exponents, no units.
bool IsDecimal(std::string_view s) {
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  bool digits = false;
  bool point = false;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  // A sign or a point alone is no number: "-" and "." get here with digits still false, while "1."
  // and ".5" pass.
  return digits;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// One pass over the text. Faults are collected, not thrown, so a checker can show them all;
// statements after a fault are still read so that one typo does not bury the rest.
class DialogueGraphParser {
 public:
  DialogueGraphParser(const std::string& fileName, std::vector<LoadError>& errors)
      : errors_(errors) {
    graph_.fileName_ = fileName;
  }

  DialogueGraph Run(std::string_view text) {
    // Drops a UTF-8 byte order mark, which would otherwise become part of the first word and hide
    // "dialogue".
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int line = 0;
    for (size_t pos = 0; pos < text.size();) {
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view raw = text.substr(pos, end - pos);
      pos = end + 1;
      // Counted before blank lines and comments are skipped, so that line stays the 1-based line
      // of the file.
      ++line;
      if (raw.ends_with('\r')) raw.remove_suffix(1);
      const std::string_view statement = Trim(raw);
      // Only a '#' that begins the statement marks a comment; in "say: a # b" it is part of the
      // text.
      if (statement.empty() || statement.front() == '#') continue;
      Statement(statement, line);
    }
    // No further node statement closes the last node, so it is closed here. This has to come
    // before Finish, since closing a node may add edges that Finish resolves.
    CloseNode();
    Finish();
    // Faults are not found in line order: a missing way on is reported at the node's line only
    // when the node closes, and a missing target only in Finish. The stable sort keeps faults of
    // one line in the order they were found.
    std::stable_sort(errors_.begin(), errors_.end(),
                     [](const LoadError& a, const LoadError& b) { return a.Line() < b.Line(); });
    // graph_ is a member, so it needs the explicit move to avoid a copy; the parser is good for
    // one Run.
    return std::move(graph_);
  }

 private:
  // The "-> M" of one say line. present and target are apart so that a bad number is not reported
  // again as a missing branch.
  struct Arrow {
    bool present = false;
    std::optional<int> target;  // empty when present but unreadable (already reported)
    int line = 0;
  };
  // What the open node gathers that the finished graph does not keep.
  struct OpenNode {
    // -1 while no node is open; otherwise the node's position in both nodes_ and links_.
    int index = -1;
    int line = 0;
    bool checked = false;  // the node statement read well enough to check the node's shape
    // 0 means that no "next:" has been seen; tagLine works the same way.
    int nextLine = 0;
    std::optional<int> nextTarget;
    int tagLine = 0;
    std::string speaker;        // as the node statement names it
    std::vector<Arrow> arrows;  // one per say line
  };
  // A link still to be resolved. node is the index of the node it leaves, but target is a node
  // number as written, which becomes an index in Finish.
  struct Edge {
    int node;
    int slot;  // -1: the node's next; otherwise a position in branchTargets_
    int target;
    int line;
    const char* kind;
  };

  void Error(int line, std::string message) {
    errors_.emplace_back(graph_.fileName_, line, std::move(message));
  }

  void Statement(std::string_view s, int line) {
    // The first blank or colon ends the keyword. "say: Well: no" gives the word "say" and the rest
    // "Well: no", while "say : no" is cut at the blank and so counts as having no colon.
    const size_t cut = s.find_first_of(" \t:");
    const std::string_view word = s.substr(0, cut);
    const bool keyed = cut != std::string_view::npos && s[cut] == ':';
    const std::string_view rest = cut == std::string_view::npos ? "" : Trim(s.substr(cut + 1));
    const bool contentWord = word == "say" || word == "button" || word == "next" || word == "tag";

    // The flag is set whatever the statement is, so a missing header is reported once and not
    // again at each later statement.
    if (!sawStatement_) {
      sawStatement_ = true;
      if (keyed || word != "dialogue")
        Error(line, "expected \"dialogue NAME\" before anything else");
    }
    if (!keyed) {
      if (word == "dialogue") return Header(rest, line);
      if (word == "node") return NodeStatement(rest, line);
      if (contentWord || word == "speakers") {
        return Error(line, Quote(word) + " needs a colon: " + Quote(std::string(word) + ": ..."));
      }
      return Error(line, "unknown statement " + Quote(word));
    }
    const std::string keyword = std::string(word) + ":";
    if (word == "speakers") return SpeakersStatement(rest, line);
    if (!contentWord) return Error(line, "unknown statement " + Quote(keyword));
    if (open_.index < 0) return Error(line, Quote(keyword) + " outside a node");
    // The reference holds for this statement only: the next node statement may make nodes_ grow
    // and move its elements.
    DialogueNode& node = graph_.nodes_[open_.index];
    if (node.isEnd) {
      return Error(line, "end node " + std::to_string(node.number) + " holds " + Quote(keyword) +
                             "; an end node holds nothing else");
    }
    if (word == "say") return Say(node, rest, line);
    if (word == "button") {
      CheckText(rest, line);
      // The label is kept even if CheckText found a fault, so that the button count checked in
      // CheckNode matches what was written.
      node.extraStrings.emplace_back(rest);
      return;
    }
    if (word == "next") return Next(rest, line);
    Tag(node, rest, line);
  }

  void Header(std::string_view rest, int line) {
    if (graph_.headerLine_ > 0) {
      return Error(line, "a second \"dialogue\" header (the first is at line " +
                             std::to_string(graph_.headerLine_) + ")");
    }
    const std::vector<std::string_view> words = Words(rest);
    // headerLine_ is still 0 after this fault, so a later well-formed header is taken as the first
    // one.
    if (words.size() != 1) return Error(line, "expected \"dialogue NAME\", one word");
    graph_.name_ = words[0];
    graph_.headerLine_ = line;
  }

  // The speakers come before the first node, so that each node statement can be checked as
  // it is read.
  void SpeakersStatement(std::string_view rest, int line) {
    if (speakersLine_ > 0) {
      return Error(line, "a second \"speakers:\" line (the first is at line " +
                             std::to_string(speakersLine_) + ")");
    }
    // Set before the line is checked: a faulty "speakers:" line still counts as present, and the
    // first node does not report it missing.
    speakersLine_ = line;
    if (firstNodeLine_ > 0) {
      return Error(line, "\"speakers:\" after the first node (line " +
                             std::to_string(firstNodeLine_) +
                             "); name the speakers right after the header");
    }
    const std::vector<std::string_view> words = Words(rest);
    if (words.empty()) return Error(line, std::string(kSpeakersForm));
    for (std::string_view w : words) {
      if (w == "end") {
        return Error(line, "\"end\" cannot be a speaker: \"node N end\" marks an end node");
      }
      if (std::find(graph_.speakers_.begin(), graph_.speakers_.end(), w) !=
          graph_.speakers_.end()) {
        return Error(line, "speaker " + Quote(w) + " is named twice");
      }
      graph_.speakers_.emplace_back(w);
    }
  }

  void NodeStatement(std::string_view rest, int line) {
    if (firstNodeLine_ == 0) {
      firstNodeLine_ = line;
      if (speakersLine_ == 0) {
        Error(line, "a node before the \"speakers:\" line; " + std::string(kSpeakersForm) +
                        ", right after the header");
      }
    }
    // The node before is checked while open_ still describes it; the lines below overwrite open_.
    CloseNode();
    open_.index = static_cast<int>(graph_.nodes_.size());
    open_.line = line;
    DialogueNode& node = graph_.nodes_.emplace_back();
    // Node and links are added together, before the statement is checked, which keeps the two
    // vectors parallel. A bad node statement thus still opens a node, and the content below it is
    // not reported as outside one.
    graph_.links_.emplace_back().sourceLine = line;

    const std::vector<std::string_view> words = Words(rest);
    if (words.size() != 2) return Error(line, "expected \"node NUMBER SPEAKER\"");
    const std::optional<int> number = ParseNumber(words[0]);
    if (!number) return Error(line, "node number " + Quote(words[0]) + " is not a 32-bit integer");
    node.number = *number;
    open_.speaker = words[1];
    if (words[1] == "end") {
      node.isEnd = true;
    } else if (speakersLine_ > 0) {
      const auto& names = graph_.speakers_;
      const auto at = std::find(names.begin(), names.end(), words[1]);
      if (at == names.end()) {
        std::string expected;
        for (const std::string& name : names) expected += name + ", ";
        if (!expected.empty()) expected.resize(expected.size() - 2);
        return Error(line,
                     "unknown speaker " + Quote(words[1]) + " (expected " + expected + " or end)");
      }
      // The position in the "speakers:" line is the speaker's index. With "speakers: HERO GUARD",
      // HERO gets 0 and is the player, and GUARD gets 1.
      node.speaker = static_cast<int>(at - names.begin());
      node.isPlayer = node.speaker == 0;
    }
    // Without a "speakers:" line (already reported) the node is still read, so that its
    // other faults show too.
    open_.checked = true;
    // try_emplace leaves an existing entry alone, so the message names the first line with this
    // number. The duplicate returns before it reaches index_, which therefore holds each number
    // once, and links to that number lead to the first node.
    auto [first, inserted] = firstLines_.try_emplace(node.number, line);
    if (!inserted) {
      return Error(line, "duplicate node number " + std::to_string(node.number) +
                             " (first at line " + std::to_string(first->second) + ")");
    }
    graph_.index_.emplace_back(node.number, open_.index);
  }

  void Say(DialogueNode& node, std::string_view rest, int line) {
    Arrow arrow;
    arrow.line = line;
    std::string_view text = rest;
    // The last "->" is the arrow, so text may hold others: "Go -> there -> 12" has the target 12
    // and the text "Go -> there".
    if (const size_t at = rest.rfind("->"); at != std::string_view::npos) {
      const std::string_view target = Trim(rest.substr(at + 2));
      arrow.present = true;
      arrow.target = ParseNumber(target);
      if (!arrow.target) {
        Error(line, Quote("-> " + std::string(target)) + " does not name a node number");
      }
      text = Trim(rest.substr(0, at));
    }
    CheckText(text, line);
    node.lines.emplace_back(text);
    // One arrow per line, even when the text or target is faulty: CheckNode relies on arrows and
    // node.lines having the same length.
    open_.arrows.push_back(arrow);
  }

  void Next(std::string_view rest, int line) {
    if (open_.nextLine > 0) {
      return Error(
          line, "a second \"next:\" (the first is at line " + std::to_string(open_.nextLine) + ")");
    }
    // Set even when the number turns out unreadable, so that CheckNode does not add a "no way on"
    // fault for the same line.
    open_.nextLine = line;
    open_.nextTarget = ParseNumber(rest);
    if (!open_.nextTarget) {
      Error(line, Quote("next: " + std::string(rest)) + " does not name a node number");
    }
  }

  void Tag(DialogueNode& node, std::string_view rest, int line) {
    if (open_.tagLine > 0) {
      return Error(
          line, "a second \"tag:\" (the first is at line " + std::to_string(open_.tagLine) + ")");
    }
    open_.tagLine = line;
    if (!IsDecimal(rest)) {
      return Error(line, "tag " + Quote(rest) + " is not a decimal number of seconds");
    }
    // A wait of hours would stop the story as surely as a loop; -1 is the one negative.
    const double seconds = std::strtod(std::string(rest).c_str(), nullptr);
    if (seconds != -1 && !(seconds >= 0 && seconds <= DialogueGraph::kLongestTag)) {
      return Error(line, "tag " + Quote(rest) + " is not -1 or a wait from 0 to " +
                             std::to_string(static_cast<int>(DialogueGraph::kLongestTag)) +
                             " seconds");
    }
    node.tag = rest;
  }

  void CheckText(std::string_view text, int line) {
    if (text.find('<') != std::string_view::npos) {
      Error(line, "text contains \"<\", which the typewriter keeps for its hiding tag");
    }
    if (Utf8Fault(text) != std::string_view::npos) return Error(line, "text is not UTF-8");
    for (size_t i = 0; i < text.size();) {
      const size_t n = Utf8SequenceAt(text, i);
      const char32_t cp = Utf8Decode(text, i, n);
      // A bubble shows no control character, and the log must not pass one to a terminal.
      if (IsControl(cp) && cp != '\t') {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
        return Error(line, std::string("text holds the control character ") + code);
      }
      i += n;
    }
    int characters = 0;
    for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
    if (characters > DialogueGraph::kMostCharacters) {
      Error(line, "text has " + std::to_string(characters) +
                      " characters; a speech bubble holds at most " +
                      std::to_string(DialogueGraph::kMostCharacters) +
                      " (split it into lines of their own)");
    }
  }

  void AddEdge(int slot, const std::optional<int>& target, int line, const char* kind) {
    // An empty target was reported when its statement was read, so no edge is made and Finish does
    // not report it a second time.
    if (target) edges_.push_back({open_.index, slot, *target, line, kind});
  }

  // The checks that need the whole node: its shape and its way on.
  void CloseNode() {
    if (open_.index < 0) return;
    // A node whose statement was faulty is skipped, since its speaker and kind are not known well
    // enough to judge its content.
    if (open_.checked) CheckNode(graph_.nodes_[open_.index]);
    open_ = {};
  }

  void CheckNode(const DialogueNode& node) {
    if (node.isEnd) return;  // any content was refused statement by statement
    const std::string id = "node " + std::to_string(node.number);
    if (node.lines.empty()) return Error(open_.line, id + " has no \"say:\" line");

    if (!node.IsQuestion()) {
      // There is exactly one arrow here: lines is not empty, the node is no question, and each say
      // line added one arrow.
      const Arrow& arrow = open_.arrows.front();
      if (!node.extraStrings.empty()) {
        Error(open_.line, "plain " + id + " has buttons; only a question has them");
      }
      if (arrow.present && open_.nextLine > 0) {
        Error(open_.nextLine, id + " has both \"next:\" and \"->\"");
      } else if (arrow.present) {
        AddEdge(-1, arrow.target, arrow.line, "->");
      } else if (open_.nextLine > 0) {
        AddEdge(-1, open_.nextTarget, open_.nextLine, "next:");
      } else {
        Error(open_.line, id + " has no way on (\"next:\" or \"say: TEXT -> M\")");
      }
      return;
    }

    const size_t lines = node.lines.size();
    // Two lines get a message of their own, though ButtonCount gives 2 for them as for three. From
    // there on the counts must match: 3 lines need 2 buttons, and 4 or more need 3.
    if (lines == 2) {
      Error(open_.line,
            "question " + id + " has no no-answer line: a two-button question has 3 lines");
    } else if (node.extraStrings.size() != static_cast<size_t>(node.ButtonCount())) {
      Error(open_.line, "question " + id + " has " + std::to_string(node.extraStrings.size()) +
                            " buttons; a question with " + std::to_string(lines) + " lines has " +
                            std::to_string(node.ButtonCount()));
    }
    if (open_.tagLine > 0) {
      Error(open_.tagLine, "question " + id + " has a tag; only a plain node has one");
    }

    if (node.isPlayer) {
      if (open_.nextLine > 0) {
        Error(open_.nextLine, "player question " + id +
                                  " takes its branches from \"-> M\" on each line, not \"next:\"");
      }
      DialogueGraph::Links& links = graph_.links_[open_.index];
      // The node's branches take a run of branchTargets_ with one slot per line. If 3 slots are in
      // use and the question has 4 lines, branchBegin is 3 and its lines own slots 3 to 6.
      links.branchBegin = static_cast<int>(graph_.branchTargets_.size());
      links.branchCount = static_cast<int>(lines);
      for (const Arrow& arrow : open_.arrows) {
        const int slot = static_cast<int>(graph_.branchTargets_.size());
        // The slot is added even when the branch is missing or unreadable, so that later lines
        // keep their positions. It stays -1 until Finish fills it in.
        graph_.branchTargets_.push_back(-1);
        if (arrow.present) {
          AddEdge(slot, arrow.target, arrow.line, "->");
        } else {
          Error(arrow.line, "player question " + id + ": every line needs its branch (\"-> M\")");
        }
      }
      return;
    }

    for (const Arrow& arrow : open_.arrows) {
      if (arrow.present) {
        Error(arrow.line, open_.speaker + " question " + id +
                              " goes on by \"next:\"; its answers choose no branch");
      }
    }
    if (open_.nextLine > 0) {
      AddEdge(-1, open_.nextTarget, open_.nextLine, "next:");
    } else {
      Error(open_.line, id + " has no way on (\"next:\")");
    }
  }

  void Finish() {
    if (!sawStatement_) Error(0, "no \"dialogue NAME\" header");
    if (graph_.headerLine_ > 0 && graph_.nodes_.empty()) {
      Error(graph_.headerLine_, "the graph has no nodes");
    }
    // IndexOf is a binary search, so index_ has to be sorted before the first edge is looked up.
    std::sort(graph_.index_.begin(), graph_.index_.end());
    for (const Edge& edge : edges_) {
      const int target = graph_.IndexOf(edge.target);
      if (target < 0) {
        Error(edge.line, Quote(std::string(edge.kind) + " " + std::to_string(edge.target)) +
                             ": there is no node " + std::to_string(edge.target));
      } else if (edge.slot < 0) {
        graph_.links_[edge.node].next = target;
      } else {
        graph_.branchTargets_[edge.slot] = target;
      }
    }
    // The walk uses branch targets as indices without testing them. Any slot still at -1 has a
    // fault reported for it, so an empty errors_ is what makes the walk possible.
    if (errors_.empty()) CheckEveryNodeEnds();
  }

  // A branch plays until an end node: a node from which none can be reached would show its
  // lines over and over and never hand back to the story.
  void CheckEveryNodeEnds() {
    const int count = graph_.NodeCount();
    // The links are turned round so that one walk, starting from all end nodes together, finds
    // every node that can reach one.
    std::vector<std::vector<int>> predecessors(count);
    for (int i = 0; i < count; ++i) {
      // next is -1 at end nodes and player questions; the latter are covered by their branches on
      // the line below.
      if (graph_.NextOf(i) >= 0) predecessors[graph_.NextOf(i)].push_back(i);
      for (int target : graph_.BranchesOf(i)) predecessors[target].push_back(i);
    }
    std::vector<bool> canEnd(count, false);
    std::vector<int> work;
    for (int i = 0; i < count; ++i)
      if (graph_.Node(i).isEnd) {
        canEnd[i] = true;
        work.push_back(i);
      }
    while (!work.empty()) {
      const int i = work.back();
      work.pop_back();
      for (int p : predecessors[i])
        if (!canEnd[p]) {
          // Marked before it is pushed, so a node enters work at most once and the walk ends even
          // where nodes form a loop.
          canEnd[p] = true;
          work.push_back(p);
        }
    }
    for (int i = 0; i < count; ++i)
      if (!canEnd[i]) {
        // Only the first such node in file order is reported. If node 1 leads to 2 and 2 back to
        // 1, neither is marked, and node 1 is named for both.
        Error(graph_.SourceLine(i),
              "node " + std::to_string(graph_.Node(i).number) +
                  " never reaches an end node: its branch would play for ever");
        return;
      }
  }

  std::vector<LoadError>& errors_;
  DialogueGraph graph_;
  bool sawStatement_ = false;
  int speakersLine_ = 0;
  int firstNodeLine_ = 0;
  OpenNode open_;
  std::vector<Edge> edges_;
  std::unordered_map<int, int> firstLines_;  // node number -> line of its node statement
};

DialogueGraph DialogueGraph::Parse(std::string_view text, const std::string& fileName,
                                   std::vector<LoadError>& errors) {
  return DialogueGraphParser(fileName, errors).Run(text);
}

DialogueGraph DialogueGraph::Parse(std::string_view text, const std::string& fileName) {
  std::vector<LoadError> errors;
  DialogueGraph graph = Parse(text, fileName, errors);
  // Run has sorted the faults, so the front one has the lowest line.
  if (!errors.empty()) throw errors.front();
  return graph;
}

DialogueGraph DialogueGraph::LoadFile(const std::string& path, std::vector<LoadError>& errors) {
  std::ifstream in(FsPath(path), std::ios::binary | std::ios::ate);
  if (!in) {
    errors.emplace_back(path, 0, "cannot open the file");
    return {};
  }
  // The story's graph is some 40 KB; a file beyond this is not a graph.
  constexpr unsigned long long kLargest = 16 << 20;
  if (std::string fault = FileSizeFault(path, kLargest, "a graph"); !fault.empty()) {
    errors.emplace_back(path, 0, fault);
    return {};
  }
  const std::streamoff size = in.tellg();
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    errors.emplace_back(path, 0, "cannot read the file");
    return {};
  }
  return Parse(text, path, errors);
}

DialogueGraph DialogueGraph::LoadFile(const std::string& path) {
  std::vector<LoadError> errors;
  DialogueGraph graph = LoadFile(path, errors);
  if (!errors.empty()) throw errors.front();
  return graph;
}

const std::string& DialogueGraph::SpeakerOf(const DialogueNode& node) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kEnd = "end";
  static const std::string kUnknown = "?";
  if (node.isEnd) return kEnd;
  // A node keeps speaker -1 when its statement could not be matched to a name, as can happen in a
  // graph returned along with faults.
  if (node.speaker < 0 || node.speaker >= static_cast<int>(speakers_.size())) return kUnknown;
  return speakers_[node.speaker];
}

int DialogueGraph::IndexOf(int number) const {
  auto it =
      std::lower_bound(index_.begin(), index_.end(), number,
                       [](const std::pair<int, int>& entry, int n) { return entry.first < n; });
  // lower_bound gives the first entry not below number, which may be a larger one. With the
  // numbers 1, 5 and 9, a search for 6 lands on 9, and the comparison turns that into -1.
  return it != index_.end() && it->first == number ? it->second : -1;
}

}  // namespace engine
