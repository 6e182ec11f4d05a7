#include "engine/core/engine.h"

#include <cctype>
#include <chrono>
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
#if defined(__GLIBC__)
  // Pictures and their scaled copies are large and come and go (several MiB each): each
  // gets a mapping of its own that goes back to the system when freed. Left to itself the
  // allocator raises this threshold after the first such free, and later pictures then
  // come from heap space that stays resident after they are gone.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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

Vec2 Engine::DesignSize() const {
  return scene_ ? scene_->DesignSize() : Scene::kDefaultDesignSize;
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
    Fail(e.what());
  }
}

void Engine::Fail(const std::string& what) {
  Log(what);
  if (failure_.empty()) failure_ = what;
  quit_ = true;
}

void Engine::Pause(const std::string& why) {
  if (paused_ || config_.headless) return;
  paused_ = true;
  trace_.Write("pause", {{"why", why}});
  Log("paused (" + why + ")");
  if (scene_)
    for (auto& e : systems_) e.system->OnPause(*scene_, true);
}

void Engine::Resume() {
  if (!paused_) return;
  paused_ = false;
  // The press that woke the game, held on, is no hold of the beat it wakes to.
  actions_.TakeEverythingHeld();
  trace_.Write("pause-end");
  Log("resumed");
  if (scene_)
    for (auto& e : systems_) e.system->OnPause(*scene_, false);
}

void Engine::PausedFrame() {
  // Neither the clock nor the frame count moves, so no wait and no animation can tell
  // that the pause happened.
  input_.BeginFrame();
  const bool pressed = input_.AnyInputThisFrame();
  if (scene_) {
    try {
      for (auto& e : systems_) e.system->Render(*scene_);
    } catch (const std::exception& ex) {
      Log(std::string("error in frame: ") + ex.what());
    }
  }
  input_.EndFrame();
  if (pressed) Resume();
}

void Engine::Frame(float dt) {
  if (paused_) {
    PausedFrame();
    return;
  }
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

namespace {

// https://host[:port][/path][?query][#fragment]: a host of letters, digits, dots and
// hyphens (no user name, no empty label), then printable characters without spaces, quotes
// or backslashes, which a browser's command line could take for something else.
std::string UrlFault(const std::string& url) {
  const std::string scheme = "https://";
  if (url.compare(0, scheme.size(), scheme) != 0) return "only https addresses are opened";
  for (unsigned char c : url)
    if (c < 0x21 || c >= 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
        c == '>')
      return "the address holds spaces, quotes or control characters";
  size_t hostStart = scheme.size();
  size_t hostEnd = url.find_first_of(":/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = url.size();
  const std::string host = url.substr(hostStart, hostEnd - hostStart);
  if (host.empty()) return "the address has no host";
  if (host.size() > 253) return "the address's host is too long";
  size_t label = 0;
  for (size_t i = 0; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '.') {
      if (i == label || host[label] == '-' || host[i - 1] == '-')
        return "the address's host is not a host name";
      label = i + 1;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(host[i]);
    if (!std::isalnum(c) && c != '-') return "the address's host is not a host name";
  }
  if (hostEnd < url.size() && url[hostEnd] == ':') {
    size_t portEnd = url.find_first_of("/?#", hostEnd + 1);
    if (portEnd == std::string::npos) portEnd = url.size();
    const std::string port = url.substr(hostEnd + 1, portEnd - hostEnd - 1);
    if (port.empty() || port.size() > 5 ||
        port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) < 1 ||
        std::stoi(port) > 65535)
      return "the address's port is not a number from 1 to 65535";
  }
  return "";
}

}  // namespace

bool Engine::OpenUrl(const std::string& url) {
  if (std::string fault = UrlFault(url); !fault.empty()) {
    Log("refused to open \"" + url + "\": " + fault);
    return false;
  }
  if (pressDepth_ == 0) {
    Log("refused to open " + url + ": a page opens only when the player presses a button");
    return false;
  }
  double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (lastUrlOpened_ >= 0 && now - lastUrlOpened_ < 1.0) {
    Log("refused to open " + url + " again within a second");
    return false;
  }
  lastUrlOpened_ = now;
  Log("opening " + url);
  return platform_->OpenUrl(url);
}

void Engine::OutputFailed(const std::string& what) {
  Log(what);
  if (outputFailure_.empty()) outputFailure_ = what;
}

void Engine::SetPointerVisible(bool on) {
  pointerVisible_ = on;
  platform_->SetPointerVisible(on);
}

}  // namespace engine
