// Game controllers through SDL's own event path: a virtual controller is plugged in, its
// buttons and stick reach the input as the game's pad events, and pulling it out in the
// middle of a hold lets go of what it held.

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/input_actions.h"
#include "engine/platform/sdl_platform.h"

namespace {

TEST(SdlPad, AVirtualControllerPlugsInPressesAndIsPulledOutMidHold) {
  engine::SdlPlatform::Options options;
  options.headless = true;
  engine::SdlPlatform platform(options);
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller support here";
  engine::InputState in;
  engine::InputActions act;
  auto frame = [&] {
    platform.PumpEvents(in);
    in.BeginFrame();
    act.BeginFrame(in, {1280, 720});
    in.EndFrame();
  };

  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  ASSERT_NE(joystick, nullptr) << SDL_GetError();
  frame();
  EXPECT_EQ(in.PadCount(), 1);

  // A held: the one-button hold and, on its first frame, the confirm.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickUpdate();
  frame();
  EXPECT_TRUE(act.Confirm());
  EXPECT_TRUE(act.Hold());
  EXPECT_EQ(in.LastDevice(), engine::Device::Pad);
  frame();
  EXPECT_FALSE(act.Confirm());
  EXPECT_TRUE(act.Hold());

  // The stick pushed left is a step; SDL's y axis points down, the game's up.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickUpdate();
  frame();
  EXPECT_TRUE(act.StepLeft());
  EXPECT_EQ(act.FocusMove(), -1);

  // Pulled out while A is held: nothing stays held, and the game goes on without it.
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  frame();
  frame();
  EXPECT_EQ(in.PadCount(), 0);
  EXPECT_FALSE(act.Hold());
  EXPECT_FALSE(in.GetPadButton(engine::PadButton::A));
}

}  // namespace
