/*
 * Runs a named operation on a scene object's component, found through one process-wide registry.
 */
#include "engine/core/actions.h"

#include "engine/core/log.h"

namespace engine {

ActionRegistry& ActionRegistry::Instance() {
  static ActionRegistry registry;
  return registry;
}

bool InvokeAction(SceneObject* target, const std::string& type, const std::string& action) {
  if (!target) return false;
  const auto* entry = ActionRegistry::Instance().Find(type, action);
  if (!entry) {
    Log("no operation " + type + "." + action + " for a button to call");
    return false;
  }
  // Returns straight after the call, so the loop never steps on through a component list the
  // action may have changed.
  for (auto& c : target->Components())
    if (c->TypeName() == type) {
      entry->invoke(*c);
      return true;
    }
  Log("object '" + target->Path() + "' has no " + type + " for " + action);
  return false;
}

}  // namespace engine
