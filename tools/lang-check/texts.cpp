#include "tools/lang-check/texts.h"

#include <yaml-cpp/yaml.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "engine/core/yaml_load.h"
#include "engine/dialogue_graph/dialogue_graph.h"

namespace lang {

namespace {

std::string Relative(const std::string& path, const std::string& root) {
  std::error_code ec;
  std::string r = std::filesystem::relative(path, root, ec).generic_string();
  return ec || r.empty() ? path : r;
}

void Add(std::vector<PoEntry>& out, const YAML::Node& n, const std::string& ref,
         const std::string& comment) {
  if (!n || !n.IsScalar()) return;
  const std::string s = n.as<std::string>();
  if (s.find_first_not_of(" \t\n") == std::string::npos) return;
  PoEntry e;
  e.english = s;
  e.references = {ref + ":" + std::to_string(n.Mark().line + 1)};
  if (!comment.empty()) e.comments = {comment};
  out.push_back(std::move(e));
}

// The labels anywhere in a scene file: a TextLabel's `text`, however deep it is written.
void Labels(const YAML::Node& n, std::vector<PoEntry>& out, const std::string& ref,
            const std::string& object) {
  if (n.IsSequence()) {
    for (const auto& c : n) Labels(c, out, ref, object);
    return;
  }
  if (!n.IsMap()) return;
  std::string name = object;
  if (n["name"] && n["name"].IsScalar()) name = n["name"].as<std::string>();
  if (n["type"] && n["type"].IsScalar()) {
    const std::string type = n["type"].as<std::string>();
    if (type == "TextLabel") Add(out, n["text"], ref, name.empty() ? "" : "the label of " + name);
    // A component's words that it puts into a label itself (the pause card's for each
    // device): fields named ...Words.
    for (const auto& kv : n) {
      const std::string key = kv.first.as<std::string>();
      if (key.size() > 5 && key.compare(key.size() - 5, 5, "Words") == 0)
        Add(out, kv.second, ref, type + "'s " + key + (name.empty() ? "" : " on " + name));
    }
  }
  for (const auto& kv : n) Labels(kv.second, out, ref, name);
}

}  // namespace

std::vector<PoEntry> GraphTexts(const std::string& path, const std::string& root) {
  const engine::DialogueGraph graph = engine::DialogueGraph::LoadFile(path);
  const std::string ref = Relative(path, root);
  std::vector<PoEntry> out;
  for (int i = 0; i < graph.NodeCount(); ++i) {
    const engine::DialogueNode& node = graph.Node(i);
    if (node.isEnd) continue;
    const std::string speaker = graph.SpeakerOf(node);
    for (size_t k = 0; k < node.lines.size(); ++k) {
      if (node.lines[k].empty()) continue;
      PoEntry e;
      e.context = engine::LineId(graph.Name(), node, k);
      e.english = node.lines[k];
      std::string what = speaker + " says";
      if (node.IsQuestion())
        what = static_cast<int>(k) < node.ButtonCount()
                   ? speaker + " says, after answer " + std::to_string(k + 1)
                   : speaker + " says, when no answer comes";
      e.comments = {what + " (node " + std::to_string(node.number) + ")"};
      e.references = {ref};
      out.push_back(std::move(e));
    }
    for (size_t k = 0; k < node.extraStrings.size(); ++k) {
      PoEntry e;
      e.context = engine::ButtonId(graph.Name(), node, k);
      e.english = node.extraStrings[k];
      e.comments = {"answer button " + std::to_string(k + 1) + " of node " +
                    std::to_string(node.number) + ": a word or two"};
      e.references = {ref};
      out.push_back(std::move(e));
    }
  }
  return out;
}

std::vector<PoEntry> SceneTexts(const std::string& path, const std::string& root) {
  const YAML::Node doc = engine::LoadYamlFile(path);
  const std::string ref = Relative(path, root);
  std::vector<PoEntry> out;
  // The prompt table: each prompt and cue in the words of every device.
  for (const char* table : {"prompts", "cues"}) {
    if (!doc.IsMap() || !doc[table]) continue;
    for (const auto& row : doc[table])
      for (const char* device : {"touch", "keys", "mouse", "pad"})
        Add(out, row[device], ref,
            std::string(table) == "prompts" ? std::string("a prompt, for ") + device
                                            : std::string("a stuck player's cue, for ") + device);
  }
  Labels(doc, out, ref, "");
  return out;
}

std::vector<PoEntry> PageTexts(const std::string& path, const std::string& root) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open it");
  const std::string ref = Relative(path, root);
  std::vector<PoEntry> out;
  std::string line;
  int number = 0;
  auto add = [&](std::string text) {
    const size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
    if (a == std::string::npos) return;
    PoEntry e;
    e.english = text.substr(a, b - a + 1);
    e.references = {ref + ":" + std::to_string(number)};
    e.comments = {"the web page"};
    out.push_back(std::move(e));
  };
  while (std::getline(in, line)) {
    ++number;
    // One element a line, as the page is written: <p data-tr>words</p>.
    for (size_t at = line.find(" data-tr>"); at != std::string::npos;
         at = line.find(" data-tr>", at + 1)) {
      const size_t begin = at + 9, end = line.find('<', begin);
      if (end != std::string::npos) add(line.substr(begin, end - begin));
    }
    if (line.find(" data-tr-label") != std::string::npos) {
      const size_t a = line.find("aria-label=\"");
      if (a != std::string::npos) {
        const size_t b = line.find('"', a + 12);
        if (b != std::string::npos) add(line.substr(a + 12, b - a - 12));
      }
    }
  }
  return out;
}

std::vector<PoEntry> Merged(const std::vector<PoEntry>& entries) {
  std::vector<PoEntry> out;
  std::map<std::string, size_t> at;
  for (const PoEntry& e : entries) {
    auto [it, fresh] = at.emplace(e.Key(), out.size());
    if (fresh) {
      out.push_back(e);
      continue;
    }
    PoEntry& m = out[it->second];
    for (const auto& c : e.comments)
      if (std::find(m.comments.begin(), m.comments.end(), c) == m.comments.end())
        m.comments.push_back(c);
    for (const auto& r : e.references) m.references.push_back(r);
  }
  return out;
}

}  // namespace lang
