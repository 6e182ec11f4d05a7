#pragma once
// Mixed audio on its way to the sound device. The frame loop writes each frame's mix; the
// device's thread reads what it needs. One writer, one reader, no locks, and neither side
// ever waits: a late frame makes the device fade to silence, a burst after a stall is
// trimmed so that the delay between the game and what is heard stays short.
//
// The game writes a frame's game time of sound and the device reads by its own crystal; the
// two clocks never quite agree. Pace() tells the writer to make its blocks a little longer
// or shorter (at most half a percent, far below what an ear hears) so that the queue found
// before each write settles at targetFrames instead of slowly running dry or overflowing.
// At 60 fps that is about 38 ms of sound waiting on average, plus the device's own buffer.
//
// A machine whose frames come late now and then (software drawing, a busy system) would
// break the sound each time: every time the device finds the queue dry, the target (and the
// start and the limit with it) grows by half, up to maxTargetFrames. A little more delay is
// far less noticeable than the breaks.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace engine {

class DeviceBuffer {
 public:
  struct Settings {
    int capacityFrames = 8192;  // a power of two, at least maxFrames
    int startFrames = 1440;     // 30 ms at 48 kHz queued before the device starts reading
    int maxFrames = 3840;       // 80 ms at most queued, reached only below 25 fps
    int targetFrames = 1440;    // 30 ms: where Pace() keeps the queue just before a write
    int fadeFrames = 96;        // 2 ms fades where the stream breaks
    double maxPaceChange = 0.005;
    int maxTargetFrames = 4800;  // 100 ms: the most the target grows to after breaks
  };
  DeviceBuffer();
  explicit DeviceBuffer(Settings s);

  const Settings& GetSettings() const { return settings_; }

  // The game's side: queues interleaved stereo frames. When that would queue more than
  // maxFrames (the device stopped taking them, or a huge block came), the oldest of the new
  // frames are dropped so that maxFrames - targetFrames stay queued, and the rest fade in.
  void Write(const float* stereo, int frames);
  // The longest block worth writing now: of a longer frame the writer mixes only the end.
  // After a late frame (the queue ran low by as much) the whole late stretch fits, so
  // nothing is lost to a frame that was only somewhat late; after a long stall only enough
  // to stand a little above the target, so the delay stays short and the next frame fits.
  int MaxWriteFrames() const {
    const int margin = settings_.maxFrames - settings_.targetFrames;
    return std::max(margin, target_ + margin / 2 - QueuedFrames());
  }
  // The queue Pace() aims for now: targetFrames, or more after breaks (the game's side).
  int TargetFrames() const { return target_; }
  // The next write does not continue the last one (the writer skipped some): fade it in.
  void MarkGap() { dropped_ = true; }

  // The device's side: fills out with frames. Before startFrames are queued it gives
  // silence; when the queue runs dry it decays from the last sample to silence and waits
  // for startFrames again; after such a break the stream fades back in.
  void Read(float* stereo, int frames);

  // The game's side, once before each Write: frames to write per frame of sound, within
  // 1 ± maxPaceChange; above 1 while the queue is short of targetFrames.
  double Pace();
  // Writes that did not fit whole (the game's side may ask).
  int Drops() const { return drops_; }

  // Frames queued now (either side may ask).
  int QueuedFrames() const;
  // Times the device found the queue dry while playing (the game was late).
  int Underruns() const { return underruns_.load(std::memory_order_relaxed); }

 private:
  Settings settings_;
  std::vector<float> ring_;  // capacityFrames stereo frames
  size_t mask_;
  std::atomic<size_t> written_{0};  // frames ever written (only the writer stores it)
  std::atomic<size_t> read_{0};     // frames ever read (only the reader stores it)
  std::atomic<int> underruns_{0};
  // The writer's own state.
  void GrowAfterBreaks();
  int target_;
  int max_;
  int seenUnderruns_ = 0;
  bool dropped_ = false;
  int drops_ = 0;
  double smoothedQueue_ = -1;  // the queue's length averaged over recent frames
  std::atomic<int> start_;     // set by the writer, read by the reader
  // The reader's own state.
  bool playing_ = false;
  int fadeIn_ = 0;  // frames of fade-in still to apply
  float lastLeft_ = 0, lastRight_ = 0;
};

}  // namespace engine
