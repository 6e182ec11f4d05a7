#include "app/frame_stats.h"

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>

namespace app {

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

long long HeapInUseKb() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  struct mallinfo2 m = mallinfo2();
  return static_cast<long long>((m.uordblks + m.hblkhd) / 1024);
#else
  return -1;
#endif
}

void FrameStats::AddFrame(double seconds) {
  frameMicros_.push_back(static_cast<float>(seconds * 1e6));
  if (firstFrameUnixNs_ == 0) return;
  auto since = std::chrono::steady_clock::now() - firstFrame_;
  while (static_cast<double>(framesEachSecond_.size()) <= std::chrono::duration<double>(since).count()) {
    framesEachSecond_.push_back(static_cast<long long>(frameMicros_.size()));
    cpuEachSecond_.push_back(ProcessCpuSeconds());
  }
}

void FrameStats::FirstFrameDone() {
  firstFrameUnixNs_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  firstFrame_ = std::chrono::steady_clock::now();
  framesEachSecond_.assign(1, static_cast<long long>(frameMicros_.size()));
  cpuEachSecond_.assign(1, ProcessCpuSeconds());
}

void FrameStats::SceneLoaded() {
  residentAtLoads_.push_back(ResidentKb());
  // Less the frame times kept here, which grow with every frame by design.
  long long heap = HeapInUseKb();
  long long own = static_cast<long long>(frameMicros_.capacity() * sizeof(float) / 1024);
  heapAtLoads_.push_back(heap < 0 ? heap : heap - own);
}

bool FrameStats::Write(const std::string& path, double gameSeconds, double wallSeconds,
                       double startupSeconds) const {
  std::vector<float> sorted = frameMicros_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the value below which the share q of the frames lie.
  auto rank = [&](double q) -> double {
    if (sorted.empty()) return 0;
    size_t i = static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
  };
  double sum = std::accumulate(sorted.begin(), sorted.end(), 0.0);
  std::ofstream out(path);
  if (!out) return false;
  char buffer[64];
  auto put = [&](const char* name, double v) {
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    out << name << ' ' << buffer << '\n';
  };
  out << "frames " << sorted.size() << '\n';
  put("game_seconds", gameSeconds);
  put("wall_seconds", wallSeconds);
  put("startup_ms", startupSeconds * 1e3);
  out << "first_frame_unix_ns " << firstFrameUnixNs_ << '\n';
  put("frame_us_mean", sorted.empty() ? 0 : sum / static_cast<double>(sorted.size()));
  put("frame_us_median", rank(0.5));
  put("frame_us_p90", rank(0.9));
  put("frame_us_p99", rank(0.99));
  put("frame_us_max", sorted.empty() ? 0 : sorted.back());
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
  out << "rss_kb_at_scene_loads";
  for (long long kb : residentAtLoads_) out << ' ' << kb;
  out << '\n';
  // The heap's own count (the game's, without these statistics): resident memory also holds
  // what the allocator has not handed back.
  out << "heap_kb_at_scene_loads";
  for (long long kb : heapAtLoads_) out << ' ' << kb;
  out << '\n';
  return static_cast<bool>(out);
}

}  // namespace app
