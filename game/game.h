#pragma once
// The game's own component types and the operations its buttons call, one folder per
// subsystem. Call after engine::RegisterBuiltins, before the first scene loads.

#include "engine/core/registries.h"

namespace game {

void Register(engine::Registries& r);

}  // namespace game
