// lang-check: the translators' template, the check of each language, and the characters a
// language's typeface must have.
//
//   lang-check pot OUT.pot ASSETS [MORE.pot...]   every text of the graphs and scenes, with
//                                                 the texts of MORE (the code's, by xgettext)
//   lang-check check TEMPLATE.pot LANG.po... [--strict]
//   lang-check chars OUT.txt TEMPLATE.pot LANG.po...
//   lang-check page-texts OUT.js LANG.po...       the web page's translations, for the page
//
// check reports, for each language: texts not translated (shown in English), translations
// of texts that are gone or whose English has changed (stale: shown in English), and as
// faults a translation that drops or adds a placeholder, the typewriter's tag, a gap for a
// picture, or runs past its length. Faults fail it; with --strict the missing and stale do
// too.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "engine/dialogue_graph/dialogue_graph.h"
#include "tools/lang-check/po_file.h"
#include "tools/lang-check/texts.h"

namespace {

namespace fs = std::filesystem;

// An answer button holds about this many columns at its size.
constexpr int kButtonColumns = 16;

std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const int n = b < 0x80           ? 1
                  : (b >> 5) == 0x6  ? 2
                  : (b >> 4) == 0xE  ? 3
                  : (b >> 3) == 0x1E ? 4
                                     : 1;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < n && i + k < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += n;
  }
  return out;
}

std::string Encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Characters of the scripts set wide (Chinese characters, kana, full-width forms) take two
// columns.
int Columns(const std::string& s) {
  int n = 0;
  for (char32_t c : Decode(s))
    n +=
        (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60)
            ? 2
            : 1;
  return n;
}

std::multiset<std::string> Placeholders(const std::string& s) {
  std::multiset<std::string> out;
  for (size_t a = s.find('{'); a != std::string::npos; a = s.find('{', a + 1)) {
    const size_t b = s.find('}', a);
    if (b == std::string::npos) break;
    out.insert(s.substr(a, b - a + 1));
  }
  return out;
}

// Runs of three blanks or more leave room for a picture drawn over the words.
int Gaps(const std::string& s) {
  int gaps = 0;
  for (size_t i = 0; i < s.size();) {
    size_t j = i;
    while (j < s.size() && s[j] == ' ') ++j;
    if (j - i >= 3) ++gaps;
    i = j > i ? j : i + 1;
  }
  return gaps;
}

std::string Shown(const lang::PoEntry& e) {
  return e.context.empty() ? "\"" + e.english + "\"" : e.context + " (\"" + e.english + "\")";
}

bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream old;
  if (in) old << in.rdbuf();
  if (in && old.str() == text) return true;
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

std::vector<lang::PoEntry> Live(const std::vector<lang::PoEntry>& entries) {
  std::vector<lang::PoEntry> out;
  for (const auto& e : entries)
    if (!e.obsolete && !(e.context.empty() && e.english.empty())) out.push_back(e);
  return out;
}

int Pot(int argc, char** argv) {
  if (argc < 4)
    return std::fprintf(stderr, "usage: lang-check pot OUT.pot ASSETS [MORE.pot...]\n"), 2;
  const std::string out = argv[2], assets = argv[3];
  const std::string root = fs::path(assets).parent_path().string();
  std::vector<lang::PoEntry> all;
  std::vector<fs::path> files;
  for (const char* folder : {"dialogue", "scenes"})
    if (fs::is_directory(fs::path(assets) / folder))
      for (const auto& f : fs::directory_iterator(fs::path(assets) / folder))
        files.push_back(f.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::vector<lang::PoEntry> got;
    if (f.extension() == ".graph")
      got = lang::GraphTexts(f.string(), root);
    else if (f.extension() == ".yaml" && f.parent_path().filename() == "scenes")
      got = lang::SceneTexts(f.string(), root);
    all.insert(all.end(), got.begin(), got.end());
  }
  const fs::path page = fs::path(root) / "web" / "page" / "index.html";
  if (fs::is_regular_file(page)) {
    auto got = lang::PageTexts(page.string(), root);
    all.insert(all.end(), got.begin(), got.end());
  }
  for (int i = 4; i < argc; ++i) {
    auto more = Live(lang::ReadPo(argv[i]));
    all.insert(all.end(), more.begin(), more.end());
  }
  if (!WriteIfChanged(out, lang::WritePot(lang::Merged(all))))
    return std::fprintf(stderr, "%s: cannot write it\n", out.c_str()), 1;
  return 0;
}

int Check(int argc, char** argv) {
  bool strict = false;
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) {
    if (std::string(argv[i]) == "--strict")
      strict = true;
    else
      files.push_back(argv[i]);
  }
  if (files.size() < 2)
    return std::fprintf(stderr, "usage: lang-check check TEMPLATE.pot LANG.po... [--strict]\n"), 2;
  const auto wanted = Live(lang::ReadPo(files[0]));
  std::map<std::string, const lang::PoEntry*> byKey;
  for (const auto& e : wanted) byKey[e.Key()] = &e;

  int faults = 0, unfinished = 0;
  for (size_t f = 1; f < files.size(); ++f) {
    const std::string& path = files[f];
    const std::string language = fs::path(path).stem().string();
    const auto entries = Live(lang::ReadPo(path));
    std::map<std::string, const lang::PoEntry*> has;
    std::set<std::string> contexts;
    std::vector<std::string> missing, stale, wrong;
    for (const auto& e : entries) {
      has[e.Key()] = &e;
      if (!e.context.empty()) contexts.insert(e.context);
      const std::string at = path + ":" + std::to_string(e.line) + ": ";
      if (!byKey.count(e.Key())) {
        stale.push_back(at + Shown(e) +
                        (e.context.empty() ? " is no longer a text of the game"
                                           : " is no longer this id's English"));
        continue;
      }
      if (e.fuzzy || e.translation.empty()) continue;
      const std::string& t = e.translation;
      if (t.find('<') != std::string::npos)
        wrong.push_back(at + Shown(e) +
                        ": a translation may not hold \"<\" (the typewriter's tag)");
      if (Placeholders(t) != Placeholders(e.english))
        wrong.push_back(at + Shown(e) + ": the translation must keep the same {placeholders}");
      if (Gaps(t) != Gaps(e.english))
        wrong.push_back(at + Shown(e) + ": the translation must keep its " +
                        std::to_string(Gaps(e.english)) + " gaps of blanks for the pictures");
      if (t.find_first_not_of(" \t\n") == std::string::npos)
        wrong.push_back(at + Shown(e) + ": the translation is blank");
      const bool button = e.context.find(" button ") != std::string::npos;
      const int most = button ? kButtonColumns : engine::DialogueGraph::kMostCharacters;
      if (!e.context.empty() && Columns(t) > most)
        wrong.push_back(at + Shown(e) + ": the translation takes " + std::to_string(Columns(t)) +
                        " columns, more than the " + std::to_string(most) + " a" +
                        (button ? "n answer button" : " line") + " may take");
    }
    for (const auto& e : wanted) {
      auto it = has.find(e.Key());
      if (it == has.end() || it->second->translation.empty() || it->second->fuzzy)
        missing.push_back(Shown(e) + (it != has.end() && it->second->fuzzy ? " (fuzzy)" : ""));
    }
    std::printf("%s: %zu of %zu texts translated\n", language.c_str(),
                wanted.size() - missing.size(), wanted.size());
    for (const auto& m : missing)
      std::printf("  not translated, shown in English: %s\n", m.c_str());
    for (const auto& s : stale) std::printf("  stale: %s\n", s.c_str());
    for (const auto& w : wrong) std::printf("  FAULT %s\n", w.c_str());
    faults += static_cast<int>(wrong.size());
    unfinished += static_cast<int>(missing.size() + stale.size());
  }
  if (unfinished)
    std::printf(
        "%d texts untranslated or stale: scripts/update-translations merges the template "
        "into the languages' files for the translators\n",
        unfinished);
  if (faults || (strict && unfinished)) {
    std::printf("%d faults\n", faults);
    return 1;
  }
  std::printf("clean%s\n", unfinished ? " (but for what is not translated yet)" : "");
  return 0;
}

int Chars(int argc, char** argv) {
  if (argc < 5)
    return std::fprintf(stderr, "usage: lang-check chars OUT.txt TEMPLATE.pot LANG.po...\n"), 2;
  std::set<char32_t> chars;
  // What any text may show: the digits of the volumes, and the English a missing
  // translation falls back to.
  for (char32_t c = 0x20; c < 0x7F; ++c) chars.insert(c);
  for (int i = 3; i < argc; ++i)
    for (const auto& e : lang::ReadPo(argv[i]))
      for (const std::string* s : {&e.english, &e.translation})
        for (char32_t c : Decode(*s))
          if (c >= 0x20) chars.insert(c);
  std::string text;
  for (char32_t c : chars) text += Encode(c);
  text += "\n";
  if (!WriteIfChanged(argv[2], text))
    return std::fprintf(stderr, "%s: cannot write it\n", argv[2]), 1;
  return 0;
}

int PageTexts(int argc, char** argv) {
  if (argc < 4) return std::fprintf(stderr, "usage: lang-check page-texts OUT.js LANG.po...\n"), 2;
  std::string js =
      "// The web page's own words in each language, made by the build from the translators'\n"
      "// files (lang-check page-texts). English is the page's own.\n"
      "window.pageTexts = {\n";
  for (int i = 3; i < argc; ++i) {
    const std::string language = fs::path(argv[i]).stem().string();
    js += "  " + lang::Quote(language) + ": {\n";
    for (const auto& e : Live(lang::ReadPo(argv[i]))) {
      const bool onPage = std::any_of(
          e.references.begin(), e.references.end(),
          [](const std::string& r) { return r.find("web/page/") != std::string::npos; });
      if (!onPage || e.fuzzy || e.translation.empty() || !e.context.empty()) continue;
      js += "    " + lang::Quote(e.english) + ": " + lang::Quote(e.translation) + ",\n";
    }
    js += "  },\n";
  }
  js += "};\n";
  if (!WriteIfChanged(argv[2], js))
    return std::fprintf(stderr, "%s: cannot write it\n", argv[2]), 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "pot") return Pot(argc, argv);
    if (command == "check") return Check(argc, argv);
    if (command == "chars") return Chars(argc, argv);
    if (command == "page-texts") return PageTexts(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fprintf(
      stderr, "usage: lang-check pot|check|chars ... (see the top of tools/lang-check/main.cpp)\n");
  return 2;
}
