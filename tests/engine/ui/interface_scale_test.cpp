// The interface grown about its anchors on a small screen: which screens are phones, and
// where grown buttons are drawn and hit.

#include "engine/ui/interface_scale.h"

#include <gtest/gtest.h>

#include "engine/core/load_error.h"
#include "engine/ui/ui.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vec2;

TEST(InterfaceScaleFor, OnlyScreensSmallInTheHandGrow) {
  const Vec2 design{1920, 1080};
  struct Case {
    Vec2 css;
    float scale;
  } cases[] = {
      {{844, 390}, 0.56f / (390.0f / 1080)},  // a phone held sideways: letterboxed by height
      {{740, 360}, 0.56f / (360.0f / 1080)},
      {{600, 400}, 0.56f / (600.0f / 1920)},  // narrower than 16:9: limited by width
      {{1024, 768}, 1},                       // a tablet
      {{1280, 720}, 1},                       // a desktop window
      {{640, 500}, 1},                        // just not small
      {{300, 120}, 2},                        // never past twice the design size
      {{0, 0}, 1},                            // no page yet
  };
  for (const Case& c : cases)
    EXPECT_NEAR(engine::InterfaceScaleFor(c.css, design), c.scale, 1e-4)
        << c.css.x << "x" << c.css.y;
}

// A column of two rows 100 apart grown about its middle, a corner button grown about its
// corner, a wide panel capped, and a button outside every group.
constexpr const char* kCanvas = R"(objects:
  - name: Canvas
    components:
      - {type: Canvas}
    children:
      - name: Upper
        position: [-500, 50, 0]
        components:
          - {type: ScalesWithInterface, anchor: [-500, 0]}
          - {type: Image, size: [400, 80]}
      - name: Lower
        position: [-500, -50, 0]
        components:
          - {type: ScalesWithInterface, anchor: [-500, 0]}
          - {type: Image, size: [400, 80]}
      - name: Corner
        position: [900, 500, 0]
        components:
          - {type: ScalesWithInterface, anchor: [960, 540]}
          - {type: Image, size: [80, 80]}
      - name: Panel
        position: [0, 0, 0]
        components:
          - {type: ScalesWithInterface, maxScale: 1.2}
        children:
          - name: PanelRow
            position: [300, 200, 0]
            components:
              - {type: Image, size: [100, 50]}
      - name: Plain
        position: [500, -300, 0]
        components:
          - {type: Image, size: [100, 100]}
)";

struct Drawn {
  Vec2 lo, hi;
};

Drawn Rect(engine::Scene& scene, const char* path) {
  Vec2 c[4];
  scene.FindObject(path)->GetComponent<engine::Image>()->Corners(c);
  return {c[0], c[2]};
}

TEST(ScalesWithInterface, GroupsGrowAboutTheirAnchorsAndAreHitWhereTheyAreDrawn) {
  struct Case {
    const char* path;
    float scale;
    Drawn rect;
  } cases[] = {
      // At the design size everything is where the scene puts it.
      {"Canvas/Upper", 1, {{-700, 10}, {-300, 90}}},
      {"Canvas/Corner", 1, {{860, 460}, {940, 540}}},
      // The column grows about its middle: the rows move apart as they grow, no overlap.
      {"Canvas/Upper", 1.5f, {{-800, 15}, {-200, 135}}},
      {"Canvas/Lower", 1.5f, {{-800, -135}, {-200, -15}}},
      // The corner keeps its edges: 20 px in from them, grown to 30.
      {"Canvas/Corner", 1.5f, {{810, 420}, {930, 540}}},
      // A child of a capped group grows only as far as the cap.
      {"Canvas/Panel/PanelRow", 1.5f, {{300, 210}, {420, 270}}},
      // Outside every group nothing grows.
      {"Canvas/Plain", 1.5f, {{450, -350}, {550, -250}}},
  };
  testing_support::TestEngine t;
  t.LoadYaml(kCanvas);
  for (const Case& c : cases) {
    t.GetEngine().Config().uiScale = c.scale;
    Drawn d = Rect(t.GetScene(), c.path);
    SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.scale));
    EXPECT_NEAR(d.lo.x, c.rect.lo.x, 1e-3);
    EXPECT_NEAR(d.lo.y, c.rect.lo.y, 1e-3);
    EXPECT_NEAR(d.hi.x, c.rect.hi.x, 1e-3);
    EXPECT_NEAR(d.hi.y, c.rect.hi.y, 1e-3);
    // A tap inside the drawn rectangle, near its edge, lands on it.
    Vec2 inside{d.hi.x - 2, d.hi.y - 2};
    engine::Graphic* hit = engine::UiSystem::HitTest(t.GetScene(), inside);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Object().Path(), t.GetScene().FindObject(c.path)->Path());
  }
}

TEST(ScalesWithInterface, ACapBelowOneIsRejected) {
  testing_support::TestEngine t;
  EXPECT_THROW(t.LoadYaml(R"(objects:
  - name: Panel
    components:
      - {type: ScalesWithInterface, maxScale: 0.5}
)"),
               engine::LoadError);
}

}  // namespace
