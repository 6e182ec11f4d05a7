#include "engine/ui/modal_panel.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace engine {

bool ModalPanel::Holds(const Component& c) const {
  for (const SceneObject* o = &c.Object(); o; o = o->Parent())
    if (o == &Object()) return true;
  return false;
}

bool ModalPanel::Open() const {
  if (!IsActiveAndEnabled()) return false;
  const Graphic* own = Object().GetComponent<Graphic>();
  // A panel without a picture of its own holds the input whenever it is active.
  if (!own) return true;
  if (!own->IsActiveAndEnabled() || own->VisibleAlpha() < 0.5f) return false;
  Vec2 corners[4];
  own->Corners(corners);
  for (const Graphic* g : GetScene().FindAll<Graphic>()) {
    if (g == own || !g->IsActiveAndEnabled() || !g->OnCanvas() || Holds(*g)) continue;
    if (g->VisibleAlpha() < 0.5f || !UiSystem::DrawnAbove(*g, *own)) continue;
    bool all = true;
    for (const Vec2& c : corners) all = all && g->Contains(c);
    if (all) return false;
  }
  return true;
}

const ModalPanel* ModalPanel::Holding(const Scene& scene, const Component& c) {
  for (const ModalPanel* p : scene.FindAll<ModalPanel>())
    if (p->Holds(c) && p->Open()) return p;
  return nullptr;
}

bool ModalPanel::AnyOpen(const Scene& scene) {
  for (const ModalPanel* p : scene.FindAll<ModalPanel>())
    if (p->Open()) return true;
  return false;
}

}  // namespace engine
