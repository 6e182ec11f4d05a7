#pragma once
// The engine's own component types, systems and operations.

#include "engine/core/registries.h"

namespace engine {

void RegisterBuiltins(Registries& r);

}  // namespace engine
