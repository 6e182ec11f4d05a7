// The languages the texts are shown in: the string tables the build compiles, matching the
// system's preferences to the languages listed, labels in the language chosen and English
// where a table has no translation, and Japanese lines broken by its rules.

#include "engine/text/language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/load_error.h"
#include "engine/text/string_table.h"
#include "engine/text/text_label.h"
#include "tests/support/test_engine.h"

namespace {

// A catalogue as msgfmt writes it: the header, then keys and translations in two tables.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries,
                   bool bigEndian = false) {
  auto word = [&](uint32_t v) {
    std::string w(4, '\0');
    for (int k = 0; k < 4; ++k) w[bigEndian ? 3 - k : k] = static_cast<char>((v >> (8 * k)) & 0xff);
    return w;
  };
  const uint32_t n = static_cast<uint32_t>(entries.size());
  const uint32_t originals = 28, translations = originals + 8 * n;
  uint32_t at = translations + 8 * n;
  std::string head = word(0x950412de) + word(0) + word(n) + word(originals) + word(translations) +
                     word(0) + word(at);
  std::string keys, values, data;
  for (const auto& [key, value] : entries) {
    keys += word(static_cast<uint32_t>(key.size())) + word(at);
    data += key + '\0';
    at += static_cast<uint32_t>(key.size()) + 1;
  }
  for (const auto& [key, value] : entries) {
    values += word(static_cast<uint32_t>(value.size())) + word(at);
    data += value + '\0';
    at += static_cast<uint32_t>(value.size()) + 1;
  }
  return head + keys + values + data;
}

TEST(StringTable, FindsTextsByTheirEnglishAndContext) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
    const auto table =
        engine::StringTable::Parse(MoFile({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                           {"Back", "Zurück"},
                                           {std::string("Walk 3") + '\x04' + "...", "…"},
                                           {"Untranslated", ""}},
                                          bigEndian),
                                   "de.mo");
    struct Case {
      const char* context;
      const char* english;
      const char* translation;  // nullptr: none
    } cases[] = {
        {"", "Back", "Zurück"},        {"Walk 3", "...", "…"},
        {"", "...", nullptr},        // the same English in another place is another text
        {"Walk 4", "...", nullptr},  // and so is another line id
        {"", "Untranslated", nullptr}, {"", "", nullptr},  // the header is no text
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.english);
      const std::string* found = table.Find(c.context, c.english);
      if (!c.translation)
        EXPECT_EQ(found, nullptr);
      else
        EXPECT_EQ(found ? *found : "(none)", c.translation);
    }
  }
}

TEST(StringTable, ABrokenFileIsALoadErrorNamingIt) {
  const std::string good = MoFile({{"Back", "Zurück"}});
  for (const std::string& bytes : {std::string("not a catalogue at all, just text"),
                                   good.substr(0, 20), good.substr(0, good.size() - 4)}) {
    try {
      engine::StringTable::Parse(bytes, "lang/de.mo");
      ADD_FAILURE() << "read " << bytes.size() << " bytes without a fault";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.File(), "lang/de.mo");
    }
  }
}

TEST(MatchLanguage, TakesTheFirstPreferenceTheGameHas) {
  const std::vector<engine::LanguageInfo> listed = {
      {"en", "English", ""}, {"de", "Deutsch", ""}, {"ja", "日本語", ""}};
  struct Case {
    std::vector<std::string> preferences;
    const char* code;
  } cases[] = {
      {{}, "en"},
      {{"de_DE.UTF-8"}, "de"},
      {{"de_AT@euro"}, "de"},
      {{"ja-JP"}, "ja"},
      {{"JA"}, "ja"},
      {{"fr_FR", "de"}, "de"},  // French is not there: the next preference
      {{"pt_BR", "es"}, "en"},
      {{"en_GB", "de"}, "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preferences.empty() ? "none" : c.preferences[0]);
    EXPECT_EQ(engine::MatchLanguage(listed, c.preferences), c.code);
  }
}

class Languages : public ::testing::Test {
 protected:
  Languages() { t.NewScene(); }
  ~Languages() override { engine::SetLanguage(t.GetEngine(), "en"); }
  // What a label shows, read back from its layout.
  static std::string Shown(const engine::TextLabel& label) {
    std::u32string s;
    for (const auto& g : label.Layout().glyphs) s.push_back(g.codepoint);
    std::string out;
    for (char32_t c : s) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }
  testing_support::TestEngine t;
};

TEST_F(Languages, TheGameListsEnglishGermanAndJapaneseInTheirOwnNames) {
  std::vector<std::string> names;
  for (const auto& l : engine::Languages(t.GetEngine())) names.push_back(l.code + " " + l.name);
  EXPECT_EQ(names, (std::vector<std::string>{"en English", "de Deutsch", "ja 日本語"}));
  EXPECT_EQ(engine::CurrentLanguage(t.GetEngine()).code, "en");
  EXPECT_FALSE(engine::SetLanguage(t.GetEngine(), "xx"));
  EXPECT_EQ(engine::CurrentLanguage(t.GetEngine()).code, "en");
}

TEST_F(Languages, ALabelShowsItsTextInTheLanguageChosenAndEnglishWhereThereIsNoTranslation) {
  auto* options = t.Make<engine::TextLabel>("options");
  options->text = "Options";
  auto* name = t.Make<engine::TextLabel>("name");
  name->text = "Little Lantern and no translation";
  struct Step {
    const char* language;
    const char* options;
  } steps[] = {{"en", "Options"}, {"de", "Optionen"}, {"ja", "設定"}, {"en", "Options"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.language);
    ASSERT_TRUE(engine::SetLanguage(t.GetEngine(), s.language));
    EXPECT_EQ(Shown(*options), s.options);
    EXPECT_EQ(Shown(*name), "Little Lantern and no translation");
  }
  // A line of the dialogue is found by its id; the same words elsewhere are another text.
  ASSERT_TRUE(engine::SetLanguage(t.GetEngine(), "de"));
  EXPECT_EQ(engine::Translate(t.GetEngine(), "Vizer_and_Ridavid 3", "I love snow."),
            "Ich liebe Schnee.");
  EXPECT_EQ(engine::Translate(t.GetEngine(), "I love snow."), "I love snow.");
  EXPECT_EQ(engine::FillIn(engine::Translate(t.GetEngine(), "Music: {value}"), {{"value", "75%"}}),
            "Musik: 75%");
}

TEST_F(Languages, JapaneseBreaksBetweenCharactersButNotBeforeClosingMarksOrAfterOpeningOnes) {
  ASSERT_TRUE(engine::SetLanguage(t.GetEngine(), "ja"));
  auto* label = t.Make<engine::TextLabel>("line");
  label->fontSize = 1;  // a full-width character is about one unit wide
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"あいうえおかきくけこ", 4.5f, {"あいうえ", "おかきく", "けこ"}},
      // "。" may not begin a line: the character before it goes down with it.
      {"あいう。えお", 3.2f, {"あい", "う。え", "お"}},
      // Nor a small kana or the long vowel mark.
      {"あいきゃあ", 3.2f, {"あい", "きゃあ"}},
      {"あいコーヒー", 3.2f, {"あい", "コー", "ヒー"}},
      // "「" may not end one: it goes down with what it opens.
      {"あい「うえ」", 3.2f, {"あい", "「う", "え」"}},
      // A Latin word stays whole, and breaks from the kana after it.
      {"Enterキーを押す", 5.2f, {"Enterキー", "を押す"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const engine::TextLayout layout = label->Layout(c.text, {c.width, 100});
    std::vector<std::string> lines;
    const std::u32string all = [&] {
      std::u32string s;
      for (const auto& g : layout.glyphs) s.push_back(g.codepoint);
      return s;
    }();
    for (const auto& line : layout.lines) {
      std::string utf8;
      for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        const char32_t ch = all[static_cast<size_t>(g)];
        if (ch < 0x80) {
          utf8 += static_cast<char>(ch);
        } else {
          utf8 += static_cast<char>(0xE0 | (ch >> 12));
          utf8 += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
          utf8 += static_cast<char>(0x80 | (ch & 0x3F));
        }
      }
      lines.push_back(utf8);
    }
    EXPECT_EQ(lines, c.lines);
  }
}

}  // namespace
