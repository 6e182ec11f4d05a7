// The game in the background: the window's events pause the whole story where it is, a
// press brings it back to the very frame, and headless runs never pause.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/platform/sdl_platform.h"
#include "engine/text/text_label.h"
#include "engine/ui/pause_card.h"
#include "game/audio_camera/music_player.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "tests/support/test_engine.h"

namespace {

// What of the story can be seen to move.
struct Snapshot {
  double now = 0;
  long long frame = 0;
  std::string vizerLine, ridavidLine;
  float music = 0;
  float vizerX = 0;
  std::vector<std::string> story;  // the trace without the pause's own lines

  bool operator==(const Snapshot&) const = default;
};

class BackgroundPause : public ::testing::Test {
 protected:
  // The platform only turns SDL's events into calls; it outlives the engine's systems.
  BackgroundPause() : platform(std::make_unique<engine::SdlPlatform>(HeadlessWindow())) {}

  static engine::SdlPlatform::Options HeadlessWindow() {
    engine::SdlPlatform::Options o;
    o.headless = true;
    return o;
  }

  // Scene "1" with the story begun and a line being typed.
  static std::unique_ptr<testing_support::TestEngine> StoryAtALine() {
    auto t = std::make_unique<testing_support::TestEngine>(std::vector<std::string>{"all"});
    t->GetEngine().Config().drawFrames = false;
    t->GetEngine().LoadSceneNow("1");
    t->Run(20);
    t->GetScene().Find<game::MenuLogic>()->BeginStory();
    auto* d = t->GetScene().Find<game::Dialogue>();
    EXPECT_TRUE(t->RunUntil([&] { return !d->finishedTyping; }, 30)) << "no line began";
    t->Run(0.3);
    return t;
  }

  static Snapshot Take(testing_support::TestEngine& t) {
    Snapshot s;
    auto& e = t.GetEngine();
    s.now = e.Time().Now();
    s.frame = e.Time().FrameCount();
    auto* d = t.GetScene().Find<game::Dialogue>();
    s.vizerLine = d->inUse.vizerLabel ? d->inUse.vizerLabel->text : "";
    s.ridavidLine = d->inUse.ridavidLabel ? d->inUse.ridavidLabel->text : "";
    s.music = t.GetScene().Find<game::MusicPlayer>()->audioSource->Time();
    s.vizerX = t.GetScene().Find<game::Vizer>()->Object().localPosition.x;
    for (const auto& l : e.GetTrace().Lines())
      if (l.find("\"pause") == std::string::npos) s.story.push_back(l);
    return s;
  }

  // what: a window event, or 0 for a phone's "the app goes to the background".
  void SendWindowEvent(testing_support::TestEngine& t, Uint8 what) {
    platform->onBackground = [&t](const std::string& why) { t.GetEngine().Pause(why); };
    SDL_Event e{};
    e.type = what == 0 ? SDL_APP_WILLENTERBACKGROUND : SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
    platform->PumpEvents(t.Input());
  }

  std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(BackgroundPause, EachWindowEventFreezesTheStoryAndAPressResumesItToTheFrame) {
  struct Case {
    Uint8 event;
    const char* why;
  } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, "minimised"},
               {SDL_WINDOWEVENT_HIDDEN, "hidden"},
               {SDL_WINDOWEVENT_FOCUS_LOST, "focus lost"},
               {0, "background"}};
  // The same story without a pause, to compare with frame by frame.
  auto plain = StoryAtALine();
  plain->Step(90);
  const Snapshot expected = Take(*plain);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto t = StoryAtALine();
    t->Step(30);
    // A window's run as far as pausing goes; the frames stay undrawn to keep the test quick.
    t->GetEngine().Config().headless = false;
    SendWindowEvent(*t, c.event);
    t->GetEngine().Config().headless = true;
    ASSERT_TRUE(t->GetEngine().Paused());
    auto* card = t->GetScene().Find<engine::PauseCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Object().ActiveSelf()) << "the card shows while paused";

    const Snapshot before = Take(*t);
    t->Step(600);  // ten seconds away
    EXPECT_EQ(Take(*t), before) << "nothing of the story moved while paused";
    EXPECT_TRUE(t->GetEngine().Paused());

    t->Input().PressMouseButton(engine::kPrimaryButton);
    t->Step();
    EXPECT_FALSE(t->GetEngine().Paused());
    EXPECT_FALSE(card->Object().ActiveSelf());
    EXPECT_EQ(Take(*t), before) << "the press that resumes goes to nobody";
    t->Input().ReleaseMouseButton(engine::kPrimaryButton);
    t->Step(60);
    EXPECT_EQ(Take(*t), expected) << "the story goes on as if it had never paused";

    const auto& lines = t->GetEngine().GetTrace().Lines();
    int pauses = 0, ends = 0;
    for (const auto& l : lines) {
      if (l.find("\"event\":\"pause\"") != std::string::npos) {
        ++pauses;
        EXPECT_NE(l.find(c.why), std::string::npos) << l;
      }
      if (l.find("\"event\":\"pause-end\"") != std::string::npos) ++ends;
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(BackgroundPause, HeadlessRunsNeverPause) {
  auto t = StoryAtALine();
  SendWindowEvent(*t, SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_FALSE(t->GetEngine().Paused());
  const double now = t->Now();
  t->Step(10);
  EXPECT_GT(t->Now(), now);
}

TEST_F(BackgroundPause, AnyKeyButtonTouchOrPadButtonGoesOnAndTheCardSpeaksToTheDevice) {
  struct Case {
    const char* name;
    void (*use)(engine::InputState&);  // the device in use before the pause
    const char* words;
    SDL_Keycode wakeKey;  // through SDL's events; 0: wake below
    void (*wake)(engine::InputState&);
  } cases[] = {
      {"Shift, after the keys", [](engine::InputState& in) { in.PressKey(engine::Key::Down); },
       "press any key to go on", SDLK_LSHIFT, nullptr},
      {"a letter, after the keys", [](engine::InputState& in) { in.PressKey(engine::Key::Down); },
       "press any key to go on", SDLK_k, nullptr},
      {"a tap, after a touch",
       [](engine::InputState& in) {
         in.TouchDown(1, {300, 300});
       },
       "tap to go on", 0,
       [](engine::InputState& in) {
         in.TouchDown(2, {500, 500});
       }},
      {"a click, after the mouse",
       [](engine::InputState& in) {
         in.MoveMouse({400, 300});
       },
       "click to go on", 0,
       [](engine::InputState& in) { in.PressMouseButton(engine::kSecondaryButton); }},
      {"the pad's Back, after the pad",
       [](engine::InputState& in) { in.PressPadButton(0, engine::PadButton::DpadDown); },
       "press any button to go on", 0,
       [](engine::InputState& in) { in.PressPadButton(0, engine::PadButton::Back); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = StoryAtALine();
    c.use(t->Input());
    t->Step();
    t->Input().ReleaseAll();
    t->Step();
    t->GetEngine().Config().headless = false;
    SendWindowEvent(*t, SDL_WINDOWEVENT_FOCUS_LOST);
    t->GetEngine().Config().headless = true;
    ASSERT_TRUE(t->GetEngine().Paused());
    auto* card = t->GetScene().Find<engine::PauseCard>();
    ASSERT_NE(card->hint, nullptr);
    EXPECT_EQ(card->hint->text, c.words);
    t->Step(30);
    if (c.wakeKey != 0) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = c.wakeKey;
      SDL_PushEvent(&e);
      platform->PumpEvents(t->Input());
    } else {
      c.wake(t->Input());
    }
    t->Step();
    EXPECT_FALSE(t->GetEngine().Paused());
  }
}

}  // namespace
