#pragma once
// The frontend folder: the menus, the options, the line history and the credits.

namespace engine {
struct Registries;
}

namespace game {

// Registers the menus, the options, the line history and the credits.
void RegisterFrontend(engine::Registries& r);

}  // namespace game
