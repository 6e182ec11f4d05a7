#include "game/story/player_wait.h"

namespace game {

namespace {
struct Named {
  PlayerWait wait;
  std::string_view name;
};
constexpr Named kNames[] = {
    {PlayerWait::Walk, "walk"},
    {PlayerWait::GetCloser, "getCloser"},
    {PlayerWait::WalkUpToRidavid, "walkUpToRidavid"},
    {PlayerWait::Hug, "hug"},
    {PlayerWait::HugHeld, "hugHeld"},
};
}  // namespace

std::string_view PlayerWaitName(PlayerWait w) {
  for (const Named& n : kNames)
    if (n.wait == w) return n.name;
  return "";
}

std::optional<PlayerWait> PlayerWaitNamed(std::string_view name) {
  for (const Named& n : kNames)
    if (n.name == name) return n.wait;
  return std::nullopt;
}

std::string_view PlayerWaitNames() { return "walk, getCloser, walkUpToRidavid, hug or hugHeld"; }

}  // namespace game
