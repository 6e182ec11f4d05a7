/*
 * Finds the open menu around a component by climbing its parents. Openness is read from each
 * panel's active and enabled state on every call, so there is no list to keep.
 */
#include "engine/ui/modal_panel.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

bool ModalPanel::Holds(const Component& c) const {
  for (const SceneObject* o = &c.Object(); o; o = o->Parent())
    if (o == &Object()) return true;
  return false;
}

// Of several open panels around c, the first in FindAll's order is returned, which need not be the
// innermost.
const ModalPanel* ModalPanel::Holding(const Scene& scene, const Component& c) {
  for (const ModalPanel* p : scene.FindAll<ModalPanel>())
    if (p->IsActiveAndEnabled() && p->Holds(c)) return p;
  return nullptr;
}

bool ModalPanel::AnyOpen(const Scene& scene) {
  for (const ModalPanel* p : scene.FindAll<ModalPanel>())
    if (p->IsActiveAndEnabled()) return true;
  return false;
}

}  // namespace engine
