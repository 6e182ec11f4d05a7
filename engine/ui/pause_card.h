#pragma once
// The card shown while the game is paused in the background: an object of the scene (a
// shade and its texts, as the scene draws them) that the engine switches on when it pauses
// and off when it goes on. A scene without one pauses all the same, with nothing drawn over.

#include "engine/core/component.h"

namespace engine {

class PauseCard : public Component {
 public:
  // Switched off at creation: the card is only ever seen while paused.
  void Awake() override;
};

struct Registries;
// PauseCard and its system (RegisterUi calls it).
void RegisterPauseCard(Registries& r);

}  // namespace engine
