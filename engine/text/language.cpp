#include "engine/text/language.h"

#include <yaml-cpp/yaml.h>

#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/yaml_load.h"
#include "engine/text/string_table.h"
#include "engine/text/text_label.h"

namespace engine {

namespace {

constexpr const char* kListFile = "lang/languages.yaml";

class LanguageSystem : public EngineSystem {
 public:
  explicit LanguageSystem(Engine& engine) : engine_(engine) {}

  const std::vector<LanguageInfo>& List() {
    if (!listed_) ReadList();
    return list_;
  }
  const LanguageInfo& Current() { return List()[current_]; }

  bool Set(const std::string& code) {
    const auto& list = List();
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].code != code) continue;
      if (i == current_) return true;
      Prepare(list[i]);
      current_ = i;
      ++generation_;
      engine_.Config().language = code;
      return true;
    }
    return false;
  }

  const StringTable* Table() {
    auto it = tables_.find(Current().code);
    return it == tables_.end() ? nullptr : &it->second;
  }
  Font* CurrentFont() {
    auto it = fonts_.find(Current().code);
    return it == fonts_.end() ? nullptr : it->second.get();
  }
  int Generation() const { return generation_; }

 private:
  void ReadList() {
    listed_ = true;
    list_ = {{"en", "English", ""}};
    const std::string path = engine_.GetAssets().Resolve(kListFile);
    if (path.empty()) return;  // a game without translations
    const YAML::Node root = LoadYamlFile(path);
    for (const YAML::Node& n : root["languages"]) {
      const int line = n.Mark().line + 1;
      if (!n.IsMap() || !n["code"] || !n["name"])
        throw LoadError(path, line, "a language needs a code and its own name");
      LanguageInfo info{n["code"].as<std::string>(), n["name"].as<std::string>(),
                        n["font"] ? n["font"].as<std::string>() : ""};
      if (info.code == "en") {
        list_[0].name = info.name;
        continue;
      }
      for (const auto& other : list_)
        if (other.code == info.code)
          throw LoadError(path, line, "\"" + info.code + "\" is listed twice");
      list_.push_back(std::move(info));
    }
  }

  void Prepare(const LanguageInfo& info) {
    if (info.code != "en" && !tables_.count(info.code)) {
      const std::string file = "lang/" + info.code + ".mo";
      const std::string path = engine_.GetAssets().Resolve(file);
      if (path.empty())
        Log("no translations for " + info.name + " (" + file + "): its texts are shown in English");
      tables_[info.code] = path.empty() ? StringTable() : StringTable::LoadFile(path);
    }
    if (!info.font.empty() && !fonts_.count(info.code)) {
      const std::string path = engine_.GetAssets().Resolve(info.font);
      if (path.empty())
        throw LoadError(kListFile, 0,
                        "the typeface of " + info.name + ", " + info.font +
                            ", is missing (the build makes it)");
      fonts_[info.code] = std::make_unique<Font>(path);
    }
  }

  Engine& engine_;
  bool listed_ = false;
  std::vector<LanguageInfo> list_;
  size_t current_ = 0;
  int generation_ = 0;
  std::map<std::string, StringTable> tables_;
  std::map<std::string, std::unique_ptr<Font>> fonts_;
};

LanguageSystem& System(Engine& engine) {
  if (auto* s = engine.GetSystem<LanguageSystem>()) return *s;
  auto* s = engine.AddSystem(std::make_unique<LanguageSystem>(engine));
  // A language asked for before the system was made (the command line, the system's own).
  const std::string wanted = engine.Config().language;
  if (!wanted.empty() && !s->Set(wanted))
    Log("no language \"" + wanted + "\" among the game's: the texts are shown in English");
  return *s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

const std::vector<LanguageInfo>& Languages(Engine& engine) { return System(engine).List(); }
const LanguageInfo& CurrentLanguage(Engine& engine) { return System(engine).Current(); }
bool SetLanguage(Engine& engine, const std::string& code) { return System(engine).Set(code); }
int LanguageGeneration(Engine& engine) { return System(engine).Generation(); }
Font* LanguageFont(Engine& engine) { return System(engine).CurrentFont(); }

std::string MatchLanguage(const std::vector<LanguageInfo>& listed,
                          const std::vector<std::string>& preferences) {
  for (const std::string& p : preferences) {
    // "de_AT.UTF-8@euro" and "de-AT" both name German first.
    const std::string tag = Lower(p.substr(0, p.find_first_of(".@")));
    const std::string primary = tag.substr(0, tag.find_first_of("_-"));
    for (const auto& l : listed)
      if (Lower(l.code) == tag) return l.code;
    for (const auto& l : listed)
      if (Lower(l.code) == primary) return l.code;
  }
  return "en";
}

std::string Translate(Engine& engine, const std::string& english) {
  return Translate(engine, "", english);
}

std::string Translate(Engine& engine, const std::string& context, const std::string& english) {
  if (english.empty()) return english;
  const StringTable* table = System(engine).Table();
  if (!table) return english;
  const std::string* t = table->Find(context, english);
  return t ? *t : english;
}

std::string FillIn(std::string text,
                   const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [name, value] : values) {
    const std::string key = "{" + name + "}";
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  return text;
}

}  // namespace engine
