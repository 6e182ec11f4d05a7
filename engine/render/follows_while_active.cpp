#include "engine/render/follows_while_active.h"

#include "engine/core/required_fields.h"
#include "engine/core/scene_object.h"

namespace engine {

void FollowsWhileActive::Fields(FieldVisitor& f) {
  f("target", target);
  f("offset", offset);
  RequireReferences(f, *this, {"target"});
}

void FollowsWhileActive::Awake() {
  rest_ = Object().localPosition;
  Update();
}

void FollowsWhileActive::Update() {
  if (target && target->ActiveInHierarchy()) {
    const Vec3 at = target->WorldPosition();
    const Vec3 own = Object().WorldPosition();
    Object().SetWorldPosition({at.x + offset.x, at.y + offset.y, own.z});
    following_ = true;
  } else if (following_) {
    Object().localPosition = rest_;
    following_ = false;
  }
}

}  // namespace engine
