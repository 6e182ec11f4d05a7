#include "game/dialogue/dialogue.h"

#include "engine/core/registries.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue_box.h"
#include "game/dialogue/line_echo.h"

namespace game {

void RegisterDialogue(engine::Registries& r) {
  r.components.Register<Choice>("Choice", 0);
  r.components.Register<DialogueBox>("DialogueBox", 0);
  r.components.Register<Dialogue>("Dialogue", 0);
  // The band over the menus repeats what the runner shows, so it stands on the runner's floor.
  r.components.Register<LineEcho>("LineEcho", 0);
}

}  // namespace game
