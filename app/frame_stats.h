#pragma once
// Behind --frame-stats FILE: the wall time of every engine frame (kept as a histogram of a
// fixed size) and the process's memory at each scene load, written at the end as
// "name value" lines that scripts/bench reads.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/render_stats.h"

namespace app {

// Resident memory now, in KiB (VmRSS of /proc/self/status); -1 where that is not known.
long long ResidentKb();
// CPU seconds the process has used so far, all threads, user and system; -1 where not known.
double ProcessCpuSeconds();
// The most resident memory the process has had, in KiB (getrusage); -1 where not known.
long long PeakResidentKb();
// Bytes the allocator has handed out and not been given back, in KiB; -1 where not known.
long long HeapInUseKb();

class FrameStats {
 public:
  // The renderer's counts so far (draw calls, batches, uploads), read each second and at the
  // end; unset, none are written.
  std::function<engine::RenderCounts()> renderCounts;

  // One frame's wall time in seconds.
  void AddFrame(double seconds);
  // Called after a scene has been made current: keeps the resident memory at that moment.
  void SceneLoaded();
  // Called when the first frame has been drawn: keeps the wall clock's time (since the Unix
  // epoch), so that a script that noted when it started the game can tell the start-up
  // from its own clock.
  void FirstFrameDone();
  // startupSeconds: from the start of main() to the end of the first frame.
  // Returns why the file could not be written, or nothing.
  std::optional<std::string> Write(const std::string& path, double gameSeconds, double wallSeconds,
                                   double startupSeconds) const;

 private:
  // Frame times in buckets a hundredth wider each (1 us to over a minute), so that the
  // statistics keep the same few kilobytes however long the game runs; percentiles are read
  // from them to within half a percent.
  std::vector<unsigned> buckets_;
  long long frames_ = 0;
  double sumMicros_ = 0;
  double maxMicros_ = 0;
  std::vector<long long> residentAtLoads_;
  std::vector<long long> heapAtLoads_;
  long long firstFrameUnixNs_ = 0;
  // Every whole second of wall time from the first frame on: the frames done by then and the
  // process's CPU seconds, so that the cost of a frame can be told for any stretch of a run.
  std::vector<long long> framesEachSecond_;
  std::vector<double> cpuEachSecond_;
  std::vector<engine::RenderCounts> renderEachSecond_;
  std::chrono::steady_clock::time_point firstFrame_;
};

}  // namespace app
