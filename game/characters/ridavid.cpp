// Placeholder bodies: replaced by the real behaviour.
#include "game/characters/ridavid.h"

namespace game {

ENGINE_REGISTER_COMPONENT(Ridavid, 0);
void Ridavid::Fields(engine::FieldVisitor& /*f*/) {}
void Ridavid::Start() {}
void Ridavid::Update() {}
void Ridavid::OnTriggerEnter2D(engine::SceneObject& /*other*/) {}
void Ridavid::Respawn(engine::SceneObject* /*spawnPoint*/) {}
void Ridavid::ChangeCurrentDistance(float /*d*/) {}
void Ridavid::StopWalkingImmediately() {}
engine::Sequence Ridavid::StartWalking() { co_return; }
engine::Sequence Ridavid::StopWalking() { co_return; }
engine::Sequence Ridavid::StopWalkingFront() { co_return; }
engine::Sequence Ridavid::StopHelper() { co_return; }

}  // namespace game
