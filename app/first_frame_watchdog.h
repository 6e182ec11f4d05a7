#pragma once
// A window system can keep the game waiting for good before its first frame is on screen:
// a window manager that is starting takes the new window and never maps it, and SDL waits
// for the map without a timeout. The watchdog ends such a start with a line that says so,
// instead of a process that sits there at no CPU.

#include <condition_variable>
#include <mutex>
#include <thread>

namespace app {

class FirstFrameWatchdog {
 public:
  // How long a window may take to show its first frame, on a loaded machine too.
  static constexpr int kSeconds = 20;

  // Starts watching; without a thread to watch from, the start goes on unwatched.
  FirstFrameWatchdog();
  ~FirstFrameWatchdog();
  FirstFrameWatchdog(const FirstFrameWatchdog&) = delete;
  FirstFrameWatchdog& operator=(const FirstFrameWatchdog&) = delete;

  // The first frame is on screen.
  void Done();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace app
