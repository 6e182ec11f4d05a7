#include "app/frame_loop.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include "app/lost_display.h"
#include "app/stop_signals.h"
#include "engine/render/render_system.h"

namespace app {

FrameLoop::FrameLoop(const Options& options, engine::Engine& engine, engine::SdlPlatform& platform,
                     Clock::time_point processStarted)
    : options_(options), engine_(engine), platform_(platform), processStarted_(processStarted) {
  player_ = MakeAutoplay(options, engine);
  statsScene_ = engine.CurrentScene();
  if (!options.frameStatsPath.empty()) {
    stats_.emplace();
    if (auto* render = engine.GetSystem<engine::RenderSystem>())
      stats_->renderCounts = [render] { return render->Stats().Totals(); };
    stats_->SceneLoaded();
  }
  loopStarted_ = Clock::now();
  last_ = loopStarted_;
  // A game in the background stands still until the player comes back and presses.
  platform_.onBackground = [this](const std::string& why) { engine_.Pause(why); };
  // Between two frames, inside the reading of events: the run ends here, written in full,
  // when a stop cannot wait for the events to run out.
  platform_.whileReadingEvents = [this] {
    if (const int sig = StopSignal()) EndNow(sig);
  };
}

bool FrameLoop::Step(bool pace) {
  const int frames = std::max(1, options_.fastForward);
  if (frames > 1) last_ = Clock::now();  // the pace counts from each shown frame
  for (int i = 0; i < frames; ++i) {
    // Fast-forwarded frames are drawn only at the end of each shown one.
    if (frames > 1) engine_.Config().drawFrames = options_.engine.drawFrames && i == frames - 1;
    if (!RunFrame()) return false;
  }
  if (pace && !options_.engine.headless) {
    int fps = engine_.Time().targetFrameRate > 0 ? engine_.Time().targetFrameRate : 60;
    // The pause card does not move: a few frames a second keep it drawn and hear the press.
    if (engine_.Paused()) fps = 15;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // Frames fall due at fixed steps, so a sleep that wakes late is made up by the next
    // one instead of slowing every frame; after a stall the steps start afresh.
    auto now = Clock::now();
    nextFrame_ = (nextFrame_ == Clock::time_point{} ? last_ : nextFrame_) + period;
    if (nextFrame_ + period < now)
      nextFrame_ = now;
    else if (now < nextFrame_)
      std::this_thread::sleep_until(nextFrame_);
  }
  return true;
}

bool FrameLoop::RunFrame() {
  if (engine_.QuitRequested() || StopSignal() != 0) return false;
  if (!platform_.PumpEvents(engine_.Input())) return false;
  float dt;
  if (options_.engine.headless || options_.fastForward > 1) {
    dt = 1.0f / 60.0f;
  } else {
    auto now = Clock::now();
    dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    // A long stall (a dragged window, a debugger) must not fling the story ahead.
    if (dt > 0.1f) dt = 0.1f;
  }
  if (player_) player_->BeforeFrame(engine_);
  if (stats_) {
    auto frameStart = Clock::now();
    engine_.Frame(dt);
    auto frameEnd = Clock::now();
    stats_->AddFrame(std::chrono::duration<double>(frameEnd - frameStart).count());
    if (engine_.Time().FrameCount() == 1) {
      startupSeconds_ = std::chrono::duration<double>(frameEnd - processStarted_).count();
      stats_->FirstFrameDone();
    }
    if (engine_.CurrentScene() != statsScene_) {
      statsScene_ = engine_.CurrentScene();
      stats_->SceneLoaded();
    }
  } else {
    engine_.Frame(dt);
  }
  // A player that failed stops the run: without --seconds it would wait for good.
  if (player_ && (player_->Finished() || player_->Failed())) return false;
  if (options_.seconds >= 0 && engine_.Time().Now() >= options_.seconds) return false;
  return true;
}

void FrameLoop::Run() {
  // A window's run can be ended by the window system; it is closed as any other end.
  if (!options_.engine.headless) GuardAgainstLostDisplay([this] { WriteEnd(); });
  while (Step(true)) {
  }
}

bool FrameLoop::WriteEnd() {
  if (endWritten_) return endLost_;
  endWritten_ = true;
  // How many events each device sent: a player of one device shows only its own.
  {
    const engine::InputState& in = engine_.Input();
    using engine::Device;
    engine_.GetTrace().Write("input-devices", {{"keys", in.EventCount(Device::Keyboard)},
                                               {"mouse", in.EventCount(Device::Mouse)},
                                               {"touch", in.EventCount(Device::Touch)},
                                               {"pad", in.EventCount(Device::Pad)}});
  }
  if (stats_) {
    double wall = std::chrono::duration<double>(Clock::now() - loopStarted_).count();
    if (auto why =
            stats_->Write(options_.frameStatsPath, engine_.Time().Now(), wall, startupSeconds_)) {
      std::fprintf(stderr, "cannot write the frame statistics to %s: %s\n",
                   options_.frameStatsPath.c_str(), why->c_str());
      endLost_ = true;
    }
  }
  return endLost_;
}

void FrameLoop::EndNow(int sig) {
  StopSignalsDone();
  LostDisplayGuardDone();
  WriteEnd();
  std::fprintf(stderr, "stopped by %s\n", StopSignalName(sig));
  std::fflush(nullptr);
  _exit(128 + sig);
}

int FrameLoop::Finish() {
  StopSignalsDone();
  LostDisplayGuardDone();
  const bool statsLost = WriteEnd();
  if (const int sig = StopSignal()) {
    std::fprintf(stderr, "stopped by %s\n", StopSignalName(sig));
    return 128 + sig;
  }
  if (!engine_.Failure().empty()) return 1;  // already said in the log
  // Output the player asked for and did not get; said in the log as it failed.
  if (!engine_.GetTrace().WriteError().empty() || !engine_.OutputFailure().empty() || statsLost)
    return 1;
  if (auto missed = MissedScreenshot()) {
    std::fprintf(stderr, "%s\n", missed->c_str());
    return 1;
  }
  if (player_ && !player_->Finished() && player_->Failed()) {
    std::fprintf(stderr, "autoplay did not finish: %s\n", player_->Failure().c_str());
    return 4;
  }
  // The random player never finishes: a run that ends before its time is the game quitting
  // under it, which the run is meant to find.
  if (options_.monkey && (options_.seconds < 0 || engine_.Time().Now() < options_.seconds)) {
    std::fprintf(stderr, "monkey: the run ended early, at %.1f s of game time: the game quit\n",
                 engine_.Time().Now());
    return 5;
  }
  return 0;
}

std::optional<std::string> FrameLoop::MissedScreenshot() const {
  // A shot is taken at the first frame at or past its time; one still ahead was never taken.
  const double now = engine_.Time().Now();
  for (const auto& shot : options_.engine.screenshots)
    if (shot.time > now) {
      char line[64];
      std::snprintf(line, sizeof line, " at %g s: the run ended at %.1f s", shot.time, now);
      return "no screenshot " + shot.file + line;
    }
  return std::nullopt;
}

}  // namespace app
