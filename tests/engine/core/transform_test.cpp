// World positions through parents, moving in own and world space, and detaching.

#include <gtest/gtest.h>

#include "tests/support/test_engine.h"

namespace {

// Compares axis by axis within 1e-4, because the positions are float products that need not come
// out exact; the label tells which step failed.
void ExpectNear(engine::Vec3 a, engine::Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(Transform, WorldPositionMoveAndDetach) {
  testing_support::TestEngine t;
  auto& s = t.NewScene();
  auto* parent = s.CreateObject("Vizer");
  parent->localPosition = {10, 3.3f, 0};
  parent->localScale = {0.05f, 0.05f, 1};
  auto* child = s.CreateObject("Footprint", parent);
  child->localPosition = {-5, 2.4f, 0};
  child->localScale = {19 * 0.5f, 19 * 0.5f, 0};
  // The child's offset is scaled by the parent before it is added: -5 * 0.05 = -0.25 and 2.4 *
  // 0.05 = 0.12.
  ExpectNear(child->WorldPosition(), {10 - 0.25f, 3.3f + 0.12f, 0}, "through the parent's scale");

  engine::Vec3 before = child->WorldPosition();
  child->SetParent(nullptr, true);
  ExpectNear(child->WorldPosition(), before, "detached keeps its place");
  // Once detached, the local scale must carry the parent's factor itself: 9.5 * 0.05 = 0.475.
  EXPECT_NEAR(child->localScale.x, 19 * 0.5f * 0.05f, 1e-5) << "and its world scale";
  parent->Translate({1, 0, 0});
  ExpectNear(child->WorldPosition(), before, "and no longer follows");

  parent->localRotation = 90;
  parent->Translate({1, 0, 0});
  // After the quarter turn own x points along world y, so y goes from 3.3 to 4.3. With the
  // parent's 0.05 scale applied it would reach only 3.35.
  ExpectNear(parent->WorldPosition(), {11, 4.3f, 0}, "own axes are rotated, not scaled");
  parent->TranslateWorld({0, -1, -10});
  ExpectNear(parent->WorldPosition(), {11, 3.3f, -10}, "world space");
}

TEST(Transform, MirroredParentFlipsChildren) {
  testing_support::TestEngine t;
  auto& s = t.NewScene();
  auto* rig = s.CreateObject("Rig");
  rig->localScale = {-1, 1, 1};
  auto* hand = s.CreateObject("Hand", rig);
  hand->localPosition = {2, 0, 0};
  EXPECT_NEAR(hand->WorldPosition().x, -2, 1e-5);
}

}  // namespace
