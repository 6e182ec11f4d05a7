#pragma once
// A menu that holds the player's input while it is open (its object active): only buttons
// inside it take the keyboard's and controller's focus, the number keys pick no answer
// outside it, and a press on it is the menu's, never a step of the walk under it. The story
// goes on under the menu all the same. A smaller menu needs it most: the escape menu leaves
// a question's answers up beside it, where Down would move the focus and Return answer the
// question behind the menu.

#include "engine/core/component.h"

namespace engine {

class ModalPanel : public Component {
 public:
  // Whether c's object is this panel's own object or lies inside it.
  bool Holds(const Component& c) const;
  // The open panel that holds c, or nullptr.
  static const ModalPanel* Holding(const Scene& scene, const Component& c);
  // Whether any panel of the scene is open.
  static bool AnyOpen(const Scene& scene);
  // Open: its object active and its own picture there to be seen, not hidden under
  // something drawn over all of it (the ending's shade over a menu left open). A panel
  // that is not open gives up the input.
  bool Open() const;
};

}  // namespace engine
