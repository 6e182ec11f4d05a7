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
// a little every frame of sound, so the ramps never click. Music that is already quiet
// beside the voice is lowered less: never further than floorUnderVoiceDb under the voice's
// level, so a part faded down for a scene stays audible under the lines. The levels are the
// bus's and the voice's, each averaged over about levelSeconds (the voice's only while it is
// keyed; a silent voice counts as far quieter than any music). The state carries from one
// block to the next.
struct Ducker {
  float depthDb = -8;
  float attackSeconds = 0.08f;
  float releaseSeconds = 0.35f;
  float floorUnderVoiceDb = 12;
  float levelSeconds = 0.5f;
  float gain = 1;          // where the last block ended
  double musicPower = 0;   // mean square of the bus, averaged
  double voicePower = -1;  // mean square of the voice while keyed, averaged; < 0 before any

  // The gain aimed at while keyed, for the levels heard so far.
  float DuckedGain() const;
  // stereo is lowered; voice (interleaved stereo of the same length, or empty for a voice of
  // no level) is what the key stands for.
  void Apply(std::span<float> stereo, std::span<const float> voice, double rate, bool keyed);
};

// Keeps samples within [-1, 1]: unchanged up to kSoftClipKnee, then bent smoothly towards
// full scale. NaN becomes 0.
constexpr float kSoftClipKnee = 0.8f;
void SoftClip(std::span<float> samples);

}  // namespace engine
