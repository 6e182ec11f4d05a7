// Trigger areas, bodies that follow their objects, a body pushed by a force, and the
// pointer over colliders.

#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "tests/support/test_engine.h"

namespace {

// Records the callbacks an object receives. Entered areas are kept by name, so a test sees who was
// met and how often, while the pointer callbacks are only counted.
struct TriggerLog : engine::Component {
  std::vector<std::string> entered;
  int over = 0, exits = 0, clicks = 0;
  void OnTriggerEnter2D(engine::SceneObject& other) override { entered.push_back(other.name); }
  void OnPointerOver() override { ++over; }
  void OnPointerExit() override { ++exits; }
  void OnPointerClick() override { ++clicks; }
};
TEST_REGISTER_COMPONENT(TriggerLog, 0);

engine::Collider2D* AddBox(engine::Scene& s, engine::SceneObject* o, engine::Vec2 size,
                           bool trigger) {
  auto* c = s.AddComponent<engine::Collider2D>(o);
  c->size = size;
  c->isTrigger = trigger;
  return c;
}

// The walker covers 240 × 0.03 = 7.2 units from x = 0, right through the area at x = 3 and out
// again. A callback repeated for each step of the overlap would put more than one name in the
// lists.
TEST(Physics, KinematicBodyWalkingIntoATriggerAreaTellsBothObjectsOnce) {
  testing_support::TestEngine t({"PhysicsSystem"});
  auto& s = t.NewScene();
  auto* area = s.CreateObject("Area");
  area->localPosition = {3, 0, 0};
  AddBox(s, area, {1, 4}, true);
  auto* areaLog = s.AddComponent<TriggerLog>(area);

  auto* walker = s.CreateObject("Walker");
  AddBox(s, walker, {0.5f, 1}, false);
  s.AddComponent<engine::Rigidbody2D>(walker);
  auto* walkerLog = s.AddComponent<TriggerLog>(walker);

  for (int i = 0; i < 240; ++i) {
    // The object is moved, not the body; the body has to follow it for the area to notice.
    walker->Translate({0.03f, 0, 0});
    t.Step();
  }
  EXPECT_EQ(areaLog->entered, std::vector<std::string>{"Walker"});
  EXPECT_EQ(walkerLog->entered, std::vector<std::string>{"Area"});
}

TEST(Physics, DynamicBodyPushedByAForceReachesATriggerAhead) {
  testing_support::TestEngine t({"PhysicsSystem"});
  auto& s = t.NewScene();
  auto* target = s.CreateObject("Target");
  target->localPosition = {4, 0, 0};
  AddBox(s, target, {0.5f, 3}, true);
  s.AddComponent<engine::Rigidbody2D>(target);  // kinematic, as a character
  auto* log = s.AddComponent<TriggerLog>(target);

  auto* ball = s.CreateObject("Ball");
  auto* c = s.AddComponent<engine::Collider2D>(ball);
  c->shape = "circle";
  c->radius = 0.1f;
  auto* rb = s.AddComponent<engine::Rigidbody2D>(ball);
  rb->bodyType = "dynamic";
  rb->mass = 1;
  t.Step();
  rb->AddForce({400, 0});
  t.Run(1.0);
  EXPECT_EQ(log->entered, std::vector<std::string>{"Ball"});
  // The test never sets the ball's position, so a value above 1 shows that a dynamic body moves
  // its object, the reverse of the walker above.
  EXPECT_GT(ball->localPosition.x, 1.0f) << "the force moved the ball";
}

// The load refuses such a box; a scale set in play may still squeeze one far from its
// object's centre below what Box2D can give an area, which it would assert on.
TEST(Physics, ABodySqueezedTooSmallAfterLoadIsMadeWithoutMassAndSaidOnce) {
  std::vector<std::string> lines;
  auto previous = engine::SetLogSink([&](std::string_view l) { lines.emplace_back(l); });
  testing_support::TestEngine t({"PhysicsSystem"});
  auto& s = t.NewScene();
  auto* sled = s.CreateObject("Sled");
  sled->localScale = {0.00001f, 0.00001f, 1};
  auto* c = AddBox(s, sled, {1, 1}, false);
  c->offset = {1e10f, 0};
  auto* rb = s.AddComponent<engine::Rigidbody2D>(sled);
  rb->bodyType = "dynamic";
  t.Run(0.5);
  engine::SetLogSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("object 'Sled': its Collider2D has shrunk too small"), std::string::npos)
      << lines[0];
}

// Both objects stay at the origin and overlap throughout. Activating the body must therefore count
// as entering, although nothing moved.
TEST(Physics, InactiveObjectsDoNotTrigger) {
  testing_support::TestEngine t({"PhysicsSystem"});
  auto& s = t.NewScene();
  auto* area = s.CreateObject("Area");
  AddBox(s, area, {2, 2}, true);
  auto* log = s.AddComponent<TriggerLog>(area);
  auto* body = s.CreateObject("Body");
  AddBox(s, body, {0.5f, 0.5f}, false);
  s.AddComponent<engine::Rigidbody2D>(body);
  // Switched off before the first step, so the area never meets it while it is active.
  body->SetActive(false);
  t.Run(0.2);
  EXPECT_TRUE(log->entered.empty());
  body->SetActive(true);
  t.Run(0.2);
  EXPECT_EQ(log->entered.size(), 1u);
}

TEST(Physics, PointerOverLeaveAndClickOnACollider) {
  testing_support::TestEngine t({"PhysicsSystem"});
  auto& s = t.NewScene();
  auto* cam = s.AddComponent<engine::Camera>(s.CreateObject("Camera"));
  cam->orthographicSize = 5;
  auto* button = s.CreateObject("Button");
  button->localPosition = {2, 1, 0};
  AddBox(s, button, {2, 1}, false);
  auto* log = s.AddComponent<TriggerLog>(button);
  engine::Vec2 window = t.GetEngine().ScreenSize();
  // The pointer works in screen positions, so the button's centre and a spot well away from it are
  // converted through the camera.
  engine::Vec2 over = cam->WorldToScreen({2, 1}, window);
  engine::Vec2 away = cam->WorldToScreen({-3, -3}, window);

  t.Input().MoveMouse(away);
  t.Step();
  EXPECT_EQ(log->over, 0);
  t.Input().MoveMouse(over);
  t.Step(2);
  // OnPointerOver comes in each step the pointer rests on the collider, so two steps give 2,
  // unlike OnTriggerEnter2D, which comes once.
  EXPECT_EQ(log->over, 2);
  t.Input().PressMouseButton(engine::kPrimaryButton);
  // Press and release each get a step of their own, and the click is counted after the release.
  t.Step();
  t.Input().ReleaseMouseButton(engine::kPrimaryButton);
  t.Step();
  EXPECT_EQ(log->clicks, 1);
  t.Input().MoveMouse(away);
  t.Step();
  EXPECT_EQ(log->exits, 1);

  // A tap is a click too.
  t.Input().TouchDown(7, over);
  t.Step();
  t.Input().TouchUp(7);
  t.Step();
  // A running total: the mouse click and the tap. The mouse was left away from the button, so this
  // click can only come from the finger's position.
  EXPECT_EQ(log->clicks, 2);
}

}  // namespace
