#include "engine/render/follows_while_active.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/load_error.h"
#include "engine/core/scene.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vec3;
using testing_support::TestEngine;

// A bubble holder inside a scaled character stands beside the character's seat while the
// seat is shown, wherever the seat goes, keeps its own depth, and comes back to its own
// place when the seat goes away.
TEST(FollowsWhileActive, StandsBesideTheTargetOnlyWhileItIsOn) {
  TestEngine t;
  t.LoadYaml(R"(objects:
  - name: hero
    position: [10, 0, 0]
    scale: [0.5, 0.5, 1]
    children:
      - name: seat
        active: false
        position: [4, 2, 3]
      - name: holder
        position: [1, 1, 7]
        components:
          - {type: FollowsWhileActive, target: seat, offset: [0.5, -0.25, 9]}
)");
  engine::SceneObject* seat = t.GetScene().FindObject("hero/seat");
  engine::SceneObject* holder = t.GetScene().FindObject("hero/holder");
  ASSERT_TRUE(seat && holder);
  struct Step {
    const char* what;
    bool seatOn;
    Vec3 seatLocal;
    Vec3 holderWorld;
  } steps[] = {
      {"seat off: its own place", false, {4, 2, 3}, {10.5f, 0.5f, 7}},
      {"seat on", true, {4, 2, 3}, {12.5f, 0.75f, 7}},
      {"the seat moves", true, {-2, 6, 3}, {9.5f, 2.75f, 7}},
      {"seat off again", false, {-2, 6, 3}, {10.5f, 0.5f, 7}},
  };
  for (const Step& s : steps) {
    seat->localPosition = s.seatLocal;
    seat->SetActive(s.seatOn);
    t.Step();
    const Vec3 w = holder->WorldPosition();
    EXPECT_NEAR(w.x, s.holderWorld.x, 1e-4) << s.what;
    EXPECT_NEAR(w.y, s.holderWorld.y, 1e-4) << s.what;
    EXPECT_NEAR(w.z, s.holderWorld.z, 1e-4) << s.what;
  }
}

TEST(FollowsWhileActive, WithoutATargetTheSceneDoesNotLoad) {
  TestEngine t;
  try {
    t.LoadYaml("objects:\n  - name: holder\n    components:\n      - {type: FollowsWhileActive}\n");
    ADD_FAILURE() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("field 'target': is empty"), std::string::npos)
        << e.what();
  }
}

}  // namespace
