#include "app/lost_display.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace app {
namespace {

std::function<void()>& CloseUp() {
  static std::function<void()> closeUp;
  return closeUp;
}
std::atomic<bool> g_guarded{false};

void OnExit() {
  // The game itself never calls exit() while a run is on: this is a library ending it.
  if (!g_guarded.exchange(false)) return;
  std::fprintf(stderr, "the display was lost; the game ends\n");
  if (CloseUp()) CloseUp()();
  std::fflush(nullptr);
  _exit(3);
}

}  // namespace

void GuardAgainstLostDisplay(std::function<void()> closeUp) {
  static const bool registered = std::atexit(OnExit) == 0;
  if (!registered) return;
  CloseUp() = std::move(closeUp);
  g_guarded = true;
}

void LostDisplayGuardDone() { g_guarded = false; }

}  // namespace app
