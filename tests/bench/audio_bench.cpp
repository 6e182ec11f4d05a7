// The mixer's cost: sixteen sources mixed for one second of sound at 48 kHz, in the frame-sized
// blocks the game uses. The "core_%" counter is the share of one core that mixing takes
// while the game plays (time per second of sound, in percent).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "tests/support/test_engine.h"

namespace {

constexpr int kSources = 16;
constexpr int kBlock = engine::kMixRate / 60;  // one frame at 60 fps

// Ten seconds of noise, so that nothing folds away.
engine::AudioClip Noise(int channels, int rate, uint32_t seed) {
  std::vector<float> s(static_cast<size_t>(10) * rate * channels);
  for (float& x : s) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<float>(seed >> 8) / 16777216.0f * 0.2f - 0.1f;
  }
  return engine::AudioClip::FromFloats(s, channels, rate);
}

// Times the benchmark's loop; the counter is its time per iteration (one second of sound)
// as a percentage of that second. Google Benchmark's own rate counters would print it in
// seconds, so the loop keeps its own clock.
class CorePercent {
 public:
  explicit CorePercent(benchmark::State& state)
      : state_(state), start_(std::chrono::steady_clock::now()) {}
  ~CorePercent() {
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start_;
    double perIteration =
        spent.count() / static_cast<double>(std::max<int64_t>(1, state_.iterations()));
    state_.counters["core_%"] = 100.0 * perIteration;
  }

 private:
  benchmark::State& state_;
  std::chrono::steady_clock::time_point start_;
};

// Arguments: clip rate (48000 needs no resampling; 44100 and 22050 do), channels.
void MixSixteenSourcesForOneSecond(benchmark::State& state) {
  const int rate = static_cast<int>(state.range(0));
  const int channels = static_cast<int>(state.range(1));
  std::vector<engine::AudioClip> clips;
  for (int i = 0; i < kSources; ++i) clips.push_back(Noise(channels, rate, 17u + i));
  std::vector<engine::MixVoice> voices(kSources);
  std::vector<float> block(2 * kBlock);
  CorePercent percent(state);
  for (auto _ : state) {
    for (int i = 0; i < kSources; ++i) voices[i] = {&clips[i], 1000.0 * i, true, 0.5f, 0.5f};
    for (int b = 0; b < 60; ++b) {
      std::fill(block.begin(), block.end(), 0.0f);
      engine::MixInto(block, engine::kMixRate, voices);
      engine::SoftClip(block);
      benchmark::DoNotOptimize(block.data());
      for (auto& v : voices) v.position += kBlock * static_cast<double>(rate) / engine::kMixRate;
    }
  }
}
BENCHMARK(MixSixteenSourcesForOneSecond)
    ->ArgNames({"rate", "channels"})
    ->Args({48000, 2})
    ->Args({44100, 2})
    ->Args({22050, 1})
    ->Unit(benchmark::kMicrosecond);

// The same through the audio system: sixteen AudioSources, sixty frames of 1/60 s, with an
// output that takes the mix and drops it.
struct Discard : engine::AudioOutput {
  bool Audible() const override { return true; }
  void Write(const float* stereo, int frames) override {
    benchmark::DoNotOptimize(stereo);
    benchmark::DoNotOptimize(frames);
  }
  int MaxWriteFrames() const override { return 3360; }
};

void AudioSystemSecondWithSixteenSources(benchmark::State& state) {
  testing_support::TestEngine t({"AudioSystem"});
  t.NewScene();
  t.GetEngine().GetSystem<engine::AudioSystem>()->SetOutput(std::make_unique<Discard>());
  std::vector<engine::AudioClip> clips;
  for (int i = 0; i < kSources; ++i) clips.push_back(Noise(2, 44100, 99u + i));
  for (int i = 0; i < kSources; ++i) {
    auto* s = t.Make<engine::AudioSource>("source" + std::to_string(i));
    s->clip = &clips[i];
    s->loop = true;
    s->channel = i % 2 ? engine::MixChannel::Music : engine::MixChannel::Sfx;
    s->SetVolume(0.5f);
    s->Play();
  }
  CorePercent percent(state);
  for (auto _ : state) t.Step(60);
}
BENCHMARK(AudioSystemSecondWithSixteenSources)->Unit(benchmark::kMicrosecond);

}  // namespace
