#pragma once
// A small harness for tests: an engine with the null platform, chosen systems, a scene
// built in code or from YAML text, and a loop stepped with a fixed dt that never sleeps.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace testing_support {

class TestEngine {
 public:
  // systems: names registered with ENGINE_REGISTER_SYSTEM to add ("PhysicsSystem", ...);
  // "all" adds every registered system.
  explicit TestEngine(std::vector<std::string> systems = {}, float dt = 1.0f / 60.0f);
  ~TestEngine();

  engine::Engine& GetEngine() { return *engine_; }
  engine::Scene& GetScene() { return *engine_->CurrentScene(); }
  engine::InputState& Input() { return engine_->Input(); }

  // An empty scene, made current (components added now wake at once).
  engine::Scene& NewScene(const std::string& name = "test");
  // A scene from YAML text (written to a temporary file); throws LoadError.
  engine::Scene& LoadYaml(const std::string& yaml, const std::string& name = "test");

  void Step(int frames = 1);
  // Steps until at least `seconds` more game time has passed.
  void Run(double seconds);
  // Steps until cond() holds or maxSeconds pass; returns whether it held.
  template <class F>
  bool RunUntil(F cond, double maxSeconds) {
    double end = engine_->Time().Now() + maxSeconds;
    while (!cond()) {
      if (engine_->Time().Now() >= end) return false;
      Step();
    }
    return true;
  }
  double Now() const { return engine_->Time().Now(); }
  float Dt() const { return dt_; }

  // An object with a component of type T, made in the current scene.
  template <class T>
  T* Make(const std::string& objectName, engine::SceneObject* parent = nullptr) {
    auto* o = GetScene().CreateObject(objectName, parent);
    return GetScene().AddComponent<T>(o);
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
  float dt_;
  std::vector<std::string> tempFiles_;
};

// Captures log lines while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(const std::string& part) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace testing_support
