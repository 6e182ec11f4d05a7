/*
 * Hands one registry object to the audio and camera, character, dialogue, front-end, input and
 * story modules in turn, through their own register functions.
 */
#include "game/game.h"

#include "game/audio_camera/audio_camera.h"
#include "game/characters/characters.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/frontend.h"
#include "game/input/input.h"
#include "game/story/story.h"

namespace game {

void Register(engine::Registries& r) {
  RegisterAudioCamera(r);
  RegisterCharacters(r);
  RegisterDialogue(r);
  RegisterFrontend(r);
  RegisterInput(r);
  RegisterStory(r);
}

}  // namespace game
