#pragma once
// The story folder: the director of the story beats.

namespace engine {
struct Registries;
}

namespace game {

// Registers the director of the story beats.
void RegisterStory(engine::Registries& r);

}  // namespace game
