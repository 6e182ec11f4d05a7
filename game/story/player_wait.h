#pragma once
// What the story is waiting for the player to do, where a scene's own prompt does not say
// it all (or says nothing), so that a cue can say it when the player seems stuck. Walk is
// the wait between scenes, whenever the steps are open and nothing else is asked.

#include <optional>
#include <string_view>

namespace game {

enum class PlayerWait {
  None,
  Walk,             // the steps are open: walk on to the next place
  GetCloser,        // Ridavid has stopped for her cold hands
  WalkUpToRidavid,  // Ridavid waits at her door
  Hug,              // the hug is asked for and not yet begun
  HugHeld,          // the hug goes on while she holds; letting go moves the story on
};

// The wait's name in scene data ("walk", "walkUpToRidavid", ...); "" for None.
std::string_view PlayerWaitName(PlayerWait w);
// The wait a name stands for; nothing for a name no wait has.
std::optional<PlayerWait> PlayerWaitNamed(std::string_view name);
// The names there are, for messages about bad data.
std::string_view PlayerWaitNames();

}  // namespace game
