#pragma once
// Collaborators a component finds by type (Find<T>()) and cannot work without. Beside its
// Fields(), a component names them in its RequireFound hook:
//
//   void Choice::RequireFound(engine::Collaborators& need) const { need.Need<Dialogue>(); }
//
// The scene load asks every component of the scene once all its objects are made and their
// fields read, before anything wakes: a scene that holds no T for a Need<T>() does not load,
// and the error names the file, the line of the component, its object and the type missing.
// Named with the member that keeps it, the collaborator is also handed over then, and again
// as the component wakes (a scene built in code has no load), so that no Start finds it
// late and no use guards against it:
//
//   void Ridavid::RequireFound(engine::Collaborators& need) const {
//     need.Need(&Ridavid::dialogue);  // a TalkView* member
//   }
// A find that a scene may leave out on purpose is not named here; the code that makes it
// tests the result. T may be a face that a component of a floor above puts on (a class
// with virtual functions beside Component): it then says by `kFoundAs` which component
// the scene must hold, for the error.

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class Component;

class Collaborators {
 public:
  explicit Collaborators(const Scene& scene) : scene_(scene) {}
  // Hands what is found to `self`'s members as well.
  Collaborators(const Scene& scene, Component* self) : scene_(scene), self_(self) {}

  // The component cannot work without the scene's T.
  template <class T>
  void Need() {
    if (Has<T>()) return;
    if constexpr (requires { T::kFoundAs; })
      missing_.push_back({nullptr, T::kFoundAs});
    else
      missing_.push_back({&typeid(T), nullptr});
  }
  // The same, and the scene's T goes into the member.
  template <class T, class C>
  void Need(T* C::*member) {
    Need<T>();
    Maybe(member);
  }
  // A collaborator the scene may leave out on purpose (say why beside the call): the member
  // is the scene's T, or nullptr, and the code that uses it tests it.
  template <class T, class C>
  void Maybe(T* C::*member) {
    if (self_) static_cast<C*>(self_)->*member = scene_.Find<T>();
  }
  // Whether the scene holds a T: for a need that comes only with another collaborator.
  template <class T>
  bool Has() const {
    return scene_.Find<T>() != nullptr;
  }
  // The registered names of the types needed that the scene lacks, in the order needed.
  std::vector<std::string> Missing() const;

 private:
  const Scene& scene_;
  Component* self_ = nullptr;
  // The type by its registered name, or the name a face gives.
  std::vector<std::pair<const std::type_info*, const char*>> missing_;
};

// The collaborators c needs that its scene lacks, by registered type name; for a component
// built in code, whose scene no load has checked.
std::vector<std::string> MissingCollaborators(const Component& c);

// "a Dialogue", "an OptionsMenu": a type's name as an error message says it.
std::string WithArticle(const std::string& typeName);

}  // namespace engine
