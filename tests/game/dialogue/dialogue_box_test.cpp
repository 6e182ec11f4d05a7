// Script areas: Vizer walking into one begins its node, once, and moves it out of her way.

#include <gtest/gtest.h>

#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

class DialogueBoxArea : public DialogueFixture {
 protected:
  // A trigger area at (x, 0), turned by rotation degrees, that begins node.
  game::DialogueBox* MakeArea(float x, float rotation, int node) {
    auto* o = S().CreateObject("ScriptArea" + std::to_string(node));
    o->localPosition = {x, 0, 0};
    o->localRotation = rotation;
    auto* trigger = S().AddComponent<engine::Collider2D>(o);
    trigger->isTrigger = true;
    trigger->size = {0.5f, 0.5f};
    auto* area = S().AddComponent<game::DialogueBox>(o);
    area->scriptArea = node;
    return area;
  }
  // A body that follows its object, tagged as given, standing at x.
  engine::SceneObject* MakeWalker(const std::string& tag, float x) {
    auto* o = S().CreateObject("Walker" + tag);
    o->tag = tag;
    o->localPosition = {x, 0, 0};
    auto* body = S().AddComponent<engine::Collider2D>(o);
    body->size = {0.5f, 1};
    S().AddComponent<engine::Rigidbody2D>(o)->bodyType = "kinematic";
    return o;
  }
  // Walks the body right at 6 units a second until it stands at x.
  void WalkTo(engine::SceneObject* walker, float x) {
    while (walker->localPosition.x < x) {
      walker->localPosition.x += 0.1f;
      Step();
    }
  }
};

TEST_F(DialogueBoxArea, VizerWalkingInBeginsItsNodeOnceAndMovesItOutOfHerWay) {
  Build();
  // Turned a quarter to the left: its own "down" points along the path.
  game::DialogueBox* area = MakeArea(5, 90, 50);
  engine::SceneObject* vizer = MakeWalker("Vizer", 0);
  Step();
  EXPECT_EQ(area->dialogue, dialogue);
  EXPECT_EQ(area->storyLogic, story);

  WalkTo(vizer, 6);
  EXPECT_TRUE(area->done);
  EXPECT_EQ(CountEvents("node-begin"), 1u);
  EXPECT_EQ(Story().front(), "begin 50");
  const engine::Vec3 moved = area->Object().WorldPosition();
  EXPECT_NEAR(moved.x, 25, 1e-4);
  EXPECT_NEAR(moved.y, 0, 1e-4);

  // Walking into it again where it stands now does not fire it again.
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  WalkTo(vizer, 26);
  EXPECT_EQ(CountEvents("node-begin"), 1u);
  EXPECT_NEAR(area->Object().WorldPosition().x, 25, 1e-4);
}

TEST_F(DialogueBoxArea, OnlyVizerFiresIt) {
  Build();
  game::DialogueBox* area = MakeArea(5, 0, 50);
  engine::SceneObject* other = MakeWalker("Ridavid", 0);
  Step();
  WalkTo(other, 6);
  EXPECT_FALSE(area->done);
  EXPECT_EQ(CountEvents("node-begin"), 0u);
  EXPECT_EQ(area->Object().WorldPosition(), (engine::Vec3{5, 0, 0}));
}

TEST_F(DialogueBoxArea, TheAreaHostsTheNodeItBegins) {
  Build();
  Begin(12);  // a branch in progress: the area's Begin has to wait for it
  game::DialogueBox* area = MakeArea(5, 0, 50);
  engine::SceneObject* vizer = MakeWalker("Vizer", 0);
  Step();
  WalkTo(vizer, 6);
  ASSERT_TRUE(area->done);
  area->StopAllSequences();
  ASSERT_TRUE(RunUntil([&] { return Idle(); }));
  Run(1);
  EXPECT_EQ(CountEvents("node-begin"), 1u) << "the stopped Begin never reached its node";
}

}  // namespace
}  // namespace dialogue_test
