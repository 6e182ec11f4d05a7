#pragma once
// Named operations that scene data may invoke (a button's click names the object, the
// component type and the operation). Each game component registers the operations it
// offers to buttons, beside the type itself:
//
//   r.actions.Register<MenuLogic>("MenuLogic", "BeginStory", &MenuLogic::BeginStory);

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
  // An operation registered again replaces its entry.
  void Add(Entry e) {
    for (auto& x : entries_)
      if (x.componentType == e.componentType && x.action == e.action) {
        x = std::move(e);
        return;
      }
    entries_.push_back(std::move(e));
  }
  // pressOnly: answers only a player's press on a button (see Entry).
  template <class T>
  void Register(const std::string& type, const std::string& action, void (T::*fn)(),
                bool pressOnly = false) {
    Add({type, action,
         [fn](Component& c) {
           if (auto* t = dynamic_cast<T*>(&c)) (t->*fn)();
         },
         pressOnly});
  }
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

}  // namespace engine
