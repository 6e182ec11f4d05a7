#pragma once
// What an overlay controller last told the trace about its input widgets. The switchboard
// operations call each other (MouseEnable begins with ShoesDisable and MouseDisable), so
// only the outermost call reports, once, with the state it leaves behind.

namespace game {

struct WidgetTrace {
  int mouseKind = -1;  // gesture kind asked for, -1 while the gesture indicator is off
  int depth = 0;       // switchboard calls in progress
  // What the trace last said, so that a call that changes nothing says nothing.
  int tracedShoes = -1;  // -1 before the first line
  int tracedMouse = -2;
};

}  // namespace game
