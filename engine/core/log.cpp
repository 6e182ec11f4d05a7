/*
 * Hands each line to one process-wide sink or, while that is empty, to stderr with a newline
 * added.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void Log(std::string_view line) {
  if (Sink()) {
    Sink()(line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

LogSink SetLogSink(LogSink sink) { return std::exchange(Sink(), std::move(sink)); }

}  // namespace engine
