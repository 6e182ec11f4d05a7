#pragma once
// What an overlay controller last told the trace about its input widgets. The switchboard
// operations call each other (MouseEnable begins with ShoesDisable and MouseDisable), so
// only the outermost call reports, once, with the state it leaves behind.

namespace game {

struct WidgetTrace {
  int mouseKind = -1;  // gesture kind asked for, -1 while the gesture indicator is off
  int depth = 0;       // switchboard calls in progress
};

}  // namespace game
