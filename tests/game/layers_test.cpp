// The game's folders are floors: a file includes the headers of its own folder and of the
// floors below it, never of one above, and the engine includes nothing of the game. Where a
// lower floor must tell a higher one something, it returns a result or raises an event that
// the higher one awaits (docs/architecture.md, "The layers").

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. game.cpp, which registers every folder, stands above them all.
// clang-format off
constexpr std::array<const char*, 6> kFloors = {
    "characters",
    "audio_camera",
    "input",
    "frontend",
    "dialogue",
    "story",
};
// clang-format on

// The floor of a path under game/ ("game/story/x.h" is 5), or -1 for a file that is on
// none (game/game.cpp).
int FloorOf(const std::string& path) {
  const std::string folder = path.substr(5, path.find('/', 5) - 5);
  const auto it = std::find(kFloors.begin(), kFloors.end(), folder);
  return it == kFloors.end() ? -1 : static_cast<int>(it - kFloors.begin());
}

struct Include {
  std::string file;  // relative to the source root
  int line;
  std::string target;
};

// Every quoted include of the C++ files under root/folder.
std::vector<Include> IncludesUnder(const fs::path& root, const std::string& folder) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      std::smatch m;
      if (std::regex_search(text, m, kInclude))
        out.push_back({fs::relative(entry.path(), root).generic_string(), line, m[1]});
    }
  }
  std::sort(out.begin(), out.end(), [](const Include& a, const Include& b) {
    return a.file < b.file || (a.file == b.file && a.line < b.line);
  });
  return out;
}

// Each include under root/game that goes up a floor, as "file:line includes target: ...".
std::vector<std::string> UpwardIncludes(const fs::path& root) {
  std::vector<std::string> faults;
  for (const Include& inc : IncludesUnder(root, "game")) {
    if (inc.target.rfind("game/", 0) != 0) continue;
    const int from = FloorOf(inc.file), to = FloorOf(inc.target);
    if (from < 0 || to <= from) continue;
    faults.push_back(inc.file + ":" + std::to_string(inc.line) + " includes " + inc.target + ": " +
                     kFloors[from] + " is below " + kFloors[to] +
                     "; return a result or raise an event that " + kFloors[to] + " awaits");
  }
  return faults;
}

TEST(Layers, EveryGameFolderIncludesOnlyItsOwnFloorAndThoseBelow) {
  for (const std::string& fault : UpwardIncludes(SOURCE_ROOT_DIR)) ADD_FAILURE() << fault;
}

// A small tree with one include up a floor, one down and one within a floor.
TEST(Layers, TheRuleNamesTheFileTheLineAndTheInclude) {
  const std::vector<std::string> expected = {
      "game/characters/walker.cpp:4 includes game/story/director.h: characters is below story; "
      "return a result or raise an event that story awaits",
  };
  EXPECT_EQ(UpwardIncludes(fs::path(TEST_FIXTURES_DIR) / "layers"), expected);
}

TEST(Layers, EveryGameFileIsOnAFloor) {
  for (const auto& entry : fs::directory_iterator(fs::path(SOURCE_ROOT_DIR) / "game")) {
    if (!entry.is_directory()) continue;
    const std::string folder = entry.path().filename().string();
    EXPECT_NE(std::find(kFloors.begin(), kFloors.end(), folder), kFloors.end())
        << "game/" << folder << " has no floor: give it its place in kFloors and in "
        << "docs/architecture.md";
  }
}

TEST(Layers, TheEngineIncludesNothingOfTheGameOrTheApp) {
  for (const Include& inc : IncludesUnder(SOURCE_ROOT_DIR, "engine")) {
    const bool up = inc.target.rfind("game/", 0) == 0 || inc.target.rfind("app/", 0) == 0;
    EXPECT_FALSE(up) << inc.file << ":" << inc.line << " includes " << inc.target
                     << ": the engine knows nothing of the story";
  }
}

TEST(Layers, TheGameIncludesNothingOfTheApp) {
  for (const Include& inc : IncludesUnder(SOURCE_ROOT_DIR, "game"))
    EXPECT_NE(inc.target.rfind("app/", 0), 0u)
        << inc.file << ":" << inc.line << " includes " << inc.target
        << ": the app drives the game, not the other way";
}

}  // namespace
