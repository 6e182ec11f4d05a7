// Placeholder bodies: replaced by the real behaviour.
#include "game/characters/skeleton_control.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SkeletonControl, 0);
void SkeletonControl::Fields(engine::FieldVisitor& /*f*/) {}
void SkeletonControl::Start() {}
bool SkeletonControl::IsRidavidWalking() { return false; }
void SkeletonControl::ChangeVizerType(int /*i*/) {}
void SkeletonControl::ChangeRidavidType(int /*i*/) {}
void SkeletonControl::VizerWalk(bool /*b*/) {}
void SkeletonControl::RidavidWalk(bool /*b*/) {}
void SkeletonControl::HoldHandsAnimation() {}
void SkeletonControl::HandsResume() {}
void SkeletonControl::FinalHoldHands() {}
void SkeletonControl::ResetHoldHands() {}
void SkeletonControl::PreSnowball() {}
void SkeletonControl::SnowballPrepared() {}
void SkeletonControl::ThrowSnowball() {}
void SkeletonControl::SwitchVizerNormal() {}
void SkeletonControl::MoveAfterSwings() {}
void SkeletonControl::RidavidTurn1() {}
void SkeletonControl::RidavidTurn2() {}
void SkeletonControl::HitBySnowball() {}
void SkeletonControl::RidavidPreHoldHands() {}
void SkeletonControl::RidavidPreHoldHands2() {}
void SkeletonControl::RidavidPostHoldHands() {}
void SkeletonControl::Swing(bool /*b*/) {}
void SkeletonControl::Hug() {}
engine::Sequence SkeletonControl::RidavidHandsWaiter() { co_return; }
engine::Sequence SkeletonControl::StopSwinging() { co_return; }
engine::Sequence SkeletonControl::ActualSnowball() { co_return; }

}  // namespace game
