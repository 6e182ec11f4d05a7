#pragma once
// The files the player asks the game to write (the trace, the frame statistics, the
// screenshots) are checked before anything runs: a run of twelve minutes must not end with
// the news that its trace had nowhere to go.

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// The first output that cannot be written, as the line the player gets, or nothing.
std::optional<std::string> CheckOutputPaths(const Options& options);

// Why a file could not be written at path (its folder missing or closed to us, a folder
// in its place, a pipe nobody reads), or nothing when it can be.
std::optional<std::string> WhyNotWritable(const std::string& path);

// Writes bytes as the whole of the file at path, opened without waiting for a pipe's
// reader; returns why it failed, or nothing.
std::optional<std::string> WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace app
