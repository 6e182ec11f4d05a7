/*
 * Enters the folder's four component types in the registry the caller passes, each under a name
 * spelled like its class, and keeps no state.
 */
#include "game/input/input.h"

#include "engine/core/registries.h"
#include "game/input/device_hint.h"
#include "game/input/device_prompts.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"

namespace game {

void RegisterInput(engine::Registries& r) {
  r.components.Register<DeviceHint>("DeviceHint", 0);
  r.components.Register<DevicePrompts>("DevicePrompts", 0);
  r.components.Register<MouseUI>("MouseUI", 0);
  r.components.Register<ShoesUI>("ShoesUI", 0);
}

}  // namespace game
