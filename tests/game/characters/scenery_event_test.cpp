// A happening of the scenery on the shipped scene: Vizer walking into its area plays it once
// (the birds on the fence fly off and stay gone), and a prop set up without its animator is
// said at the start rather than standing still when the pair come by.

#include "game/characters/scenery_event.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/load_error.h"
#include "game/characters/vizer.h"
#include "tests/support/test_engine.h"

namespace {

TEST(SceneryEvent, WalkingIntoItsAreaPlaysItOnceAndItStaysPlayed) {
  testing_support::TestEngine t({"all"});
  t.GetEngine().GetTrace().KeepInMemory(true);
  t.GetEngine().LoadSceneNow("1");
  engine::Scene& scene = t.GetScene();
  engine::SceneObject* birds = scene.FindObject("FenceBirds");
  engine::SceneObject* area = scene.FindObject("FenceBirdsArea");
  auto* vizer = scene.Find<game::Vizer>();
  ASSERT_TRUE(birds && area && vizer);
  auto* animator = birds->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  t.Step(2);
  EXPECT_EQ(animator->CurrentStateName(), "Sitting");

  auto walkTo = [&](float x) {
    engine::Vec3 p = vizer->Object().WorldPosition();
    p.x = x;
    vizer->Object().SetWorldPosition(p);
    t.Step(3);
  };
  const float at = area->WorldPosition().x;
  walkTo(at - 3);
  EXPECT_EQ(animator->CurrentStateName(), "Sitting") << "played before she came";
  walkTo(at);
  EXPECT_EQ(animator->CurrentStateName(), "Flying");
  // Gone for good: back and through the area again, they neither come back nor fly again.
  t.Run(4);
  walkTo(at - 3);
  walkTo(at);
  birds->GetComponent<game::SceneryEvent>()->Play();
  t.Step(2);
  EXPECT_EQ(animator->CurrentStateName(), "Flying");
  const auto& lines = t.GetEngine().GetTrace().Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("\"scenery\"") != std::string::npos &&
                                   l.find("FenceBirds") != std::string::npos;
                          }),
            1);
}

TEST(SceneryEvent, APropWithoutItsAnimatorOrItsBoolIsSaidAtTheStart) {
  struct Case {
    const char* name;
    const char* yaml;
    const char* said;
  } cases[] = {
      {"no animator", "objects:\n  - name: Dog\n    components:\n      - type: SceneryEvent\n",
       "SceneryEvent on Dog has no animator to play"},
      {"a bool the animator has not",
       "objects:\n  - name: Dog\n    components:\n      - type: SpriteRenderer\n"
       "      - {type: Animator, controller: animators/dog.anim.yaml}\n"
       "      - {type: SceneryEvent, parameter: bark}\n",
       "its animator has no bool \"bark\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine t({"all"});
    testing_support::LogCapture log;
    t.LoadYaml(c.yaml);
    t.Step();
    EXPECT_TRUE(log.Contains(c.said));
  }
}

}  // namespace
