#pragma once
// Contract checks inside the code: a broken one is a programming mistake, not bad content
// (content errors are load errors with a file and a line). The message says what the caller
// should do instead:
//
//   ENGINE_ASSERT(index < count && "ask for a touch below TouchCount()");
//
// Active in every build but Release. The handler can be replaced (tests make it throw, so a
// broken contract fails the test that broke it instead of ending the test binary).

namespace engine {

using AssertHandler = void (*)(const char* condition, const char* file, int line);

// The default handler logs "file:line: contract broken: condition" and aborts.
// Returns the previous handler; nullptr restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);

[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);

}  // namespace engine

#if defined(ENGINE_ENABLE_ASSERTS)
#define ENGINE_ASSERT(cond) \
  ((cond) ? static_cast<void>(0) : ::engine::AssertFailed(#cond, __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(cond) static_cast<void>(sizeof(!(cond)))
#endif
