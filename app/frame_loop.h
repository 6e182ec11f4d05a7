#pragma once
// One frame of play at a time: input, the autoplay player, the engine's frame, the end
// conditions and the pacing. The desktop runs it in a plain loop; a host that owns the loop
// (a browser) calls Step() once per frame of its own and skips the pacing.

#include <chrono>
#include <memory>
#include <optional>

#include "app/autoplay_hook.h"
#include "app/frame_stats.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/platform/sdl_platform.h"

namespace app {

class FrameLoop {
 public:
  using Clock = std::chrono::steady_clock;

  FrameLoop(const Options& options, engine::Engine& engine, engine::SdlPlatform& platform,
            Clock::time_point processStarted);

  // Runs one frame; returns false once the game should end. pace: sleep to the target frame
  // rate afterwards (a window on the desktop).
  bool Step(bool pace);
  // Runs Step(true) until the game ends.
  void Run();
  // Writes the frame statistics, if asked for, and gives the process's exit code.
  int Finish();

 private:
  // One frame of the engine: events, the player, the frame, the end conditions.
  bool RunFrame();
  // Writes what every end of a run writes: the trace's closing line, the frame statistics.
  // Once; returns true when the statistics could not be written.
  bool WriteEnd();
  // Ends the process at once after writing the end, for a stop that cannot wait for the
  // loop (it is stuck reading a flood of events).
  [[noreturn]] void EndNow(int sig);
  // A screenshot asked for that the run ended before, as the line for the player.
  std::optional<std::string> MissedScreenshot() const;

  const Options& options_;
  engine::Engine& engine_;
  engine::SdlPlatform& platform_;
  std::unique_ptr<AutoplayPlayer> player_;
  std::optional<FrameStats> stats_;
  engine::Scene* statsScene_ = nullptr;
  Clock::time_point processStarted_;
  Clock::time_point loopStarted_;
  Clock::time_point last_;
  Clock::time_point nextFrame_{};  // when the next paced frame is due
  double startupSeconds_ = 0;
  bool endWritten_ = false;
  bool endLost_ = false;
};

}  // namespace app
