#pragma once
// The three tables that turn names in scene data into code: component types, engine systems
// and the operations buttons and trigger areas may call. Nothing fills them on its own: main
// and the tests call engine::RegisterBuiltins and game::Register before the first scene
// loads, each a list of per-folder Register functions. Registering twice is harmless.

#include "engine/core/actions.h"
#include "engine/core/component.h"
#include "engine/core/system_registry.h"

namespace engine {

struct Registries {
  ComponentRegistry& components;
  SystemRegistry& systems;
  ActionRegistry& actions;

  // The tables the scene loader, the engine and the buttons look names up in.
  static Registries& Global();
};

}  // namespace engine
