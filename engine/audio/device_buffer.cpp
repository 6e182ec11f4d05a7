/*
 * Carries interleaved stereo from a writer thread to a reader thread through a ring indexed by two
 * ever-growing frame counters. Their difference is the queue length, and masking a counter gives
 * its slot. Each side stores only its own counter, after it has finished with the samples. Read
 * counts the times it ran dry, and the writer's next Pace call turns that count into a longer
 * target before Write applies the limit.
 */
#include "engine/audio/device_buffer.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

DeviceBuffer::DeviceBuffer() : DeviceBuffer(Settings{}) {}

DeviceBuffer::DeviceBuffer(Settings s)
    : settings_(s), target_(s.targetFrames), max_(s.maxFrames), start_(s.startFrames) {
  const int cap = s.capacityFrames;
  // The last test covers the fully grown state: with the defaults 4800 + (3840 - 1440) = 7200
  // frames, which fit in 8192. The negated range test on maxPaceChange also rejects NaN.
  if (cap <= 0 || (cap & (cap - 1)) != 0 || s.maxFrames > cap || s.maxFrames <= 0 ||
      s.startFrames > s.maxFrames || s.targetFrames >= s.maxFrames || s.targetFrames <= 0 ||
      s.fadeFrames < 0 || !(s.maxPaceChange >= 0 && s.maxPaceChange < 0.5) ||
      s.maxTargetFrames < s.targetFrames ||
      s.maxTargetFrames + (s.maxFrames - s.targetFrames) > cap)
    throw std::invalid_argument(
        "DeviceBuffer: capacity must be a power of two holding maxFrames, startFrames at "
        "most maxFrames, targetFrames below it, the pace change below a half, and room for "
        "maxTargetFrames");
  ring_.assign(static_cast<size_t>(cap) * 2, 0.0f);
  mask_ = static_cast<size_t>(cap) - 1;
}

int DeviceBuffer::QueuedFrames() const {
  size_t w = written_.load(std::memory_order_acquire);
  size_t r = read_.load(std::memory_order_acquire);
  return static_cast<int>(w - r);
}

void DeviceBuffer::GrowAfterBreaks() {
  int breaks = underruns_.load(std::memory_order_relaxed);
  if (breaks == seenUnderruns_) return;
  // Several breaks since the last call count as one growth step.
  seenUnderruns_ = breaks;
  int grown = std::min(settings_.maxTargetFrames, target_ + target_ / 2);
  if (grown == target_) return;
  // Target and limit move by the same amount, so their distance stays what the constructor
  // checked. By default the target goes 1440, 2160, 3240, 4800 while the limit goes 3840, 4560,
  // 5640, 7200.
  max_ += grown - target_;
  start_.store(std::min(max_, start_.load(std::memory_order_relaxed) + (grown - target_)),
               std::memory_order_relaxed);
  target_ = grown;
}

double DeviceBuffer::Pace() {
  GrowAfterBreaks();
  // The device takes its frames in bursts; averaging over a few dozen frames sees the
  // trend instead of where the last burst happened to leave the queue.
  double queued = QueuedFrames();
  // A negative average means nothing has been measured yet, so the first reading is taken whole.
  smoothedQueue_ = smoothedQueue_ < 0 ? queued : smoothedQueue_ + 0.05 * (queued - smoothedQueue_);
  double target = target_;
  // Full correction once the queue is half the target off.
  double change = 2 * settings_.maxPaceChange * (target - smoothedQueue_) / target;
  // With target 1440 and an average of 1080, change is 2 * 0.005 * 360 / 1440 = 0.0025, giving
  // 1.0025.
  return 1.0 + std::clamp(change, -settings_.maxPaceChange, settings_.maxPaceChange);
}

void DeviceBuffer::Write(const float* in, int frames) {
  if (frames <= 0) return;
  size_t w = written_.load(std::memory_order_relaxed);
  size_t r = read_.load(std::memory_order_acquire);
  int queued = static_cast<int>(w - r);
  int skip = 0;
  if (queued + frames > max_) {
    // Land well below the limit, or the next frames would overflow again.
    int keep = std::clamp(max_ - target_ - queued, 0, frames);
    skip = frames - keep;
    dropped_ = true;
    ++drops_;
  }
  int keep = frames - skip;
  // Leaves dropped_ set, so the fade waits for the next write that stores something.
  if (keep == 0) return;
  const float* src = in + 2 * static_cast<size_t>(skip);
  // What follows a gap in the stream starts from silence instead of jumping.
  int fade = dropped_ ? std::min(settings_.fadeFrames, keep) : 0;
  dropped_ = false;
  for (int k = 0; k < keep; ++k) {
    float g = k < fade ? static_cast<float>(k) / static_cast<float>(fade) : 1.0f;
    size_t at = ((w + static_cast<size_t>(k)) & mask_) * 2;
    ring_[at] = src[2 * k] * g;
    ring_[at + 1] = src[2 * k + 1] * g;
  }
  // Release after the samples are in place: a reader that sees the new count also sees the audio.
  written_.store(w + static_cast<size_t>(keep), std::memory_order_release);
}

void DeviceBuffer::Read(float* out, int frames) {
  if (frames <= 0) return;
  size_t r = read_.load(std::memory_order_relaxed);
  size_t w = written_.load(std::memory_order_acquire);
  int avail = static_cast<int>(w - r);
  if (!playing_) {
    // The test for zero matters when startFrames is 0; otherwise an empty queue would start
    // playback and count as a break at once.
    if (avail < start_.load(std::memory_order_relaxed) || avail == 0) {
      std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
      return;
    }
    playing_ = true;
    fadeIn_ = settings_.fadeFrames;
  }
  int take = std::min(avail, frames);
  const float fadeLen = static_cast<float>(settings_.fadeFrames);
  for (int k = 0; k < take; ++k) {
    size_t at = ((r + static_cast<size_t>(k)) & mask_) * 2;
    float l = ring_[at], rr = ring_[at + 1];
    if (fadeIn_ > 0) {
      // Runs from 0 up to 95/96 with 96 fade frames. fadeIn_ is a member because a fade may span
      // several calls.
      float g = (fadeLen - static_cast<float>(fadeIn_)) / fadeLen;
      l *= g;
      rr *= g;
      --fadeIn_;
    }
    out[2 * k] = l;
    out[2 * k + 1] = rr;
    lastLeft_ = l;
    lastRight_ = rr;
  }
  // Hands the slots back to the writer only once they have been copied out.
  read_.store(r + static_cast<size_t>(take), std::memory_order_release);
  if (take == frames) return;

  // Ran dry: the game is late. Decay from where the wave stood rather than cut it.
  int decay = std::min(settings_.fadeFrames, frames - take);
  for (int k = 0; k < decay; ++k) {
    // Ends exactly on 0: a decay of 4 frames gives 0.75, 0.5, 0.25, 0.
    float g = 1.0f - static_cast<float>(k + 1) / static_cast<float>(decay);
    out[2 * (take + k)] = lastLeft_ * g;
    out[2 * (take + k) + 1] = lastRight_ * g;
  }
  std::fill(out + 2 * static_cast<size_t>(take + decay), out + 2 * static_cast<size_t>(frames),
            0.0f);
  lastLeft_ = lastRight_ = 0;
  // Later reads return early with silence until enough is queued, so one dry spell adds one
  // underrun.
  playing_ = false;
  underruns_.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
