#pragma once
// How the engine was started: the command line's switches as the systems need them.
// Nothing here is stored anywhere.

#include <string>
#include <vector>

namespace engine {

struct Screenshot {
  double time = 0;  // game seconds
  std::string file;
};

struct EngineConfig {
  bool headless = false;
  // Headless runs may skip drawing entirely (benchmarks); screenshots still draw their frame.
  bool drawFrames = true;
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  std::vector<Screenshot> screenshots;
  // Volumes 0..1 multiply what the scene sets.
  float masterVolume = 1;
  float musicVolume = 1;
  float voiceVolume = 1;
  bool mute = false;
};

}  // namespace engine
