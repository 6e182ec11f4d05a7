#pragma once
// The memory limits the game is started under (ulimit -v, ulimit -s). The libraries that
// decode pictures and sounds do not all survive an allocation that fails, so a limit too
// small for the game is raised where the hard limit allows, or refused with one line
// before anything is loaded.

#include <optional>
#include <string>

namespace app {

// What the game needs of each: measured on the whole story in a window, with room to spare
// (it fails in a window at 768 MiB of address space, and at 16 KiB of stack).
constexpr unsigned long long kAddressSpaceNeededMiB = 1024;
constexpr unsigned long long kStackNeededKiB = 1024;
// The stack the game asks for when the soft limit is below it: the usual default.
constexpr unsigned long long kStackWantedKiB = 8192;

// Raises the soft limits to what the game needs; returns the line for the player when a
// hard limit is below it.
std::optional<std::string> SecureProcessLimits();

}  // namespace app
