// A component that finds a collaborator by type and cannot work without it says so; a scene
// file without one does not load, and nothing of it wakes.

#include "engine/core/required_finds.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/load_error.h"
#include "engine/core/scene_loader.h"
#include "tests/support/test_engine.h"

namespace {

int awakened = 0;

// The collaborator, found by type.
struct Radio : engine::Component {
  void Awake() override { ++awakened; }
};
TEST_REGISTER_COMPONENT(Radio, 0);
// Another kind of it, which serves as well.
struct CarRadio : Radio {};
TEST_REGISTER_COMPONENT(CarRadio, 0);
struct Antenna : engine::Component {};
TEST_REGISTER_COMPONENT(Antenna, 0);
struct Switchboard : engine::Component {};
TEST_REGISTER_COMPONENT(Switchboard, 0);

// Cannot work without a Radio and an Antenna.
struct Operator : engine::Component {
  void RequireFound(engine::Collaborators& need) const override {
    need.Need<Radio>();
    need.Need<Antenna>();
  }
  void Awake() override { ++awakened; }
};
TEST_REGISTER_COMPONENT(Operator, 0);
// Needs a Radio only in a scene with a Switchboard.
struct Relay : engine::Component {
  void RequireFound(engine::Collaborators& need) const override {
    if (need.Has<Switchboard>()) need.Need<Radio>();
  }
  void Awake() override { ++awakened; }
};
TEST_REGISTER_COMPONENT(Relay, 0);

TEST(RequiredFinds, ASceneWithoutACollaboratorFailsAtTheComponentBeforeAnythingWakes) {
  struct Case {
    const char* name;
    const char* yaml;
    int line;
    const char* message;  // empty: the scene loads
  } cases[] = {
      {"no radio",
       "objects:\n  - name: Mast\n    components:\n      - type: Antenna\n  - name: Desk\n"
       "    children:\n      - name: Chair\n        components:\n          - type: Operator\n",
       9, "object 'Desk/Chair', component Operator needs a Radio in the scene; there is none"},
      {"no antenna, and the article for it",
       "objects:\n  - name: Tower\n    components:\n      - type: Radio\n      - type: Operator\n",
       5, "object 'Tower', component Operator needs an Antenna in the scene; there is none"},
      {"neither: the first one it names",
       "objects:\n  - name: Tower\n    components:\n      - type: Operator\n", 4,
       "object 'Tower', component Operator needs a Radio in the scene; there is none"},
      {"a need that comes with another collaborator",
       "objects:\n  - name: Board\n    components:\n      - type: Switchboard\n      - type: "
       "Relay\n",
       5, "object 'Board', component Relay needs a Radio in the scene; there is none"},
      {"the collaborators after it, on an inactive object, one of them off",
       "objects:\n  - name: Tower\n    components:\n      - type: Operator\n  - name: Shed\n"
       "    active: false\n    components:\n      - type: Radio\n        enabled: false\n"
       "      - type: Antenna\n",
       0, ""},
      {"another kind of the type",
       "objects:\n  - name: Tower\n    components:\n      - type: CarRadio\n      - type: Antenna\n"
       "      - type: Operator\n",
       0, ""},
      {"a need that does not come",
       "objects:\n  - name: Board\n    components:\n      - type: Relay\n", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine t;
    awakened = 0;
    try {
      t.LoadYaml(c.yaml);
      EXPECT_STREQ(c.message, "") << "loaded";
      EXPECT_GT(awakened, 0) << "a scene that loads wakes";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.Message(), c.message) << e.what();
      EXPECT_EQ(e.Line(), c.line) << e.what();
      EXPECT_NE(e.File().find("scene_test_"), std::string::npos) << e.File();
      EXPECT_EQ(awakened, 0) << "nothing of a refused scene wakes";
    }
  }
}

// The check runs once every file is read: a collaborator in an included file counts, and a
// component in an included file is reported at its own file and line.
TEST(RequiredFinds, IncludedFilesCountAndAreNamed) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("required_finds_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  auto put = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / "scenes" / name) << text;
  };
  put("radios.yaml", "objects:\n  - name: Shed\n    components:\n      - type: Radio\n");
  put("crew.yaml",
      "objects:\n  - name: Crew\n    children:\n      - name: Night\n        components:\n"
      "          - type: Operator\n");
  put("Main.yaml",
      "include: [crew.yaml, radios.yaml]\nobjects:\n  - name: Mast\n    components:\n"
      "      - type: Antenna\n");
  put("Short.yaml",
      "include: [crew.yaml]\nobjects:\n  - name: Mast\n    components:\n"
      "      - type: Antenna\n");
  testing_support::TestEngine t;
  t.GetEngine().GetAssets().SetRoots({dir.string()});
  EXPECT_NO_THROW(engine::LoadSceneFile(t.GetEngine(), "Main"));
  try {
    engine::LoadSceneFile(t.GetEngine(), "Short");
    ADD_FAILURE() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(fs::path(e.File()).filename(), "crew.yaml") << e.what();
    EXPECT_EQ(e.Line(), 6) << e.what();
    EXPECT_EQ(e.Message(),
              "object 'Crew/Night', component Operator needs a Radio in the scene; there is none");
  }
  fs::remove_all(dir);
}

// A scene built in code has had no load to check it; the component can still ask.
TEST(RequiredFinds, AComponentBuiltInCodeNamesWhatItsSceneLacks) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* op = t.Make<Operator>("Tower");
  EXPECT_EQ(engine::MissingCollaborators(*op), (std::vector<std::string>{"Radio", "Antenna"}));
  t.Make<CarRadio>("Car");
  EXPECT_EQ(engine::MissingCollaborators(*op), (std::vector<std::string>{"Antenna"}));
  t.Make<Antenna>("Mast");
  EXPECT_TRUE(engine::MissingCollaborators(*op).empty());
}

// Keeps what it needs: the load hands it over before anything wakes, so Awake sees it.
struct Listener : engine::Component {
  Radio* radio = nullptr;
  Antenna* antenna = nullptr;
  Radio* radioAtAwake = nullptr;
  void RequireFound(engine::Collaborators& need) const override {
    need.Need(&Listener::radio);
    need.Maybe(&Listener::antenna);  // listens by cable where there is no mast
  }
  void Awake() override { radioAtAwake = radio; }
};
TEST_REGISTER_COMPONENT(Listener, 0);

// A face that a component of a floor above puts on, found by type like the component.
struct Dial {
  static constexpr const char* kFoundAs = "TunerDesk";
  virtual int Frequency() const = 0;

 protected:
  ~Dial() = default;
};
struct TunerDesk : engine::Component, Dial {
  int Frequency() const override { return 99; }
};
TEST_REGISTER_COMPONENT(TunerDesk, 0);
struct Tuner : engine::Component {
  Dial* dial = nullptr;
  void RequireFound(engine::Collaborators& need) const override { need.Need(&Tuner::dial); }
};
TEST_REGISTER_COMPONENT(Tuner, 0);

TEST(RequiredFinds, WhatIsKeptIsHandedOverBeforeAnythingWakes) {
  struct Case {
    const char* name;
    const char* yaml;
    bool antenna;
  } cases[] = {
      {"both, the listener first and switched off",
       "objects:\n  - name: Home\n    active: false\n    components:\n      - type: Listener\n"
       "  - name: Shed\n    components:\n      - type: CarRadio\n      - type: Antenna\n",
       true},
      {"no antenna: it may go without",
       "objects:\n  - name: Home\n    components:\n      - type: Listener\n"
       "  - name: Shed\n    components:\n      - type: Radio\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine t;
    t.LoadYaml(c.yaml);
    engine::Scene& scene = t.GetScene();
    auto* listener = scene.Find<Listener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->radio, scene.Find<Radio>());
    EXPECT_EQ(listener->antenna != nullptr, c.antenna);
    if (listener->Object().ActiveSelf()) {
      EXPECT_EQ(listener->radioAtAwake, listener->radio);
    }
  }
}

TEST(RequiredFinds, AComponentBuiltInCodeGetsWhatItKeepsAsItWakes) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* radio = t.Make<Radio>("Shed");
  auto* listener = t.Make<Listener>("Home");
  EXPECT_EQ(listener->radioAtAwake, radio);
  EXPECT_EQ(listener->antenna, nullptr);
}

TEST(RequiredFinds, AFaceIsFoundOnItsComponentAndNamedByIt) {
  {
    testing_support::TestEngine t;
    t.LoadYaml(
        "objects:\n  - name: Desk\n    components:\n      - type: TunerDesk\n"
        "      - type: Tuner\n");
    auto* tuner = t.GetScene().Find<Tuner>();
    ASSERT_NE(tuner->dial, nullptr);
    EXPECT_EQ(tuner->dial->Frequency(), 99);
  }
  testing_support::TestEngine t;
  try {
    t.LoadYaml("objects:\n  - name: Desk\n    components:\n      - type: Tuner\n");
    ADD_FAILURE() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(e.Message(),
              "object 'Desk', component Tuner needs a TunerDesk in the scene; there is none");
  }
}

}  // namespace
