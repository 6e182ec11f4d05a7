#pragma once
// A menu that holds the keyboard's and controller's focus while it is open: as long as its
// object is active, only buttons inside it take the focus, and the number keys pick no
// answer outside it. A panel that covers the whole screen keeps the focus to itself without
// this; a smaller one (the escape menu over a question's answers) needs it, or Down would
// move the focus to an answer beside the menu and Return would answer the question behind it.

#include "engine/core/component.h"

namespace engine {

class FocusScope : public Component {
 public:
  // Whether c's object is this scope's own object or lies inside it.
  bool Holds(const Component& c) const;
};

}  // namespace engine
