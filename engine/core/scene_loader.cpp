#include "engine/core/scene_loader.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <future>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/core/component.h"
#include "engine/core/data_number.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/job_pool.h"
#include "engine/core/load_error.h"
#include "engine/core/required_finds.h"
#include "engine/core/scene.h"
#include "engine/core/yaml_ahead.h"
#include "engine/core/yaml_load.h"
#include "engine/core/yaml_reader.h"

namespace engine {

// Shared between the parsing thread and the load without a lock. The thread fills parsed and
// assets before it sets done, and changes neither afterwards; the load touches them only after
// waiting on ready.
struct SceneFilesAhead::Files {
  std::map<std::string, YAML::Node> parsed;
  // The assets named in them that are parsed next, and the moment the scene's files are done.
  std::vector<std::shared_ptr<YamlAhead>> assets;
  std::promise<void> done;
  // Must stay declared after done: members are initialised in order of declaration, and this one
  // takes its future from done.
  std::shared_future<void> ready = done.get_future().share();
  // The parsed root of the file at path into root, once; false if there is none.
  bool Take(const std::string& path, YAML::Node& root) {
    // The key is the exact path text, so the same file spelled another way is not found. A file
    // included a second time is not found either, as the first take erased it, and ReadFile then
    // parses it from disk.
    auto it = parsed.find(path);
    if (it == parsed.end()) return false;
    root = it->second;
    parsed.erase(it);
    return true;
  }
};

namespace {

// Limits far above what the game's scenes use (five files, some 300 objects and 900
// components, 80 KB): a file that passes them costs without bound.
constexpr int kMostFiles = 64;
constexpr int kMostObjects = 20000;
constexpr int kMostComponents = 60000;
// 8 shifted left by 20 is 8,388,608 bytes, or 8 MiB, for one file.
constexpr unsigned long long kLargestFile = 8ull << 20;
// The scene file itself has depth 0, so a chain of nine files passes and the tenth fails. This
// also ends a file that includes itself.
constexpr int kDeepestInclude = 8;

// The YAML reader keeps one of two equal keys without a word (the last for some mappings,
// the first for others): a key given twice is an error at the second.
void CheckUniqueKeys(const YAML::Node& map, const std::string& file, const std::string& where) {
  std::set<std::string> seen;
  for (const auto& kv : map) {
    // Checked before the name is read, so that code running after this check can take
    // kv.first.Scalar() as the key's text.
    if (!kv.first.IsScalar())
      throw LoadError(file, LineOf(kv.first), where + ": a key must be a name");
    if (!seen.insert(kv.first.Scalar()).second)
      throw LoadError(file, LineOf(kv.first),
                      where + ": '" + kv.first.Scalar() + "' is given twice");
  }
}

// "1920x1080": the picture's width and height in design pixels, whole numbers.
Vec2 DesignResolution(const YAML::Node& value, const std::string& file) {
  // Also bounds the arithmetic below: another digit is accepted only while the number is at most
  // 16384, so it can reach 163849 at most and never overflows an int.
  constexpr int kLargest = 16384;
  const std::string& s = value.Scalar();
  int size[2] = {0, 0};
  int part = 0;
  bool digits = false;
  bool ok = !s.empty();
  for (char c : s) {
    // For "1920x1080" the digits build 1, 19, 192, 1920 in size[0], the x moves on to size[1], and
    // 1080 is built there. A digit after a number already above the limit falls through to the
    // failure branch.
    if (c >= '0' && c <= '9' && size[part] <= kLargest) {
      size[part] = size[part] * 10 + (c - '0');
      digits = true;
    } else if ((c == 'x' || c == 'X') && part == 0 && digits) {
      part = 1;
      // Cleared so that the second number needs a digit of its own: "1920x" ends with digits false
      // and is refused.
      digits = false;
    } else {
      ok = false;
      break;
    }
  }
  ok = ok && part == 1 && digits;
  // Catches what the loop lets by, such as 0x1080 or 99999x1, whose last digit was added while the
  // number was still 9999.
  for (int v : size) ok = ok && v >= 1 && v <= kLargest;
  if (!ok)
    throw LoadError(file, LineOf(value),
                    "designResolution must be WIDTHxHEIGHT in whole pixels from 1 to " +
                        std::to_string(kLargest) + ", like 1920x1080, not '" + s + "'");
  return {static_cast<float>(size[0]), static_cast<float>(size[1])};
}

// A component that exists in the scene but has no field values yet. The node shares the parsed
// tree and keeps it alive after ReadFile returns; the file name is kept for error messages.
struct PendingComponent {
  Component* component;
  YAML::Node node;
  std::string file;
};

class Loader;

// Applies one component's YAML mapping to its fields.
class YamlFieldApplier : public FieldVisitor {
 public:
  // Holds p by reference, so p must outlive the applier. One applier serves one component, because
  // used_ gathers the keys of a single mapping.
  YamlFieldApplier(Loader& loader, const PendingComponent& p,
                   std::vector<Assets::Wanted>* prefetch = nullptr)
      : loader_(loader), p_(p), prefetch_(prefetch) {}

  void Reject(const char* n, const std::string& what) override {
    // The fault is placed at the field's own line if the file gives the field, otherwise at the
    // line of the component.
    YAML::Node node = p_.node[n];
    Fail(node ? node : p_.node, n, what);
  }
  void Value(const char* n, bool& v) override { Scalar(n, v); }
  void Value(const char* n, int& v) override { Scalar(n, v); }
  void Value(const char* n, float& v) override { Scalar(n, v); }
  void Value(const char* n, std::string& v) override {
    // An absent key leaves the component's default, while a key with no value (null) empties the
    // text. Other scalars are taken as written, so 12 becomes "12".
    if (auto node = Get(n)) {
      if (node.IsNull())
        v.clear();
      else if (!node.IsScalar())
        Fail(node, n, "expected a text");
      else
        v = node.Scalar();
    }
  }
  void Value(const char* n, Vec2& v) override {
    if (auto node = Get(n)) {
      auto f = Floats(node, n, 2, 2);
      v = {f[0], f[1]};
    }
  }
  void Value(const char* n, Vec3& v) override {
    if (auto node = Get(n)) {
      auto f = Floats(node, n, 2, 3);
      // A list of two leaves z at 0: [4, 5] gives (4, 5, 0).
      v = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
    }
  }
  void Value(const char* n, Color& v) override {
    if (auto node = Get(n)) v = ParseColor(node, n);
  }
  void Value(const char* n, std::vector<int>& v) override { List(n, v); }
  void Value(const char* n, std::vector<float>& v) override { List(n, v); }
  void Value(const char* n, std::vector<std::string>& v) override { List(n, v); }
  void Object(const char* n, SceneObject*& r) override {
    if (auto node = Get(n)) r = ResolveObject(node, n);
  }
  void Objects(const char* n, std::vector<SceneObject*>& r) override {
    if (auto node = Get(n)) {
      if (!node.IsSequence()) Fail(node, n, "expected a list of object names");
      // The list in the file replaces the default entries instead of adding to them. An empty or
      // null item is kept as a null pointer, so positions match the file.
      r.clear();
      for (const auto& item : node) r.push_back(ResolveObject(item, n));
    }
  }
  void ComponentRef(const char* n, void* slot, ComponentAssign assign, Component*,
                    const std::type_info& type) override {
    if (auto node = Get(n)) AssignComponentFrom(node, n, slot, assign, type);
  }
  void ComponentRefs(const char* n, void* vec, size_t, void (*resize)(void*, size_t),
                     void* (*at)(void*, size_t), ComponentAssign assign,
                     Component* (*)(void*, size_t), const std::type_info& type) override {
    if (auto node = Get(n)) {
      if (!node.IsSequence()) Fail(node, n, "expected a list of object names");
      // Sized once before the loop, since at() hands out the address of an element and a later
      // resize could move it.
      resize(vec, node.size());
      for (size_t i = 0; i < node.size(); ++i)
        AssignComponentFrom(node[i], n, at(vec, i), assign, type);
    }
  }
  void AssetRef(const char* n, const std::type_info& type, void*& slot) override {
    if (auto node = Get(n)) slot = LoadAsset(node, n, type);
  }
  void AssetRefs(const char* n, const std::type_info& type, std::vector<void*>& slots) override {
    if (auto node = Get(n)) {
      if (!node.IsSequence()) Fail(node, n, "expected a list of asset paths");
      slots.clear();
      for (const auto& item : node) slots.push_back(LoadAsset(item, n, type));
    }
  }

  // Keys of the mapping that no field claimed.
  void CheckAllUsed() {
    // Has to run after Fields, which marks the known keys through Get. "type" and "enabled" are
    // exempt because ReadComponent has already dealt with them.
    for (const auto& kv : p_.node) {
      std::string key = kv.first.Scalar();
      if (key == "type" || key == "enabled" || used_.count(key)) continue;
      Fail(kv.first, key.c_str(), "unknown field of " + p_.component->TypeName());
    }
  }

  // Never returns, so callers that must give a value need no return after it. Defined below
  // Loader, like the other methods that use its members.
  [[noreturn]] void Fail(const YAML::Node& at, const char* field, const std::string& what);

 private:
  YAML::Node Get(const char* n) {
    // Marks the name as known even when the mapping lacks it. The returned node is false in a
    // condition only if the key is absent; a key with a null value still counts as given.
    used_.insert(n);
    YAML::Node node = p_.node[n];
    return node;
  }
  template <class T>
  void Scalar(const char* n, T& v) {
    if (auto node = Get(n)) v = As<T>(node, n);
  }
  template <class T>
  T As(const YAML::Node& node, const char* n) {
    if (!node.IsScalar()) Fail(node, n, "expected a single value");
    try {
      if constexpr (std::is_same_v<T, bool>) {
        const std::string& s = node.Scalar();
        // Compared by hand because yaml-cpp's own conversion to bool also accepts words such as
        // yes and on.
        if (s == "true") return true;
        if (s == "false") return false;
        Fail(node, n, "expected true or false, found \"" + s + "\"");
      } else if constexpr (std::is_same_v<T, float>) {
        // Read as a double, so that 1e39 is reported as too large rather than as infinite.
        double d = node.as<double>();
        // The fault text is worded to follow "expected", and an empty one means the number is
        // usable. The narrowing to float comes after this check.
        std::string fault = DataNumberFault(d);
        if (!fault.empty())
          Fail(node, n, "expected " + fault + ", found \"" + node.Scalar() + "\"");
        return static_cast<float>(d);
      } else {
        return node.as<T>();
      }
    } catch (const YAML::Exception&) {
      // Reached when yaml-cpp cannot convert the text: 3.5 for an int ends here as "expected a
      // whole number".
      Fail(node, n,
           std::string("expected ") + (std::is_same_v<T, int> ? "a whole number" : "a number") +
               ", found \"" + node.Scalar() + "\"");
    }
  }
  template <class T>
  void List(const char* n, std::vector<T>& v) {
    if (auto node = Get(n)) {
      if (!node.IsSequence()) Fail(node, n, "expected a list");
      v.clear();
      for (const auto& item : node) {
        if constexpr (std::is_same_v<T, std::string>) {
          // A null item is refused here, although a null value for a single text field means an
          // empty text.
          if (!item.IsScalar()) Fail(item, n, "expected a text");
          v.push_back(item.Scalar());
        } else {
          v.push_back(As<T>(item, n));
        }
      }
    }
  }
  std::vector<float> Floats(const YAML::Node& node, const char* n, size_t lo, size_t hi) {
    // Both bounds are inclusive. The message reads "2 or 3" and so suits ranges of one or two
    // sizes, which is what the callers pass.
    if (!node.IsSequence() || node.size() < lo || node.size() > hi)
      Fail(node, n,
           "expected a list of " + std::to_string(lo) +
               (lo == hi ? "" : " or " + std::to_string(hi)) + " numbers");
    std::vector<float> out;
    for (const auto& item : node) out.push_back(As<float>(item, n));
    return out;
  }
  Color ParseColor(const YAML::Node& node, const char* n) {
    // The text needs quotes in the file: YAML takes a bare # after a space as the start of a
    // comment, which leaves the value null and sends it to the list branch to fail.
    if (node.IsScalar() && !node.Scalar().empty() && node.Scalar()[0] == '#') {
      const std::string& s = node.Scalar();
      // The length is settled before hex runs, so that reading s[i + 1] stays inside the text.
      if (s.size() != 7 && s.size() != 9) Fail(node, n, "expected #rrggbb or #rrggbbaa");
      auto hex = [&](size_t i) {
        // Every digit counts: stoi would read "eg" as "e".
        if (!std::isxdigit(static_cast<unsigned char>(s[i])) ||
            !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
          Fail(node, n, "bad colour \"" + s + "\": expected hexadecimal digits 0-9, a-f");
        return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f;
      };
      // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5, and 0, with alpha 1 because there is no
      // fourth pair.
      return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    // A list gives the channels as plain numbers, with no division by 255; alpha is 1 when only
    // three are given.
    auto f = Floats(node, n, 3, 4);
    return {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
  }
  SceneObject* ResolveObject(const YAML::Node& node, const char* n);
  void AssignComponentFrom(const YAML::Node& node, const char* n, void* slot,
                           ComponentAssign assign, const std::type_info& type);
  void* LoadAsset(const YAML::Node& node, const char* n, const std::type_info& type);

  Loader& loader_;
  const PendingComponent& p_;
  std::set<std::string> used_;
  // When set, asset paths are only collected here (the first of the loader's two passes).
  std::vector<Assets::Wanted>* prefetch_;
};

class Loader {
 public:
  Loader(Engine& engine, const std::string& name, SceneFilesAhead::Files* ahead = nullptr)
      : engine_(engine), ahead_(ahead) {
    scene_ = std::make_unique<Scene>(&engine, name);
  }

  std::unique_ptr<Scene> Load(const std::string& path) {
    ReadFile(path, 0);
    CheckPlaces();
    CheckSingleInstances();
    // Pictures and rigs are loaded on all cores first; the pass below then finds them
    // loaded, and reports in order whatever is wrong.
    std::vector<Assets::Wanted> wanted;
    for (auto& p : pending_) {
      try {
        YamlFieldApplier collector(*this, p, &wanted);
        p.component->Fields(collector);
      } catch (const LoadError&) {
        // Reported by the pass below.
      }
    }
    engine_.GetAssets().Prefetch(wanted);
    for (auto& p : pending_) {
      YamlFieldApplier applier(*this, p);
      p.component->Fields(applier);
      applier.CheckAllUsed();
    }
    ApplyOverrides();
    CheckCollaborators();
    return std::move(scene_);
  }

  Scene& GetScene() { return *scene_; }
  Engine& GetEngine() { return engine_; }

 private:
  // Each number of a transform is bounded, but a chain of parents multiplies them: scales of
  // a million seven deep pass what a float holds, and the physics and the renderer would
  // take an infinite place.
  void CheckPlaces() const {
    for (const auto& [o, file, line] : placed_) {
      const Vec3 p = o->WorldPosition(), s = o->LossyWorldScale();
      const float r = o->WorldRotation();
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(s.x) &&
          std::isfinite(s.y) && std::isfinite(s.z) && std::isfinite(r))
        continue;
      throw LoadError(file, line,
                      "object '" + o->Path() +
                          "': its place in the world is not a finite number (its position and "
                          "scale and its parents' multiply past what a number holds)");
    }
  }

  // Two of a type that the others find by type: they would all talk to the first, and the
  // second would run on its own, half set up.
  void CheckSingleInstances() const {
    // The pointers refer to elements of pending_, which must not grow while they are in use;
    // reading is over by now.
    std::map<std::string, const PendingComponent*> first;
    for (const auto& p : pending_) {
      const auto* entry = ComponentRegistry::Instance().ByName(p.component->TypeName());
      if (!entry || !entry->singleInstance) continue;
      // try_emplace leaves an existing entry alone, so it still points to the first component when
      // a second one of that type turns up.
      auto [it, fresh] = first.try_emplace(entry->name, &p);
      if (fresh) continue;
      const PendingComponent& a = *it->second;
      throw LoadError(p.file, LineOf(p.node),
                      "object '" + p.component->Object().Path() + "': a second " + entry->name +
                          "; the scene has one already, on object '" +
                          a.component->Object().Path() + "' (" + a.file + ":" +
                          std::to_string(LineOf(a.node)) + ")");
    }
  }

  // A collaborator found by type that the scene lacks would otherwise be noticed only where
  // it is first used, deep in the story, or never; the load says it before anything wakes.
  void CheckCollaborators() const {
    for (const auto& p : pending_) {
      Collaborators need(*scene_, p.component);
      p.component->RequireFound(need);
      const std::vector<std::string> missing = need.Missing();
      if (missing.empty()) continue;
      throw LoadError(p.file, LineOf(p.node),
                      "object '" + p.component->Object().Path() + "', component " +
                          p.component->TypeName() + " needs " + WithArticle(missing.front()) +
                          " in the scene; there is none");
    }
  }

  void ReadFile(const std::string& path, int depth) {
    if (depth > kDeepestInclude) throw LoadError(path, 0, "includes nest too deeply");
    if (++filesRead_ > kMostFiles)
      throw LoadError(path, 0,
                      "the scene reads more than " + std::to_string(kMostFiles) +
                          " files through its includes");
    if (std::string fault = FileSizeFault(path, kLargestFile, "a scene file"); !fault.empty())
      throw LoadError(path, 0, fault);
    YAML::Node root;
    if (!(ahead_ && ahead_->Take(path, root))) root = LoadYamlFile(path);
    if (!root.IsMap()) throw LoadError(path, 1, "a scene file is a mapping with 'objects'");
    CheckUniqueKeys(root, path, "the scene file");
    for (const auto& kv : root) {
      std::string key = kv.first.Scalar();
      if (key != "settings" && key != "include" && key != "objects")
        throw LoadError(path, LineOf(kv.first), "unknown section '" + key + "'");
    }
    if (auto settings = root["settings"]) {
      if (!settings.IsMap()) throw LoadError(path, LineOf(settings), "settings must be a mapping");
      CheckUniqueKeys(settings, path, "settings");
      for (const auto& kv : settings) {
        if (!kv.second.IsScalar())
          throw LoadError(path, LineOf(kv.second),
                          "setting '" + kv.first.Scalar() + "' must be a single value");
        scene_->settings[kv.first.Scalar()] = kv.second.Scalar();
        if (kv.first.Scalar() == "designResolution")
          scene_->SetDesignSize(DesignResolution(kv.second, path));
      }
    }
    if (auto objects = root["objects"]) {
      if (!objects.IsSequence()) throw LoadError(path, LineOf(objects), "objects must be a list");
      for (const auto& o : objects) ReadObject(o, nullptr, path);
    }
    if (auto include = root["include"]) {
      if (!include.IsSequence())
        throw LoadError(path, LineOf(include), "include must be a list of files");
      auto dir = FsPath(path).parent_path();
      for (const auto& f : include) {
        if (!f.IsScalar()) throw LoadError(path, LineOf(f), "include must name files");
        if (std::string fault = Assets::PathFault(f.Scalar()); !fault.empty())
          throw LoadError(path, LineOf(f), "include " + f.Scalar() + ": " + fault);
        auto p = Utf8(dir / FsPath(f.Scalar()));
        // The error-code form: a name too long for the system is "not found", not a throw.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(FsPath(p), ec))
          throw LoadError(path, LineOf(f), "included file not found: " + f.Scalar());
        ReadFile(p, depth + 1);
      }
    }
  }

  void ReadObject(const YAML::Node& n, SceneObject* parent, const std::string& file) {
    if (!n.IsMap()) throw LoadError(file, LineOf(n), "an object is a mapping with a name");
    CheckUniqueKeys(n, file, "an object");
    auto name = n["name"];
    if (!name || !name.IsScalar() || name.Scalar().empty())
      throw LoadError(file, LineOf(n), "object without a name");
    // YAML aliases let a small file name the same objects over and over.
    if (++objectsRead_ > kMostObjects)
      throw LoadError(file, LineOf(n),
                      "the scene has more than " + std::to_string(kMostObjects) + " objects");
    SceneObject* o = scene_->CreateObject(name.Scalar(), parent);
    placed_.push_back({o, file, LineOf(n)});
    std::string where = "object '" + o->Path() + "'";
    auto number = [&](const YAML::Node& x, const char* key) {
      double d = 0;
      try {
        if (!x.IsScalar()) throw YAML::Exception(x.Mark(), "");
        d = x.as<double>();
      } catch (const YAML::Exception&) {
        throw LoadError(file, LineOf(x), where + ", " + key + ": expected a number");
      }
      std::string fault = DataNumberFault(d);
      if (!fault.empty())
        throw LoadError(
            file, LineOf(x),
            where + ", " + key + ": expected " + fault + ", found \"" + x.Scalar() + "\"");
      return static_cast<float>(d);
    };
    auto floats = [&](const YAML::Node& v, const char* key, size_t count) {
      if (!v.IsSequence() || v.size() < 2 || v.size() > count)
        throw LoadError(file, LineOf(v), where + ", " + key + ": expected a list of numbers");
      std::vector<float> out;
      for (const auto& x : v) out.push_back(number(x, key));
      if (out.size() < 3) out.push_back(key == std::string("scale") ? 1.0f : 0.0f);
      return out;
    };
    for (const auto& kv : n) {
      std::string key = kv.first.Scalar();
      const YAML::Node& v = kv.second;
      if (key == "name") continue;
      if (key == "tag") {
        if (!v.IsNull() && !v.IsScalar())
          throw LoadError(file, LineOf(v), where + ", tag: expected one tag, a text");
        o->tag = v.IsNull() ? "" : v.Scalar();
      } else if (key == "active") {
        if (!v.IsScalar() || (v.Scalar() != "true" && v.Scalar() != "false"))
          throw LoadError(file, LineOf(v), where + ", active: expected true or false");
        o->SetActive(v.Scalar() == "true");
      } else if (key == "position") {
        auto f = floats(v, "position", 3);
        o->localPosition = {f[0], f[1], f[2]};
      } else if (key == "scale") {
        auto f = floats(v, "scale", 3);
        o->localScale = {f[0], f[1], f[2]};
      } else if (key == "rotation") {
        o->localRotation = number(v, "rotation");
      } else if (key == "components") {
        if (!v.IsSequence())
          throw LoadError(file, LineOf(v), where + ": components must be a list");
        for (const auto& c : v) ReadComponent(c, o, file);
      } else if (key == "children") {
        if (!v.IsSequence()) throw LoadError(file, LineOf(v), where + ": children must be a list");
        for (const auto& c : v) ReadObject(c, o, file);
      } else {
        throw LoadError(file, LineOf(kv.first), where + ": unknown key '" + key + "'");
      }
    }
  }

  void ReadComponent(const YAML::Node& c, SceneObject* o, const std::string& file) {
    std::string where = "object '" + o->Path() + "'";
    // The type is needed before the check for double keys, whose message names it. A type given
    // twice is still caught there.
    if (!c.IsMap() || !c["type"] || !c["type"].IsScalar())
      throw LoadError(file, LineOf(c), where + ": a component needs a type");
    std::string type = c["type"].Scalar();
    CheckUniqueKeys(c, file, where + ", component " + type);
    if (++componentsRead_ > kMostComponents)
      throw LoadError(file, LineOf(c),
                      "the scene has more than " + std::to_string(kMostComponents) + " components");
    Component* comp = scene_->AddComponent(o, type);
    if (!comp)
      throw LoadError(file, LineOf(c["type"]), where + ": unknown component type '" + type + "'");
    // Set at once because it belongs to the loader's format, not to the component's fields.
    if (auto en = c["enabled"]) {
      if (!en.IsScalar() || (en.Scalar() != "true" && en.Scalar() != "false"))
        throw LoadError(file, LineOf(en),
                        where + ", component " + type + ", enabled: expected true or false");
      comp->enabled = en.Scalar() == "true";
    }
    // The other fields wait here, because they may refer to objects not read yet. The order of the
    // queue decides which fault is reported first.
    pending_.push_back({comp, c, file});
  }

  void ApplyOverrides() {
    // An override reaches each component of its type. It is dressed up as a mapping with a single
    // field, so it is parsed and checked like a value from a file, and the fields it does not name
    // keep their values.
    for (const auto& ov : engine_.Overrides()) {
      for (Component* comp : scene_->AllComponents()) {
        if (comp->TypeName() != ov.componentType) continue;
        YAML::Node node;
        node["type"] = ov.componentType;
        node[ov.field] = ov.value;
        // This text stands in for the file name in error messages.
        PendingComponent p{comp, node, "(command line)"};
        YamlFieldApplier applier(*this, p);
        comp->Fields(applier);
      }
    }
  }

  Engine& engine_;
  std::unique_ptr<Scene> scene_;
  std::vector<PendingComponent> pending_;
  SceneFilesAhead::Files* ahead_;
  // Every object read, with where it was read, for the checks of the whole scene.
  struct Placed {
    SceneObject* object;
    std::string file;
    int line;
  };
  std::vector<Placed> placed_;
  int filesRead_ = 0;
  int objectsRead_ = 0;
  int componentsRead_ = 0;
};

void YamlFieldApplier::Fail(const YAML::Node& at, const char* field, const std::string& what) {
  throw LoadError(p_.file, LineOf(at),
                  "object '" + p_.component->Object().Path() + "', component " +
                      p_.component->TypeName() + ", field '" + field + "': " + what);
}

SceneObject* YamlFieldApplier::ResolveObject(const YAML::Node& node, const char* n) {
  // Null or an empty text is a deliberate "no object" and gives a null pointer, not an error.
  if (node.IsNull() || (node.IsScalar() && node.Scalar().empty())) return nullptr;
  if (!node.IsScalar()) Fail(node, n, "expected an object name");
  const std::string& name = node.Scalar();
  Scene& scene = loader_.GetScene();
  SceneObject* o = scene.FindObject(name);
  if (!o) {
    // The count only chooses the message: a bare name borne by two or more objects asks for a
    // path, while anything else is reported as not found.
    if (name.find('/') == std::string::npos && scene.CountObjectsNamed(name) > 1)
      Fail(node, n, "the name '" + name + "' is shared by several objects; use a path a/b");
    Fail(node, n, "no object called '" + name + "'");
  }
  return o;
}

void YamlFieldApplier::AssignComponentFrom(const YAML::Node& node, const char* n, void* slot,
                                           ComponentAssign assign, const std::type_info& type) {
  SceneObject* o = ResolveObject(node, n);
  if (!o) {
    // Goes through assign even for null, since slot is a void pointer whose real type is known
    // only to that function.
    assign(slot, nullptr);
    return;
  }
  // assign accepts or refuses each component by its type; the first one accepted, in the object's
  // order, is used.
  for (auto& c : o->Components())
    if (assign(slot, c.get())) return;
  Fail(node, n, "object '" + o->Path() + "' has no " + ComponentRegistry::Instance().NameOf(type));
}

void* YamlFieldApplier::LoadAsset(const YAML::Node& node, const char* n,
                                  const std::type_info& type) {
  if (node.IsNull() || (node.IsScalar() && node.Scalar().empty())) return nullptr;
  if (!node.IsScalar()) Fail(node, n, "expected an asset path");
  // Collecting only: the type, path and design height are noted, the same three that LoadAny gets
  // in the second pass.
  if (prefetch_) {
    prefetch_->push_back({&type, node.Scalar(), loader_.GetScene().DesignSize().y});
    return nullptr;
  }
  try {
    return loader_.GetEngine().GetAssets().LoadAny(type, node.Scalar(),
                                                   loader_.GetScene().DesignSize().y);
  } catch (const LoadError& e) {
    // The message of a LoadError is passed on as it is and gains the scene's file, line and field;
    // other exceptions get the asset's path in front as well.
    Fail(node, n, e.what());
  } catch (const std::exception& e) {
    // A loader or the file system may throw something else (a path the system refuses);
    // the scene's line is still the place to look.
    Fail(node, n, node.Scalar() + ": " + e.what());
  }
}

// What a load would read, as far as it parses: the file, then what it includes, in order.
// Whatever goes wrong is left for the load to find and report.
void ParseAhead(const std::string& path, int depth, std::map<std::string, YAML::Node>& parsed) {
  if (depth > kDeepestInclude || parsed.size() >= static_cast<size_t>(kMostFiles) ||
      parsed.count(path))
    return;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(FsPath(path), ec);
  if (ec || bytes > kLargestFile) return;
  try {
    const YAML::Node root = LoadYamlFile(path);
    parsed[path] = root;
    const YAML::Node include = root.IsMap() ? root["include"] : YAML::Node();
    if (!include.IsSequence()) return;
    const auto dir = FsPath(path).parent_path();
    for (const auto& f : include) {
      if (!f.IsScalar() || !Assets::PathFault(f.Scalar()).empty()) return;
      const auto p = Utf8(dir / FsPath(f.Scalar()));
      if (!std::filesystem::is_regular_file(FsPath(p), ec)) return;
      ParseAhead(p, depth + 1, parsed);
    }
  } catch (...) {
  }
}

// The paths of the assets named anywhere in node that end in one of endings.
void FindAssets(const YAML::Node& node, const std::vector<std::string>& endings,
                std::vector<std::string>& found) {
  if (node.IsScalar()) {
    const std::string& s = node.Scalar();
    for (const auto& e : endings)
      if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) {
        if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        break;
      }
  } else if (node.IsSequence()) {
    for (const auto& item : node) FindAssets(item, endings, found);
  } else if (node.IsMap()) {
    // Looks at the values only; a key that happens to end like an asset is ignored.
    for (const auto& kv : node) FindAssets(kv.second, endings, found);
  }
}

std::unique_ptr<Scene> LoadFrom(Engine& engine, const std::string& sceneName,
                                const std::string& path, SceneFilesAhead::Files* ahead) {
  Loader loader(engine, sceneName, ahead);
  return loader.Load(path);
}

std::string ScenePath(const std::string& sceneName) { return "scenes/" + sceneName + ".yaml"; }

}  // namespace

SceneFilesAhead::SceneFilesAhead(std::vector<std::string> assetRoots, const std::string& sceneName,
                                 std::vector<std::string> assetEndings)
    : files_(std::make_unique<Files>()) {
  // Without threads the parsed list stays empty, Wait returns at once, and the load reads the
  // files itself.
  if (!JobPool::ThreadsAvailable()) return;
  // An Assets of its own, so the thread resolves paths without touching the engine's. The thread
  // shares ownership of it.
  auto assets = std::make_shared<Assets>(std::move(assetRoots));
  const std::string path = assets->Resolve(ScenePath(sceneName));
  // A missing scene is not reported here; LoadSceneFile does that when the load is asked for.
  if (path.empty()) return;
  try {
    // The raw pointer to the files stays valid because the destructor joins the thread before
    // files_ is destroyed.
    thread_ = std::thread([path, assets, endings = std::move(assetEndings), files = files_.get()] {
      ParseAhead(path, 0, files->parsed);
      if (!endings.empty()) {
        std::vector<std::string> named;
        try {
          for (const auto& [file, root] : files->parsed) FindAssets(root, endings, named);
        } catch (...) {
        }
        for (const auto& a : named) {
          // At most 64 assets are taken up; those beyond that are left to be loaded in the usual
          // way.
          if (files->assets.size() >= static_cast<size_t>(kMostFiles)) break;
          // Resolved as the assets will resolve it, so that the loader finds it by its path.
          std::string full = assets->Resolve(a);
          if (!full.empty()) files->assets.push_back(std::make_shared<YamlAhead>(full));
        }
      }
      // Releases the load as soon as both lists are complete, while the thread goes on to the
      // assets. From here on the asset list is read by both sides, so neither may change it.
      files->done.set_value();
      for (const auto& a : files->assets) a->Claim();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the load reads the files itself.
  }
}

SceneFilesAhead::~SceneFilesAhead() {
  // Waits for the work on the assets too, not only for the scene's files.
  if (thread_.joinable()) thread_.join();
}

SceneFilesAhead::Files& SceneFilesAhead::Wait() {
  // Without a thread nothing would ever set done, and waiting would block for good.
  if (thread_.joinable()) files_->ready.wait();
  return *files_;
}

std::unique_ptr<Scene> LoadScenePath(Engine& engine, const std::string& sceneName,
                                     const std::string& path) {
  // The path is used as given, without a search through the asset folders.
  return LoadFrom(engine, sceneName, path, nullptr);
}

std::unique_ptr<Scene> LoadSceneFile(Engine& engine, const std::string& sceneName,
                                     SceneFilesAhead* ahead) {
  std::string rel = ScenePath(sceneName);
  std::string path = engine.GetAssets().Resolve(rel);
  if (path.empty())
    throw LoadError(rel, 0, "scene \"" + sceneName + "\" not found in the asset folders");
  // Blocks until the scene's files are parsed. A parsed file is used only if its path was resolved
  // to the same text as here; otherwise it is read again.
  SceneFilesAhead::Files* files = ahead ? &ahead->Wait() : nullptr;
  // Handed over before the load starts, so that the parses begun ahead are known when the loaders
  // ask for these assets.
  if (files)
    for (const auto& a : files->assets) engine.GetAssets().KeepAhead(a);
  return LoadFrom(engine, sceneName, path, files);
}

}  // namespace engine
