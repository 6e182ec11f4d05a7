#pragma once
// The built-in player behind --autoplay. It plays only through input events.

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/engine.h"

namespace app {

class AutoplayPlayer {
 public:
  virtual ~AutoplayPlayer() = default;
  // Looks at the game and queues input events for the next frame.
  virtual void BeforeFrame(engine::Engine& engine) = 0;
  virtual bool Finished() const = 0;
  virtual bool Failed() const = 0;
  virtual std::string Failure() const = 0;
};

// The monkey for --monkey, the story player for --autoplay, else nullptr.
std::unique_ptr<AutoplayPlayer> MakeAutoplay(const Options& options, engine::Engine& engine);
// A random player that never finishes (app/monkey.cpp).
std::unique_ptr<AutoplayPlayer> MakeMonkey(unsigned long long seed);

}  // namespace app
