#pragma once
// The browser owns the loop: it calls us once per animation frame and we give it its turn
// back. This runs the frame loop that way, keeps the window the size of the page, stops the
// game and its sound while the page is hidden, and tells the page when the game has ended.
// Only the browser build has it.

#ifdef __EMSCRIPTEN__

#include "app/frame_loop.h"

namespace engine {
class Assets;
}

namespace app {

// The page fetches the story's sounds while the game already plays (Module.gameFileOnTheWay
// and Module.gameAwaits): the game asks it which files are still on their way, and tells it
// which one it stands still for.
void FollowArrivals(engine::Assets& assets);

// Hands the loop to the browser and never returns; the page's Module.onGameEnd(code) is
// called once the game ends (the autoplay player finished, --seconds ran out).
[[noreturn]] void RunInBrowser(FrameLoop& loop, engine::SdlPlatform& platform,
                               engine::Engine& engine);

}  // namespace app

#endif
