#include "engine/core/assert.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

void DefaultHandler(const char* condition, const char* file, int line) {
  Log(std::string(file) + ":" + std::to_string(line) + ": contract broken: " + condition);
}

AssertHandler handler = &DefaultHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler next) {
  AssertHandler previous = handler;
  handler = next ? next : &DefaultHandler;
  return previous;
}

void AssertFailed(const char* condition, const char* file, int line) {
  handler(condition, file, line);
  // A handler that returns (the default one only logs) must not let the broken contract run on.
  std::abort();
}

}  // namespace engine
