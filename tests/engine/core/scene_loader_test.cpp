// Scene files: what a good file builds, and one clear error for each kind of bad file.

#include "engine/core/scene_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/load_error.h"
#include "tests/support/test_engine.h"

namespace {

// A small asset type for the tests. Its loader is registered in the fixture below, and a Note
// pointer in a component is filled from a file name in the scene.
struct Note {
  static constexpr const char* kAssetKind = "note";
  std::string text;
};

// Has one member for each kind of value a scene file can set here: plain values, vectors, colours,
// references to objects and components, an asset and a list.
struct Fielded : engine::Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  engine::Vec3 where;
  engine::Color tint;
  engine::SceneObject* target = nullptr;
  Fielded* peer = nullptr;
  Note* note = nullptr;
  std::vector<engine::SceneObject*> many;
  // The strings are the keys used in the YAML, and they also appear in error messages and
  // overrides. A member not passed to the visitor could not be set from a scene file.
  void Fields(engine::FieldVisitor& f) override {
    f("flag", flag);
    f("count", count);
    f("speed", speed);
    f("label", label);
    f("where", where);
    f("tint", tint);
    f("target", target);
    f("peer", peer);
    f("note", note);
    f("many", many);
  }
};
TEST_REGISTER_COMPONENT(Fielded, 0);
struct Other : engine::Component {};
TEST_REGISTER_COMPONENT(Other, 0);

class SceneLoader : public ::testing::Test {
 protected:
  SceneLoader() {
    // Asset names such as note.txt are looked up below this folder of fixtures, unless a test sets
    // other roots.
    t.GetEngine().GetAssets().SetRoots({TEST_FIXTURES_DIR "/core"});
    t.GetEngine().GetAssets().RegisterLoader<Note>([](const std::string& path) {
      auto n = std::make_unique<Note>();
      // Reads only up to the first white space, so a text of several words would leave just the
      // first in the note.
      std::ifstream(path) >> n->text;
      return n;
    });
  }
  testing_support::TestEngine t;
};

// A refers to B and C, which stand later in the file, so references can only be resolved once the
// objects exist.
TEST_F(SceneLoader, BuildsObjectsComponentsAndReferences) {
  auto& s = t.LoadYaml(R"(
settings:
  socialPageUrl: https://example.org/studio
objects:
  - name: A
    tag: Vizer
    position: [1, 2, 3]
    scale: [0.5, 0.5]
    components:
      - type: Fielded
        flag: true
        count: 7
        speed: 0.36
        label: hello there
        where: [1, 2]
        tint: "#ff000080"
        target: B/C
        peer: B
        note: note.txt
        many: [B, C]
    children:
      - name: Hidden
        active: false
  - name: B
    components:
      - type: Fielded
        enabled: false
    children:
      - name: C
)");
  auto* a = s.FindObject("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag, "Vizer");
  EXPECT_EQ(a->localPosition, (engine::Vec3{1, 2, 3}));
  // The file gives two numbers for the scale. The missing third one becomes 1 here, but 0 for the
  // vector field "where" below.
  EXPECT_EQ(a->localScale, (engine::Vec3{0.5f, 0.5f, 1}));
  auto* f = a->GetComponent<Fielded>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->count, 7);
  EXPECT_FLOAT_EQ(f->speed, 0.36f);
  EXPECT_EQ(f->label, "hello there");
  EXPECT_EQ(f->where, (engine::Vec3{1, 2, 0}));
  // The last two digits of the colour are its alpha: hex 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(f->tint.a, 128 / 255.0f, 1e-6);
  // The file names the object by its path, B/C, and the lookup by the plain name C must find the
  // same one.
  EXPECT_EQ(f->target, s.FindObject("C"));
  // A component reference names the object that carries it. The loader picks the component of the
  // member's type, even one that is disabled.
  EXPECT_EQ(f->peer, s.FindObject("B")->GetComponent<Fielded>());
  EXPECT_FALSE(f->peer->enabled);
  ASSERT_NE(f->note, nullptr);
  EXPECT_EQ(f->note->text, "hello");
  EXPECT_EQ(f->many.size(), 2u);
  EXPECT_FALSE(s.FindObject("A/Hidden")->ActiveSelf());
  EXPECT_EQ(s.Setting("socialPageUrl"), "https://example.org/studio");
}

TEST_F(SceneLoader, BrokenFilesFailWithFileLineObjectAndField) {
  struct Case {
    const char* name;
    const char* yaml;
    int line;
    // Only a part of the full error text. An empty string matches anything, so the bad YAML row
    // checks just the line and the file.
    const char* message;
  } cases[] = {
      {"unknown component", "objects:\n  - name: A\n    components:\n      - type: Nope\n", 4,
       "object 'A': unknown component type 'Nope'"},
      {"unknown field",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        colour: 1\n", 5,
       "object 'A', component Fielded, field 'colour': unknown field of Fielded"},
      {"wrong type",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        count: lots\n", 5,
       "field 'count': expected a whole number, found \"lots\""},
      {"bad bool",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        flag: yes\n", 5,
       "field 'flag': expected true or false"},
      {"missing object",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        target: Ghost\n", 5,
       "field 'target': no object called 'Ghost'"},
      {"ambiguous name",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        target: Twin\n  - "
       "name: Twin\n  - name: Twin\n",
       5, "shared by several objects"},
      {"wrong component",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        peer: B\n  - name: "
       "B\n    components:\n      - type: Other\n",
       5, "object 'B' has no Fielded"},
      {"missing asset",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        note: gone.txt\n", 5,
       "field 'note': gone.txt: file not found"},
      {"vector size",
       "objects:\n  - name: A\n    components:\n      - type: Fielded\n        where: [1]\n", 5,
       "field 'where': expected a list of 2 or 3 numbers"},
      {"unknown object key", "objects:\n  - name: A\n    colour: red\n", 3,
       "object 'A': unknown key 'colour'"},
      {"object without name", "objects:\n  - tag: x\n", 2, "object without a name"},
      {"bad yaml", "objects:\n  - name: [unclosed\n", 3, ""},
      {"unknown section", "things: []\n", 1, "unknown section 'things'"},
  };
  for (const auto& c : cases) {
    try {
      // All rows use the same engine, so a refused file must not keep the next one from being
      // read.
      t.LoadYaml(c.yaml);
      ADD_FAILURE() << c.name << ": loaded";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.name << ": " << e.what();
      EXPECT_NE(e.File().find("scene_test_"), std::string::npos) << c.name;
    }
  }
}

// What a load gives: the objects' paths in order, or its error.
std::string Outcome(engine::Engine& e, const std::string& scene, engine::SceneFilesAhead* ahead) {
  // Turns both results of a load into one string, so that two loads can be compared whether they
  // succeed or fail. Each path is followed by a space, including the last.
  try {
    auto loaded = engine::LoadSceneFile(e, scene, ahead);
    std::string paths;
    for (const auto* o : loaded->AllObjects()) paths += o->Path() + " ";
    return paths;
  } catch (const engine::LoadError& err) {
    return std::string("error: ") + err.what();
  }
}

// Each main file is loaded twice, once directly and once from files parsed ahead, and both
// outcomes must be equal down to the error text.
TEST_F(SceneLoader, FilesParsedAheadLoadAsTheFilesThemselvesWouldWithTheSameFaults) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("scene_ahead_" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  auto put = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / "scenes" / name) << text;
  };
  put("a.yaml", "objects:\n  - name: A\n    children:\n      - name: A1\n");
  put("b.yaml", "include: [c.yaml]\nobjects:\n  - name: B\n");
  put("c.yaml", "objects:\n  - name: C\n");
  put("bad.yaml", "objects:\n  - name: [unclosed\n");
  struct Case {
    const char* name;
    const char* main;
    const char* expected;  // the start of the outcome
  } cases[] = {
      {"nested includes", "include: [a.yaml, b.yaml]\nobjects:\n  - name: Main\n",
       "Main A A/A1 B C "},
      {"a file included twice", "include: [c.yaml, c.yaml]\n", "C C "},
      {"a file that does not parse", "include: [a.yaml, bad.yaml, b.yaml]\n", "error: "},
      {"a file that is missing", "include: [a.yaml, gone.yaml]\n", "error: "},
      {"a main file that does not parse", "objects: [\n", "error: "},
  };
  t.GetEngine().GetAssets().SetRoots({dir.string()});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Main.yaml is rewritten for each row, so the files must be parsed ahead after this, not once
    // before the loop.
    put("Main.yaml", c.main);
    const std::string alone = Outcome(t.GetEngine(), "Main", nullptr);
    // rfind from position 0 tests for a prefix. For the faulty rows "error: " shows only that the
    // load failed; the comparison below covers the rest of the message.
    EXPECT_EQ(alone.rfind(c.expected, 0), 0u) << alone;
    engine::SceneFilesAhead ahead({dir.string()}, "Main");
    EXPECT_EQ(Outcome(t.GetEngine(), "Main", &ahead), alone);
  }
  fs::remove_all(dir);
}

TEST_F(SceneLoader, MissingSceneNamesItself) {
  try {
    engine::LoadSceneFile(t.GetEngine(), "Nowhere");
    FAIL();
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scene \"Nowhere\" not found"), std::string::npos);
  }
}

// The failure shows up after the next step as a quit request with a stored message, not as an
// exception the caller has to catch.
TEST_F(SceneLoader, ASceneThatFailsToLoadDuringPlayEndsTheGameAsAFailure) {
  auto& s = t.LoadYaml("objects:\n  - name: A\n");
  t.GetEngine().LoadScene("Nowhere");
  t.Step();
  EXPECT_TRUE(t.GetEngine().QuitRequested());
  EXPECT_NE(t.GetEngine().Failure().find("scene \"Nowhere\" not found"), std::string::npos)
      << t.GetEngine().Failure();
  EXPECT_EQ(t.GetEngine().CurrentScene(), &s) << "the scene that played stays until the end";
}

TEST_F(SceneLoader, OverridesSetAFieldOfEveryComponentOfAType) {
  // An override is a type, a field and a value as text. It is added before the load, and the file
  // leaves out the flag, which starts as false, so true can only come from here.
  t.GetEngine().Overrides().push_back({"Fielded", "flag", "true"});
  auto& s = t.LoadYaml("objects:\n  - name: A\n    components:\n      - type: Fielded\n");
  EXPECT_TRUE(s.FindObject("A")->GetComponent<Fielded>()->flag);
}

// The template refers to its own child and to an object beside it, and a copy must treat the two
// differently. It must also be active although its template is not.
TEST_F(SceneLoader, CopiesOfATemplateAreActiveAndPointIntoThemselves) {
  auto& s = t.LoadYaml(R"(
objects:
  - name: Template
    active: false
    components:
      - type: Fielded
        count: 3
        target: Template/Inner
        peer: Outside
    children:
      - name: Inner
  - name: Outside
    components:
      - type: Fielded
)");
  auto* templ = s.FindObject("Template");
  auto* copy = s.Instantiate(*templ);
  EXPECT_TRUE(copy->ActiveSelf());
  auto* f = copy->GetComponent<Fielded>();
  EXPECT_EQ(f->count, 3);
  EXPECT_EQ(f->target, copy->FindChild("Inner")) << "inner references follow the copy";
  EXPECT_EQ(f->peer, s.FindObject("Outside")->GetComponent<Fielded>()) << "outer ones stay";
}

}  // namespace
