#include "engine/core/engine.h"

#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/data_roots.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"

namespace engine {

Engine::Engine(std::unique_ptr<Platform> platform)
    : assets_(DataRoots()),
      platform_(platform ? std::move(platform) : std::make_unique<Platform>()) {
  sceneFactory_ = [](Engine& e, const std::string& name) { return LoadSceneFile(e, name); };
}

Engine::~Engine() {
  if (scene_)
    for (auto& s : systems_) s.system->OnSceneUnloading(*scene_);
  scene_.reset();
  systems_.clear();
}

void Engine::SetScene(std::unique_ptr<Scene> scene) {
  if (scene_)
    for (auto& s : systems_) s.system->OnSceneUnloading(*scene_);
  // The old scene goes first: its sequences and components must not see the new one.
  scene_.reset();
  scene_ = std::move(scene);
  if (!scene_) return;
  scene_->Sequences().SetClock(time_.Now(), time_.FrameCount());
  if (!scene_->Loaded()) scene_->FinishLoading();
  trace_.Write("scene-load", {{"name", scene_->Name()}});
  for (auto& s : systems_) s.system->OnSceneLoaded(*scene_);
  if (onSceneLoaded) onSceneLoaded(*scene_);
#if defined(__GLIBC__)
  // The old scene's objects are gone: hand their memory back rather than keep it for a
  // scene of the same size that is already built.
  malloc_trim(0);
#endif
}

void Engine::LoadSceneNow(const std::string& name) {
  auto scene = sceneFactory_(*this, name);
  SetScene(std::move(scene));
}

void Engine::ApplyPendingScene() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  try {
    LoadSceneNow(name);
  } catch (const LoadError& e) {
    // The data was good at start-up; a failure now is still reported and ends the game.
    Log(e.what());
    failure_ = e.what();
    quit_ = true;
  }
}

void Engine::Frame(float dt) {
  time_.BeginFrame(dt);
  trace_.SetTime(time_.Now());
  input_.BeginFrame();
  actions_.BeginFrame(input_, ScreenSize());
  if (scene_) {
    Scene& s = *scene_;
    s.Sequences().SetClock(time_.Now(), time_.FrameCount());
    try {
      s.RunStarts();
      for (auto& e : systems_) e.system->BeforeUpdate(s, time_.DeltaTime());
      s.RunUpdates();
      s.ResumeSequences(time_.Now(), time_.FrameCount());
      for (auto& e : systems_) e.system->AfterUpdate(s, time_.DeltaTime());
      for (auto& e : systems_) e.system->Render(s);
      s.ApplyDestroys();
    } catch (const std::exception& ex) {
      Log(std::string("error in frame: ") + ex.what());
    }
  }
  input_.EndFrame();
  ApplyPendingScene();
}

bool Engine::OpenUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  // Only https: the page is the studio's own, and a plain address could be read or changed
  // on its way.
  if (!starts("https://")) {
    Log("refused to open \"" + url + "\": only https addresses are opened");
    return false;
  }
  for (unsigned char c : url)
    if (c < 0x21 || c == '"' || c == '\'' || c == '\\' || c == '`' || c == 0x7f) {
      Log("refused to open an address with spaces, quotes or control characters");
      return false;
    }
  Log("opening " + url);
  return platform_->OpenUrl(url);
}

void Engine::SetPointerVisible(bool on) {
  pointerVisible_ = on;
  platform_->SetPointerVisible(on);
}

}  // namespace engine
