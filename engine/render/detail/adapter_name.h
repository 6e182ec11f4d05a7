#pragma once
// What an accelerated SDL renderer draws with, asked of the API under it: OpenGL's
// GL_RENDERER, or on Windows the name of the Direct3D adapter ("Microsoft Basic Render
// Driver" where Windows has no driver for the GPU and Direct3D runs on the CPU). "" where
// the renderer's API cannot be asked.

#include <SDL.h>

#include <optional>
#include <string>

namespace engine::detail {

// For OpenGL, its context must be current, as it is right after the renderer was made.
std::string AdapterName(SDL_Renderer* renderer);
// What the accelerated renderer will draw with, where that can be asked before making it:
// under Wine, its OpenGL (through a hidden window). nullopt elsewhere.
std::optional<std::string> AdapterBeforeMaking();

}  // namespace engine::detail
