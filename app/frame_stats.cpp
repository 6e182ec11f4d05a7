#include "app/frame_stats.h"

#ifdef _WIN32
#include <windows.h>
// windows.h first: psapi.h uses its types.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "app/output_paths.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/files.h"

namespace app {

#ifdef _WIN32

namespace {

PROCESS_MEMORY_COUNTERS MemoryCounters() {
  PROCESS_MEMORY_COUNTERS m{};
  m.cb = sizeof m;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m)) m.cb = 0;
  return m;
}

}  // namespace

// The working set is Windows' resident memory.
long long ResidentKb() {
  const PROCESS_MEMORY_COUNTERS m = MemoryCounters();
  return m.cb ? static_cast<long long>(m.WorkingSetSize / 1024) : -1;
}

long long PeakResidentKb() {
  const PROCESS_MEMORY_COUNTERS m = MemoryCounters();
  return m.cb ? static_cast<long long>(m.PeakWorkingSetSize / 1024) : -1;
}

double ProcessCpuSeconds() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1;
  // FILETIMEs count 100 ns.
  auto s = [](const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) /
           1e7;
  };
  return s(kernel) + s(user);
}

#else

// Gives -1 where /proc/self/status or its VmRSS line is missing.
long long ResidentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) != 0) continue;
    std::istringstream fields(line.substr(6));
    long long kb = -1;
    fields >> kb;
    return kb;
  }
  return -1;
}

long long PeakResidentKb() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  return usage.ru_maxrss;  // KiB on Linux
}

double ProcessCpuSeconds() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return -1;
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

#endif

long long HeapInUseKb() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // uordblks counts bytes in use inside the arenas and hblkhd those in separately mapped blocks,
  // so large allocations are included.
  struct mallinfo2 m = mallinfo2();
  return static_cast<long long>((m.uordblks + m.hblkhd) / 1024);
#else
  return -1;
#endif
}

namespace {

// Each bucket is 1% wider than the last, which keeps the relative error of a percentile about the
// same at 100 us as at 100 ms.
constexpr double kGrowth = 1.01;
constexpr int kBuckets = 1900;  // 1.01^1900 us is some 160 s

int BucketOf(double micros) {
  // Written as a negation so that NaN also lands in bucket 0, along with durations up to 1 us. A
  // 1000 us frame gives 694.2, hence bucket 695, which MicrosOf reads back as about 1002.8 us.
  if (!(micros > 1)) return 0;
  return std::min(kBuckets - 1, static_cast<int>(std::log(micros) / std::log(kGrowth)) + 1);
}

// The middle of a bucket's range, in microseconds.
double MicrosOf(int bucket) {
  if (bucket == 0) return 0.5;
  return std::pow(kGrowth, bucket - 1) * (1 + kGrowth) / 2;
}

}  // namespace

void FrameStats::AddFrame(double seconds) {
  const double micros = seconds * 1e6;
  if (buckets_.empty()) buckets_.assign(kBuckets, 0);
  ++buckets_[BucketOf(micros)];
  ++frames_;
  sumMicros_ += micros;
  maxMicros_ = std::max(maxMicros_, micros);
  // Zero marks that FirstFrameDone has not run yet; frames before it count in the histogram but
  // have no second to belong to.
  if (firstFrameUnixNs_ == 0) return;
  auto since = std::chrono::steady_clock::now() - firstFrame_;
  // Entry i holds the totals at second i, with entry 0 from FirstFrameDone. A frame that ends at
  // 3.2 s with one entry stored adds three, so a stall repeats the count and leaves no second out.
  while (static_cast<double>(framesEachSecond_.size()) <=
         std::chrono::duration<double>(since).count()) {
    framesEachSecond_.push_back(static_cast<long long>(frames_));
    cpuEachSecond_.push_back(ProcessCpuSeconds());
    if (renderCounts) renderEachSecond_.push_back(renderCounts());
  }
}

void FrameStats::FirstFrameDone() {
  firstFrameUnixNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  firstFrame_ = std::chrono::steady_clock::now();
  framesEachSecond_.assign(1, static_cast<long long>(frames_));
  cpuEachSecond_.assign(1, ProcessCpuSeconds());
  renderEachSecond_.clear();
  if (renderCounts) renderEachSecond_.push_back(renderCounts());
}

void FrameStats::SceneLoaded() {
  residentAtLoads_.push_back(ResidentKb());
  heapAtLoads_.push_back(HeapInUseKb());
}

std::optional<std::string> FrameStats::Write(const std::string& path, double gameSeconds,
                                             double wallSeconds, double startupSeconds) const {
  // Nearest rank: the value below which the share q of the frames lie.
  auto rank = [&](double q) -> double {
    if (frames_ == 0) return 0;
    const long long wanted = static_cast<long long>(q * static_cast<double>(frames_ - 1) + 0.5);
    long long seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
      seen += buckets_[b];
      if (seen > wanted) return std::min(MicrosOf(b), maxMicros_);
    }
    return maxMicros_;
  };
  // Made whole in memory first: a file stream reports a full disk only after the caller has
  // been told it was written.
  std::ostringstream out;
  char buffer[64];
  auto put = [&](const char* name, double v) {
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    out << name << ' ' << buffer << '\n';
  };
  out << "frames " << frames_ << '\n';
  put("game_seconds", gameSeconds);
  put("wall_seconds", wallSeconds);
  put("startup_ms", startupSeconds * 1e3);
  out << "first_frame_unix_ns " << firstFrameUnixNs_ << '\n';
  put("frame_us_mean", frames_ == 0 ? 0 : sumMicros_ / static_cast<double>(frames_));
  put("frame_us_median", rank(0.5));
  put("frame_us_p90", rank(0.9));
  put("frame_us_p99", rank(0.99));
  put("frame_us_max", maxMicros_);
  out << "peak_rss_kb " << PeakResidentKb() << '\n';
  out << "final_rss_kb " << ResidentKb() << '\n';
  out << "frames_each_second";
  for (long long n : framesEachSecond_) out << ' ' << n;
  out << '\n';
  out << "cpu_s_each_second";
  for (double c : cpuEachSecond_) {
    std::snprintf(buffer, sizeof buffer, "%.3f", c);
    out << ' ' << buffer;
  }
  out << '\n';
  if (renderCounts) {
    // What the renderer was handed, in all and at each whole second (as frames_each_second),
    // so that a stretch's batches and uploads a frame can be told.
    const engine::RenderCounts all = renderCounts();
    using Field = long long engine::RenderCounts::*;
    const std::pair<const char*, Field> fields[] = {
        {"render_frames", &engine::RenderCounts::frames},
        {"draw_calls", &engine::RenderCounts::drawCalls},
        {"batches", &engine::RenderCounts::batches},
        {"texture_switches", &engine::RenderCounts::textureSwitches},
        {"uploads", &engine::RenderCounts::uploads},
        {"upload_bytes", &engine::RenderCounts::uploadBytes},
        {"repeat_uploads", &engine::RenderCounts::repeatUploads},
        {"repeat_upload_bytes", &engine::RenderCounts::repeatUploadBytes}};
    for (const auto& [name, field] : fields) out << name << ' ' << all.*field << '\n';
    for (const auto& [name, field] : fields) {
      out << name << "_each_second";
      for (const engine::RenderCounts& c : renderEachSecond_) out << ' ' << c.*field;
      out << '\n';
    }
  }
  out << "rss_kb_at_scene_loads";
  for (long long kb : residentAtLoads_) out << ' ' << kb;
  out << '\n';
  // The heap's own count (these statistics keep a fixed size): resident memory also holds
  // what the allocator has not handed back.
  out << "heap_kb_at_scene_loads";
  for (long long kb : heapAtLoads_) out << ' ' << kb;
  out << '\n';
  return WriteWholeFile(path, out.str());
}

}  // namespace app
