// Placeholder bodies: replaced by the real behaviour.
#include "game/dialogue/choice.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Choice, 0);
void Choice::Fields(engine::FieldVisitor& /*f*/) {}
void Choice::Start() {}
void Choice::Update() {}
void Choice::OnPointerOver() {}
void Choice::OnPointerExit() {}
void Choice::OnPointerClick() {}

}  // namespace game
