/*
 * Keeps an object's place in the scene tree and derives its world transform from local values.
 * World values are not cached: each request walks the parent_ links upward, so a changed ancestor
 * shows at once, at a cost that grows with depth. Setting a world position inverts the parent's
 * transform and stores the local result. Depth (z) is carried beside the 2D matrices with its own
 * sums and products.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace engine {

SceneObject::SceneObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {}
SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // Runs after the flag is set, and even when an ancestor is still inactive; switching off sends
  // no notice.
  if (on && scene_) scene_->OnActivated(this);
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::RemoveChild(SceneObject* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

// Needs a non-null scene_ once the parent really changes, because parentless objects are listed in
// the scene's roots.
void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // World values must be read before parent_ changes, since they are computed through it.
  Affine2 world = WorldMatrix();
  float worldZ = WorldPosition().z;
  float worldRot = WorldRotation();
  Vec3 worldScale = LossyWorldScale();
  float scaleZ = localScale.z;

  auto& roots = const_cast<std::vector<SceneObject*>&>(scene_->Roots());
  // An object is in exactly one list, its parent's children_ or the roots, so it leaves the old
  // one before joining the new.
  if (parent_)
    parent_->RemoveChild(this);
  else
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  parent_ = parent;
  if (parent_)
    parent_->children_.push_back(this);
  else
    roots.push_back(this);

  if (keepWorld) {
    Affine2 parentWorld = parent_ ? parent_->WorldMatrix() : Affine2{};
    Affine2 local = parentWorld.Inverse() * world;
    localPosition.x = local.tx;
    localPosition.y = local.ty;
    float parentZ = parent_ ? parent_->WorldPosition().z : 0;
    localPosition.z = worldZ - parentZ;
    float parentRot = parent_ ? parent_->WorldRotation() : 0;
    localRotation = worldRot - parentRot;
    Vec3 ps = parent_ ? parent_->LossyWorldScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives 3 locally. A zero parent scale cannot be
    // divided out, so the world scale is stored instead.
    localScale.x = ps.x != 0 ? worldScale.x / ps.x : worldScale.x;
    localScale.y = ps.y != 0 ? worldScale.y / ps.y : worldScale.y;
    localScale.z = ps.z != 0 ? worldScale.z / ps.z : scaleZ;
  }
}

SceneObject* SceneObject::FindChild(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (SceneObject* c : children_) {
    if (c->name == head) {
      if (slash == std::string::npos) return c;
      // A same-named sibling is tried if this branch fails: with two children "a", "a/b" can still
      // match in the second.
      if (auto* found = c->FindChild(path.substr(slash + 1))) return found;
    }
  }
  // Direct children win over deeper matches; only then is each subtree searched in child order.
  if (slash == std::string::npos)
    for (SceneObject* c : children_)
      if (auto* found = c->FindChild(path)) return found;
  return nullptr;
}

std::string SceneObject::Path() const { return parent_ ? parent_->Path() + "/" + name : name; }

Affine2 SceneObject::LocalMatrix() const {
  return Affine2::Trs({localPosition.x, localPosition.y}, localRotation,
                      {localScale.x, localScale.y});
}

Affine2 SceneObject::WorldMatrix() const {
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 SceneObject::WorldPosition() const {
  if (!parent_) return localPosition;
  Vec2 p = parent_->WorldMatrix().Apply({localPosition.x, localPosition.y});
  Vec3 pw = parent_->WorldPosition();
  float sz = parent_->LossyWorldScale().z;
  // With parent z 10, parent depth scale 2 and local z 3, the result is 16.
  return {p.x, p.y, pw.z + localPosition.z * sz};
}

void SceneObject::SetWorldPosition(Vec3 p) {
  if (!parent_) {
    localPosition = p;
    return;
  }
  Vec2 l = parent_->WorldMatrix().Inverse().Apply({p.x, p.y});
  float sz = parent_->LossyWorldScale().z;
  float pz = parent_->WorldPosition().z;
  // Undoes WorldPosition: (16 - 10) / 2 gives 3 again. At zero depth scale local z has no effect,
  // so it is kept.
  localPosition = {l.x, l.y, sz != 0 ? (p.z - pz) / sz : localPosition.z};
}

float SceneObject::WorldRotation() const {
  return parent_ ? parent_->WorldRotation() + localRotation : localRotation;
}

// Multiplies scales per axis and ignores rotation, so it is inexact under rotated, unevenly scaled
// parents.
Vec3 SceneObject::LossyWorldScale() const {
  Vec3 s = localScale;
  for (const SceneObject* p = parent_; p; p = p->parent_) {
    s.x *= p->localScale.x;
    s.y *= p->localScale.y;
    s.z *= p->localScale.z;
  }
  return s;
}

Vec2 SceneObject::Right() const {
  float r = WorldRotation() * 3.14159265358979f / 180.0f;
  return {std::cos(r), std::sin(r)};
}

void SceneObject::Translate(Vec3 d) {
  float r = WorldRotation() * 3.14159265358979f / 180.0f;
  float cs = std::cos(r), sn = std::sin(r);
  // At 90 degrees, a d of (1, 0, 0) moves the object by (0, 1, 0); z is not rotated.
  TranslateWorld({cs * d.x - sn * d.y, sn * d.x + cs * d.y, d.z});
}

void SceneObject::TranslateWorld(Vec3 d) {
  Vec3 w = WorldPosition();
  SetWorldPosition(w + d);
}

}  // namespace engine
