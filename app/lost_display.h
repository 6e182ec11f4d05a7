#pragma once
// When the display goes away (the X server ends, its connection breaks) Xlib ends the
// process with exit() from inside whatever call of SDL's found out. The game's own end
// would never run: the trace would lack its closing line. While the guard is up, such an
// exit closes the run as the game's end does and leaves with exit code 3.

#include <functional>

namespace app {

// closeUp writes what the end of a run writes; it runs once, on the exiting thread.
void GuardAgainstLostDisplay(std::function<void()> closeUp);
// The run has come to its own end: an exit from here on is the game's.
void LostDisplayGuardDone();

}  // namespace app
