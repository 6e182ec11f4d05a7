// Fuzzes the scene file reader with the game's components registered: any text, written to
// a scene file, must load or fail with a LoadError that names a file; nothing else may come
// out of the loader (another exception gives the person who wrote the file no line to go to).
//
// What loads is then played for a few hundred frames, so that values the loader lets through
// (numbers, references, pictures) meet the physics, the animators and the rigs; an error
// inside a frame is logged by the engine, and only a crash, a hang or a sanitizer's report
// is a fault.
//
// The input is written as fuzz.yaml into a folder that also holds copies of the game's own
// scene files, so that an include of 1.town.yaml and the like still finds its file. Assets
// come from the game's asset folders and stay cached between inputs.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/builtins.h"
#include "engine/core/engine.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/system_registry.h"
#include "game/game.h"

namespace {

namespace fs = std::filesystem;

engine::Engine* g_engine = nullptr;
std::string g_path;
constexpr int kFrames = 300;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::SetLogSink([](std::string_view) {});
  g_engine = new engine::Engine();
  g_engine->GetAssets().SetRoots({GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
  engine::EngineConfig& config = g_engine->Config();
  config.headless = true;
  config.mute = true;
  config.drawFrames = false;
  engine::RegisterBuiltins(engine::Registries::Global());
  game::Register(engine::Registries::Global());
  engine::SystemRegistry::Instance().CreateAll(*g_engine, config);

  const std::vector<std::string>& roots = g_engine->GetAssets().Roots();
  fs::path dir = fs::temp_directory_path() / ("scene_fuzz_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::error_code ec;
  for (const auto& r : roots) {
    fs::path scenes = fs::path(r) / "scenes";
    if (!fs::is_directory(scenes, ec)) continue;
    for (const auto& entry : fs::directory_iterator(scenes, ec))
      if (entry.path().extension() == ".yaml")
        fs::copy_file(entry.path(), dir / entry.path().filename(), fs::copy_options::skip_existing,
                      ec);
  }
  g_path = (dir / "fuzz.yaml").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::unique_ptr<engine::Scene> scene;
  try {
    scene = engine::LoadScenePath(*g_engine, "fuzz", g_path);
  } catch (const engine::LoadError& e) {
    if (e.File().empty() || e.Message().empty()) {
      std::fprintf(stderr, "scene fuzz: a LoadError without a file or a message: %s\n", e.what());
      std::abort();
    }
    if (e.Line() < 0) {
      std::fprintf(stderr, "scene fuzz: a LoadError with line %d: %s\n", e.Line(), e.what());
      std::abort();
    }
  }
  // Any other exception leaves this function: libFuzzer reports it as a crash.
  if (scene) {
    g_engine->ClearQuit();
    g_engine->SetScene(std::move(scene));
    for (int i = 0; i < kFrames && !g_engine->QuitRequested(); ++i) g_engine->Frame(1.0f / 60.0f);
    g_engine->SetScene(nullptr);
  }
  return 0;
}
