// Rig files: what a good one turns into, and one broken file per fault, each of which
// must name the file, the line and what is wrong.

#include "engine/skeleton/skeleton_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/assets.h"
#include "engine/core/load_error.h"
#include "engine/core/yaml_ahead.h"

namespace {

using engine::LoadError;
using engine::ParseSkeletonData;
using engine::SkeletonData;

// Covers the way from rig YAML to SkeletonData, both from a file on disk and from text given in
// the test. Good input is checked for names turned into indices and for default and derived
// values. Bad input comes from a table of small rigs, each run through the parser and matched
// against the LoadError it throws. The last tests load a file whose YAML was handed to the assets
// beforehand, and a file that does not exist.
TEST(SkeletonData, ResolvesNamesToIndicesAndReadsKeys) {
  auto d = engine::LoadSkeletonData(TEST_FIXTURES_DIR "/rigs/test.rig.yaml", nullptr);
  EXPECT_EQ(d->name, "test");
  ASSERT_EQ(d->bones.size(), 3u);
  EXPECT_EQ(d->bones[2].parent, 1);
  EXPECT_FLOAT_EQ(d->bones[1].y, 10);
  ASSERT_EQ(d->slots.size(), 2u);
  EXPECT_EQ(d->slots[1].bone, 2);
  ASSERT_EQ(d->slots[1].attachments.size(), 2u);
  EXPECT_EQ(d->slots[1].attachments[1].name, "fist");
  EXPECT_NEAR(d->slots[1].color.a, 128 / 255.0f, 1e-4);
  const auto& snap = d->animations[d->FindAnimation("Snap")];
  EXPECT_FLOAT_EQ(snap.duration, 1);  // from its last key
  EXPECT_EQ(snap.bones[0].rotate[0].curve, SkeletonData::Curve::Stepped);
  EXPECT_EQ(snap.bones[0].scale[0].curve, SkeletonData::Curve::Smooth);
  const auto& reach = d->animations[d->FindAnimation("Reach")];
  EXPECT_FLOAT_EQ(reach.duration, 2);
  EXPECT_EQ(reach.slots[0].keys[1].attachment, 1);
  EXPECT_EQ(d->FindAnimation("nope"), -1);
}

TEST(SkeletonData, ASlotCanStartWithNothingShown) {
  // No assets are passed, so a.svg needs no file behind it.
  auto d = ParseSkeletonData(R"(
bones: [{name: root}]
slots:
  - name: eyes
    bone: root
    attachments:
      open: {image: a.svg, size: [1, 1]}
    attachment: null
)",
                             "hidden.rig.yaml", nullptr);
  // The index -1 stands for no attachment; 0 would show "open".
  EXPECT_EQ(d->slots[0].setupAttachment, -1);
}

// One faulty rig and the error it must give.
struct BadRig {
  const char* name;
  const char* yaml;
  // Counted from 1 within the yaml text, at the spot of the fault and not at the start of the slot
  // or animation around it.
  int line;
  const char* message;  // a part of what the error says
};

const BadRig kBadRigs[] = {
    {"not a mapping", "- a\n- b\n", 1, "a rig file is a mapping"},
    {"not YAML", "bones: [{name: root}\n", 2, "not valid YAML"},
    {"no bones", "slots: []\n", 1, "has no bones"},
    {"unknown top-level key", "bones: [{name: root}]\nbone: []\n", 2, "unknown key 'bone'"},
    {"bone without a name", "bones:\n  - {x: 1}\n", 2, "needs a name"},
    {"misspelt bone key", "bones:\n  - {name: root, rotaton: 4}\n", 2,
     "unknown key 'rotaton' in a bone"},
    {"unknown bone parent", "bones:\n  - {name: root}\n  - {name: arm, parent: body}\n", 3,
     "unknown parent bone 'body'"},
    {"parent listed after its child", "bones:\n  - {name: arm, parent: body}\n  - {name: body}\n",
     2, "defined after it"},
    {"bone defined twice", "bones:\n  - {name: root}\n  - {name: root}\n", 3, "defined twice"},
    {"bone value not a number", "bones:\n  - {name: root, x: left}\n", 2, "must be a number"},
    {"slot on an unknown bone",
     "bones: [{name: root}]\nslots:\n  - {name: s, bone: arm, image: a.svg, size: [1, 1]}\n", 3,
     "unknown bone 'arm'"},
    {"slot without a size",
     "bones: [{name: root}]\nslots:\n  - {name: s, bone: root, image: a.svg}\n", 3, "has no size"},
    {"slot with a zero size",
     "bones: [{name: root}]\nslots:\n  - {name: s, bone: root, image: a.svg, size: [0, 1]}\n", 3,
     "size must be above 0"},
    {"slot placing a picture without an image",
     "bones: [{name: root}]\nslots:\n  - {name: s, bone: root, size: [1, 1]}\n", 3,
     "names no image"},
    {"missing image",
     "bones: [{name: root}]\nslots:\n  - name: s\n    bone: root\n    image: art/nowhere.svg\n    "
     "size: [1, 1]\n",
     5, "'art/nowhere.svg' of slot 's' is not in the asset folders"},
    {"bad colour",
     "bones: [{name: root}]\nslots:\n  - {name: s, bone: root, image: a.svg, size: [1, 1], color: "
     "'#12'}\n",
     3, "expected #rrggbb"},
    {"unknown set-up attachment",
     "bones: [{name: root}]\nslots:\n  - name: s\n    bone: root\n    attachments:\n      a: "
     "{image: a.svg, size: [1, 1]}\n"
     "    attachment: b\n",
     7, "has no attachment 'b' (it has a)"},
    {"animation keys an unknown bone",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    bones:\n      leg: {rotate: [[0, 1]]}\n", 5,
     "keys an unknown bone 'leg'"},
    {"key out of order",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    bones:\n      root:\n        rotate:\n      "
     "    - [0, 0]\n          - [0.5, 10]\n"
     "          - [0.3, 20]\n",
     9, "key at 0.3 s is out of order"},
    {"two keys at one time",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    bones:\n      root: {rotate: [[0, 0], [0, "
     "1]]}\n",
     5, "out of order"},
    {"key past the duration",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    duration: 1\n    bones:\n      root:\n      "
     "  translate: [[0, 0, 0], [1.5, 1, 1]]\n",
     7, "past the animation's duration of 1 s"},
    {"negative key time",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    bones:\n      root: {scale: [[-1, 1, 1]]}\n",
     5, "below 0"},
    {"translate key with too few values",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    bones:\n      root: {translate: [[0, 1]]}\n",
     5, "a key is [time, x, y]"},
    {"unknown curve",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    bones:\n      root: {rotate: [[0, 1, "
     "bouncy], [1, 2]]}\n",
     5, "unknown curve \"bouncy\""},
    {"misspelt timeline",
     "bones: [{name: root}]\nanimations:\n  Walk:\n    bones:\n      root: {rotation: [[0, 1]]}\n",
     5, "unknown key 'rotation'"},
    {"slot key names an unknown attachment",
     "bones: [{name: root}]\nslots:\n  - {name: s, bone: root, image: a.svg, size: [1, "
     "1]}\nanimations:\n  Blink:\n    slots:\n"
     "      s: {attachment: [[0, s], [1, shut]]}\n",
     7, "has no attachment 'shut'"},
    {"animation keys an unknown slot",
     "bones: [{name: root}]\nanimations:\n  Blink:\n    slots:\n      eyes: {attachment: [[0, "
     "null]]}\n",
     5, "unknown slot 'eyes'"},
    {"negative duration", "bones: [{name: root}]\nanimations:\n  Walk: {duration: -1}\n", 3,
     "must not be below 0"},
};

TEST(SkeletonData, BadRigsNameFileLineAndFault) {
  // Images are looked up in an asset root that holds none of them but a.svg.
  engine::Assets assets({TEST_FIXTURES_DIR "/rigs/images"});
  // The trace adds the row's name to a failure, and the checks below don't end the loop, so one
  // run reports every row that fails.
  for (const BadRig& c : kBadRigs) {
    SCOPED_TRACE(c.name);
    try {
      ParseSkeletonData(c.yaml, "bad.rig.yaml", &assets);
      // Reached only if the parser accepted the rig. An exception of another type is not caught
      // below and fails the test as well.
      ADD_FAILURE() << "loaded without an error";
    } catch (const LoadError& e) {
      // The name is the one handed to the parser; no such file exists on disk.
      EXPECT_EQ(e.File(), "bad.rig.yaml");
      EXPECT_EQ(e.Line(), c.line) << e.what();
      // Looks for a part of the message, so the wording around it can change without touching the
      // table.
      EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SkeletonData, ARigParsedAheadLoadsAsItsFileDoesAndOnlyOnce) {
  // The rig's images resolve from the fixtures' root; no picture loader is registered.
  engine::Assets assets({TEST_FIXTURES_DIR});
  const std::string good = assets.Resolve("rigs/test.rig.yaml");
  ASSERT_FALSE(good.empty());
  // The process id in the name keeps test processes running at the same time from writing over
  // each other's file.
  const std::string broken = (std::filesystem::temp_directory_path() /
                              ("ahead_" + std::to_string(::getpid()) + ".rig.yaml"))
                                 .string();
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // anything loads it. The list opened on the last line is never closed, which makes the file
  // invalid YAML.
  std::ofstream(broken) << "bones:\n  - {name: root}\nslots: [\n";
  // What each file gives, read by its loader alone: the rig, or its fault.
  auto outcome = [&](const std::string& path) {
    try {
      auto d = engine::LoadSkeletonData(path, &assets);
      std::string s = std::to_string(d->bones.size()) + " bones, " +
                      std::to_string(d->slots.size()) + " slots:";
      for (const auto& a : d->animations) s += " " + a.name + "/" + std::to_string(a.duration);
      return s;
    } catch (const LoadError& e) {
      return std::string("error: ") + e.what();
    }
  };
  for (const std::string& path : {good, broken}) {
    SCOPED_TRACE(path);
    // Taken before anything is kept ahead for this path, so it is the plain result the two rounds
    // below must match.
    const std::string alone = outcome(path);
    // In the first round a thread claims the parse while the loader may already be asking for it,
    // so either can get there first. In the second round nobody has claimed it when the load
    // begins.
    for (bool parsedByAThread : {true, false}) {
      auto ahead = std::make_shared<engine::YamlAhead>(path);
      std::thread parser;
      // The lambda holds its own shared_ptr, so the object lives until the thread is done with it,
      // whatever the assets do with theirs.
      if (parsedByAThread) parser = std::thread([ahead] { ahead->Claim(); });
      // Must come before the load, which is what picks it up by its path.
      assets.KeepAhead(ahead);
      EXPECT_EQ(outcome(path), alone);
      // Only the first round has a thread to join. Destroying a std::thread that is still joinable
      // ends the program, so no check that returns early may stand between its start and this
      // line.
      if (parser.joinable()) parser.join();
      // The load above has already taken the entry, so asking again for the same path gives null.
      EXPECT_EQ(assets.TakeAhead(path), nullptr);  // taken once
    }
  }
  std::filesystem::remove(broken);
}

TEST(SkeletonData, AMissingFileIsALoadError) {
  // The path goes straight to the loader without Resolve, so the loader itself has to report that
  // the file cannot be opened.
  EXPECT_THROW(engine::LoadSkeletonData("/nonexistent/x.rig.yaml", nullptr), LoadError);
}

}  // namespace
