#include "app/stop_signals.h"

#include <signal.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <atomic>
#include <cstring>
#include <initializer_list>

namespace app {
namespace {

std::atomic<int> g_signal{0};

#ifndef _WIN32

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

#else

// Windows has no signals from outside: Ctrl+C and Ctrl+Break in the console are the player's
// SIGINT, and the console closing (or the user logging off) its SIGTERM. Each arrives on a
// thread of its own, which may wait; that thread keeps the second's watch that alarm(1) keeps
// elsewhere.
std::atomic<bool> g_done{false};

void Say(const char* text) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(std::strlen(text)), &written,
            nullptr);
}

BOOL WINAPI OnConsoleEvent(DWORD event) {
  const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
  const int sig = interrupt ? SIGINT : SIGTERM;
  int expected = 0;
  if (!g_signal.compare_exchange_strong(expected, sig)) {
    Say("stopped at once\n");
    ExitProcess(128 + sig);
  }
  for (int waited = 0; waited < 1000 && !g_done.load(); waited += 10) Sleep(10);
  if (!g_done.load()) {
    Say(sig == SIGINT ? "stopped by SIGINT in the middle of a load or a frame\n"
                      : "stopped by SIGTERM in the middle of a load or a frame\n");
    ExitProcess(128 + sig);
  }
  // A closing console ends the process as soon as this returns: the game exits first, on
  // its own, which it does within Windows' grace of some five seconds.
  if (!interrupt) Sleep(INFINITE);
  return TRUE;
}

#endif

}  // namespace

const char* StopSignalName(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
#ifndef _WIN32
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
#endif
    default:
      return "SIGTERM";
  }
}

void InstallStopSignals() {
#ifndef _WIN32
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
#else
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#endif
}

int StopSignal() { return g_signal.load(); }

void StopSignalsDone() {
#ifndef _WIN32
  alarm(0);
#else
  g_done.store(true);
#endif
}

}  // namespace app
