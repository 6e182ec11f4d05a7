#pragma once
// Ridavid, the companion: keeps a set distance ahead of Vizer, keeps pace while she walks,
// stops when she stops, turns to face her when she waits, remarks now and then, leaves
// footprints, reports when she is close, reacts to a snowball and starts the door scene.

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace game {

class Vizer;
class SkeletonControl;
class WalkDirector;
class TalkView;

class Ridavid : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  const float speed = 0.65f;
  const float slowerSpeed = 0.36f;
  Vizer* hero = nullptr;
  float currentDistance = 1.8f;
  float acceptableDistance = 0.85f;
  engine::Animator* ridavidAnimator = nullptr;
  bool walking = false;
  bool turned = false;
  int timesTurned = 0;
  engine::SceneObject* sp = nullptr;  // not used
  SkeletonControl* skeletonControl = nullptr;
  WalkDirector* storyLogic = nullptr;  // the scene's StoryLogic
  TalkView* dialogue = nullptr;        // the scene's Dialogue
  int timesStopped = 0;                // not used
  float vizerStopTimer = 0;
  float vizerStopTimer2 = 0;
  engine::SequenceHandle currentSequence;
  bool blockWalking = false;
  bool leftRight = false;
  bool pavement = false;
  engine::SceneObject* stepL = nullptr;
  engine::SceneObject* stepR = nullptr;
  engine::SceneObject* particles = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Update() override;
  void OnTriggerEnter2D(engine::SceneObject& other) override;

  void Respawn(engine::SceneObject* spawnPoint);
  void ChangeCurrentDistance(float d);
  void StopWalkingImmediately();
  engine::Sequence StartWalking();
  engine::Sequence StopWalking();
  engine::Sequence StopWalkingFront();
  engine::Sequence StopHelper();
};

}  // namespace game
