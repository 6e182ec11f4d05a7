#pragma once
// Components: behaviour attached to scene objects. Each has up to three steps the engine
// calls: Awake() once when its object is first active, Start() once on the first frame it
// is enabled and active (before its first Update), and Update() every frame while enabled
// and active. Types run in an explicit order (lower first), then in creation order.

#include <deque>
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/fields.h"
#include "engine/core/input.h"
#include "engine/core/input_actions.h"
#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"

namespace engine {

class Collaborators;
class Engine;
class Scene;

class Component {
 public:
  virtual ~Component();

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  // Another body entered one of this object's 2D trigger areas (or this object's body
  // entered another's). Called on the components of both objects.
  virtual void OnTriggerEnter2D(SceneObject& /*other*/) {}
  // Pointer over this object's 2D collider: every frame while over, once on leaving, and
  // once when it is clicked or tapped.
  virtual void OnPointerOver() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerClick() {}
  // Lists the scene fields (see fields.h).
  virtual void Fields(FieldVisitor&) {}
  // Names the collaborators it finds by type and cannot work without (see
  // required_finds.h); a scene file without one of them does not load.
  virtual void RequireFound(Collaborators&) const {}

  bool enabled = true;

  SceneObject& Object() const { return *object_; }
  Scene& GetScene() const { return *scene_; }
  Engine& GetEngine() const;
  const GameTime& Time() const;
  const InputState& Input() const;
  // The player's actions this frame; game components read these rather than raw input.
  const InputActions& Actions() const;
  // Registered type name ("Camera", "SpriteRenderer").
  const std::string& TypeName() const;
  int ExecutionOrder() const;

  // Active in the hierarchy and enabled.
  bool IsActiveAndEnabled() const { return enabled && object_->ActiveInHierarchy(); }

  // Starts s as a sequence of this component; it runs at once up to its first wait.
  SequenceHandle StartSequence(Sequence s);
  void StopAllSequences();
  void StopSequence(SequenceHandle h);
  bool IsSequenceRunning(SequenceHandle h) const;

  // The single instance of T in the scene (nullptr if there is none).
  template <class T>
  T* Find() const;

 private:
  friend class Scene;
  SceneObject* object_ = nullptr;
  Scene* scene_ = nullptr;
  std::type_index type_ = typeid(void);
  // Looked up once: the registry compares type names, which every frame's sorting and
  // every log line would otherwise pay for.
  int order_ = 0;
  const std::string* typeName_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  long long creationIndex_ = 0;
};

// Maps type names in scene files to factories and execution orders (lower runs first in
// Start and Update; 0 for most types). Filled by the explicit Register calls that main and
// the tests make (see registries.h); registering a type again under its name is harmless.
// A type that the others find by type says `static constexpr bool kSingleInstance = true;`:
// a scene file that holds two of it does not load.
class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type = typeid(void);
    int order = 0;
    std::function<std::unique_ptr<Component>()> make;
    // The others find it by type, so a scene may hold one at most.
    bool singleInstance = false;
  };
  static ComponentRegistry& Instance();

  template <class T>
  void Register(const std::string& name, int order) {
    bool single = false;
    if constexpr (requires { T::kSingleInstance; }) single = T::kSingleInstance;
    Add({name, typeid(T), order, [] { return std::unique_ptr<Component>(new T()); }, single});
  }
  void Add(Entry e);
  const Entry* ByName(const std::string& name) const;
  const Entry* ByType(std::type_index t) const;
  // Readable name of a component type, for error messages.
  std::string NameOf(const std::type_info& t) const;
  std::vector<std::string> Names() const;

 private:
  std::deque<Entry> entries_;  // a deque: components keep pointers to their entries
};

}  // namespace engine

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {
template <class T>
T* Component::Find() const {
  return scene_->Find<T>();
}
}  // namespace engine
