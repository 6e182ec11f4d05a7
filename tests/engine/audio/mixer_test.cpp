// The mixer on plain buffers: voices add up with their gains, clips end or wrap where they
// should, other rates are resampled, and the sum is bent back under full scale.

#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/audio.h"

namespace {

using engine::AudioClip;
using engine::MixVoice;

// Clips keep 16-bit samples: what comes out is within one step of what went in.
constexpr float kStep = 1.0f / AudioClip::kFullScale;

AudioClip Clip(const std::vector<float>& samples, int channels = 1, int rate = engine::kMixRate) {
  return AudioClip::FromFloats(samples, channels, rate);
}

AudioClip Constant(float value, long long frames, int channels = 1, int rate = engine::kMixRate) {
  return Clip(std::vector<float>(static_cast<size_t>(frames * channels), value), channels, rate);
}

std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> l;
  for (size_t i = 0; i < stereo.size(); i += 2) l.push_back(stereo[i]);
  return l;
}

TEST(AudioMixer, VoicesAddUpWithTheirGains) {
  AudioClip a = Constant(0.25f, 100);
  AudioClip b = Constant(0.5f, 100);
  std::vector<MixVoice> voices = {{&a, 0, false, 1, 1}, {&b, 0, false, 0.25f, 0.25f}};
  std::vector<float> out(2 * 64, 0.0f);
  engine::MixInto(out, engine::kMixRate, voices);
  for (float x : out) ASSERT_NEAR(x, 0.25f + 0.125f, kStep);
  // Mixing adds to what is there: a second pass doubles the sum.
  engine::MixInto(out, engine::kMixRate, voices);
  EXPECT_NEAR(out[0], 0.75f, 2 * kStep);
}

TEST(AudioMixer, MonoGoesToBothSidesAndStereoKeepsItsSides) {
  AudioClip mono = Constant(0.3f, 10);
  AudioClip stereo = Clip({0.1f, -0.2f, 0.1f, -0.2f, 0.1f, -0.2f}, 2);
  AudioClip quad = Clip({0.1f, 0.2f, 0.7f, 0.7f, 0.1f, 0.2f, 0.7f, 0.7f}, 4);
  struct Case {
    const AudioClip* clip;
    float left, right;
  } cases[] = {{&mono, 0.3f, 0.3f}, {&stereo, 0.1f, -0.2f}, {&quad, 0.1f, 0.2f}};
  for (const auto& c : cases) {
    std::vector<float> out(4, 0.0f);
    MixVoice v{c.clip, 0, false, 1, 1};
    engine::MixInto(out, engine::kMixRate, {&v, 1});
    EXPECT_NEAR(out[0], c.left, kStep) << c.clip->Channels() << " channels";
    EXPECT_NEAR(out[1], c.right, kStep) << c.clip->Channels() << " channels";
    EXPECT_NEAR(out[2], c.left, kStep) << c.clip->Channels() << " channels";
  }
}

TEST(AudioMixer, ClipsEndOrWrapAtTheirEnd) {
  AudioClip ramp = Clip({0.1f, 0.2f, 0.3f, 0.4f});
  struct Case {
    double position;
    bool loop;
    std::vector<float> left;
  } cases[] = {
      {2, false, {0.3f, 0.4f, 0, 0, 0, 0}},
      {2, true, {0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f}},
      {4, false, {0, 0, 0, 0, 0, 0}},
      {9, true, {0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f}},  // far past the end: wrapped first
      {-3, false, {0.1f, 0.2f, 0.3f, 0.4f, 0, 0}},      // before the start: from the start
  };
  for (const auto& c : cases) {
    std::vector<float> out(12, 0.0f);
    MixVoice v{&ramp, c.position, c.loop, 1, 1};
    engine::MixInto(out, engine::kMixRate, {&v, 1});
    auto left = Left(out);
    for (size_t i = 0; i < left.size(); ++i)
      EXPECT_NEAR(left[i], c.left[i], kStep)
          << "from " << c.position << (c.loop ? " looping" : "") << ", frame " << i;
  }
}

TEST(AudioMixer, ClipsAtAnotherRateAreResampledLinearly) {
  // 24 kHz into 48 kHz: every other output frame lies between two clip frames.
  AudioClip slow = Clip({0.0f, 0.2f, 0.4f, 0.6f}, 1, 24000);
  struct Case {
    bool loop;
    std::vector<float> left;
  } cases[] = {
      {false, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0, 0}},
      {true, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0, 0.1f}},
  };
  for (const auto& c : cases) {
    std::vector<float> out(20, 0.0f);
    MixVoice v{&slow, 0, c.loop, 1, 1};
    engine::MixInto(out, engine::kMixRate, {&v, 1});
    auto left = Left(out);
    for (size_t i = 0; i < left.size(); ++i)
      EXPECT_NEAR(left[i], c.left[i], kStep) << (c.loop ? "looping" : "once") << ", frame " << i;
  }
}

TEST(AudioMixer, GainRampsAcrossTheBlockInsteadOfJumping) {
  for (int rate : {engine::kMixRate, 44100}) {
    AudioClip clip = Constant(1.0f, 100, 1, rate);
    std::vector<float> out(8, 0.0f);
    MixVoice v{&clip, 0, false, 0, 1};
    engine::MixInto(out, engine::kMixRate, {&v, 1});
    auto left = Left(out);
    std::vector<float> want = {0, 0.25f, 0.5f, 0.75f};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(left[i], want[i], kStep) << rate << " Hz";
  }
}

TEST(AudioMixer, SoftClipLeavesQuietSoundsAloneAndBendsLoudOnesUnderFullScale) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float in;
    float lo, hi;  // expected range of the result
  } cases[] = {
      {0, 0, 0},
      {0.5f, 0.5f, 0.5f},
      {-0.5f, -0.5f, -0.5f},
      {engine::kSoftClipKnee, engine::kSoftClipKnee, engine::kSoftClipKnee},
      {1.0f, engine::kSoftClipKnee, 1.0f},
      {1.8f, 0.95f, 1.0f},
      {-3.0f, -1.0f, -0.99f},
      {1e6f, 0.99f, 1.0f},
      {inf, 0.99f, 1.0f},
      {std::nanf(""), 0, 0},
  };
  for (const auto& c : cases) {
    float x = c.in;
    engine::SoftClip({&x, 1});
    EXPECT_GE(x, c.lo) << "in " << c.in;
    EXPECT_LE(x, c.hi) << "in " << c.in;
  }
  // Louder in, louder out: the bend never folds back, and it has no step at the knee.
  float prev = 0;
  for (float in = 0; in < 4; in += 0.001f) {
    float x = in;
    engine::SoftClip({&x, 1});
    ASSERT_GE(x, prev) << "in " << in;
    ASSERT_LE(x - prev, 0.0011f) << "in " << in;
    prev = x;
  }
}

}  // namespace
