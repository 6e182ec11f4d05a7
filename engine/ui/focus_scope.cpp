/*
 * Tests containment by climbing from a component's object through its parents to the root.
 */
#include "engine/ui/focus_scope.h"

#include "engine/core/scene_object.h"

namespace engine {

bool FocusScope::Holds(const Component& c) const {
  for (const SceneObject* o = &c.Object(); o; o = o->Parent())
    if (o == &Object()) return true;
  return false;
}

}  // namespace engine
