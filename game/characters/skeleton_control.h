#pragma once
// Owns the looks of both characters: which of each one's rigs are on (the variants), which
// is current, and the special animations of the scenes.

#include "engine/core/component.h"

namespace game {

// Which of a character's rigs are on. The numbers are fixed: the scene stores the start
// variants (vizerType, ridavidType) as them. A number that names no variant changes no rig.
enum class RigVariant : int {
  Normal = 0,         // walking and standing
  HoldHands = 1,      // holding hands in the cold
  Swings = 2,         // on the swings
  Hug = 3,            // the hug at the door
  HoldHandsHome = 4,  // holding hands on the walk home
};

class SkeletonControl : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  RigVariant vizerType = RigVariant::Normal;
  RigVariant ridavidType = RigVariant::Normal;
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
  // Stops Vizer, then switches her rigs; the variant is stored whatever it is.
  void ChangeVizerType(RigVariant i);
  void ChangeRidavidType(RigVariant i);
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
  [[maybe_unused]] const float timeAdd = 0;  // not used
};

}  // namespace game
