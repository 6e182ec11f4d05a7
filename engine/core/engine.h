#pragma once
// The engine context: time, input, assets, the trace, the platform's services, the
// systems (physics, audio, rendering ...) and the current scene. One per process; passed
// explicitly or reached through a component's scene, never global.
//
// A frame: starts → physics and trigger callbacks → pointer events → Update of every
// component → scripted sequences → late systems (animation, audio) → render → removals →
// a requested scene load.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/config.h"
#include "engine/core/input.h"
#include "engine/core/input_actions.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"

namespace engine {

class Scene;

// What the operating system offers; the SDL platform and a null one for tests implement it.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual void SetPointerVisible(bool) {}
  virtual bool OpenUrl(const std::string&) { return false; }
  // False where the game cannot end its process (a browser page): Quit buttons stay hidden.
  virtual bool CanQuit() const { return true; }
  // Window size in pixels.
  virtual Vec2 ScreenSize() const { return {1280, 720}; }
  // The window fills the screen.
  virtual bool Fullscreen() const { return fullscreen_; }
  virtual void SetFullscreen(bool on) { fullscreen_ = on; }

 private:
  bool fullscreen_ = false;
};

// A subsystem with hooks into the frame. Systems run in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnSceneLoaded(Scene&) {}
  virtual void OnSceneUnloading(Scene&) {}
  virtual void BeforeUpdate(Scene&, float /*dt*/) {}  // physics, pointer events
  virtual void AfterUpdate(Scene&, float /*dt*/) {}   // animation, audio
  virtual void Render(Scene&) {}
  // The game went into the background (paused true) or came back.
  virtual void OnPause(Scene&, bool /*paused*/) {}
};

// A scene field set from outside the scene file (the --debug switch sets
// MenuLogic.inDebug), applied by the loader to every component of that type.
struct FieldOverride {
  std::string componentType;
  std::string field;
  std::string value;
};

class Engine {
 public:
  explicit Engine(std::unique_ptr<Platform> platform = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  GameTime& Time() { return time_; }
  InputState& Input() { return input_; }
  // What the player did this frame, as the game's actions (engine/core/input_actions.h).
  InputActions& Actions() { return actions_; }
  Assets& GetAssets() { return assets_; }
  Trace& GetTrace() { return trace_; }
  Platform& GetPlatform() { return *platform_; }
  std::vector<FieldOverride>& Overrides() { return overrides_; }
  EngineConfig& Config() { return config_; }

  // --- systems ---
  template <class T>
  T* AddSystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    systems_.push_back({typeid(T), std::move(s)});
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& e : systems_)
      if (auto* t = dynamic_cast<T*>(e.system.get())) return t;
    return nullptr;
  }

  // --- scenes ---
  // Builds a scene by name; the default reads scenes/<name>.yaml from the asset roots.
  using SceneFactory = std::function<std::unique_ptr<Scene>(Engine&, const std::string&)>;
  void SetSceneFactory(SceneFactory f) { sceneFactory_ = std::move(f); }
  // Replaces the current scene now. Throws LoadError on bad data.
  void LoadSceneNow(const std::string& name);
  // Replaces the current scene at the end of this frame.
  void LoadScene(const std::string& name) { pendingScene_ = name; }
  // Takes a scene built elsewhere (tests).
  void SetScene(std::unique_ptr<Scene> scene);
  Scene* CurrentScene() const { return scene_.get(); }
  // The current scene's design resolution (Scene::DesignSize), or the default without one.
  Vec2 DesignSize() const;
  // Called after a scene is made current (trace, systems).
  std::function<void(Scene&)> onSceneLoaded;

  // --- the frame ---
  // One frame of unscaledSeconds. Never throws: an error inside a component is logged.
  void Frame(float unscaledSeconds);

  // --- pause ---
  // The game in the background stands still: game time, the components, the sequences,
  // physics, animation and sound stop where they are, and Frame() only draws (with the
  // systems' pause card) until a press, key or touch, which resumes it; that input goes to
  // nobody. why goes to the trace. Headless runs never pause.
  void Pause(const std::string& why);
  void Resume();
  bool Paused() const { return paused_; }

  // --- services ---
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  // For a host that plays many scenes in one process, one after the other (the scene
  // fuzzer): the next starts without the last one's quit or failure.
  void ClearQuit() {
    quit_ = false;
    failure_.clear();
  }
  bool CanQuit() const { return platform_->CanQuit(); }
  // Why the game ended on its own ("" unless a scene failed to load during play); the
  // application exits with an error for it.
  const std::string& Failure() const { return failure_; }
  // Bad data found once the scene is current (a scene that fails to load during play, a
  // sound whose decoding on the side failed): said in the log, and the game ends after this
  // frame with an error. The first such message is kept.
  void Fail(const std::string& what);
  // Something the player asked to be written (a screenshot) could not be: said in the log,
  // and the game, which goes on, ends with an error. The first such message, or "".
  void OutputFailed(const std::string& what);
  const std::string& OutputFailure() const { return outputFailure_; }
  // Opens a web address in the system's browser. Only a well-formed https address with a
  // host is opened, only while a player's press on a button is under way, and at most once
  // a second; anything else is refused with a log line. Returns whether it was opened.
  bool OpenUrl(const std::string& url);
  // Held while a button answers the player's press (Button::Click): what scene data starts
  // on its own (a trigger, a timer) cannot open the browser.
  class PlayerPress {
   public:
    explicit PlayerPress(Engine& e) : e_(e) { ++e_.pressDepth_; }
    ~PlayerPress() { --e_.pressDepth_; }
    PlayerPress(const PlayerPress&) = delete;
    PlayerPress& operator=(const PlayerPress&) = delete;

   private:
    Engine& e_;
  };
  void SetPointerVisible(bool on);
  bool PointerVisible() const { return pointerVisible_; }
  Vec2 ScreenSize() const { return platform_->ScreenSize(); }

 private:
  void ApplyPendingScene();
  void PausedFrame();

  GameTime time_;
  InputState input_;
  InputActions actions_;
  Assets assets_;
  Trace trace_;
  std::unique_ptr<Platform> platform_;
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
  };
  std::vector<SystemEntry> systems_;
  std::vector<FieldOverride> overrides_;
  EngineConfig config_;
  SceneFactory sceneFactory_;
  std::unique_ptr<Scene> scene_;
  std::string pendingScene_;
  bool quit_ = false;
  std::string failure_;
  bool pointerVisible_ = true;
  int pressDepth_ = 0;
  std::string outputFailure_;
  double lastUrlOpened_ = -1;  // steady clock, seconds; -1: never
  bool paused_ = false;
};

}  // namespace engine
