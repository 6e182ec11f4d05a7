#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/audio.h"

namespace engine {

namespace {

// Gains here are per step of a 16-bit sample (the voice's gain / AudioClip::kFullScale), so
// that the scale costs no extra multiply.

// Adds count frames of src (channels ch, starting at frame 0 of src) into out.
// A constant gain keeps the loop free of a running sum so that it vectorises.
void AddRun(float* out, const int16_t* src, int ch, long long count, float& gain, float step) {
  const bool stereo = ch >= 2;
  if (step == 0) {
    const float g = gain;
    if (stereo) {
      for (long long k = 0; k < count; ++k) {
        out[2 * k] += static_cast<float>(src[k * ch]) * g;
        out[2 * k + 1] += static_cast<float>(src[k * ch + 1]) * g;
      }
    } else {
      for (long long k = 0; k < count; ++k) {
        float x = static_cast<float>(src[k]) * g;
        out[2 * k] += x;
        out[2 * k + 1] += x;
      }
    }
    return;
  }
  float g = gain;
  for (long long k = 0; k < count; ++k) {
    float l = static_cast<float>(src[k * ch]);
    float r = stereo ? static_cast<float>(src[k * ch + 1]) : l;
    out[2 * k] += l * g;
    out[2 * k + 1] += r * g;
    g += step;
  }
  gain = g;
}

// Same rate as the output: copy runs between the clip's end and the block's end.
void MixStraight(float* out, long long frames, const MixVoice& v, float gain, float step) {
  const AudioClip& c = *v.clip;
  const long long n = c.Frames();
  const int ch = c.Channels();
  long long p = static_cast<long long>(v.position);  // a fraction of a frame is inaudible
  long long i = 0;
  while (i < frames) {
    if (p >= n) {
      if (!v.loop) return;
      p = 0;
    }
    AudioClip::Run r = c.RunAt(p);
    long long run = std::min({frames - i, n - p, r.frames});
    AddRun(out + 2 * i, r.samples, ch, run, gain, step);
    i += run;
    p += run;
  }
}

// Another rate: linear interpolation between neighbouring frames.
void MixResampled(float* out, long long frames, const MixVoice& v, double ratio, float gain,
                  float step) {
  const AudioClip& c = *v.clip;
  const long long n = c.Frames();
  const int ch = c.Channels();
  const int right = ch >= 2 ? 1 : 0;
  // The run that frame a is read from: [runFirst, runFirst + runFrames).
  long long runFirst = 0, runFrames = 0;
  const int16_t* run = nullptr;
  double pos = v.position;
  float g = gain;
  for (long long i = 0; i < frames; ++i) {
    if (pos >= static_cast<double>(n)) {
      if (!v.loop) return;
      pos -= static_cast<double>(n);
      if (pos >= static_cast<double>(n)) pos = std::fmod(pos, static_cast<double>(n));
    }
    long long a = static_cast<long long>(pos);
    float f = static_cast<float>(pos - static_cast<double>(a));
    long long b = a + 1;
    // Past the last frame a looping clip continues at its start; another one holds.
    if (b >= n) b = v.loop ? 0 : a;
    if (a < runFirst || a >= runFirst + runFrames) {
      AudioClip::Run r = c.RunAt(a);
      runFirst = a;
      runFrames = r.frames;
      run = r.samples;
    }
    const int16_t* fa = run + (a - runFirst) * ch;
    const int16_t* fb = fa;
    if (b == a + 1 && b < runFirst + runFrames)
      fb = fa + ch;
    else if (b != a)
      fb = c.RunAt(b).samples;  // the loop's start, or across a seam of a streamed clip
    const float la = fa[0], lb = fb[0], ra = fa[right], rb = fb[right];
    float l = la + (lb - la) * f;
    float r = ra + (rb - ra) * f;
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;
    g += step;
    pos += ratio;
  }
}

}  // namespace

void MixInto(std::span<float> out, double outRate, std::span<const MixVoice> voices) {
  const long long frames = static_cast<long long>(out.size() / 2);
  if (frames == 0 || !(outRate > 0)) return;
  for (const MixVoice& v : voices) {
    if (!v.clip || v.clip->Frames() == 0) continue;
    if (v.gainFrom == 0 && v.gainTo == 0) continue;
    const double n = static_cast<double>(v.clip->Frames());
    MixVoice start = v;
    if (!(start.position >= 0)) start.position = 0;
    if (start.position >= n) {
      if (!start.loop) continue;
      start.position = std::fmod(start.position, n);
    }
    constexpr float unit = 1.0f / AudioClip::kFullScale;
    const float from = v.gainFrom * unit;
    const float step = (v.gainTo - v.gainFrom) * unit / static_cast<float>(frames);
    if (v.clip->SampleRate() == outRate)
      MixStraight(out.data(), frames, start, from, step);
    else
      MixResampled(out.data(), frames, start, static_cast<double>(v.clip->SampleRate()) / outRate,
                   from, step);
  }
}

namespace {
double MeanSquare(std::span<const float> samples) {
  double sum = 0;
  for (float x : samples) sum += double(x) * x;
  return samples.empty() ? 0 : sum / double(samples.size());
}
}  // namespace

float Ducker::DuckedGain() const {
  float depth = -std::min(depthDb, 0.0f);
  if (voicePower > 0 && musicPower > 0) {
    const float room =
        static_cast<float>(10 * std::log10(musicPower / voicePower)) + floorUnderVoiceDb;
    depth = std::clamp(room, 0.0f, depth);
  }
  return std::pow(10.0f, -depth / 20.0f);
}

void Ducker::Apply(std::span<float> stereo, std::span<const float> voice, double rate, bool keyed) {
  const size_t frames = stereo.size() / 2;
  if (frames > 0 && rate > 0) {
    const double k = levelSeconds > 0 ? 1 - std::exp(-double(frames) / (rate * levelSeconds)) : 1.0;
    musicPower += k * (MeanSquare(stereo) - musicPower);
    if (keyed) {
      const double v = voice.size() == stereo.size() ? MeanSquare(voice) : 0;
      voicePower = voicePower < 0 ? v : voicePower + k * (v - voicePower);
    }
  }
  const float target = keyed ? DuckedGain() : 1.0f;
  // The ramps keep one speed, whatever depth the levels allow.
  const float full = std::pow(10.0f, std::min(depthDb, 0.0f) / 20.0f);
  const double seconds = keyed ? attackSeconds : releaseSeconds;
  const float step =
      seconds > 0 && rate > 0 ? static_cast<float>((1.0f - full) / (seconds * rate)) : 1.0f;
  float g = gain;
  for (size_t k = 0; k < frames; ++k) {
    if (g > target)
      g = std::max(target, g - step);
    else if (g < target)
      g = std::min(target, g + step);
    stereo[2 * k] *= g;
    stereo[2 * k + 1] *= g;
  }
  gain = g;
}

void SoftClip(std::span<float> samples) {
  constexpr float knee = kSoftClipKnee;
  constexpr float room = 1.0f - knee;
  for (float& x : samples) {
    float a = std::fabs(x);
    if (a <= knee) continue;
    if (a != a) {  // a broken clip must not turn into noise at full scale
      x = 0;
      continue;
    }
    // tanh has slope 1 at 0, so the bend joins the straight part without a corner.
    float bent = knee + room * std::tanh((a - knee) / room);
    x = std::copysign(bent, x);
  }
}

}  // namespace engine
