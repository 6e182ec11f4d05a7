/*
 * Supplies a MakeAutoplay that creates no player and logs any request for autoplay.
 */
#include "app/autoplay_hook.h"

#include "engine/core/log.h"

namespace app {

std::unique_ptr<AutoplayPlayer> MakeAutoplay(const Options& options, engine::Engine&) {
  if (!options.autoplay.empty()) engine::Log("autoplay is not available in this build");
  return nullptr;
}

}  // namespace app
