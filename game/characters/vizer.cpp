// Placeholder bodies: replaced by the real behaviour.
#include "game/characters/vizer.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Vizer, 0);
void Vizer::Fields(engine::FieldVisitor& /*f*/) {}
void Vizer::Start() {}
void Vizer::Update() {}
void Vizer::OnTriggerEnter2D(engine::SceneObject& /*other*/) {}
void Vizer::StartWalking(int /*f*/) {}
void Vizer::StopWalking() {}
void Vizer::GiveSpeed() {}
void Vizer::ScreenSwitchWalking() {}
void Vizer::RemoveAllSideObjects() {}
void Vizer::ActivateSideObject(int /*i*/) {}
void Vizer::VizerSound(engine::AudioClip* /*a*/) {}
void Vizer::SwitchToPavement() {}
engine::Sequence Vizer::TreeMovement(bool /*t*/) { co_return; }

}  // namespace game
