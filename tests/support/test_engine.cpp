/*
 * Sets up a headless engine for a test, gives it a scene and advances it by a fixed step. The
 * constructor registers the types first and then creates the chosen systems. A test next calls
 * NewScene or LoadYaml, and time moves on through Step, on which Run is built. LogCapture works
 * apart from this and gathers log lines in its own list.
 */
#include "tests/support/test_engine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/builtins.h"
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/core/system_registry.h"
#if defined(TEST_ENGINE_WITH_GAME)
#include "game/game.h"
#endif

namespace testing_support {

TestEngine::TestEngine(std::vector<std::string> systems, float dt) : dt_(dt) {
  // The same calls main makes; every fixture makes them again, which changes nothing.
  engine::RegisterBuiltins(engine::Registries::Global());
#if defined(TEST_ENGINE_WITH_GAME)
  game::Register(engine::Registries::Global());
#endif
  engine_ = std::make_unique<engine::Engine>();
  engine_->GetAssets().SetRoots({GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
  engine_->Config().headless = true;
  engine_->GetTrace().KeepInMemory(true);
  // CreateAll is told what to leave out, so the wanted names are inverted: {"PhysicsSystem"} skips
  // every other entry, and an empty list skips them all. A name that is not registered goes
  // unnoticed.
  std::vector<std::string> skip;
  bool all = std::find(systems.begin(), systems.end(), "all") != systems.end();
  for (const auto& e : engine::SystemRegistry::Instance().Entries())
    if (!all && std::find(systems.begin(), systems.end(), e.name) == systems.end())
      skip.push_back(e.name);
  engine::SystemRegistry::Instance().CreateAll(*engine_, engine_->Config(), skip);
}

TestEngine::~TestEngine() {
  engine_.reset();
  for (const auto& f : tempFiles_) std::remove(f.c_str());
}

engine::Scene& TestEngine::NewScene(const std::string& name) {
  engine_->SetScene(std::make_unique<engine::Scene>(engine_.get(), name));
  return GetScene();
}

engine::Scene& TestEngine::LoadYaml(const std::string& yaml, const std::string& name) {
  static int counter = 0;
  auto path =
      (std::filesystem::temp_directory_path() /
       ("scene_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".yaml"))
          .string();
  // The unnamed stream closes at the end of this statement, so the text is written out before the
  // loader opens the file.
  std::ofstream(path) << yaml;
  // Noted before loading, so the destructor still deletes the file if the loader throws.
  tempFiles_.push_back(path);
  engine_->SetScene(engine::LoadScenePath(*engine_, name, path));
  return GetScene();
}

void TestEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame(dt_);
}

void TestEngine::Run(double seconds) {
  // The slack keeps rounding in the summed steps from costing an extra frame.
  double end = engine_->Time().Now() + seconds - 1e-9;
  while (engine_->Time().Now() < end) Step();
}

LogCapture::LogCapture() {
  // The sink keeps a pointer to this object, so the destructor has to clear it.
  engine::SetLogSink([this](std::string_view l) { lines_.emplace_back(l); });
}
LogCapture::~LogCapture() { engine::SetLogSink(nullptr); }

bool LogCapture::Contains(const std::string& part) const {
  for (const auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace testing_support
