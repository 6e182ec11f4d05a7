#pragma once
// Sound: clips decoded into memory with libsndfile (WAV, OGG, FLAC), audio sources that play
// them, and a mixer that sums the sources. The mixer's clock is game time: with the null
// output (tests, headless) play positions and "is it still playing" are exact; with the
// SDL device the same positions drive what is heard.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioClip {
 public:
  static constexpr const char* kAssetKind = "audio clip";
  AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string path);
  // A clip of silence (tests).
  static AudioClip Silence(float seconds, int sampleRate = 48000);

  float Length() const;  // seconds
  int Channels() const { return channels_; }
  int SampleRate() const { return sampleRate_; }
  long long Frames() const;
  const std::vector<float>& Samples() const { return samples_; }  // interleaved
  const std::string& Path() const { return path_; }

 private:
  std::vector<float> samples_;
  int channels_;
  int sampleRate_;
  std::string path_;
};

class AudioSource : public Component {
 public:
  AudioClip* clip = nullptr;
  bool loop = false;
  bool playOnAwake = false;
  // Which command-line volume applies: "music", "voice" or "sfx".
  std::string channel = "sfx";

  void Fields(FieldVisitor& f) override;
  void Awake() override;

  float Volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1
  // Plays the clip from its start (restarting it if it plays).
  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Play position in seconds.
  float Time() const;
  void SetTime(float seconds);
  // Advances the play position by seconds of game time (called by the audio system).
  void Advance(double seconds);
  // The position in frames of the clip (the mixer reads it).
  double PositionFrames() const { return position_; }

 private:
  float volume_ = 1;
  bool playing_ = false;
  double position_ = 0;  // frames into the clip
};

}  // namespace engine
