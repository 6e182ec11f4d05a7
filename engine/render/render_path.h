#pragma once
// Which way a window is drawn. A GPU draws the accelerated way; where the only OpenGL is a
// software rasteriser (no GPU: Mesa's llvmpipe or softpipe, SwiftShader...) every pixel of
// every textured triangle is filled on the CPU, and the frame is drawn several times faster
// by our own software renderer, presented without GL.

#include <optional>
#include <string>

#include "engine/core/config.h"

namespace engine {

// "auto", "software", "gpu"; nullopt for anything else.
std::optional<RenderPath> ParseRenderPath(const std::string& name);

// Whether an OpenGL renderer string (GL_RENDERER) or a Direct3D adapter's name names a
// rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(const std::string& glRenderer);

// What OpenGL would turn out to be, where that is plain without loading it: "llvmpipe
// (LIBGL_ALWAYS_SOFTWARE)" when the environment asks Mesa for a software rasteriser, or
// "a software rasteriser (there is no GPU device)" on Linux when there is no GPU device to draw
// with; both are software rasterisers by IsSoftwareRasteriser. nullopt: only asking OpenGL can
// tell. getenv and exists are the process's environment and file system (tests pass others).
std::optional<std::string> SoftwareGlWithoutAsking(char* (*getenv)(const char*),
                                                   bool (*exists)(const char*));

struct RenderPathChoice {
  bool software = false;
  std::string reason;  // for the log: "drawing in software: " + reason
};

// What to draw with, given the switch and what the accelerated renderer turned out to be:
// gpuRenderer is what the accelerated renderer draws with (detail::AdapterName: empty when it
// cannot be asked), or nullopt when no accelerated renderer could be made.
RenderPathChoice ChooseRenderPath(RenderPath asked, const std::optional<std::string>& gpuRenderer);

}  // namespace engine
