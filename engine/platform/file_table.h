#pragma once
// The process's table of open files, grown before the first thread starts.

namespace engine {

// Makes room for `slots` open files at once in the kernel's file table, where that is a
// cost (Linux). Loading holds a header open for every sound while the pools read them;
// should the table grow while other threads run, the kernel waits for all of them to pass
// a quiescent point first, and the main thread stalls for tens of milliseconds each time.
// Grown while the process has one thread, it costs nothing. Call it first in main(); it
// never fails (a lower open-files limit is respected, and nothing changes elsewhere).
void ReserveFileTable(int slots);

}  // namespace engine
