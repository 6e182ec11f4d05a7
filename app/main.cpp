// The game's entry point: the command line, the platform, the engine and the frame loop.

#include <SDL.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/first_frame_watchdog.h"
#include "app/frame_loop.h"
#include "app/options.h"
#include "app/output_paths.h"
#include "app/process_limits.h"
#include "app/stop_signals.h"
#include "app/web_host.h"
#include "engine/builtins.h"
#include "engine/core/data_roots.h"
#include "engine/core/engine.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/system_registry.h"
#include "engine/core/utf8.h"
#include "engine/platform/file_table.h"
#include "engine/platform/preferred_languages.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/text/language.h"
#include "game/game.h"

namespace {

// --help and --version: a reader that goes away (`| head`) is a failed write, said as such.
int PrintAndExit(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "cannot write to the standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const auto started = Clock::now();
  app::InstallStopSignals();
  // Before any thread: the loading pools keep a file open for every sound they read.
  engine::ReserveFileTable(512);
  app::Options options;
  if (auto error = app::Parse(argc, argv, options)) {
    std::fprintf(stderr, "%s\n%s", engine::ForTerminal(*error).c_str(), app::Usage().c_str());
    return 2;
  }
  if (options.showHelp || options.showVersion)
    return PrintAndExit(options.showHelp ? app::Usage() : app::VersionLine() + "\n");
  if (auto refused = app::CheckOutputPaths(options)) {
    std::fprintf(stderr, "%s\n", refused->c_str());
    return 1;
  }
  if (auto refused = app::SecureProcessLimits()) {
    std::fprintf(stderr, "%s\n", refused->c_str());
    return 1;
  }

  // The data beside the binary (the build tree or the install); --assets folders come first.
  std::vector<std::string> assetRoots = options.assetDirs;
  for (auto& r : engine::DataRoots()) assetRoots.push_back(r);
  if (assetRoots.empty()) {
    std::fprintf(stderr, "cannot find the game's data; looked in:\n");
    for (const auto& place : engine::DataSearchPlaces(engine::BinaryDir()))
      std::fprintf(stderr, "  %s\n", place.c_str());
    std::fprintf(stderr, "reinstall the game or name the data folder with --assets DIR\n");
    return 1;
  }

  // The scene's files, then the characters' rigs, are parsed on the side while the window
  // opens.
  engine::SceneFilesAhead sceneFiles(assetRoots, options.scene, {".rig.yaml"});

  // Ours, not SDL's: SDL's turn a signal into a quit event that only the next frame sees.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");

  std::optional<app::FirstFrameWatchdog> watchdog;
#ifndef __EMSCRIPTEN__
  if (!options.engine.headless) watchdog.emplace();
#endif
  std::unique_ptr<engine::SdlPlatform> platformOwner;
  try {
    engine::SdlPlatform::Options po;
    po.headless = options.engine.headless;
    po.fullscreen = options.engine.fullscreen;
    po.width = options.engine.windowWidth;
    po.height = options.engine.windowHeight;
    po.iconPath = engine::Assets(assetRoots).Resolve("art/ui/makers_logo.svg");
    platformOwner = std::make_unique<engine::SdlPlatform>(po);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 3;
  }
  engine::SdlPlatform* platform = platformOwner.get();
  engine::Engine engine(std::move(platformOwner));
  engine.Config() = options.engine;

  if (!options.tracePath.empty() && !engine.GetTrace().Open(options.tracePath)) {
    std::fprintf(stderr, "%s\n", engine.GetTrace().OpenError().c_str());
    return 1;
  }
  engine.GetAssets().SetRoots(assetRoots);
#ifdef __EMSCRIPTEN__
  app::FollowArrivals(engine.GetAssets());  // the page brings the sounds while the game plays
#endif
  if (options.debug) engine.Overrides().push_back({"MenuLogic", "inDebug", "true"});

  // The texts' language: the switch's, else the one the system prefers (the locale on a
  // desktop, the browser's language on a page), else English. Nothing of it is kept.
  try {
    const auto& listed = engine::Languages(engine);
    const std::string code = options.language.empty()
                                 ? engine::MatchLanguage(listed, engine::PreferredLanguages())
                                 : options.language;
    if (!engine::SetLanguage(engine, code)) {
      std::string codes;
      for (const auto& l : listed) codes += (codes.empty() ? "" : ", ") + l.code;
      std::fprintf(stderr, "--language %s: the game has no such language (it has %s)\n%s",
                   code.c_str(), codes.c_str(), app::Usage().c_str());
      return 2;
    }
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }

  engine::RegisterBuiltins(engine::Registries::Global());
  game::Register(engine::Registries::Global());
  try {
    engine::SystemRegistry::Instance().CreateAll(engine, engine.Config());
    if (auto* render = engine.GetSystem<engine::RenderSystem>())
      render->PresentBlank({0.06f, 0.1f, 0.2f, 1});
    if (watchdog) watchdog->Done();
    engine.SetScene(engine::LoadSceneFile(engine, options.scene, &sceneFiles));
  } catch (const engine::LoadError& e) {
    std::fprintf(stderr, "%s\n", engine::ForTerminal(e.what()).c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "could not start: %s\n", engine::ForTerminal(e.what()).c_str());
    return 1;
  }

  app::FrameLoop loop(options, engine, *platform, started);
#ifdef __EMSCRIPTEN__
  app::RunInBrowser(loop, *platform, engine);  // the browser owns the loop from here on
#endif
  loop.Run();
  return loop.Finish();
}
