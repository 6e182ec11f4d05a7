#pragma once
// The card shown while the game is paused in the background: an object of the scene (a
// shade and its texts, as the scene draws them) that the engine switches on when it pauses
// and off when it goes on. A scene without one pauses all the same, with nothing drawn over.
// Its hint speaks to the device the player used last ("tap to go on" on a touch screen);
// any key, button, touch or pad button goes on.

#include <string>

#include "engine/core/component.h"
#include "engine/core/input.h"

namespace engine {

class TextLabel;

class PauseCard : public Component {
 public:
  TextLabel* hint = nullptr;  // scene: the line that says how to go on (optional)
  // scene: its words for each device; empty keeps the scene's text of the hint
  std::string keysWords, mouseWords, touchWords, padWords;

  void Fields(FieldVisitor& f) override;
  // Switched off at creation: the card is only ever seen while paused.
  void Awake() override;
  // Writes the hint's words for the device used last.
  void SpeakTo(Device d);

 private:
  std::string anyWords_;  // the scene's text of the hint, for a player yet to press
};

struct Registries;
// PauseCard and its system (RegisterUi calls it).
void RegisterPauseCard(Registries& r);

}  // namespace engine
