#pragma once
// What the readers of the engine's YAML data files (rigs, animators) share: every fault is a
// LoadError at its line of the file, and keys, numbers and pairs are checked and worded alike.

#include <yaml-cpp/yaml.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The 1-based line of a node; 0 where yaml-cpp knows none.
int LineOf(const YAML::Node& n);

// The document read() parses; yaml-cpp's faults (bad syntax, nesting too deep, an unreadable
// file) become LoadErrors at their line of file.
YAML::Node ReadYaml(const std::string& file, const std::function<YAML::Node()>& read);

// The index of the entry called name in a list of entries with a `name`; -1 if none is.
template <class T>
int IndexByName(const std::vector<T>& entries, std::string_view name) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return static_cast<int>(i);
  return -1;
}

// The checks of one file's values. what names the value in the message ("bone 'arm' x").
class YamlReader {
 public:
  explicit YamlReader(std::string file) : file_(std::move(file)) {}
  const std::string& File() const { return file_; }

  [[noreturn]] void Fail(const YAML::Node& at, const std::string& what) const;
  // Fails at the first key of map that allowed does not hold, naming where it stands and
  // the keys that may.
  void CheckKeys(const YAML::Node& map, std::initializer_list<const char*> allowed,
                 const std::string& where) const;
  bool Bool(const YAML::Node& n, const std::string& what) const;
  // A number as data numbers are (DataNumberFault).
  float Number(const YAML::Node& n, const std::string& what) const;
  Vec2 Pair(const YAML::Node& n, const std::string& what) const;
  // Fails at list (a sequence or a mapping) if it holds more than most entries: "the rig
  // has 30000 bones; a rig has at most 1000". Checked before the entries are read, since
  // reading them costs by their number (each name is looked for among the others).
  void AtMost(const YAML::Node& list, size_t most, const std::string& holder, const char* items,
              const std::string& kind) const;

 private:
  std::string file_;
};

}  // namespace engine
