#pragma once
// Vizer, the player's character. She reads no input herself: the step input tells her when a
// step begins and when she stops. On camera 1 she moves along the path; on camera 2 she walks
// in place and the scenery beside the path (the side objects) moves instead.

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Animator;
class AudioSource;
class AudioClip;
class ParticleSystem;
}  // namespace engine

namespace game {

class SkeletonControl;
class Ridavid;
class TalkView;

class Vizer : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  engine::Animator* vizerAnimator = nullptr;
  engine::Animator* treeAnimator = nullptr;  // not used
  SkeletonControl* skeletonControl = nullptr;
  bool isWalking = false;
  float currentSpeed = 0;
  Ridavid* ridavid = nullptr;
  TalkView* dialogue = nullptr;  // the scene's Dialogue
  bool pavement = false;
  engine::ParticleSystem* snow = nullptr;
  const float walkingSpeedX = 0.6f;
  const float walkingSpeedY = 0;
  const float bonusSpeed = 0;
  bool goingBack = false;
  std::vector<engine::Animator*> sideAnimators = std::vector<engine::Animator*>(10, nullptr);
  engine::AudioSource* audioSourceFootsteps = nullptr;
  // Where the scenes' one-off sounds play (off the bench, on and off the swings, the
  // snowball being made), so that the next step does not cut them off. Without it they play
  // on audioSourceFootsteps.
  engine::AudioSource* audioSourceEffects = nullptr;
  engine::AudioClip* leftStep = nullptr;
  engine::AudioClip* rightStep = nullptr;
  engine::AudioClip* leftStepC = nullptr;
  engine::AudioClip* rightStepC = nullptr;
  engine::AudioClip* swings1 = nullptr;
  engine::AudioClip* swings2 = nullptr;
  engine::AudioClip* snowballMakeSound = nullptr;
  engine::AudioClip* snowball_hit_sound = nullptr;
  engine::AudioClip* benchOff = nullptr;
  engine::AudioClip* swingsOn = nullptr;
  engine::AudioClip* swingsOff = nullptr;
  engine::SceneObject* stepL = nullptr;
  engine::SceneObject* stepR = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Update() override;
  void OnTriggerEnter2D(engine::SceneObject& other) override;

  // One step begins: f = 0 the left foot, any other value the right.
  void StartWalking(int f);
  void StopWalking();
  void GiveSpeed();
  void ScreenSwitchWalking();
  void RemoveAllSideObjects();
  void ActivateSideObject(int i);
  void VizerSound(engine::AudioClip* a);
  // One of the scenes' one-off sounds, on audioSourceEffects (restarting what plays there).
  void PlayEffect(engine::AudioClip* a);
  void SwitchToPavement();
  engine::Sequence TreeMovement(bool t);
};

}  // namespace game
