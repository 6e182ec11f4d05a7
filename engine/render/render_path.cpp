#include "engine/render/render_path.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::optional<RenderPath> ParseRenderPath(const std::string& name) {
  if (name == "auto") return RenderPath::Auto;
  if (name == "software") return RenderPath::Software;
  if (name == "gpu") return RenderPath::Gpu;
  return std::nullopt;
}

bool IsSoftwareRasteriser(const std::string& glRenderer) {
  std::string s = glRenderer;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  // Mesa's llvmpipe, softpipe and swrast ("Software Rasterizer"), Google's SwiftShader,
  // Windows' "GDI Generic" (its OpenGL without a driver) and Apple's "Software Renderer".
  // Direct3D on a Windows without a driver for the GPU runs on WARP, whose adapter is the
  // "Microsoft Basic Render Driver" or the "Microsoft Basic Display Adapter". Hardware
  // drivers built on LLVM ("AMD Radeon ... LLVM 15") are not among them.
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer",
                           "software rasteriser", "software renderer", "gdi generic", "swrast",
                           "microsoft basic render driver", "microsoft basic display adapter"})
    if (s.find(name) != std::string::npos) return true;
  return false;
}

std::optional<std::string> SoftwareGlWithoutAsking(char* (*getenv)(const char*),
                                                   bool (*exists)(const char*)) {
  const char* forced = getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced && *forced && std::string(forced) != "0" && std::string(forced) != "false")
    return std::string("llvmpipe (LIBGL_ALWAYS_SOFTWARE)");
#if defined(__linux__) && !defined(__ANDROID__)
  // Mesa draws with a GPU through a DRI device, NVIDIA's own driver through its devices;
  // without either, OpenGL can only be a software rasteriser.
  if (!exists("/dev/dri") && !exists("/dev/nvidia0") && !exists("/dev/nvidiactl"))
    return std::string("a software rasteriser (there is no GPU device)");
#else
  (void)exists;
#endif
  return std::nullopt;
}

RenderPathChoice ChooseRenderPath(RenderPath asked, const std::optional<std::string>& gpuRenderer) {
  if (asked == RenderPath::Software) return {true, "asked for with --renderer software"};
  if (!gpuRenderer) return {true, "no accelerated renderer could be made"};
  const std::string name = gpuRenderer->empty() ? "an accelerated renderer" : *gpuRenderer;
  if (asked == RenderPath::Gpu) return {false, name + ", asked for with --renderer gpu"};
  if (!gpuRenderer->empty() && IsSoftwareRasteriser(*gpuRenderer))
    return {true, "the GPU here is " + *gpuRenderer +
                      ", which draws on the CPU (--renderer gpu uses it all the same)"};
  return {false, name};
}

}  // namespace engine
