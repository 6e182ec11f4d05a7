#include "game/dialogue/dialogue_box.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/required_finds.h"
#include "game/dialogue/dialogue.h"
#include "game/dialogue/node_director.h"

namespace game {

void DialogueBox::Fields(engine::FieldVisitor& f) { f("scriptArea", scriptArea); }

// The area begins its node on the runner. The director is only kept at hand: nothing here
// reads it, so a scene may go without.
void DialogueBox::RequireFound(engine::Collaborators& need) const {
  need.Need(&DialogueBox::dialogue);
  need.Maybe(&DialogueBox::storyLogic);
}

void DialogueBox::OnTriggerEnter2D(engine::SceneObject& other) {
  if (other.tag != "Vizer" || done) return;
  // Out of Vizer's way, so she does not meet it again while she walks on.
  Object().Translate({0, -20, 0});
  ProcessScriptArea();
}

void DialogueBox::ProcessScriptArea() {
  // The area hosts the node sequence: it stops if the area's sequences are stopped.
  ENGINE_ASSERT(dialogue &&
                "a script area begins its node on the scene's Dialogue: give the scene one");
  StartSequence(dialogue->Begin(scriptArea).Named("Begin(" + std::to_string(scriptArea) + ")"));
  done = true;
}

}  // namespace game
