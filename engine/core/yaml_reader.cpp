#include "engine/core/yaml_reader.h"

#include <yaml-cpp/depthguard.h>

#include <algorithm>
#include <fstream>

#include "engine/core/data_number.h"
#include "engine/core/files.h"
#include "engine/core/load_error.h"

namespace engine {

int LineOf(const YAML::Node& n) { return n.Mark().line >= 0 ? n.Mark().line + 1 : 0; }

YAML::Node ReadYaml(const std::string& file, const std::function<YAML::Node()>& read) {
  auto line = [](const YAML::Mark& m) { return m.line >= 0 ? m.line + 1 : 0; };
  // DeepRecursion derives from ParserException, so it has to be caught first; below it, a nesting
  // fault would be worded as bad syntax.
  try {
    return read();
  } catch (const YAML::DeepRecursion& e) {
    throw LoadError(
        file, line(e.mark),
        "lists and mappings nest more than " + std::to_string(e.depth()) + " levels deep");
  } catch (const YAML::ParserException& e) {
    throw LoadError(file, line(e.mark), "not valid YAML: " + e.msg);
  } catch (const YAML::BadFile&) {
    throw LoadError(file, 0, "cannot be read");
  }
}

void YamlReader::Fail(const YAML::Node& at, const std::string& what) const {
  throw LoadError(file_, LineOf(at), what);
}

void YamlReader::CheckKeys(const YAML::Node& map, std::initializer_list<const char*> allowed,
                           const std::string& where) const {
  for (const auto& kv : map) {
    const std::string key = kv.first.Scalar();
    // The comparison is exact and case-sensitive: with "x" allowed, "X" is refused.
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
      std::string list;
      for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      Fail(kv.first, "unknown key '" + key + "' in " + where + " (expected " + list + ")");
    }
  }
}

bool YamlReader::Bool(const YAML::Node& n, const std::string& what) const {
  if (n.IsScalar() && n.Scalar() == "true") return true;
  if (n.IsScalar() && n.Scalar() == "false") return false;
  Fail(n, what + " must be true or false");
}

float YamlReader::Number(const YAML::Node& n, const std::string& what) const {
  if (!n.IsScalar()) Fail(n, what + " must be a number");
  double v = 0;
  try {
    v = n.as<double>();
  } catch (const YAML::Exception&) {
    // Fail does not return, so past this point v holds a converted number.
    Fail(n, what + " must be a number, not \"" + n.Scalar() + "\"");
  }
  std::string fault = DataNumberFault(v);
  if (!fault.empty()) Fail(n, what + " must be " + fault + ", not \"" + n.Scalar() + "\"");
  return static_cast<float>(v);
}

void YamlReader::AtMost(const YAML::Node& list, size_t most, const std::string& holder,
                        const char* items, const std::string& kind) const {
  if (list.size() > most)
    Fail(list, holder + " has " + std::to_string(list.size()) + " " + items + "; " + kind +
                   " has at most " + std::to_string(most));
}

Vec2 YamlReader::Pair(const YAML::Node& n, const std::string& what) const {
  // The size is checked before n[0] and n[1] are read; a fault in either number is then reported
  // under the same name, what.
  if (!n.IsSequence() || n.size() != 2) Fail(n, what + " must be a list of two numbers");
  return {Number(n[0], what), Number(n[1], what)};
}

}  // namespace engine
