// Which way a window is drawn: a software OpenGL is found out and drawn around, a GPU is
// kept, and the switch wins over both.

#include "engine/render/render_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "tests/support/test_engine.h"

namespace {

using engine::ChooseRenderPath;
using engine::IsSoftwareRasteriser;
using engine::RenderPath;

TEST(RenderPath, SoftwareRasterisersAreToldFromGpus) {
  struct Case {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
      {"Software Rasterizer", true},
      {"GDI Generic", true},
      {"Apple Software Renderer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
      {"Apple M1", false},
      // Direct3D adapters
      {"Microsoft Basic Render Driver", true},
      {"Microsoft Basic Display Adapter", true},
      {"llvmpipe (LLVM 15.0.6, 256 bits) under Wine", true},
      {"Intel(R) UHD Graphics 620", false},
      {"NVIDIA GeForce GTX 470", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

// Asking for the GPU overrules a software OpenGL that was found, but it cannot conjure up a
// renderer: with none found, the choice is still software. Asking for software wins even over a
// real GPU.
TEST(RenderPath, TheSwitchOverridesWhatTheMachineHas) {
  const std::optional<std::string> llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
  const std::optional<std::string> gpu = "Mesa Intel(R) UHD Graphics 620 (KBL GT2)";
  const std::optional<std::string> none;        // no accelerated renderer could be made
  const std::optional<std::string> notGl = "";  // an accelerated renderer that is not OpenGL
  struct Case {
    RenderPath asked;
    // A reference, so each row must name one of the optionals above, which outlive the table.
    const std::optional<std::string>& found;
    bool software;
    const char* reasonHas;
  } cases[] = {
      {RenderPath::Auto, llvmpipe, true, "llvmpipe"},
      {RenderPath::Auto, gpu, false, "Intel"},
      {RenderPath::Auto, none, true, "no accelerated renderer"},
      {RenderPath::Auto, notGl, false, "accelerated"},
      {RenderPath::Gpu, llvmpipe, false, "--renderer gpu"},
      {RenderPath::Gpu, none, true, "no accelerated renderer"},
      {RenderPath::Software, gpu, true, "--renderer software"},
      {RenderPath::Software, none, true, "--renderer software"},
  };
  for (const Case& c : cases) {
    auto choice = ChooseRenderPath(c.asked, c.found);
    EXPECT_EQ(choice.software, c.software)
        << static_cast<int>(c.asked) << " " << c.found.value_or("(none)");
    // Only a part of the reason is checked, enough to tell which rule decided: the switch, the
    // renderer's name or the lack of a renderer.
    EXPECT_NE(choice.reason.find(c.reasonHas), std::string::npos) << choice.reason;
  }
}

TEST(RenderPath, ParsesTheSwitch) {
  EXPECT_EQ(engine::ParseRenderPath("auto"), RenderPath::Auto);
  EXPECT_EQ(engine::ParseRenderPath("software"), RenderPath::Software);
  EXPECT_EQ(engine::ParseRenderPath("gpu"), RenderPath::Gpu);
  // An unknown word gives an empty result and does not fall back to Auto, so the caller can tell a
  // mistyped switch from a real choice.
  EXPECT_FALSE(engine::ParseRenderPath("opengl"));
  EXPECT_FALSE(engine::ParseRenderPath(""));
}

// A fake environment and file system for SoftwareGlWithoutAsking.
std::map<std::string, std::string> fakeEnv;
// These are globals because the fakes are passed as plain function pointers, which cannot carry
// captured state.
std::map<std::string, bool> fakeFiles;
char* FakeGetenv(const char* name) {
  auto it = fakeEnv.find(name);
  // Points into the map's own string, so it holds only until that entry is changed or the map is
  // cleared.
  return it == fakeEnv.end() ? nullptr : it->second.data();
}
// Counting first keeps a question about an unlisted path from adding it to the map; such a path
// counts as absent.
bool FakeExists(const char* path) { return fakeFiles.count(path) && fakeFiles[path]; }

// An answer is expected only where no GPU could change it. With the variable at "1", software is
// certain even though /dev/dri exists; with it unset, either device alone is enough to leave the
// question open.
TEST(RenderPath, ASoftwareOpenGlIsKnownWithoutLoadingItWhereThatIsCertain) {
  struct Case {
    const char* libglAlwaysSoftware;  // nullptr: not set
    bool dri, nvidia;
    bool known;
  } cases[] = {
    {"1", true, false, true},  // Mesa is told to rasterise in software
    {"true", true, false, true},
    {"0", true, false, false},  // ...or told not to
    {"", true, false, false},
    {nullptr, true, false, false},  // a GPU may be there: only OpenGL can say
    {nullptr, false, true, false},
#if defined(__linux__)
    {nullptr, false, false, true},  // no GPU device at all
#endif
  };
  for (const Case& c : cases) {
    // Without clearing, a row that leaves the variable unset would still see the value set by an
    // earlier row.
    fakeEnv.clear();
    fakeFiles.clear();
    // A null pointer must not reach the string assignment, and leaving the entry out is what makes
    // FakeGetenv report the variable as unset.
    if (c.libglAlwaysSoftware) fakeEnv["LIBGL_ALWAYS_SOFTWARE"] = c.libglAlwaysSoftware;
    fakeFiles["/dev/dri"] = c.dri;
    fakeFiles["/dev/nvidia0"] = c.nvidia;
    auto found = engine::SoftwareGlWithoutAsking(&FakeGetenv, &FakeExists);
    EXPECT_EQ(found.has_value(), c.known)
        << (c.libglAlwaysSoftware ? c.libglAlwaysSoftware : "(unset)") << " dri " << c.dri
        << " nvidia " << c.nvidia;
    if (found) {
      // The name given back has to pass the same test as a name reported by OpenGL, so the two
      // functions agree.
      EXPECT_TRUE(IsSoftwareRasteriser(*found)) << *found;
    }
  }
}

// A real window (on SDL's dummy video driver, which has no OpenGL): the path taken and the
// log line that says why.
TEST(RenderPath, AWindowWithoutAnAcceleratedRendererIsDrawnInSoftwareAndSaysWhy) {
  // The outcome depends on the video driver, so under another driver, or with the variable unset,
  // the test is skipped.
  if (const char* v = std::getenv("SDL_VIDEODRIVER"); !v || std::strcmp(v, "dummy") != 0)
    GTEST_SKIP() << "needs SDL's dummy video driver";
  // Both rows end in software and differ only in the reason logged: the first asked for a GPU and
  // fell back, the second got what it asked for.
  struct Case {
    RenderPath asked;
    const char* logHas;
  } cases[] = {
      {RenderPath::Gpu, "drawing in software (software): no accelerated renderer could be made"},
      {RenderPath::Software, "drawing in software (software): asked for with --renderer software"},
  };
  for (const Case& c : cases) {
    // Capturing starts before the render system is made, since no frame is drawn here and the line
    // has to come from its construction.
    testing_support::LogCapture log;
    engine::SdlPlatform::Options po;
    po.width = 320;
    po.height = 180;
    // Declared before the render system that refers to it, so the engine is destroyed after it.
    engine::Engine e(std::make_unique<engine::SdlPlatform>(po));
    engine::EngineConfig config;
    config.renderPath = c.asked;
    engine::RenderSystem render(e, config);
    EXPECT_FALSE(render.Accelerated());
    EXPECT_TRUE(log.Contains(c.logHas)) << c.logHas;
    EXPECT_EQ(render.OutputSize().x, 320);
  }
}

}  // namespace
