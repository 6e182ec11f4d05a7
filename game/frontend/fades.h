#pragma once
// Small helpers for the graphics the menus and overlays fade and switch. A missing graphic
// is left out: the game scene and the promotional scene do not hold the same set (the
// promotional one has no credits labels and no escape menu), and the operations are the
// same for both. Private to game/frontend.

#include <initializer_list>

#include "engine/core/scene.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"

namespace game::frontend {

// Fades a graphic's alpha to a over d seconds (d = 0: at once).
inline void Fade(engine::Graphic* g, float a, float d) {
  if (g) g->CrossFadeAlpha(a, d);
}

inline void FadeAll(std::initializer_list<engine::Graphic*> graphics, float a, float d) {
  for (engine::Graphic* g : graphics) Fade(g, a, d);
}

// Switches the object that carries a graphic or component on or off.
inline void SetShown(engine::Component* c, bool on) {
  if (c) c->Object().SetActive(on);
}
inline void SetShown(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// A label with a button: the button sits on the label's object.
inline void SetInteractable(engine::TextLabel* label, bool on) {
  if (!label) return;
  if (auto* b = label->Object().GetComponent<engine::Button>()) b->interactable = on;
}

// The image of an object such as the shade.
inline engine::Image* ImageOf(engine::SceneObject* o) {
  return o ? o->GetComponent<engine::Image>() : nullptr;
}

}  // namespace game::frontend
