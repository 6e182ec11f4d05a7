#pragma once
// The music: seven parts of one score on the main source, each taking over at the seam of
// the one before; a looping sting; part 7 alone at the end; slow volume fades.

#include "engine/core/component.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

class MusicPlayer : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  engine::AudioSource* audioSource = nullptr;
  engine::AudioSource* audioSource2 = nullptr;
  engine::AudioSource* audioSource3 = nullptr;
  bool fadeOut = false;
  bool fadeOut3 = false;
  bool fadeOutFinal = false;
  bool fadeOutSwings = false;
  engine::AudioClip* fullTrack = nullptr;  // not read
  engine::AudioClip* part1 = nullptr;
  engine::AudioClip* part2 = nullptr;
  engine::AudioClip* part3 = nullptr;
  engine::AudioClip* part4 = nullptr;
  engine::AudioClip* part5 = nullptr;
  engine::AudioClip* part6 = nullptr;
  engine::AudioClip* part7 = nullptr;
  engine::AudioClip* sting = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // Plays a as the next part; a sequence that the caller starts and hosts.
  engine::Sequence PartPlay(engine::AudioClip* a);
  void FadeOutOn();
  void FirstVolumeDown();
  void VolumeDown();
  void SwingsVolumeDown();
  void FadeOutandIn();

 private:
  void FadeOut3();
  void FadeOutFinal();
};

}  // namespace game
