#pragma once
// SIGTERM, SIGINT, SIGHUP (a closed terminal) and SIGQUIT stop the game: the frame loop ends after
// the frame it is in, and the game exits as after any other end (the trace and the statistics
// written). Should a load or a frame keep it longer than a second, the game exits from the signal
// itself.

namespace app {

void InstallStopSignals();
// The signal that asked for the stop, or 0.
int StopSignal();
// "SIGTERM" and the like, for the line that says why the game stopped.
const char* StopSignalName(int sig);
// The loop has ended: from here the game exits on its own, and fast.
void StopSignalsDone();

}  // namespace app
