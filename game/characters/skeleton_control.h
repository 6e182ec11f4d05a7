#pragma once
// Owns the looks of both characters: which of each one's rigs are on (the variant numbers
// 0 to 4), which is current, and the special animations of the scenes.

#include "engine/core/component.h"

namespace game {

class SkeletonControl : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  int vizerType = 0;
  int ridavidType = 0;
  engine::SceneObject* vizer = nullptr;    // Vizer's current rig
  engine::SceneObject* ridavid = nullptr;  // Ridavid's current rig
  engine::SceneObject* vizerNormalObject = nullptr;
  engine::SceneObject* vizerBack = nullptr;
  engine::SceneObject* vizerHoldHandsObject = nullptr;
  engine::SceneObject* vizerHugObject = nullptr;
  engine::SceneObject* vizerSwingsObject = nullptr;
  engine::SceneObject* vizerHoldHandsObject2 = nullptr;
  engine::SceneObject* vizerSnowball = nullptr;
  engine::SceneObject* ridavidNormalObject = nullptr;
  engine::SceneObject* ridavidHoldHandsObject = nullptr;
  engine::SceneObject* ridavidHugObject1 = nullptr;
  engine::SceneObject* ridavidHugObject2 = nullptr;
  engine::SceneObject* ridavidSwingsObject = nullptr;
  engine::SceneObject* ridavidHoldHandsObject2 = nullptr;
  engine::SceneObject* snowball = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;

  bool IsRidavidWalking();
  void ChangeVizerType(int i);
  void ChangeRidavidType(int i);
  void VizerWalk(bool b);
  void RidavidWalk(bool b);
  void HoldHandsAnimation();
  void HandsResume();
  void FinalHoldHands();
  void ResetHoldHands();
  void PreSnowball();
  void SnowballPrepared();
  void ThrowSnowball();
  void SwitchVizerNormal();
  void MoveAfterSwings();
  void RidavidTurn1();
  void RidavidTurn2();
  void HitBySnowball();
  void RidavidPreHoldHands();
  void RidavidPreHoldHands2();
  void RidavidPostHoldHands();
  void Swing(bool b);
  void Hug();
  engine::Sequence RidavidHandsWaiter();
  engine::Sequence StopSwinging();
  engine::Sequence ActualSnowball();

 private:
  const float timeAdd = 0;  // not used
};

}  // namespace game
