// Trigger areas that call a named operation from scene data: who sets them off, how many
// calls and how far apart, once-only areas, and what a scene file gets wrong.

#include "engine/physics/trigger_action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/load_error.h"
#include "engine/physics/physics.h"
#include "tests/support/test_engine.h"

namespace {

// Notes the game time of each call, so a test can read both how many calls came and how far apart
// they were.
struct Bell : engine::Component {
  std::vector<double> rungAt;
  void Ring() { rungAt.push_back(Time().Now()); }
};
TEST_REGISTER_COMPONENT(Bell, 0);
// The area finds its operation by the strings "Bell" and "Ring", so both the component and the
// method have to be registered under those names.
TEST_REGISTER_ACTION(Bell, Ring);

// One engine with a bell, a trigger zone around x 3 and a walker at x 0. The raw pointers refer to
// objects in the scene of t, so they must not be used after that scene is replaced.
struct Walk {
  testing_support::TestEngine t{{"PhysicsSystem"}};
  engine::SceneObject* walker = nullptr;
  Bell* bell = nullptr;
  engine::TriggerAction* area = nullptr;

  explicit Walk(const char* walkerTag, int times = 3, float every = 0.5f, bool once = false) {
    auto& s = t.NewScene();
    auto* bellObject = s.CreateObject("Bell");
    bell = s.AddComponent<Bell>(bellObject);
    auto* zone = s.CreateObject("Zone");
    zone->localPosition = {3, 0, 0};
    auto* box = s.AddComponent<engine::Collider2D>(zone);
    box->size = {1, 4};
    box->isTrigger = true;
    area = s.AddComponent<engine::TriggerAction>(zone);
    area->tag = "Vizer";
    area->target = bellObject;
    area->component = "Bell";
    area->action = "Ring";
    area->times = times;
    area->every = every;
    area->once = once;
    walker = s.CreateObject("Walker");
    walker->tag = walkerTag;
    auto* body = s.AddComponent<engine::Collider2D>(walker);
    body->size = {0.5f, 1};
    s.AddComponent<engine::Rigidbody2D>(walker);
  }
  // Walks from x 0 through the area and on to x 6, then back again when asked.
  void Through(float dx = 0.05f, int steps = 120) {
    for (int i = 0; i < steps; ++i) {
      walker->Translate({dx, 0, 0});
      t.Step();
    }
  }
};

TEST(TriggerAction, CallsItsOperationAsOftenAsAskedWhenTheTaggedObjectWalksIn) {
  Walk w("Vizer", 3, 0.5f);
  w.Through();
  // Three calls half a second apart need one second from entry, so two more seconds leave time for
  // a surplus call to show up as well.
  w.t.Run(2);
  ASSERT_EQ(w.bell->rungAt.size(), 3u);
  // A call can only come in a frame, so the gap may be off by one frame of 1/60 second.
  EXPECT_NEAR(w.bell->rungAt[1] - w.bell->rungAt[0], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(w.bell->rungAt[2] - w.bell->rungAt[1], 0.5, 1.0 / 60 + 1e-6);
  // Back through it: another round, as many calls.
  w.Through(-0.05f);
  w.t.Run(2);
  EXPECT_EQ(w.bell->rungAt.size(), 6u);
  // Entries counts walks into the area, not calls: two entries at three calls each made the six
  // rings.
  EXPECT_EQ(w.area->Entries(), 2);
}

TEST(TriggerAction, OthersDoNotSetItOffAndAOnceAreaOnlyTheFirstTime) {
  Walk other("Ridavid");
  other.Through();
  other.t.Run(2);
  EXPECT_TRUE(other.bell->rungAt.empty());

  // One call per entry, so the three passes below would ring three times if the area did not stay
  // spent after the first.
  Walk once("Vizer", 1, 0, /*once=*/true);
  once.Through();
  once.Through(-0.05f);
  once.Through();
  once.t.Run(1);
  EXPECT_EQ(once.bell->rungAt.size(), 1u);
}

TEST(TriggerAction, ASceneFileNamingNoOfferedOperationFailsAtItsLine) {
  // The fields are spliced into a component entry of a scene, and the message is a part of the
  // error expected back.
  struct Case {
    const char* fields;
    const char* message;
  } cases[] = {
      {"component: Bell, action: Chime", "no operation Bell.Chime"},
      {"component: Bell", "names a component and its operation"},
      {"component: Bell, action: Ring, times: 0", "expected at least 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    testing_support::TestEngine t({"PhysicsSystem"});
    try {
      t.LoadYaml(
          std::string("objects:\n  - name: Zone\n    components:\n      - {type: TriggerAction, ") +
          c.fields + "}\n");
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      // The spliced entry is the fourth line of the text, after "objects:", the name and
      // "components:". The fault is raised while loading, before anything walks in.
      EXPECT_EQ(e.Line(), 4) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
