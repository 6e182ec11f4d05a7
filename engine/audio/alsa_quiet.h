#pragma once
// ALSA prints its own complaints (a missing sound card, a missing configuration) straight to
// the terminal, several lines before the game's one clear line. Its error handler is
// replaced by one that says nothing; what went wrong reaches the player through SDL's error.

namespace engine {

// Before SDL opens the sound device. Does nothing where there is no ALSA.
void QuietAlsaLog();

}  // namespace engine
