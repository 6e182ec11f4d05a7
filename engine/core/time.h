#pragma once
// Game time, handed in once per frame. Components read it through their scene; nothing in
// the game reads a clock of its own.

namespace engine {

class GameTime {
 public:
  // Scaled duration of the current frame in seconds.
  float DeltaTime() const { return deltaTime_; }
  // Scaled seconds since the engine started (sum of all frame durations).
  double Now() const { return now_; }
  // Frames since the engine started; the first frame is 1.
  long long FrameCount() const { return frame_; }

  float timeScale = 1.0f;
  // Frames per second the real-time loop aims for; the fixed-step driver ignores it.
  int targetFrameRate = 60;

  // Called by the engine at the start of every frame with the unscaled frame length.
  void BeginFrame(float unscaledSeconds) {
    deltaTime_ = unscaledSeconds * timeScale;
    now_ += deltaTime_;
    ++frame_;
  }

 private:
  float deltaTime_ = 0;
  double now_ = 0;
  long long frame_ = 0;
};

}  // namespace engine
