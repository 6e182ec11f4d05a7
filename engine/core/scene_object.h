#pragma once
// A scene object: a name, a tag, an active flag, a place in the hierarchy, a transform and
// its components, nothing more.

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Component;
class Scene;

class SceneObject {
 public:
  SceneObject(Scene* scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  std::string name;
  std::string tag;

  // Transform, relative to the parent. Rotation is in degrees about the depth axis.
  Vec3 localPosition;
  Vec3 localScale{1, 1, 1};
  float localRotation = 0;

  // --- activation ---
  bool ActiveSelf() const { return activeSelf_; }
  // Switching an object on wakes the components that have not woken yet.
  void SetActive(bool on);
  // It and all its parents are active.
  bool ActiveInHierarchy() const;

  // --- hierarchy ---
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  // Re-parents; with keepWorld the world position, rotation and scale stay as they were.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  // Finds a descendant by name, or by a path "a/b/c" below this object.
  SceneObject* FindChild(const std::string& nameOrPath) const;
  // "Root/Child/This".
  std::string Path() const;

  // --- world space ---
  Affine2 LocalMatrix() const;
  Affine2 WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 p);
  float WorldRotation() const;
  Vec3 LossyWorldScale() const;
  // The object's right axis in the world (rotation only, as a unit vector).
  Vec2 Right() const;
  // Moves by d along the object's own axes (rotated, not scaled), in world units.
  void Translate(Vec3 d);
  // Moves by d in world space.
  void TranslateWorld(Vec3 d);
  Vec2 TransformPoint(Vec2 local) const { return WorldMatrix().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }

  // --- components ---
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // Components of type T on this object and its descendants; inactive objects (and what
  // is below them) are skipped unless includeInactive.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Scene* GetScene() const { return scene_; }

 private:
  friend class Scene;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) child->CollectInChildren(out, includeInactive);
  }
  void RemoveChild(SceneObject* child);

  Scene* scene_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
