#pragma once
// The mixer's arithmetic on plain buffers: sum voices into interleaved stereo, then bend the
// sum back under full scale. The audio system feeds it once per frame; tests and benchmarks
// call it directly.

#include <span>

namespace engine {

class AudioClip;

// The rate the mixer and the sound device run at.
constexpr int kMixRate = 48000;

// One source as the mixer sees it for one block.
struct MixVoice {
  const AudioClip* clip = nullptr;
  double position = 0;  // frames into the clip where the block starts (fractions allowed)
  bool loop = false;
  // The gain moves linearly from gainFrom at the first frame towards gainTo over the block,
  // so volume changes between frames do not click.
  float gainFrom = 1;
  float gainTo = 1;
};

// Adds every voice into out: interleaved stereo, out.size() / 2 frames, at outRate frames
// per second (which need not be whole). Mono clips go to both sides; of clips with more
// channels the first two are used. Clips at another rate are resampled linearly. A voice
// that is not looping falls silent at the end of its clip. out is not cleared first.
void MixInto(std::span<float> out, double outRate, std::span<const MixVoice> voices);

// Lowers a bus of interleaved stereo while its key is on (the music while someone speaks):
// by depthDb, reached over attackSeconds and given back over releaseSeconds. The gain moves
// a little every frame of sound, so the ramps never click. The state carries from one block
// to the next.
struct Ducker {
  float depthDb = -8;
  float attackSeconds = 0.08f;
  float releaseSeconds = 0.35f;
  float gain = 1;  // where the last block ended

  float DuckedGain() const;
  void Apply(std::span<float> stereo, double rate, bool keyed);
};

// Keeps samples within [-1, 1]: unchanged up to kSoftClipKnee, then bent smoothly towards
// full scale. NaN becomes 0.
constexpr float kSoftClipKnee = 0.8f;
void SoftClip(std::span<float> samples);

}  // namespace engine
