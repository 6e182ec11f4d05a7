#pragma once
// The characters folder: Vizer, Ridavid, their rigs and the props they pass.

namespace engine {
struct Registries;
}

namespace game {

// Registers Vizer, Ridavid, their rigs and the props they pass.
void RegisterCharacters(engine::Registries& r);

}  // namespace game
