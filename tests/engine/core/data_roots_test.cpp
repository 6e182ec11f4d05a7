/*
 * Checks how the game's data folders are found from the folder of its binary, by building small
 * directory trees on disk and comparing the paths that come back. Each case creates its folders
 * under a scratch root, asks for the roots beside the binary and expects an exact list in order. A
 * last test asks for the places searched, which are named even when they don't exist.
 */
#include "engine/core/data_roots.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch folder with the given sub-folders; the binary's folder is "<root>/<binDir>".
struct Layout {
  fs::path root;
  // The process id keeps parallel test runs apart, and the counter separates the layouts made
  // within one run.
  explicit Layout(const std::vector<std::string>& dirs) {
    static int counter = 0;
    root = fs::temp_directory_path() /
           ("data_roots_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    for (const auto& d : dirs) fs::create_directories(root / d);
  }
  ~Layout() {
    // The error_code overload reports failure without throwing, which matters because an exception
    // leaving a destructor would end the program.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  std::string operator()(const std::string& rel) const { return (root / rel).string(); }
};

TEST(DataRoots, AreFoundFromTheBinarysFolderInEachLayout) {
  const std::string installed = std::string("usr/games/") + engine::kInstalledDataFromBinary;
  struct Case {
    const char* name;
    std::vector<std::string> dirs;
    std::string binDir;
    // An empty list means that no root may be returned at all.
    std::vector<std::string> want;  // relative to the scratch folder
  } cases[] = {
      {"build tree",
       {"build/assets/scenes", "build/generated-assets"},
       "build",
       {"build/assets", "build/generated-assets"}},
      {"build tree before the assets are generated",
       {"build/assets/scenes"},
       "build",
       {"build/assets"}},
      {"installed", {"usr/games", installed + "/scenes"}, "usr/games", {installed}},
      {"a build tree wins over an install",
       {"usr/games/assets/scenes", installed + "/scenes"},
       "usr/games",
       {"usr/games/assets"}},
      {"a data folder without scenes is not the game's",
       {"usr/games/assets", installed},
       "usr/games",
       {}},
      {"a binary copied on its own", {"somewhere"}, "somewhere", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Layout layout(c.dirs);
    std::vector<std::string> want;
    // weakly_canonical resolves links in the part that exists and normalises the rest, so a temp
    // folder reached through a link still compares equal.
    for (const auto& w : c.want) want.push_back(fs::weakly_canonical(layout(w)).string());
    EXPECT_EQ(engine::DataRootsBeside(layout(c.binDir)), want);
    // SDL's base path ends in a slash; the roots are the same either way.
    EXPECT_EQ(engine::DataRootsBeside(layout(c.binDir) + "/"), want);
  }
}

TEST(DataRoots, TheSearchPlacesNameTheFoldersLookedIn) {
  Layout layout({"opt/game/bin"});
  auto places = engine::DataSearchPlaces(layout("opt/game/bin"));
  // Stops the test here if the count is wrong, since the checks below index both entries.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0], fs::weakly_canonical(layout("opt/game/bin/assets")).string());
  EXPECT_EQ(
      places[1],
      fs::weakly_canonical(layout("opt/game/bin/") + engine::kInstalledDataFromBinary).string());
}

}  // namespace
