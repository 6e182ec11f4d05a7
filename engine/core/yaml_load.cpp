#include "engine/core/yaml_load.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/eventhandler.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/files.h"
#include "engine/core/load_error.h"
#include "engine/core/utf8.h"

namespace engine {

namespace {

int LineOfMark(const YAML::Mark& m) { return m.line >= 0 ? m.line + 1 : 0; }

// Walks the parser's events once, before any tree is built.
class ShapeCheck : public YAML::EventHandler {
 public:
  explicit ShapeCheck(const std::string& file) : file_(file) {}

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Leaf(mark, anchor); }
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    if (anchor < open_.size() && open_[anchor])
      throw LoadError(file_, LineOfMark(mark),
                      "an alias inside the list or mapping it names: the value would hold "
                      "itself without end");
    Add(mark, anchor < sizes_.size() ? sizes_[anchor] : 1);
  }
  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string&) override {
    CheckTag(mark, tag);
    Leaf(mark, anchor);
  }
  void OnSequenceStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    Open(mark, tag, anchor);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    Open(mark, tag, anchor);
  }
  void OnMapEnd() override { Close(); }

 private:
  struct Frame {
    YAML::anchor_t anchor;
    std::uint64_t size;
  };

  void CheckTag(const YAML::Mark& mark, const std::string& tag) const {
    // "?" and "!" are what yaml-cpp gives a plain and a quoted value that carry no tag.
    if (tag.empty() || tag == "?" || tag == "!") return;
    const std::string core = "tag:yaml.org,2002:";
    const std::string shown = tag.rfind(core, 0) == 0 ? "!!" + tag.substr(core.size()) : tag;
    throw LoadError(file_, LineOfMark(mark),
                    "the tag " + shown +
                        " is not read here: the values are plain text, "
                        "numbers, lists and mappings, without tags");
  }
  void Leaf(const YAML::Mark& mark, YAML::anchor_t anchor) {
    Record(anchor, 1);
    Add(mark, 1);
  }
  void Open(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor) {
    CheckTag(mark, tag);
    Count(mark, 1);
    if (anchor != YAML::NullAnchor) {
      if (open_.size() <= anchor) open_.resize(anchor + 1, false);
      open_[anchor] = true;
    }
    stack_.push_back({anchor, 1});
  }
  void Close() {
    const Frame f = stack_.back();
    stack_.pop_back();
    if (f.anchor != YAML::NullAnchor) open_[f.anchor] = false;
    Record(f.anchor, f.size);
    if (!stack_.empty()) stack_.back().size = Sum(stack_.back().size, f.size);
  }
  void Record(YAML::anchor_t anchor, std::uint64_t size) {
    if (anchor == YAML::NullAnchor) return;
    if (sizes_.size() <= anchor) sizes_.resize(anchor + 1, 0);
    sizes_[anchor] = size;
  }
  // n values more in the file, all of them under the open collection.
  void Add(const YAML::Mark& mark, std::uint64_t n) {
    Count(mark, n);
    if (!stack_.empty()) stack_.back().size = Sum(stack_.back().size, n);
  }
  void Count(const YAML::Mark& mark, std::uint64_t n) {
    total_ = Sum(total_, n);
    if (total_ > kMostYamlValues)
      throw LoadError(file_, LineOfMark(mark),
                      "the file stands for more than " + std::to_string(kMostYamlValues) +
                          " values once its aliases are expanded");
  }
  static std::uint64_t Sum(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
  }

  const std::string& file_;
  std::vector<Frame> stack_;
  std::vector<std::uint64_t> sizes_;
  std::vector<bool> open_;
  std::uint64_t total_ = 0;
};

}  // namespace

YAML::Node LoadYaml(std::string_view text, const std::string& file) {
  if (const size_t bad = Utf8Fault(text); bad != std::string_view::npos) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[bad]));
    throw LoadError(
        file, LineAt(text, bad),
        std::string("the text is not UTF-8 (byte ") + byte + "); save the file as UTF-8");
  }
  const std::string copy(text);
  try {
    {
      std::istringstream in(copy);
      YAML::Parser parser(in);
      ShapeCheck check(file);
      parser.HandleNextDocument(check);
    }
    return YAML::Load(copy);
  } catch (const YAML::DeepRecursion& e) {
    throw LoadError(
        file, LineOfMark(e.mark),
        "lists and mappings nest more than " + std::to_string(e.depth()) + " levels deep");
  } catch (const YAML::ParserException& e) {
    throw LoadError(file, LineOfMark(e.mark), "not valid YAML: " + e.msg);
  }
}

YAML::Node LoadYamlFile(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  if (!in) throw LoadError(path, 0, "cannot be read");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) throw LoadError(path, 0, "cannot be read");
  return LoadYaml(bytes.str(), path);
}

}  // namespace engine
