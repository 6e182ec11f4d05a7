/*
 * Enters the music and camera components in the engine's component registry, each under its class
 * name as a string.
 */
#include "game/audio_camera/audio_camera.h"

#include "engine/core/registries.h"
#include "game/audio_camera/music_player.h"
#include "game/audio_camera/my_camera.h"

namespace game {

void RegisterAudioCamera(engine::Registries& r) {
  r.components.Register<MusicPlayer>("MusicPlayer", 0);
  r.components.Register<MyCamera>("MyCamera", 0);
}

}  // namespace game
