// The language of the lines: each line is shown in the language chosen when it begins, so
// a change while a line is typed leaves that line as it is and shows from the next line;
// a line without a translation is said in English.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/language.h"
#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

// A catalogue as msgfmt writes it (little-endian, no hash table).
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& entries) {
  auto word = [](uint32_t v) {
    std::string w(4, '\0');
    for (int k = 0; k < 4; ++k) w[k] = static_cast<char>((v >> (8 * k)) & 0xff);
    return w;
  };
  const uint32_t n = static_cast<uint32_t>(entries.size());
  uint32_t at = 28 + 16 * n;
  std::string keys, values, data;
  for (const auto& e : entries) {
    keys += word(static_cast<uint32_t>(e.first.size())) + word(at);
    data += e.first + '\0';
    at += static_cast<uint32_t>(e.first.size()) + 1;
  }
  for (const auto& e : entries) {
    values += word(static_cast<uint32_t>(e.second.size())) + word(at);
    data += e.second + '\0';
    at += static_cast<uint32_t>(e.second.size()) + 1;
  }
  return word(0x950412de) + word(0) + word(n) + word(28) + word(28 + 8 * n) + word(0) + word(at) +
         keys + values + data;
}

class LineLanguage : public DialogueFixture {
 protected:
  // A language of its own for the fixture's lines, in a folder searched first.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("line-language-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(root_ / "lang");
    std::ofstream(root_ / "lang" / "languages.yaml")
        << "languages:\n  - {code: en, name: English}\n  - {code: xx, name: Testisch}\n";
    std::ofstream(root_ / "lang" / "xx.mo", std::ios::binary)
        << MoFile({{std::string("Vizer_and_Ridavid 12") + '\x04' + "Cold?", "Kalt?"},
                   {std::string("Vizer_and_Ridavid 13") + '\x04' + "A bit.", "Ein bisschen."}});
    E().GetAssets().SetRoots({root_.string()});
    Build();
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  bool RunToIdle() {
    return RunUntil([&] { return Idle(); }, 30);
  }
  std::filesystem::path root_;
};

TEST_F(LineLanguage, AChangeWhileALineIsTypedShowsFromTheNextLine) {
  Begin(12);
  Step(3);  // the first line begun, a character or so typed
  ASSERT_TRUE(engine::SetLanguage(E(), "xx"));
  ASSERT_TRUE(RunToIdle());
  const std::vector<std::string> story = Story();
  EXPECT_NE(std::find(story.begin(), story.end(), "line 12 Ridavid: Cold?"), story.end());
  EXPECT_NE(std::find(story.begin(), story.end(), "line 13 Vizer: Ein bisschen."), story.end());

  // Back to English, and a line the language has no translation of is said in English too.
  ASSERT_TRUE(engine::SetLanguage(E(), "en"));
  Begin(12);
  ASSERT_TRUE(RunToIdle());
  ASSERT_TRUE(engine::SetLanguage(E(), "xx"));
  Begin(50);
  ASSERT_TRUE(RunToIdle());
  const std::vector<std::string> later = Story();
  EXPECT_EQ(std::count(later.begin(), later.end(), "line 13 Vizer: A bit."), 1);
  EXPECT_NE(std::find(later.begin(), later.end(), "line 50 Ridavid: First."), later.end());
}

}  // namespace
}  // namespace dialogue_test
