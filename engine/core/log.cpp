#include "engine/core/log.h"

#include <cstdio>
#include <utility>

#include "engine/core/utf8.h"

namespace engine {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void Log(std::string_view raw) {
  // Lines carry text from data files and the system; a terminal must not act on it.
  const std::string line = ForTerminal(raw);
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace engine
