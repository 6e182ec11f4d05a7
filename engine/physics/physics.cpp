#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registries.h"
#include "engine/core/scene.h"
#include "engine/physics/trigger_action.h"
#include "engine/render/camera.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// No shape of the town is smaller; the clamp keeps a shape the scale squeezes flat a shape.
constexpr float kSmallestHalfExtent = 0.001f;
// Box2D refuses (asserts on) a polygon whose area, as it sums it in floats from the first
// corner, is not above FLT_EPSILON; a tiny box far from its body's centre sums to nothing.
// A square millimetre leaves a margin over that.
constexpr float kSmallestArea = 1e-6f;

// The area Box2D finds for the box it is given, with the same float arithmetic
// (b2PolygonShape::SetAsBox, then ComputeMass's triangle fan).
float BoxAreaAsBox2DSumsIt(float hx, float hy, float cx, float cy) {
  const float x[4] = {-hx + cx, hx + cx, hx + cx, -hx + cx};
  const float y[4] = {-hy + cy, -hy + cy, hy + cy, hy + cy};
  float area = 0;
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    const float e1x = x[i] - x[0], e1y = y[i] - y[0];
    const float e2x = x[j] - x[0], e2y = y[j] - y[0];
    area += 0.5f * (e1x * e2y - e1y * e2x);
  }
  return area;
}

std::string Shown(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

struct BoxShape {
  float hx, hy, cx, cy;
};

BoxShape BoxOf(const Collider2D& c, Vec3 s) {
  return {std::max(kSmallestHalfExtent, c.size.x * std::fabs(s.x) / 2),
          std::max(kSmallestHalfExtent, c.size.y * std::fabs(s.y) / 2), c.offset.x * s.x,
          c.offset.y * s.y};
}

bool BoxTooSmall(const BoxShape& b) {
  return !(BoxAreaAsBox2DSumsIt(b.hx, b.hy, b.cx, b.cy) >= kSmallestArea);
}
}  // namespace

// Keeps Box2D types out of the header and doubles as the world's contact listener. The collider
// pointers are not owned; Unregister must take a collider out of every list before it dies.
struct PhysicsSystem::Impl : public b2ContactListener {
  std::unique_ptr<b2World> world;
  std::vector<Collider2D*> colliders;
  std::vector<Collider2D*> fresh;
  std::vector<std::pair<Collider2D*, Collider2D*>> entered;
  std::set<b2Body*> pseudoKinematic;

  // Runs inside the world's step, while Box2D is locked against creating or destroying bodies. The
  // pair is therefore only noted here, and Step calls the components afterwards. The user data is
  // the collider pointer that MakeBody stored.
  void BeginContact(b2Contact* contact) override {
    auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!a || !b) return;
    if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor())
      entered.emplace_back(a, b);
  }
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    // Bodies that follow their objects never push one another or the scenery.
    b2Body* a = contact->GetFixtureA()->GetBody();
    b2Body* b = contact->GetFixtureB()->GetBody();
    bool ka = pseudoKinematic.count(a) || a->GetType() == b2_staticBody;
    bool kb = pseudoKinematic.count(b) || b->GetType() == b2_staticBody;
    // Box2D enables the contact again on every step, so this has to be repeated each time. A pair
    // with one dynamic Rigidbody2D stays enabled and collides.
    if (ka && kb) contact->SetEnabled(false);
  }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
// A collider may outlive the system; with system_ cleared, its destructor does not call back into
// freed memory.
PhysicsSystem::~PhysicsSystem() {
  for (Collider2D* c : impl_->colliders) {
    c->system_ = nullptr;
    c->body_ = nullptr;
  }
}

void Collider2D::Fields(FieldVisitor& f) {
  f("shape", shape);
  f("size", size);
  f("radius", radius);
  f("offset", offset);
  f("isTrigger", isTrigger);
  if (shape != "box" && shape != "circle")
    f.Reject("shape", "expected box or circle, found \"" + shape + "\"");
  if (shape == "circle" && !(radius > 0))
    f.Reject("radius", "expected a radius above 0, found " + Shown(radius));
  if (shape == "box" && !(size.x > 0 && size.y > 0))
    f.Reject("size", "expected a width and a height above 0, found [" + Shown(size.x) + ", " +
                         Shown(size.y) + "]");
  if (shape == "box" && BoxTooSmall(BoxOf(*this, Object().LossyWorldScale())))
    f.Reject(offset.x == 0 && offset.y == 0 ? "size" : "offset",
             "the box is too small for the physics at its distance from the object's centre "
             "(it needs an area of a square millimetre there, in the world's scale)");
}

void Collider2D::Awake() {
  if (auto* sys = GetEngine().GetSystem<PhysicsSystem>()) sys->Register(this);
}

// Collider and rigidbody each clear the other's pointer, so they can be destroyed in either order.
// Unregister comes first because it still uses rigidbody_ to clear that component's body pointer.
Collider2D::~Collider2D() {
  if (system_) system_->Unregister(this);
  if (rigidbody_) rigidbody_->collider_ = nullptr;
}

Rigidbody2D::~Rigidbody2D() {
  if (collider_) collider_->rigidbody_ = nullptr;
}

void Rigidbody2D::Fields(FieldVisitor& f) {
  f("bodyType", bodyType);
  f("gravityScale", gravityScale);
  f("mass", mass);
  f("linearDamping", linearDamping);
  if (bodyType != "kinematic" && bodyType != "dynamic")
    f.Reject("bodyType", "expected kinematic or dynamic, found \"" + bodyType + "\"");
  // The body's density is its mass over its shape's area: without mass it has none.
  if (!(mass > 0)) f.Reject("mass", "expected a mass above 0, found " + Shown(mass));
  if (!(linearDamping >= 0))
    f.Reject("linearDamping", "expected 0 or more, found " + Shown(linearDamping));
}

void Rigidbody2D::AddForce(Vec2 force) {
  pendingForce_.x += force.x;
  pendingForce_.y += force.y;
}
// With a body present this reads Box2D's value, so a velocity just set shows up only after the
// next step has passed it on.
Vec2 Rigidbody2D::Velocity() const {
  if (body_) {
    auto v = static_cast<b2Body*>(body_)->GetLinearVelocity();
    return {v.x, v.y};
  }
  return velocity_;
}
void Rigidbody2D::SetVelocity(Vec2 v) {
  velocity_ = v;
  velocitySet_ = true;
}

void PhysicsSystem::Register(Collider2D* c) {
  if (c->system_ == this) return;
  c->system_ = this;
  impl_->colliders.push_back(c);
  impl_->fresh.push_back(c);
}

// Also drops queued trigger entries that mention the collider, so that no later delivery follows a
// dead pointer.
void PhysicsSystem::Unregister(Collider2D* c) {
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  auto& f = impl_->fresh;
  f.erase(std::remove(f.begin(), f.end(), c), f.end());
  auto& e = impl_->entered;
  e.erase(
      std::remove_if(e.begin(), e.end(), [c](auto& p) { return p.first == c || p.second == c; }),
      e.end());
  if (c->body_ && impl_->world) {
    auto* body = static_cast<b2Body*>(c->body_);
    impl_->pseudoKinematic.erase(body);
    // The object may be mid-destruction: its other components are not looked at here.
    if (c->rigidbody_) c->rigidbody_->body_ = nullptr;
    impl_->world->DestroyBody(body);
  }
  c->body_ = nullptr;
  c->system_ = nullptr;
}

// Colliders that registered before this call stay listed, and all are queued again because bodies
// from an earlier world died with it.
void PhysicsSystem::OnSceneLoaded(Scene&) {
  impl_->world = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
  impl_->world->SetContactListener(impl_.get());
  accumulator_ = 0;
  over_.clear();
  for (Collider2D* c : impl_->colliders) c->body_ = nullptr;
  impl_->fresh = impl_->colliders;
}

void PhysicsSystem::OnSceneUnloading(Scene&) {
  for (Collider2D* c : impl_->colliders) {
    c->body_ = nullptr;
    c->system_ = nullptr;
  }
  impl_->colliders.clear();
  impl_->fresh.clear();
  impl_->entered.clear();
  impl_->pseudoKinematic.clear();
  impl_->world.reset();
  over_.clear();
}

void PhysicsSystem::MakeBody(void* worldPtr, Collider2D* c) {
  b2World& world = *static_cast<b2World*>(worldPtr);
  auto& pseudoKinematic = impl_->pseudoKinematic;
  SceneObject& o = c->Object();
  auto* rb = o.GetComponent<Rigidbody2D>();
  b2BodyDef def;
  Vec3 p = o.WorldPosition();
  def.position.Set(p.x, p.y);
  def.angle = o.WorldRotation() * kDegToRad;
  if (rb) {
    // Kinematic bodies are dynamic underneath so that they meet static trigger areas;
    // their transform is set from the object before every step.
    def.type = b2_dynamicBody;
    def.gravityScale = rb->IsDynamic() ? rb->gravityScale : 0;
    def.linearDamping = rb->linearDamping;
    def.fixedRotation = !rb->IsDynamic();
    // A sleeping body stops updating its contacts; characters stand still for long spells.
    def.allowSleep = false;
  } else {
    def.type = b2_staticBody;
  }
  Vec3 s = o.LossyWorldScale();
  // The load refuses such places; one set in play is kept out of Box2D, which asserts on it.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(def.angle) ||
      !std::isfinite(s.x) || !std::isfinite(s.y)) {
    if (!c->unusableSaid_)
      Log("object '" + o.Path() + "': its place in the world is not a finite number; its " +
          "Collider2D is left out of the physics");
    c->unusableSaid_ = true;
    impl_->fresh.push_back(c);  // tried again at the next step
    return;
  }
  b2Body* body = world.CreateBody(&def);
  float sx = std::fabs(s.x), sy = std::fabs(s.y);
  b2FixtureDef fd;
  fd.isSensor = c->isTrigger;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  b2PolygonShape box;
  b2CircleShape circle;
  if (c->shape == "circle") {
    circle.m_radius = std::max(kSmallestHalfExtent, c->radius * sx);
    circle.m_p.Set(c->offset.x * s.x, c->offset.y * s.y);
    fd.shape = &circle;
  } else {
    const BoxShape b = BoxOf(*c, s);
    box.SetAsBox(b.hx, b.hy, b2Vec2(b.cx, b.cy), 0);
    fd.shape = &box;
  }
  float area = c->shape == "circle" ? 3.14159f * circle.m_radius * circle.m_radius
                                    : c->size.x * sx * c->size.y * sy;
  fd.density = rb && area > 0 && rb->mass > 0 ? rb->mass / area : 1;
  // The load refuses such a box; a scale changed since then may still make one. Without
  // density Box2D never sums its area, and the body keeps a mass of its own.
  if (c->shape != "circle" && BoxTooSmall(BoxOf(*c, s))) {
    if (!c->unusableSaid_)
      Log("object '" + o.Path() +
          "': its Collider2D has shrunk too small for the physics; "
          "it is given no mass");
    c->unusableSaid_ = true;
    fd.density = 0;
  }
  body->CreateFixture(&fd);
  c->body_ = body;
  c->rigidbody_ = rb;
  if (rb) {
    rb->collider_ = c;
    rb->body_ = body;
    rb->system_ = nullptr;
    if (!rb->IsDynamic()) pseudoKinematic.insert(body);
  }
}

void PhysicsSystem::Step(Scene& scene, float dt) {
  b2World& world = *impl_->world;
  // Taken out first: a body that cannot be made yet goes back in.
  const std::vector<Collider2D*> fresh = std::exchange(impl_->fresh, {});
  for (Collider2D* c : fresh)
    if (!c->body_ && !scene.IsDestroyed(&c->Object())) MakeBody(&world, c);

  for (Collider2D* c : impl_->colliders) {
    auto* body = static_cast<b2Body*>(c->body_);
    if (!body) continue;
    bool on = c->IsActiveAndEnabled();
    bool wasOn = body->IsEnabled();
    if (wasOn != on) body->SetEnabled(on);
    if (!on) continue;
    auto* rb = c->Object().GetComponent<Rigidbody2D>();
    if (!wasOn && rb && rb->IsDynamic()) {
      // Switched on again: it starts from where its object is now, at rest.
      Vec3 p = c->Object().WorldPosition();
      const float angle = c->Object().WorldRotation() * kDegToRad;
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle))
        body->SetTransform(b2Vec2(p.x, p.y), angle);
      body->SetLinearVelocity(b2Vec2(0, 0));
      body->SetAngularVelocity(0);
    }
    if (!rb || !rb->IsDynamic()) {
      Vec3 p = c->Object().WorldPosition();
      const float angle = c->Object().WorldRotation() * kDegToRad;
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(angle))
        body->SetTransform(b2Vec2(p.x, p.y), angle);
      if (rb) body->SetLinearVelocity(b2Vec2(0, 0));
    } else {
      if (rb->velocitySet_) {
        body->SetLinearVelocity(b2Vec2(rb->velocity_.x, rb->velocity_.y));
        rb->velocitySet_ = false;
      }
      if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0) {
        body->ApplyForceToCenter(b2Vec2(rb->pendingForce_.x, rb->pendingForce_.y), true);
        rb->pendingForce_ = {};
      }
    }
  }

  world.Step(dt, 8, 3);

  for (Collider2D* c : impl_->colliders) {
    auto* body = static_cast<b2Body*>(c->body_);
    if (!body || !body->IsEnabled()) continue;
    auto* rb = c->Object().GetComponent<Rigidbody2D>();
    if (rb && rb->IsDynamic()) {
      Vec3 w = c->Object().WorldPosition();
      b2Vec2 bp = body->GetPosition();
      c->Object().SetWorldPosition({bp.x, bp.y, w.z});
    }
  }

  // Deliver the entries; a callback may remove objects (that waits for the frame's end).
  auto entered = std::move(impl_->entered);
  impl_->entered.clear();
  for (auto [a, b] : entered) {
    SceneObject& oa = a->Object();
    SceneObject& ob = b->Object();
    if (scene.IsDestroyed(&oa) || scene.IsDestroyed(&ob)) continue;
    auto deliver = [&](SceneObject& self, SceneObject& other) {
      std::vector<Component*> comps;
      for (auto& c : self.Components()) comps.push_back(c.get());
      for (Component* c : comps)
        if (c->IsActiveAndEnabled()) c->OnTriggerEnter2D(other);
    };
    deliver(oa, ob);
    deliver(ob, oa);
  }
}

std::vector<SceneObject*> PhysicsSystem::ObjectsAt(Vec2 world) const {
  std::vector<SceneObject*> out;
  if (!impl_->world) return out;
  struct Query : b2QueryCallback {
    b2Vec2 p;
    std::vector<SceneObject*>* out;
    bool ReportFixture(b2Fixture* f) override {
      // The box query only compares bounding boxes, so the exact shape is tested here. The
      // collider's own state is checked as well, since the body's enabled flag catches up only at
      // the next step.
      if (f->GetBody()->IsEnabled() && f->TestPoint(p)) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (c && c->IsActiveAndEnabled() &&
            std::find(out->begin(), out->end(), &c->Object()) == out->end())
          out->push_back(&c->Object());
      }
      return true;
    }
  } q;
  q.p = b2Vec2(world.x, world.y);
  q.out = &out;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(0.001f, 0.001f);
  box.upperBound = q.p + b2Vec2(0.001f, 0.001f);
  impl_->world->QueryAABB(&q, box);
  return out;
}

// Compares the objects under the pointer with last frame's set, over_. Moving from A to B calls
// exit on A, then over on B, and a click comes last. Over repeats every frame, and without an
// active camera everything counts as left.
void PhysicsSystem::Pointer(Scene& scene) {
  Camera* cam = Camera::Active(scene);
  std::set<SceneObject*> now;
  const InputState& in = scene.GetEngine().Input();
  if (cam) {
    Vec2 w = cam->ScreenToWorld(in.PointerPosition(), scene.GetEngine().ScreenSize());
    for (SceneObject* o : ObjectsAt(w)) now.insert(o);
  }
  auto call = [&](SceneObject* o, void (Component::*fn)()) {
    if (scene.IsDestroyed(o)) return;
    std::vector<Component*> comps;
    for (auto& c : o->Components()) comps.push_back(c.get());
    for (Component* c : comps)
      if (c->IsActiveAndEnabled()) (c->*fn)();
  };
  if (!over_.empty()) {
    // Objects removed since the last frame are gone; forget them without a call.
    std::set<SceneObject*> live;
    // Pointers in over_ may be dangling here, so they are only compared by address with the living
    // objects, never followed.
    for (SceneObject* o : scene.AllObjects())
      if (over_.count(o)) live.insert(o);
    over_ = std::move(live);
  }
  for (SceneObject* o : over_)
    if (!now.count(o)) call(o, &Component::OnPointerExit);
  for (SceneObject* o : now) call(o, &Component::OnPointerOver);
  if (in.GetMouseButtonDown(kPrimaryButton))
    for (SceneObject* o : now) call(o, &Component::OnPointerClick);
  over_ = std::move(now);
}

void PhysicsSystem::BeforeUpdate(Scene& scene, float dt) {
  if (!impl_->world) OnSceneLoaded(scene);
  accumulator_ += dt;
  int steps = 0;
  // The small tolerance lets a frame of one step's length run its step even when rounding leaves
  // the sum a hair short.
  while (accumulator_ >= kFixedStep - 1e-6f && steps < 8) {
    Step(scene, kFixedStep);
    accumulator_ -= kFixedStep;
    ++steps;
  }
  // A frame of 0.2 s asks for 12 steps; 8 run and the other 4 are dropped.
  if (steps == 8) accumulator_ = 0;  // a long stall: drop the backlog rather than spiral
  Pointer(scene);
}

void RegisterPhysics(Registries& r) {
  r.components.Register<Collider2D>("Collider2D", 0);
  r.components.Register<Rigidbody2D>("Rigidbody2D", 0);
  r.components.Register<TriggerAction>("TriggerAction", 0);
  r.systems.Add({"PhysicsSystem", 0,
                 [](Engine&, const EngineConfig&) { return std::make_unique<PhysicsSystem>(); }});
}

}  // namespace engine
