#pragma once
// The command line. Nothing is stored: every start is a fresh game.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/config.h"

namespace app {

struct Options {
  engine::EngineConfig engine;
  bool debug = false;
  double seconds = -1;  // quit after this many game seconds (-1: never)
  std::string tracePath;
  std::string scene = "1";
  // --language CODE: the language the texts are shown in; "" for the system's own.
  std::string language;
  std::string autoplay;  // "", "keys", "mouse", "touch" or "pad"
  int loops = 1;
  // --idle: the story player does nothing at each wait until the game shows what to do.
  bool idlePlayer = false;
  // --monkey SEED: a random player instead of the story player.
  bool monkey = false;
  unsigned long long monkeySeed = 0;
  // --frame-stats FILE: per-frame wall times and memory, written at the end.
  std::string frameStatsPath;
  // --fast-forward N: N frames of 1/60 s for every frame shown, only the last one drawn.
  int fastForward = 1;
  // Folders searched before the built-in asset folders (tests put broken files there).
  std::vector<std::string> assetDirs;
  bool showHelp = false;
  bool showVersion = false;
};

// Parses argv; returns an error message for the player on a bad switch.
std::optional<std::string> Parse(int argc, char** argv, Options& out);
std::string Usage();
// "longwayhome 1.08a": what --version prints.
std::string VersionLine();

}  // namespace app
