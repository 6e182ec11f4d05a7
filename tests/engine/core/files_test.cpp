// Every kind of data the game reads, and what it writes, from and into a folder whose name is
// not ASCII, as a player's folder may be ("Jöns Spiel ü"): paths are UTF-8 throughout.

#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/assets.h"
#include "engine/core/trace.h"
#include "engine/core/yaml_load.h"
#include "engine/dialogue_graph/dialogue_graph.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_data.h"

namespace {

namespace fs = std::filesystem;

const std::string kFolderName = "J\xC3\xB6ns Spiel \xC3\xBC";  // "Jöns Spiel ü", in UTF-8

// A scratch folder named kFolderName, as a UTF-8 string the way the game holds paths.
struct PlayersFolder {
  std::string dir;
  PlayersFolder() {
    fs::path base = fs::temp_directory_path() / ("files_" + std::to_string(::getpid()));
    dir = engine::Utf8(base) + "/" + kFolderName;
    fs::create_directories(engine::FsPath(dir));
  }
  ~PlayersFolder() {
    std::error_code ec;
    fs::remove_all(engine::FsPath(dir).parent_path(), ec);
  }
  std::string Copy(const std::string& fixture, const std::string& as) const {
    const std::string to = dir + "/" + as;
    fs::create_directories(engine::FsPath(to).parent_path());
    fs::copy_file(std::string(TEST_FIXTURES_DIR) + "/" + fixture, engine::FsPath(to),
                  fs::copy_options::overwrite_existing);
    return to;
  }
};

TEST(Files, EveryKindOfDataIsReadFromAFolderWhoseNameIsNotAscii) {
  PlayersFolder folder;
  struct Case {
    const char* what;
    const char* fixture;
    const char* as;
    std::function<void(const std::string& path)> read;
  } cases[] = {
      {"an SVG picture", "render/dot.svg", "art/dot.svg",
       [](const std::string& p) { EXPECT_TRUE(engine::Texture::Load(p)); }},
      {"a PNG picture", "render/quadrants.png", "art/quadrants.png",
       [](const std::string& p) { EXPECT_TRUE(engine::Texture::Load(p)); }},
      {"a rig", "rigs/test.rig.yaml", "rigs/test.rig.yaml",
       [](const std::string& p) { EXPECT_TRUE(engine::LoadSkeletonData(p, nullptr)); }},
      {"an animator", "animators/walker.anim.yaml", "walker.anim.yaml",
       [](const std::string& p) { EXPECT_TRUE(engine::LoadAnimatorController(p, nullptr)); }},
      {"the dialogue graph", "dialogue/small_walk.graph", "dialogue/small_walk.graph",
       [](const std::string& p) {
         EXPECT_FALSE(engine::DialogueGraph::LoadFile(p).Name().empty());
       }},
      {"a scene file", "animators/scroll.anim.yaml", "scenes/any.yaml",
       [](const std::string& p) { EXPECT_TRUE(engine::LoadYamlFile(p).IsMap()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Copy(c.fixture, c.as);
    EXPECT_NO_THROW(c.read(path));
  }

  // A sound, written by libsndfile beside the folder and copied in.
  const std::string wav = folder.dir + "/voice.wav";
  {
    const std::string plain = engine::Utf8(engine::FsPath(folder.dir).parent_path() / "voice.wav");
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(plain.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    short samples[64] = {1000, -1000};
    sf_writef_short(f, samples, 64);
    sf_close(f);
    fs::copy_file(engine::FsPath(plain), engine::FsPath(wav));
  }
  auto clip = engine::AudioClip::Load(wav);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Samples().size(), 64u);

  // The asset roots find a file there and name it by a UTF-8 path to the same file (Windows
  // joins with its own separator).
  engine::Assets assets({folder.dir});
  EXPECT_EQ(engine::FsPath(assets.Resolve("art/dot.svg")).lexically_normal(),
            engine::FsPath(folder.dir + "/art/dot.svg").lexically_normal());
}

TEST(Files, TheTraceIsWrittenIntoAFolderWhoseNameIsNotAsciiWithPlainLineEnds) {
  PlayersFolder folder;
  const std::string path = folder.dir + "/trace.jsonl";
  {
    engine::Trace trace;
    ASSERT_TRUE(trace.Open(path));
    trace.Write("begin");
    trace.Write("end");
  }
  std::ifstream in(engine::FsPath(path), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2) << bytes;
  EXPECT_EQ(bytes.find('\r'), std::string::npos) << bytes;
}

TEST(Files, APathKeepsItsLettersThroughTheFileSystemsPathType) {
  const std::string paths[] = {kFolderName, "a/b/c.yaml",
                               "\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x8E\xBF.png"};
  for (const std::string& s : paths) EXPECT_EQ(engine::Utf8(engine::FsPath(s)), s);
  EXPECT_EQ(engine::Utf8(engine::FsPath(kFolderName + "/x.svg").filename()), "x.svg");
  EXPECT_EQ(engine::Utf8(engine::FsPath("art/" + kFolderName).filename()), kFolderName);
}

}  // namespace
