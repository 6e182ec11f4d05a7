#pragma once
// How the engine was started: the command line's switches as the systems need them.
// The engine keeps it for the run (Engine::Config()); none of it is written anywhere, so
// the next start begins from the command line again.

#include <string>
#include <vector>

namespace engine {

struct Screenshot {
  double time = 0;  // game seconds
  std::string file;
};

enum class TextSize { Normal, Large, Largest };
enum class TextSpeed { Slow, Normal, Fast };

// How a window is drawn: chosen by what the machine has, or asked for (--renderer).
enum class RenderPath {
  Auto,      // a GPU draws; without one (software OpenGL, or none) our software renderer does
  Software,  // drawn on the CPU and presented without OpenGL
  Gpu,       // the accelerated renderer, whatever it runs on
};

struct EngineConfig {
  bool headless = false;
  // Headless runs may skip drawing entirely (benchmarks); screenshots still draw their frame.
  bool drawFrames = true;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  RenderPath renderPath = RenderPath::Auto;
  std::vector<Screenshot> screenshots;
  // Volumes 0..1 multiply what the scene sets.
  float masterVolume = 1;
  float musicVolume = 1;
  float voiceVolume = 1;
  float effectsVolume = 1;
  bool mute = false;
  // Comforts the player may change while playing (the options panel); kept for the run.
  TextSize textSize = TextSize::Normal;
  TextSpeed textSpeed = TextSpeed::Normal;
  // A hold completes with one press: the circle fills by itself after it.
  bool holdFree = false;
  // The code of the language the texts are shown in ("de"); "" for English. Nothing keeps it
  // after the run: the next one starts from the switch or the system's language again.
  std::string language;
  // Holding one step input walks: Vizer takes the next step as each one ends, with the
  // right foot, without the player alternating.
  bool walkAssist = false;
  // The mix is written to this WAV file instead of the sound device, headless or not, frame by
  // frame of game time: a run's sound can be listened to and measured afterwards.
  std::string recordSoundPath;
};

// How much larger bubbles and prompts are drawn.
inline float TextScale(TextSize s) {
  switch (s) {
    case TextSize::Large:
      return 1.2f;
    case TextSize::Largest:
      return 1.4f;
    default:
      return 1.0f;
  }
}
// What the typewriter's wait per character is multiplied by.
inline float TypeWaitScale(TextSpeed s) {
  switch (s) {
    case TextSpeed::Slow:
      return 1.5f;
    case TextSpeed::Fast:
      return 0.5f;
    default:
      return 1.0f;
  }
}

}  // namespace engine
