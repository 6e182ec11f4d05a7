// The game's entry point: the command line, the platform, the engine and the frame loop.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/options.h"
#include "app/autoplay_hook.h"
#include "app/frame_stats.h"
#include "engine/core/engine.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/system_registry.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  app::Options options;
  if (auto error = app::Parse(argc, argv, options)) {
    std::fprintf(stderr, "%s\n%s", error->c_str(), app::Usage().c_str());
    return 2;
  }
  if (options.showHelp) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }

  std::unique_ptr<engine::SdlPlatform> platformOwner;
  try {
    engine::SdlPlatform::Options po;
    po.headless = options.engine.headless;
    po.fullscreen = options.engine.fullscreen;
    po.width = options.engine.windowWidth;
    po.height = options.engine.windowHeight;
    po.iconPath = std::string(GAME_ASSETS_DIR) + "/art/ui/makers_logo.svg";
    platformOwner = std::make_unique<engine::SdlPlatform>(po);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 3;
  }
  engine::SdlPlatform* platform = platformOwner.get();
  engine::Engine engine(std::move(platformOwner));
  engine.Config() = options.engine;

  if (!options.tracePath.empty() && !engine.GetTrace().Open(options.tracePath)) {
    std::fprintf(stderr, "cannot write the trace file %s\n", options.tracePath.c_str());
    return 2;
  }
  if (!options.assetDirs.empty()) {
    auto roots = options.assetDirs;
    for (const auto& r : engine.GetAssets().Roots()) roots.push_back(r);
    engine.GetAssets().SetRoots(roots);
  }
  if (options.debug) engine.Overrides().push_back({"MenuLogic", "inDebug", "true"});

  try {
    engine::SystemRegistry::Instance().CreateAll(engine, engine.Config());
    if (auto* render = engine.GetSystem<engine::RenderSystem>()) render->PresentBlank({0.06f, 0.1f, 0.2f, 1});
    engine.LoadSceneNow(options.scene);
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "could not start: %s\n", e.what());
    return 1;
  }

  auto player = app::MakeAutoplay(options, engine);

  std::optional<app::FrameStats> stats;
  engine::Scene* statsScene = engine.CurrentScene();
  if (!options.frameStatsPath.empty()) {
    stats.emplace();
    stats->SceneLoaded();
  }
  double startupSeconds = 0;

  const auto loopStarted = Clock::now();
  auto last = loopStarted;
  while (!engine.QuitRequested()) {
    if (!platform->PumpEvents(engine.Input())) break;
    float dt;
    if (options.engine.headless) {
      dt = 1.0f / 60.0f;
    } else {
      auto now = Clock::now();
      dt = std::chrono::duration<float>(now - last).count();
      last = now;
      // A long stall (a dragged window, a debugger) must not fling the story ahead.
      if (dt > 0.1f) dt = 0.1f;
    }
    if (player) player->BeforeFrame(engine);
    if (stats) {
      auto frameStart = Clock::now();
      engine.Frame(dt);
      auto frameEnd = Clock::now();
      stats->AddFrame(std::chrono::duration<double>(frameEnd - frameStart).count());
      if (engine.Time().FrameCount() == 1) {
        startupSeconds = std::chrono::duration<double>(frameEnd - started).count();
        stats->FirstFrameDone();
      }
      if (engine.CurrentScene() != statsScene) {
        statsScene = engine.CurrentScene();
        stats->SceneLoaded();
      }
    } else {
      engine.Frame(dt);
    }
    if (player && player->Finished()) break;
    if (options.seconds >= 0 && engine.Time().Now() >= options.seconds) break;
    if (!options.engine.headless) {
      int fps = engine.Time().targetFrameRate > 0 ? engine.Time().targetFrameRate : 60;
      auto frameEnd = last + std::chrono::duration<double>(1.0 / fps);
      auto now = Clock::now();
      if (now < frameEnd) std::this_thread::sleep_for(frameEnd - now);
    }
  }
  if (stats) {
    double wall = std::chrono::duration<double>(Clock::now() - loopStarted).count();
    if (!stats->Write(options.frameStatsPath, engine.Time().Now(), wall, startupSeconds))
      std::fprintf(stderr, "cannot write the frame statistics to %s\n", options.frameStatsPath.c_str());
  }
  if (!engine.Failure().empty()) return 1;  // already said in the log
  if (player && !player->Finished() && player->Failed()) {
    std::fprintf(stderr, "autoplay did not finish: %s\n", player->Failure().c_str());
    return 4;
  }
  return 0;
}
