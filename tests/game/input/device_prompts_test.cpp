// The prompts in each device's words: the table's checks of its file, the shipped table,
// and the label that follows the device the player takes up.

#include "game/input/device_prompts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/input/device_hint.h"
#include "tests/support/test_engine.h"

namespace {

// Writes a small file for the loader to read and returns its full path. The name is appended
// straight to TempDir(), which ends in a separator. The stream is a temporary, so it is flushed
// and closed at the end of its statement, before the path is handed back. A second call with the
// same name replaces the earlier text.
std::string WriteTemp(const std::string& name, const std::string& text) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

TEST(PromptTable, BadFilesAreRefusedWithTheLineAndTheFault) {
  struct Case {
    const char* name;
    const char* yaml;
    int line;
    const char* fault;
  } cases[] = {
      {"no list", "texts: 1\n", 1, "needs a list \"prompts\""},
      {"a device missing", "prompts:\n  - touch: a\n    keys: b\n    mouse: c\n", 2,
       "no \"pad\" text"},
      {"an unknown field",
       "prompts:\n  - touch: a\n    keys: b\n    mouse: c\n    pad: d\n    phone: e\n", 6,
       "unknown field \"phone\""},
      {"an unknown device for pictures",
       "prompts:\n  - {touch: a, keys: b, mouse: c, pad: d, pictures: [tv]}\n", 2,
       "unknown device \"tv\""},
      {"a prompt twice",
       "prompts:\n  - {touch: a, keys: b, mouse: c, pad: d}\n  - {touch: a, keys: e, mouse: f, "
       "pad: g}\n",
       3, "\"a\" is listed twice"},
      {"a text that is a list", "prompts:\n  - {touch: [a], keys: b, mouse: c, pad: d}\n", 2,
       "\"touch\" needs a text"},
      {"not YAML", "prompts: [\n", 2, "not valid YAML"},
      {"assisted words without a device",
       "prompts:\n  - touch: a\n    keys: b\n    mouse: c\n    pad: d\n    assisted:\n"
       "      touch: e\n      keys: f\n      mouse: g\n",
       7, "no \"pad\" text"},
      {"assisted words with pictures",
       "prompts:\n  - touch: a\n    keys: b\n    mouse: c\n    pad: d\n    assisted:\n"
       "      {touch: e, keys: f, mouse: g, pad: h, pictures: [touch]}\n",
       7, "unknown field \"pictures\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = WriteTemp("prompts_bad.yaml", c.yaml);
    try {
      game::LoadPromptTable(path);
      ADD_FAILURE() << "accepted";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.File(), path);
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(e.Message().find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST(PromptTable, TheShippedTableSpeaksOfEachDevicesOwnWays) {
  testing_support::TestEngine t;
  std::string path = t.GetEngine().GetAssets().Resolve("scenes/1.prompts.yaml");
  ASSERT_FALSE(path.empty());
  auto table = game::LoadPromptTable(path);
  ASSERT_GE(table.size(), 13u);
  std::vector<const game::PromptEntry*> entries;
  for (const auto& e : table) {
    entries.push_back(&e);
    if (e.assisted) entries.push_back(e.assisted.get());
  }
  for (const game::PromptEntry* entry : entries) {
    const game::PromptEntry& e = *entry;
    SCOPED_TRACE(e.touch);
    for (const std::string* other : {&e.keys, &e.mouse, &e.pad})
      for (const char* touchWord : {"Touch", "touch", "Tap", "swip", "Swip", "finger"})
        EXPECT_EQ(other->find(touchWord), std::string::npos) << *other;
    for (const char* notKeys : {"mouse", "Click", "d-pad", "A ", "shoulder"})
      EXPECT_EQ(e.keys.find(notKeys), std::string::npos);
    for (const char* notPad : {"mouse", "Return", "←"})
      EXPECT_EQ(e.pad.find(notPad), std::string::npos);
  }
}

struct PromptWorld {
  PromptWorld() {
    t.NewScene();
    label = t.Make<engine::TextLabel>("label");
    auto* pictureObj = t.GetScene().CreateObject("pictures");
    picture = t.Make<engine::Image>("shoe", pictureObj);
    picture->color.a = 0.8f;
    prompts = t.GetScene().AddComponent<game::DevicePrompts>(t.GetScene().CreateObject("prompts"));
    prompts->label = label;
    prompts->pictures = pictureObj;
    t.GetEngine().GetAssets().SetRoots({::testing::TempDir()});
    WriteTemp("prompts_good.yaml",
              "prompts:\n"
              "  - {touch: Touch and hold, keys: Hold Return, mouse: Hold the button, pad: Hold A,"
              " pictures: [touch, mouse]}\n"
              "  - touch: Tap left and right\n"
              "    keys: Press left and right\n"
              "    mouse: Click left and right\n"
              "    pad: Press the d-pad left and right\n"
              "    pictures: [touch, mouse]\n"
              "    assisted: {touch: Hold a finger down, keys: Hold an arrow,"
              " mouse: Hold the button down, pad: Hold A down}\n");
    prompts->texts = "prompts_good.yaml";
    prompts->Awake();
    t.Step();
  }
  testing_support::TestEngine t;
  engine::TextLabel* label;
  engine::Image* picture;
  game::DevicePrompts* prompts;
};

TEST(DevicePrompts, TheLabelFollowsTheDeviceUsedLast) {
  PromptWorld w;
  auto& in = w.t.Input();
  w.prompts->Show("Touch and hold");
  EXPECT_EQ(w.label->text, "Touch and hold");  // nothing pressed yet: the touch words
  struct Use {
    const char* name;
    std::function<void()> event;
    const char* text;
    float pictureAlpha;
  } uses[] = {
      {"a key", [&] { in.PressKey(engine::Key::Up); }, "Hold Return", 0},
      {"the mouse",
       [&] {
         in.MoveMouse({3, 4});
       },
       "Hold the button", 0.8f},
      {"a controller", [&] { in.PressPadButton(0, engine::PadButton::B); }, "Hold A", 0},
      {"a finger",
       [&] {
         in.TouchDown(1, {5, 5});
       },
       "Touch and hold", 0.8f},
  };
  // The rows share one world and nothing is released between them, so each event must win over
  // devices still held down. The picture's alpha goes 0, 0.8, 0, 0.8, which proves it is restored
  // after being hidden. The key and pad button pressed are not those named in the texts: using the
  // device at all is enough.
  for (const auto& u : uses) {
    SCOPED_TRACE(u.name);
    u.event();
    w.t.Step();
    EXPECT_EQ(w.label->text, u.text);
    EXPECT_FLOAT_EQ(w.picture->color.a, u.pictureAlpha);
  }
  // A prompt the table does not know shows as the story names it.
  w.prompts->Show("Don't let go");
  EXPECT_EQ(w.label->text, "Don't let go");
}

TEST(DeviceHint, ShowsForItsDevicesOnlyAndSharesTheFadeOfWhatItFollows) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* shoe = t.Make<engine::Image>("shoe");
  auto* cap = t.Make<engine::Image>("cap");
  cap->color.a = 0.9f;
  auto* hint = t.GetScene().AddComponent<game::DeviceHint>(&cap->Object());
  hint->devices = {"keys", "pad"};
  hint->follows = shoe;
  t.Step();
  EXPECT_EQ(cap->color.a, 0);  // nothing used yet
  auto& in = t.Input();
  struct Use {
    const char* name;
    std::function<void()> event;
    float alpha;
  } uses[] = {
      {"a key", [&] { in.PressKey(engine::Key::Left); }, 0.9f},
      {"a finger",
       [&] {
         in.TouchDown(1, {5, 5});
       },
       0},
      {"a controller", [&] { in.PressPadButton(0, engine::PadButton::DpadLeft); }, 0.9f},
      {"the mouse",
       [&] {
         in.MoveMouse({9, 9});
       },
       0},
  };
  // A duration of 0 applies the fade at once, so 0.25 is expected from the first row on, including
  // the rows where the hint itself is hidden.
  shoe->CrossFadeAlpha(0.25f, 0);
  for (const auto& u : uses) {
    SCOPED_TRACE(u.name);
    u.event();
    t.Step();
    EXPECT_FLOAT_EQ(cap->color.a, u.alpha);
    EXPECT_FLOAT_EQ(cap->FadeFactor(), 0.25f);
  }
}

TEST(DevicePrompts, WithTheWalkAssistOnAStepPromptSaysToHoldAndShowsNoShoes) {
  // A player on the walk assist holds one input: words asking for steps in turn, and the
  // shoe pictures set into them, would ask for what that player does not do.
  PromptWorld w;
  auto& config = w.t.GetEngine().Config();
  w.t.Input().MoveMouse({3, 4});
  w.t.Step();
  w.prompts->Show("Tap left and right");
  EXPECT_EQ(w.label->text, "Click left and right");
  EXPECT_FLOAT_EQ(w.picture->color.a, 0.8f);
  config.walkAssist = true;  // switched on in Options while the prompt is up
  w.t.Step();
  EXPECT_EQ(w.label->text, "Hold the button down");
  EXPECT_FLOAT_EQ(w.picture->color.a, 0);
  EXPECT_EQ(w.prompts->TextFor("Tap left and right", engine::Device::Pad), "Hold A down");
  // A prompt without assisted words is the same either way.
  w.prompts->Show("Touch and hold");
  EXPECT_EQ(w.label->text, "Hold the button");
  config.walkAssist = false;
  w.prompts->Show("Tap left and right");
  EXPECT_EQ(w.label->text, "Click left and right");
  EXPECT_FLOAT_EQ(w.picture->color.a, 0.8f);
}

}  // namespace
