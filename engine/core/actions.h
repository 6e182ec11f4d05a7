#pragma once
// Named operations that scene data may invoke (a button's click names the object, the
// component type and the operation). Each game component registers the operations it
// offers to buttons:
//
//   ENGINE_REGISTER_ACTION(MenuLogic, BeginStory);

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class ActionRegistry {
 public:
  struct Entry {
    std::string componentType;
    std::string action;
    std::function<void(Component&)> invoke;
    // Answers only a player's press on a button (it opens the browser): no trigger area may
    // call it.
    bool pressOnly = false;
  };
  static ActionRegistry& Instance();
  void Add(Entry e) { entries_.push_back(std::move(e)); }
  const Entry* Find(const std::string& componentType, const std::string& action) const {
    for (const auto& e : entries_)
      if (e.componentType == componentType && e.action == action) return &e;
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;
};

// Invokes `action` on the first component of `componentType` on `target`. Returns false
// (with one log line) if there is no such component or action.
bool InvokeAction(SceneObject* target, const std::string& componentType, const std::string& action);

template <class T>
struct ActionRegistrar {
  ActionRegistrar(const char* type, const char* action, void (T::*fn)(), bool pressOnly = false) {
    ActionRegistry::Instance().Add({type, action,
                                    [fn](Component& c) {
                                      if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
                                    },
                                    pressOnly});
  }
};

}  // namespace engine

#define ENGINE_REGISTER_ACTION(Type, Action) \
  static ::engine::ActionRegistrar<Type> action_registrar_##Type##_##Action(#Type, #Action, &Type::Action)
// An operation for buttons only: trigger areas may not name it.
#define ENGINE_REGISTER_PRESS_ACTION(Type, Action)                                          \
  static ::engine::ActionRegistrar<Type> action_registrar_##Type##_##Action(#Type, #Action, \
                                                                           &Type::Action, true)
