// Keys and the pointer through SDL's own event path: the fullscreen keys are nobody else's,
// keys the game has no use for still wake it, and a pointer the window moved under is not
// the player taking up the mouse.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/input_actions.h"
#include "engine/platform/sdl_platform.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class SdlKeys : public ::testing::Test {
 protected:
  SdlKeys() {
    options.headless = true;
    platform = std::make_unique<engine::SdlPlatform>(options);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // The events of one pump, then a frame.
  void Frame(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    platform->PumpEvents(in);
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    anyInput = in.AnyInputThisFrame();
    in.EndFrame();
  }
  engine::SdlPlatform::Options options;
  std::unique_ptr<engine::SdlPlatform> platform;
  engine::InputState in;
  engine::InputActions act;
  bool anyInput = false;
};

TEST_F(SdlKeys, TheFullscreenKeysGoToNothingElseAndEveryOtherKeyWakesTheGame) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    Uint16 mod;
    bool confirm;
  } cases[] = {
      {"Return", SDLK_RETURN, KMOD_NONE, true},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, false},
      {"Alt+Enter on the keypad", SDLK_KP_ENTER, KMOD_RALT, false},
      {"F11", SDLK_F11, KMOD_NONE, false},
      {"Shift", SDLK_LSHIFT, KMOD_NONE, false},
      {"a letter", SDLK_q, KMOD_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame({KeyEvent(SDL_KEYDOWN, c.sym, c.mod)});
    EXPECT_EQ(act.Confirm(), c.confirm);
    EXPECT_EQ(act.Hold(), c.confirm);
    EXPECT_TRUE(anyInput) << "a paused game wakes to it";
    EXPECT_EQ(in.LastDevice(), engine::Device::Keyboard);
    Frame({KeyEvent(SDL_KEYUP, c.sym, c.mod)});
    EXPECT_FALSE(act.Hold());
  }
}

TEST_F(SdlKeys, APointerTheWindowMovedUnderIsNotThePlayerTakingUpTheMouse) {
  Frame({Motion(100, 100)});
  ASSERT_EQ(in.LastDevice(), engine::Device::Mouse);
  Frame({KeyEvent(SDL_KEYDOWN, SDLK_DOWN), KeyEvent(SDL_KEYUP, SDLK_DOWN)});
  ASSERT_EQ(in.LastDevice(), engine::Device::Keyboard);
  // The window went fullscreen: the parked pointer now stands elsewhere in it, reported
  // before or after the window's own events, in the same pump or the next.
  Frame({Motion(340, 260), WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
  Frame({Motion(350, 270)});
  EXPECT_EQ(in.LastDevice(), engine::Device::Keyboard);
  EXPECT_EQ(in.MousePosition().x, 350) << "the pointer is where it is, all the same";
  for (int i = 0; i < 4; ++i) Frame({});
  // A nudge of a pixel is nobody's use either; a real move is.
  Frame({Motion(351, 270)});
  EXPECT_EQ(in.LastDevice(), engine::Device::Keyboard);
  Frame({Motion(420, 300)});
  EXPECT_EQ(in.LastDevice(), engine::Device::Mouse);
}

}  // namespace
