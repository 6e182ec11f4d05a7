// Placeholder bodies: replaced by the real behaviour.
#include "game/dialogue/dialogue.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Dialogue, 0);
void Dialogue::Fields(engine::FieldVisitor& /*f*/) {}
void Dialogue::Awake() {}
void Dialogue::Update() {}
engine::Sequence Dialogue::Begin(int /*nodeNumber*/) { co_return; }
void Dialogue::Chosen(int /*i*/) {}
void Dialogue::ConversationOver() {}
void Dialogue::SwitchCamera(int /*camNum*/) {}
void Dialogue::BranchFinished() {}
engine::Sequence Dialogue::Continue() { co_return; }
engine::Sequence Dialogue::ShowDialogue(std::string /*s*/) { co_return; }

}  // namespace game
