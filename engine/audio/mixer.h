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

// Keeps samples within [-1, 1]: unchanged up to kSoftClipKnee, then bent smoothly towards
// full scale. NaN becomes 0.
constexpr float kSoftClipKnee = 0.8f;
void SoftClip(std::span<float> samples);

}  // namespace engine
