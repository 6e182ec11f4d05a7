// Placeholder bodies: replaced by the real behaviour.
#include "game/characters/props.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SideObject, 0);
void SideObject::Start() {}
void SideObject::SideObjectOn(int /*so*/) {}
void SideObject::SwitchOff() {}

ENGINE_REGISTER_COMPONENT(Step, 0);
void Step::Start() {}
void Step::Update() {}

ENGINE_REGISTER_COMPONENT(Clock, 0);
void Clock::Fields(engine::FieldVisitor& /*f*/) {}
void Clock::Start() {}
void Clock::Tick() {}

}  // namespace game
