/*
 * Checks the mappings between window pixels, design pixels, canvas points and world points.
 * Letterbox fits the whole design picture into the window with one scale and centres it between
 * bars; the camera's conversions go through the same fit and then apply its position and
 * orthographicSize, which is half the picture's height in world units. The design size comes from
 * the scene, so changing that setting moves all these results together. The canvas has its origin
 * at the picture's centre, unlike window and design pixels. The last test covers how a scene's
 * active camera is chosen.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/load_error.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Camera;
using engine::Letterbox;
using engine::Vec2;
using testing_support::TestEngine;

constexpr float kEps = 1e-3f;

// Window pixels (origin bottom-left) to design pixels and to world points, for a camera at
// (10, 2) with orthographic size 5: one design pixel is 10/1080 world units.
TEST(Letterbox, MapsWindowPixelsToDesignAndWorld) {
  // In the left bar case the scale is 1 and each bar is (2560 - 1920) / 2 = 320 wide, so pixel 160
  // becomes design x -160. Points in the bars are carried on past the picture's edge, not clamped
  // to it.
  struct Case {
    const char* what;
    Vec2 window, pixel, design, world;
  } cases[] = {
      {"design size, centre", {1920, 1080}, {960, 540}, {960, 540}, {10, 2}},
      {"design size, corner", {1920, 1080}, {0, 0}, {0, 0}, {10 - 960 * 10.0f / 1080, -3}},
      {"smaller, same shape", {1280, 720}, {640, 360}, {960, 540}, {10, 2}},
      {"smaller, far corner", {1280, 720}, {1280, 720}, {1920, 1080}, {10 + 960 * 10.0f / 1080, 7}},
      {"wide: bars left and right", {2560, 1080}, {320, 0}, {0, 0}, {10 - 960 * 10.0f / 1080, -3}},
      {"wide, centre", {2560, 1080}, {1280, 540}, {960, 540}, {10, 2}},
      {"wide, in the left bar",
       {2560, 1080},
       {160, 540},
       {-160, 540},
       {10 - 1120 * 10.0f / 1080, 2}},
      {"square: bars top and bottom",
       {1080, 1080},
       {0, 236.25f},
       {0, 0},
       {10 - 960 * 10.0f / 1080, -3}},
      {"square, centre", {1080, 1080}, {540, 540}, {960, 540}, {10, 2}},
      {"one pixel", {1, 1}, {0.5f, 0.5f}, {960, 540}, {10, 2}},
  };
  TestEngine t;
  // No settings are given here, and the expected values count on the 1920x1080 design size that
  // such a scene has.
  t.NewScene();
  Camera* cam = t.Make<Camera>("camera");
  cam->Object().localPosition = {10, 2, -10};
  cam->orthographicSize = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the square window the scale is 1080 / 1920 = 0.5625. The picture is then 607.5 high and
    // the lower bar (1080 - 607.5) / 2 = 236.25, which is why that pixel is design y 0.
    Vec2 d = Letterbox::For(c.window, t.GetScene().DesignSize()).WindowToDesign(c.pixel);
    EXPECT_NEAR(d.x, c.design.x, kEps);
    EXPECT_NEAR(d.y, c.design.y, kEps);
    Vec2 w = cam->ScreenToWorld(c.pixel, c.window);
    EXPECT_NEAR(w.x, c.world.x, kEps);
    EXPECT_NEAR(w.y, c.world.y, kEps);
  }
}

TEST(Letterbox, ZeroSizedWindowIsHarmless) {
  // Going from window to design pixels means dividing by the scale, so it has to stay above 0 even
  // when the window has no area.
  Letterbox box = Letterbox::For({0, 0}, {1920, 1080});
  EXPECT_GT(box.scale, 0);
}

// The picture's size is the scene's: the letterbox, the canvas and the cameras follow it.
TEST(DesignResolution, ComesFromTheScenesSetting) {
  TestEngine t;
  engine::Scene& scene = t.LoadYaml(R"(settings:
  designResolution: 1280x1024
objects:
  - name: camera
    position: [0, 0, -10]
    components:
      - {type: Camera, orthographicSize: 4}
)");
  EXPECT_EQ(scene.DesignSize(), (Vec2{1280, 1024}));
  EXPECT_EQ(t.GetEngine().DesignSize(), (Vec2{1280, 1024}));
  // A 1280x720 window holds the 5:4 picture at 720/1024 with bars at the sides.
  const Vec2 window{1280, 720};
  const Letterbox box = Letterbox::For(window, scene.DesignSize());
  EXPECT_NEAR(box.scale, 720.0f / 1024, kEps);
  // The height is the tighter fit: the picture is 1280 * 720 / 1024 = 900 wide, which leaves a bar
  // of 190 on each side.
  EXPECT_NEAR(box.offset.x, (1280 - 1280 * 720.0f / 1024) / 2, kEps);
  // The offset is the picture's lower left corner in the window, so on the canvas it is minus half
  // the design size.
  const Vec2 corner = engine::UiSystem::WindowToCanvas(scene, box.offset, window);
  EXPECT_NEAR(corner.x, -640, kEps);
  EXPECT_NEAR(corner.y, -512, kEps);
  const Vec2 back = box.CanvasToWindow(corner);
  EXPECT_NEAR(back.x, box.offset.x, kEps);
  // The top of the picture is the camera's top: 4 world units above its centre.
  Camera* cam = scene.Find<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_NEAR(cam->ScreenToWorld({640, 720}, window).y, 4, kEps);
  // The half width in world units is 4 * 1280 / 1024 = 5, and that point lands on the picture's
  // right edge, at 190 + 900 = 1090.
  EXPECT_NEAR(cam->WorldToScreen({4 * 1280.0f / 1024, 0}, window).x,
              box.offset.x + 1280 * box.scale, kEps);
}

TEST(DesignResolution, AValueThatIsNotWidthByHeightIsRefusedWithItsLine) {
  // Both numbers must be there, whole, above zero and not too large, with nothing before, between
  // or after them but the x.
  for (const char* bad : {"1920", "1920x", "x1080", "1920x1080x2", "1920 x 1080", "0x1080",
                          "1920x99999", "wide", "-1920x1080", "1920.5x1080"}) {
    SCOPED_TRACE(bad);
    TestEngine t;
    try {
      t.LoadYaml(std::string("settings:\n  designResolution: \"") + bad + "\"\nobjects: []\n");
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      // The setting stands on the second line of the text, below "settings:".
      EXPECT_EQ(e.Line(), 2);
      EXPECT_NE(e.Message().find("designResolution must be WIDTHxHEIGHT"), std::string::npos)
          << e.what();
    }
  }
}

TEST(Camera, ScreenAndWorldRoundTrip) {
  struct Case {
    Vec2 window;
    engine::Vec3 position;
    float size;
  } cases[] = {
      {{1920, 1080}, {0, 0, 0}, 5},
      {{1280, 720}, {149.8f, 40, -10}, 2.9f},
      {{2560, 1080}, {-4.6f, -5, 0}, 1.5f},
      {{800, 1200}, {33, 6.34f, 0}, 7},
      {{1, 1}, {1, 1, 0}, 5},
  };
  const Vec2 points[] = {{0, 0}, {3.5f, -2}, {-12, 8.25f}, {150, 40}};
  TestEngine t;
  t.NewScene();
  Camera* cam = t.Make<Camera>("camera");
  for (const Case& c : cases) {
    // No frame is stepped after these changes, so the conversions must use the camera's values as
    // they are at the call.
    cam->Object().localPosition = c.position;
    cam->orthographicSize = c.size;
    for (Vec2 p : points) {
      Vec2 back = cam->ScreenToWorld(cam->WorldToScreen(p, c.window), c.window);
      // The tolerance grows with the coordinate, from 0.001 at 0 to 0.151 at 150. In the 1x1
      // window one pixel spans many world units, so small rounding errors in the pixel come back
      // enlarged.
      EXPECT_NEAR(back.x, p.x, 1e-3f * (1 + std::abs(p.x)));
      EXPECT_NEAR(back.y, p.y, 1e-3f * (1 + std::abs(p.y)));
    }
  }
  // The camera's own point is the picture's centre.
  cam->Object().localPosition = {4, 5, 0};
  Vec2 centre = cam->WorldToScreen({4, 5}, {1280, 720});
  EXPECT_NEAR(centre.x, 640, kEps);
  EXPECT_NEAR(centre.y, 360, kEps);
}

TEST(Camera, ActiveIsTheEnabledOneOnAnActiveObject) {
  TestEngine t;
  t.NewScene();
  Camera* a = t.Make<Camera>("a");
  Camera* b = t.Make<Camera>("b");
  // With both cameras eligible, the one made first is chosen.
  EXPECT_EQ(Camera::Active(t.GetScene()), a);
  a->Object().SetActive(false);
  EXPECT_EQ(Camera::Active(t.GetScene()), b);
  b->enabled = false;
  // Having no eligible camera is a valid state and gives null, so a caller has to check for it.
  EXPECT_EQ(Camera::Active(t.GetScene()), nullptr);
}

}  // namespace
