/*
 * Ties a graphic's visibility to the device used last: Start remembers the colour alpha, and each
 * Update writes that alpha or 0 and copies the followed graphic's fade.
 */
#include "game/input/device_hint.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/ui/ui.h"

namespace game {

void DeviceHint::Fields(engine::FieldVisitor& f) {
  f("devices", devices);
  f("follows", follows);
  for (const auto& d : devices)
    if (d != "keys" && d != "mouse" && d != "touch" && d != "pad")
      f.Reject("devices", "unknown device \"" + d + "\" (keys, mouse, touch or pad)");
}

bool DeviceHint::Shown() const {
  const char* last = engine::DeviceName(Actions().LastDevice());
  return std::find(devices.begin(), devices.end(), last) != devices.end();
}

void DeviceHint::Start() {
  auto* g = Object().GetComponent<engine::Graphic>();
  ENGINE_ASSERT(g && "put DeviceHint on the picture or label it shows and hides");
  // Read before the first Update, which may overwrite the colour's alpha with 0; read later, a
  // hidden hint could lose its strength.
  alpha_ = g->color.a;
  Update();
}

// `follows` is optional: a hint that follows no other graphic is shown at full strength.
void DeviceHint::Update() {
  auto* g = Object().GetComponent<engine::Graphic>();
  g->color.a = Shown() ? alpha_ : 0;
  g->CrossFadeAlpha(follows ? follows->FadeFactor() : 1, 0);
}

}  // namespace game
