// The registries hold only what engine::RegisterBuiltins and game::Register put there (the
// calls main makes, which TestEngine makes too): the shipped scenes find every type they
// name, a type left out of the calls is a load error at its line, and calling again changes
// nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/builtins.h"
#include "engine/core/load_error.h"
#include "engine/core/registries.h"
#include "game/game.h"
#include "tests/support/test_engine.h"

namespace {

// A component type that exists in code but that no Register call names.
class LeftOut : public engine::Component {
 public:
  int count = 0;
  void Fields(engine::FieldVisitor& v) override { v("count", count); }
};

struct Snapshot {
  std::vector<std::string> components;
  std::vector<std::string> systems;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take() {
  Snapshot s{engine::ComponentRegistry::Instance().Names(), {}};
  for (const auto& e : engine::SystemRegistry::Instance().Entries())
    s.systems.push_back(e.name + "@" + std::to_string(e.order));
  return s;
}

TEST(Registration, TheShippedScenesFindEveryTypeTheyName) {
  testing_support::TestEngine t({"all"});
  for (const char* scene : {"1", "Promo"}) {
    SCOPED_TRACE(scene);
    try {
      t.GetEngine().LoadSceneNow(scene);
    } catch (const engine::LoadError& e) {
      FAIL() << e.what();
    }
    ASSERT_NE(t.GetEngine().CurrentScene(), nullptr);
    for (auto* o : t.GetScene().AllObjects())
      for (auto& c : o->Components())
        EXPECT_NE(engine::ComponentRegistry::Instance().ByName(c->TypeName()), nullptr)
            << o->Path();
  }
}

TEST(Registration, ATypeLeftOutOfTheCallsIsUnknownAtItsLine) {
  testing_support::TestEngine t;
  ASSERT_EQ(engine::ComponentRegistry::Instance().ByType(typeid(LeftOut)), nullptr);
  try {
    t.LoadYaml(
        "objects:\n"
        "  - name: Town\n"
        "    components:\n"
        "      - type: Vizer\n"
        "      - type: LeftOut\n"
        "        count: 2\n");
    FAIL() << "a scene naming an unregistered type loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(e.Line(), 5) << e.what();
    EXPECT_EQ(e.Message(), "object 'Town': unknown component type 'LeftOut'");
    EXPECT_NE(e.File().find("scene_test_"), std::string::npos) << e.File();
  }
}

// Tests make the calls in every fixture: a second round adds no type, system or operation
// twice and keeps the systems' order.
TEST(Registration, CallingAgainChangesNothing) {
  testing_support::TestEngine first({"all"});
  Snapshot before = Take();
  engine::RegisterBuiltins(engine::Registries::Global());
  game::Register(engine::Registries::Global());
  EXPECT_EQ(Take(), before);
  testing_support::TestEngine second({"all"});
  EXPECT_EQ(Take(), before);
  EXPECT_NE(engine::ActionRegistry::Instance().Find("MenuLogic", "BeginStory"), nullptr);
}

}  // namespace
