#pragma once
// The input folder: the device prompts and hints, the pointer and the shoes.

namespace engine {
struct Registries;
}

namespace game {

// Registers the device prompts and hints, the pointer and the shoes.
void RegisterInput(engine::Registries& r);

}  // namespace game
