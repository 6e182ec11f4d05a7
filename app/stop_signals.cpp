/*
 * The first SIGINT or SIGTERM is only noted for StopSignal() to report, with a one-second alarm
 * behind it that ends the process unless StopSignalsDone() cancels it in time; a second signal
 * ends it at once.
 */
#include "app/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace app {
namespace {

std::atomic<int> g_signal{0};

// Only what a signal handler may do: write(2) and _exit(2).
void Say(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void OnStop(int sig) {
  int expected = 0;
  // Only the exchange from 0 succeeds, so g_signal keeps the first signal and is not reset.
  if (!g_signal.compare_exchange_strong(expected, sig)) {
    // A second signal: the player means it.
    Say("stopped at once\n");
    _exit(128 + sig);
  }
  alarm(1);
}

void OnAlarm(int) {
  const int sig = g_signal.load();
  Say(sig == SIGINT ? "stopped by SIGINT in the middle of a load or a frame\n"
                    : "stopped by SIGTERM in the middle of a load or a frame\n");
  // 128 plus the signal's number is the shell's convention: 130 for SIGINT, 143 for SIGTERM.
  _exit(128 + (sig ? sig : SIGTERM));
}

}  // namespace

void InstallStopSignals() {
  struct sigaction stop {};
  stop.sa_handler = OnStop;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  struct sigaction alarmed {};
  alarmed.sa_handler = OnAlarm;
  sigemptyset(&alarmed.sa_mask);
  sigaction(SIGALRM, &alarmed, nullptr);
}

int StopSignal() { return g_signal.load(); }

void StopSignalsDone() { alarm(0); }

}  // namespace app
