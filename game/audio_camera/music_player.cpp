#include "game/audio_camera/music_player.h"

#include "engine/audio/audio.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/required_fields.h"

namespace game {

void MusicPlayer::Fields(engine::FieldVisitor& f) {
  f("audioSource", audioSource);
  f("audioSource2", audioSource2);
  f("audioSource3", audioSource3);
  f("fadeOut", fadeOut);
  f("fadeOut3", fadeOut3);
  f("fadeOutFinal", fadeOutFinal);
  f("fadeOutSwings", fadeOutSwings);
  f("fullTrack", fullTrack);
  f("part1", part1);
  f("part2", part2);
  f("part3", part3);
  f("part4", part4);
  f("part5", part5);
  f("part6", part6);
  f("part7", part7);
  f("sting", sting);
  engine::RequireReferences(f, *this, {"audioSource", "audioSource2", "audioSource3"});
}

namespace {
// "part3" for the trace; the sting and unknown clips by their own names.
std::string PartName(const MusicPlayer& m, const engine::AudioClip* a) {
  const engine::AudioClip* parts[] = {m.part1, m.part2, m.part3, m.part4,
                                      m.part5, m.part6, m.part7};
  // The result is the number alone: part3 sits at index 2 and gives "3".
  for (int i = 0; i < 7; ++i)
    if (a && parts[i] == a) return std::to_string(i + 1);
  return "";
}
}  // namespace

void MusicPlayer::Start() {
  ENGINE_ASSERT(audioSource && audioSource2 && audioSource3 &&
                "give MusicPlayer its three audio sources: the parts, the sting and the last part");
  StartSequence(PartPlay(part1));
}

engine::Sequence MusicPlayer::PartPlay(engine::AudioClip* a) {
  bool isPart7 = a != nullptr && a == part7;
  // A part whose file is still on its way is waited for; the running part goes on looping
  // meanwhile, and the new one takes over at a seam after it has come.
  auto here = [a] { return a == nullptr || a->Here(); };
  if (audioSource->clip != nullptr && !isPart7) {
    // Take over at the seam: the running part must be within 0.05 s of the end of its pass.
    co_await engine::Until([this, here] {
      return here() && (audioSource->clip == nullptr ||
                        audioSource->clip->Length() - audioSource->Time() <= 0.05f);
    });
  } else if (!here()) {
    co_await engine::Until(here);
  }
  auto& trace = GetEngine().GetTrace();
  if (!isPart7) {
    audioSource->clip = a;
    audioSource->Play();
    std::string n = PartName(*this, a);
    if (!n.empty()) trace.Write("music", {{"part", std::stoi(n)}});
    co_return;
  }
  fadeOut = false;
  audioSource2->SetVolume(0);
  audioSource->SetVolume(0);
  audioSource3->clip = part7;
  audioSource3->loop = false;
  co_await engine::Seconds(3);
  audioSource3->Play();
  trace.Write("music", {{"part", 7}});
}

// The sting starts at its source's present volume and Update blends it in. From 0 it needs 10 s to
// reach 1, while the main source needs about 33 s from 1 to 0, so the two overlap.
void MusicPlayer::FadeOutOn() {
  fadeOut = true;
  audioSource2->clip = sting;
  audioSource2->loop = true;
  audioSource2->Play();
  GetEngine().GetTrace().Write("music", {{"part", "sting"}});
}

void MusicPlayer::FirstVolumeDown() { audioSource->SetVolume(0.45f); }
void MusicPlayer::VolumeDown() { audioSource->SetVolume(0.25f); }

// From 0.45 this takes about 3.4 s to reach 0.28; from 0.25 it only clears the flag.
void MusicPlayer::SwingsVolumeDown() {
  if (audioSource->Volume() > 0.28f)
    audioSource->SetVolume(audioSource->Volume() - 0.05f * Time().DeltaTime());
  else
    fadeOutSwings = false;
}

void MusicPlayer::FadeOutandIn() {
  float dt = Time().DeltaTime();
  if (audioSource->Volume() > 0) audioSource->SetVolume(audioSource->Volume() - 0.03f * dt);
  if (audioSource2->Volume() < 1) audioSource2->SetVolume(audioSource2->Volume() + 0.1f * dt);
}

void MusicPlayer::FadeOut3() {
  if (audioSource2->Volume() > 0)
    audioSource2->SetVolume(audioSource2->Volume() - 0.2f * Time().DeltaTime());
  else
    fadeOut3 = false;
}

// Stops near 0.1, not at silence: from 0.25 that takes about 7.5 s.
void MusicPlayer::FadeOutFinal() {
  if (audioSource->Volume() > 0.1f)
    audioSource->SetVolume(audioSource->Volume() - 0.02f * Time().DeltaTime());
  else
    fadeOutFinal = false;
}

// The fades don't exclude each other: with the swings and final flags both set, the main source
// loses 0.07 per second while above 0.28.
void MusicPlayer::Update() {
  if (fadeOutSwings) SwingsVolumeDown();
  if (fadeOut) FadeOutandIn();
  if (fadeOut3) FadeOut3();
  if (fadeOutFinal) FadeOutFinal();
}

}  // namespace game
