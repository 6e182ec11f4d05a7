// Placeholder bodies: replaced by the real behaviour.
#include "game/audio_camera/music_player.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MusicPlayer, 0);
void MusicPlayer::Fields(engine::FieldVisitor& /*f*/) {}
void MusicPlayer::Start() {}
void MusicPlayer::Update() {}
engine::Sequence MusicPlayer::PartPlay(engine::AudioClip* /*a*/) { co_return; }
void MusicPlayer::FadeOutOn() {}
void MusicPlayer::FirstVolumeDown() {}
void MusicPlayer::VolumeDown() {}
void MusicPlayer::SwingsVolumeDown() {}
void MusicPlayer::FadeOutandIn() {}
void MusicPlayer::FadeOut3() {}
void MusicPlayer::FadeOutFinal() {}

}  // namespace game
