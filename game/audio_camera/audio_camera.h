#pragma once
// The audio camera folder: the music and the camera that follows the walk.

namespace engine {
struct Registries;
}

namespace game {

// Registers the music and the camera that follows the walk.
void RegisterAudioCamera(engine::Registries& r);

}  // namespace game
