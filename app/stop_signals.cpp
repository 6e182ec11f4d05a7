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
  if (!g_signal.compare_exchange_strong(expected, sig)) {
    // A second signal: the player means it.
    Say("stopped at once\n");
    _exit(128 + sig);
  }
  alarm(1);
}

void OnAlarm(int) {
  const int sig = g_signal.load();
  // An alarm nobody asked for (kill -ALRM) is not a stop.
  if (sig == 0) return;
  Say("stopped by ");
  Say(StopSignalName(sig));
  Say(" in the middle of a load or a frame\n");
  _exit(128 + sig);
}

void Handle(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

}  // namespace

const char* StopSignalName(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    default:
      return "SIGTERM";
  }
}

void InstallStopSignals() {
  // A closed terminal (SIGHUP) and Ctrl+\ end the game as Ctrl+C does, with everything
  // written that is written at the end.
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) Handle(sig, OnStop);
  Handle(SIGALRM, OnAlarm);
  // A reader that went away (`| head`) or a file size limit turns into a failed write,
  // which the output it was for reports, instead of a kill that loses the rest.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  // The user signals mean nothing to the game.
  signal(SIGUSR1, SIG_IGN);
  signal(SIGUSR2, SIG_IGN);
}

int StopSignal() { return g_signal.load(); }

void StopSignalsDone() { alarm(0); }

}  // namespace app
