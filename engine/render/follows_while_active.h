#pragma once
// An object that stands beside another while that one is on: a speech bubble's holder that
// keeps over a character's picture when a scene shows the character somewhere else than
// her own place (on a swing, say). When the other object is off again, this one goes back
// to where the scene put it.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

class FollowsWhileActive : public Component {
 public:
  SceneObject* target = nullptr;  // scene: whom to stand beside while it is on
  Vec3 offset;                    // scene: from the target's world position; z is kept

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;

 private:
  Vec3 rest_;  // the local position the scene gave
  bool following_ = false;
};

}  // namespace engine
