// The steps the components rely on: creation before first frame, first frame before the
// first update, the execution order between types, and Find.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "tests/support/test_engine.h"

namespace {

// The recorders reach the running test's log through this pointer. It is null outside SetUp and
// TearDown, and the callbacks don't check it, so components may only run while a fixture is set
// up. Each test's engine is a local of the test body and is gone before TearDown.
std::vector<std::string>* calls = nullptr;

// Order isn't read in the body: it makes each instantiation a type of its own, and the
// registrations below pass the same number as the execution order. The label is empty until a test
// sets it, so callbacks that run before that log a bare ".Awake".
template <int Order>
struct Recorder : engine::Component {
  std::string label;
  void Awake() override { calls->push_back(label + ".Awake"); }
  void Start() override { calls->push_back(label + ".Start"); }
  void Update() override { calls->push_back(label + ".Update"); }
};
using Early = Recorder<-5>;
using Late = Recorder<100>;
TEST_REGISTER_COMPONENT(Early, -5);
TEST_REGISTER_COMPONENT(Late, 100);

// Order 0 lies between Early and Late, so a Late object switched on here still has its turn to
// start ahead in the same frame.
struct WakesOther : engine::Component {
  engine::SceneObject* other = nullptr;
  void Start() override { other->SetActive(true); }
};
TEST_REGISTER_COMPONENT(WakesOther, 0);

class ComponentOrder : public ::testing::Test {
 protected:
  void SetUp() override { calls = &log; }
  void TearDown() override { calls = nullptr; }
  std::vector<std::string> log;
};

TEST_F(ComponentOrder, AwakeBeforeStartBeforeUpdateAndLowerOrderFirst) {
  testing_support::TestEngine t;
  auto& scene = t.GetEngine();
  auto s = std::make_unique<engine::Scene>(&scene, "order");
  // Late is created first; Early must still start and update first.
  auto* late = s->AddComponent<Late>(s->CreateObject("late"));
  late->label = "late";
  auto* early = s->AddComponent<Early>(s->CreateObject("early"));
  early->label = "early";
  scene.SetScene(std::move(s));
  t.Step(2);
  // Awake and Start come once per component and Update once per frame, so two steps give 2 + 2 + 2
  // * 2 = 8 entries.
  std::vector<std::string> expected = {"early.Awake",  "late.Awake",   "early.Start",
                                       "late.Start",   "early.Update", "late.Update",
                                       "early.Update", "late.Update"};
  EXPECT_EQ(log, expected);
}

TEST_F(ComponentOrder, InactiveObjectsWakeWhenSwitchedOnAndDisabledComponentsWaitToStart) {
  testing_support::TestEngine t;
  auto& s = t.NewScene();
  auto* sleeper = t.Make<Early>("sleeper");
  sleeper->label = "sleeper";
  log.clear();
  sleeper->Object().SetActive(false);
  auto* off = t.Make<Late>("off");
  off->label = "off";
  // Awake has already run inside Make; disabling the component now holds back only Start and
  // Update.
  off->enabled = false;
  log.clear();
  t.Step();
  EXPECT_TRUE(log.empty()) << log.front();
  sleeper->Object().SetActive(true);
  off->enabled = true;
  t.Step();
  std::vector<std::string> expected = {"sleeper.Start", "off.Start", "sleeper.Update",
                                       "off.Update"};
  EXPECT_EQ(log, expected);
  (void)s;
}

TEST_F(ComponentOrder, ObjectSwitchedOnDuringStartStartsInTheSameFrame) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* obj = t.GetScene().CreateObject("target");
  // Switched off before the component is added, so that Awake is still due when the waker's Start
  // switches the object on.
  obj->SetActive(false);
  auto* target = t.GetScene().AddComponent<Late>(obj);
  target->label = "target";
  auto* waker = t.Make<WakesOther>("waker");
  waker->other = &target->Object();
  log.clear();
  t.Step();
  std::vector<std::string> expected = {"target.Awake", "target.Start", "target.Update"};
  EXPECT_EQ(log, expected);
}

TEST_F(ComponentOrder, FindReturnsTheSingleInstanceOrNull) {
  testing_support::TestEngine t;
  t.NewScene();
  EXPECT_EQ(t.GetScene().Find<Early>(), nullptr);
  auto* e = t.Make<Early>("e");
  e->label = "e";
  t.Make<Late>("l")->label = "l";
  EXPECT_EQ(t.GetScene().Find<Early>(), e);
  t.GetScene().Destroy(&e->Object());
  EXPECT_EQ(t.GetScene().Find<Early>(), e) << "removal waits for the frame's end";
  t.Step();
  EXPECT_EQ(t.GetScene().Find<Early>(), nullptr);
}

// A copy is a component like any other: found by type even where the type was looked up
// before it was made, and run in its type's order.
TEST_F(ComponentOrder, CopiesAreFoundByTypeAndKeepTheirTypesOrder) {
  testing_support::TestEngine t;
  auto& s = t.NewScene();
  auto* templ = t.Make<Late>("template");
  t.Make<Early>("early")->label = "early";
  // This lookup comes before the copy is made, so a result remembered from it would lack the copy
  // and fail the next FindAll check.
  ASSERT_EQ(s.FindAll<Late>().size(), 1u);
  engine::SceneObject* copy = s.Instantiate(templ->Object());
  auto* late = copy->GetComponent<Late>();
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(s.FindAll<Late>(), (std::vector<Late*>{templ, late}));
  EXPECT_EQ(late->ExecutionOrder(), 100);
  EXPECT_EQ(late->TypeName(), "Late");
  // With the template off, only the copy can log as Late. The first step uses up the Start calls
  // and the clear drops them, which leaves one Update each.
  templ->Object().SetActive(false);
  late->label = "copy";
  t.Step();
  log.clear();
  t.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"early.Update", "copy.Update"}));
}

}  // namespace
