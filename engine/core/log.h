#pragma once
// Plain log lines without levels, as the game's debug output expects.
// Everything goes to stderr; tests may capture lines through a sink.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

void Log(std::string_view line);

// Replaces where log lines go (nullptr restores stderr). Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink SetLogSink(LogSink sink);

}  // namespace engine
