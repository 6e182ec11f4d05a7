#pragma once
// A small harness for tests: an engine with the null platform, chosen systems, a scene
// built in code or from YAML text, and a loop stepped with a fixed dt that never sleeps.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace testing_support {

class TestEngine {
 public:
  // Registers the engine's types (and the game's, in the binaries that link it) first.
  // systems: names of registered systems to add ("PhysicsSystem", ...); "all" adds every
  // registered system.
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

// Component types and operations that only tests define register at start-up, so that any
// test of the file may name them in YAML.
#define TEST_REGISTER_COMPONENT(Type, order)                  \
  [[maybe_unused]] static const bool test_registered_##Type = \
      (::engine::ComponentRegistry::Instance().Register<Type>(#Type, order), true)
#define TEST_REGISTER_ACTION(Type, Action)                               \
  [[maybe_unused]] static const bool test_registered_##Type##_##Action = \
      (::engine::ActionRegistry::Instance().Register<Type>(#Type, #Action, &Type::Action), true)
