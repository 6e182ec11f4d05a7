// Placeholder bodies: replaced by the real behaviour.
#include "game/dialogue/dialogue_box.h"

namespace game {

ENGINE_REGISTER_COMPONENT(DialogueBox, 0);
void DialogueBox::Fields(engine::FieldVisitor& /*f*/) {}
void DialogueBox::Start() {}
void DialogueBox::OnTriggerEnter2D(engine::SceneObject& /*other*/) {}
void DialogueBox::ProcessScriptArea() {}

}  // namespace game
