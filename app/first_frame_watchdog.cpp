#include "app/first_frame_watchdog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <system_error>

namespace app {

FirstFrameWatchdog::FirstFrameWatchdog() {
  try {
    thread_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (wake_.wait_for(lock, std::chrono::seconds(kSeconds), [this] { return done_; })) return;
      std::fprintf(stderr,
                   "the window did not show its first frame within %d s (the window system did "
                   "not map it); to run without a window, start the game with --headless\n",
                   kSeconds);
      std::fflush(stderr);
      // The main thread is inside the window system's call and cannot be asked to end.
      _exit(3);
    });
  } catch (const std::system_error&) {
  }
}

FirstFrameWatchdog::~FirstFrameWatchdog() {
  Done();
  if (thread_.joinable()) thread_.join();
}

void FirstFrameWatchdog::Done() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  wake_.notify_all();
}

}  // namespace app
