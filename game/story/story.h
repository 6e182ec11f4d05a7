#pragma once
// The story folder: the director of the story beats and the cues for a stuck player.

namespace engine {
struct Registries;
}

namespace game {

// Registers the director of the story beats and the idle cues.
void RegisterStory(engine::Registries& r);

}  // namespace game
