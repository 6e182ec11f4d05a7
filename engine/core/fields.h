#pragma once
// Scene fields: each component lists the members that a scene file may set, once, in
// Fields(FieldVisitor&). The scene loader, the validator and object copying all use that
// one list.
//
//   void Walker::Fields(FieldVisitor& f) {
//     f("animator", animator);             // Animator* : a component on a named object
//     f("leftStep", leftStep);             // AudioClip* : an asset path
//     f("sideAnimators", sideAnimators);   // std::vector<Animator*>
//   }

#include <concepts>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Component;
class SceneObject;

// An asset type says so with `static constexpr const char* kAssetKind = "audio clip";`.
template <class T>
concept AssetType = requires {
  T::kAssetKind;
};

template <class T>
concept ComponentType = std::derived_from<T, Component>;

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Value(const char* name, bool& v) = 0;
  virtual void Value(const char* name, int& v) = 0;
  virtual void Value(const char* name, float& v) = 0;
  virtual void Value(const char* name, std::string& v) = 0;
  virtual void Value(const char* name, Vec2& v) = 0;
  virtual void Value(const char* name, Vec3& v) = 0;
  virtual void Value(const char* name, Color& v) = 0;
  virtual void Value(const char* name, std::vector<int>& v) = 0;
  virtual void Value(const char* name, std::vector<float>& v) = 0;
  virtual void Value(const char* name, std::vector<std::string>& v) = 0;
  virtual void Object(const char* name, SceneObject*& ref) = 0;
  virtual void Objects(const char* name, std::vector<SceneObject*>& refs) = 0;
  // A reference to a component of a given type on a named object. `assign` stores a
  // matching component (or nullptr) into the member; it returns false when the type is wrong.
  using ComponentAssign = bool (*)(void* slot, Component* c);
  virtual void ComponentRef(const char* name, void* slot, ComponentAssign assign,
                            Component* current, const std::type_info& type) = 0;
  virtual void ComponentRefs(const char* name, void* vec, size_t count,
                             void (*resize)(void*, size_t), void* (*at)(void*, size_t),
                             ComponentAssign assign, Component* (*get)(void*, size_t),
                             const std::type_info& type) = 0;
  virtual void AssetRef(const char* name, const std::type_info& type, void*& slot) = 0;
  virtual void AssetRefs(const char* name, const std::type_info& type,
                         std::vector<void*>& slots) = 0;
  // A component found the value of one of its fields unusable. Readers of scene files
  // throw a LoadError naming the file and the line; others ignore it.
  virtual void Reject(const char* /*name*/, const std::string& /*what*/) {}

  void operator()(const char* n, bool& v) { Value(n, v); }
  void operator()(const char* n, int& v) { Value(n, v); }
  void operator()(const char* n, float& v) { Value(n, v); }
  void operator()(const char* n, std::string& v) { Value(n, v); }
  void operator()(const char* n, Vec2& v) { Value(n, v); }
  void operator()(const char* n, Vec3& v) { Value(n, v); }
  void operator()(const char* n, Color& v) { Value(n, v); }
  void operator()(const char* n, std::vector<int>& v) { Value(n, v); }
  void operator()(const char* n, std::vector<float>& v) { Value(n, v); }
  void operator()(const char* n, std::vector<std::string>& v) { Value(n, v); }
  void operator()(const char* n, SceneObject*& r) { Object(n, r); }
  void operator()(const char* n, std::vector<SceneObject*>& r) { Objects(n, r); }
  // A mode kept in the scene as its number: an enum with fixed values.
  template <class E>
  requires std::is_enum_v<E>
  void operator()(const char* n, E& v) {
    int i = static_cast<int>(v);
    Value(n, i);
    v = static_cast<E>(i);
  }

  template <ComponentType T>
  void operator()(const char* n, T*& r) {
    ComponentRef(n, &r, &AssignComponent<T>, r, typeid(T));
  }
  template <ComponentType T>
  void operator()(const char* n, std::vector<T*>& v) {
    ComponentRefs(
        n, &v, v.size(), [](void* p, size_t s) { static_cast<std::vector<T*>*>(p)->resize(s); },
        [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<T*>*>(p))[i]; },
        &AssignComponent<T>,
        [](void* p, size_t i) -> Component* { return (*static_cast<std::vector<T*>*>(p))[i]; },
        typeid(T));
  }
  template <AssetType T>
  void operator()(const char* n, T*& r) {
    void* slot = r;
    AssetRef(n, typeid(T), slot);
    r = static_cast<T*>(slot);
  }
  template <AssetType T>
  void operator()(const char* n, std::vector<T*>& v) {
    std::vector<void*> slots(v.begin(), v.end());
    AssetRefs(n, typeid(T), slots);
    v.clear();
    for (void* s : slots) v.push_back(static_cast<T*>(s));
  }

 private:
  template <ComponentType T>
  static bool AssignComponent(void* slot, Component* c) {
    if (c == nullptr) {
      *static_cast<T**>(slot) = nullptr;
      return true;
    }
    T* t = dynamic_cast<T*>(c);
    if (!t) return false;
    *static_cast<T**>(slot) = t;
    return true;
  }
};

}  // namespace engine
