#pragma once
// 2D physics on Box2D: colliders (boxes and circles, solid or trigger areas), bodies that
// follow their objects (kinematic) or are moved by forces (dynamic), trigger-enter
// callbacks to the components of both objects, and pointer over / leave / click on
// colliders through the active camera.

#include <memory>
#include <set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component {
 public:
  enum class Shape { Box, Circle };
  // "box" or "circle" in scene files.
  std::string shape = "box";
  Vec2 size{1, 1};      // box size in the object's local units
  float radius = 0.5f;  // circle radius in the object's local units (x scale)
  Vec2 offset;          // local centre
  // A trigger area reports bodies entering it and pushes nothing.
  bool isTrigger = false;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  ~Collider2D() override;

 private:
  friend class PhysicsSystem;
  friend class Rigidbody2D;
  void* body_ = nullptr;  // b2Body*, owned by the system
  PhysicsSystem* system_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;  // the body's settings on the same object, if any
  bool unusableSaid_ = false;         // a shape or place Box2D cannot take was logged
};

class Rigidbody2D : public Component {
 public:
  // "kinematic": follows the object's transform; "dynamic": moved by forces and gravity.
  std::string bodyType = "kinematic";
  float gravityScale = 0;
  float mass = 1;
  float linearDamping = 0;

  void Fields(FieldVisitor& f) override;
  bool IsDynamic() const { return bodyType == "dynamic"; }
  // A force in world units (applied over the next physics steps, like a push).
  void AddForce(Vec2 force);
  Vec2 Velocity() const;
  void SetVelocity(Vec2 v);
  ~Rigidbody2D() override;

 private:
  friend class PhysicsSystem;
  friend class Collider2D;
  Vec2 pendingForce_;
  Vec2 velocity_;
  bool velocitySet_ = false;
  PhysicsSystem* system_ = nullptr;
  void* body_ = nullptr;
  Collider2D* collider_ = nullptr;
};

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  static constexpr float kFixedStep = 1.0f / 60.0f;
  Vec2 gravity{0, -9.81f};

  void OnSceneLoaded(Scene& s) override;
  void OnSceneUnloading(Scene& s) override;
  void BeforeUpdate(Scene& s, float dt) override;

  // Objects whose colliders contain the world point (active, enabled colliders only).
  std::vector<SceneObject*> ObjectsAt(Vec2 world) const;
  void Register(Collider2D* c);
  void Unregister(Collider2D* c);

 private:
  struct Impl;
  void Step(Scene& s, float dt);
  void Pointer(Scene& s);
  void MakeBody(void* world, Collider2D* c);
  std::unique_ptr<Impl> impl_;
  float accumulator_ = 0;
  std::set<SceneObject*> over_;
};

struct Registries;
// Colliders, bodies, trigger actions and the physics system.
void RegisterPhysics(Registries& r);

}  // namespace engine
