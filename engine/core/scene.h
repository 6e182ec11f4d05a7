#pragma once
// A loaded scene: its objects, their components, the sequences they host, and the scene's
// settings. Adds take effect at once; removals are queued and applied at the frame's end,
// so a callback never mutates the list it is called from.

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/sequence.h"

namespace engine {

class Component;
class Engine;

class Scene {
 public:
  Scene(Engine* engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return *engine_; }

  // --- objects ---
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // Adds a component by type; it wakes at once if the object is active and the scene has
  // finished loading.
  template <class T>
  T* AddComponent(SceneObject* o) {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(o, std::move(c), typeid(T));
    return raw;
  }
  // By registered type name; nullptr if the name is unknown.
  Component* AddComponent(SceneObject* o, const std::string& typeName);
  // Copies an object with its descendants and components (fields copied through the
  // field lists; references into the copied tree point at the copies). The copy is active
  // whatever the template's own flag: templates usually sit switched off in the scene.
  SceneObject* Instantiate(const SceneObject& templ, SceneObject* parent = nullptr);
  // Removes an object and its descendants at the end of the frame.
  void Destroy(SceneObject* o);
  bool IsDestroyed(const SceneObject* o) const;

  // By unique name anywhere, or by path "Root/Child". nullptr if missing or ambiguous.
  SceneObject* FindObject(const std::string& nameOrPath) const;
  // Number of objects called name.
  int CountObjectsNamed(const std::string& name) const;
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  std::vector<SceneObject*> AllObjects() const;

  // The single instance of T (the first in creation order); nullptr if none.
  template <class T>
  T* Find() const {
    const std::vector<void*>& all = OfType<T>();
    return all.empty() ? nullptr : static_cast<T*>(all.front());
  }
  template <class T>
  std::vector<T*> FindAll() const {
    const std::vector<void*>& all = OfType<T>();
    std::vector<T*> out;
    out.reserve(all.size());
    for (void* p : all) out.push_back(static_cast<T*>(p));
    return out;
  }
  const std::vector<Component*>& AllComponents() const { return components_; }

  // --- the picture ---
  // The design resolution: the picture's size in design pixels (the canvas's pixels), which
  // the window letterboxes. A scene file states it as the setting
  // `designResolution: WIDTHxHEIGHT`; a scene that states none (one built in code) has
  // kDefaultDesignSize.
  static constexpr Vec2 kDefaultDesignSize{1920, 1080};
  Vec2 DesignSize() const { return designSize_; }
  void SetDesignSize(Vec2 size) { designSize_ = size; }

  // --- settings (scene-level key/value data, e.g. addresses) ---
  std::map<std::string, std::string> settings;
  std::string Setting(const std::string& key, const std::string& fallback = "") const;

  // --- sequences ---
  SequenceScheduler& Sequences() { return sequences_; }

  // --- frame steps, called by the engine ---
  // Wakes every active component at the end of loading; from then on components wake as
  // their objects become active.
  void FinishLoading();
  bool Loaded() const { return loaded_; }
  void RunStarts();
  void RunUpdates();
  void ResumeSequences(double now, long long frame);
  void ApplyDestroys();

  // Called by SceneObject::SetActive.
  void OnActivated(SceneObject* o);

 private:
  friend class SceneObject;
  // The components that are a T, in creation order; kept until a component comes or goes.
  // Several systems look for all cameras or buttons every frame, and each dynamic_cast
  // over every component compares type names.
  template <class T>
  const std::vector<void*>& OfType() const {
    auto [it, fresh] = byType_.try_emplace(std::type_index(typeid(T)));
    if (fresh)
      for (Component* c : components_)
        if (auto* t = dynamic_cast<T*>(c)) it->second.push_back(t);
    return it->second;
  }
  void Attach(SceneObject* o, std::unique_ptr<Component> c, std::type_index type);
  void Wake(Component* c);
  void WakeTree(SceneObject* o);
  void SortIfNeeded();
  void DestroyNow(SceneObject* o);
  SceneObject* CopyTree(const SceneObject& src, SceneObject* parent,
                        std::unordered_map<const SceneObject*, SceneObject*>& objMap,
                        std::unordered_map<const Component*, Component*>& compMap);

  Engine* engine_;
  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Component*> components_;  // creation order
  mutable std::unordered_map<std::type_index, std::vector<void*>> byType_;
  std::vector<Component*> ordered_;  // execution order, then creation order
  bool orderDirty_ = false;
  std::vector<SceneObject*> pendingDestroy_;
  SequenceScheduler sequences_;
  long long nextCreation_ = 0;
  bool loaded_ = false;
  Vec2 designSize_ = kDefaultDesignSize;
};

}  // namespace engine
