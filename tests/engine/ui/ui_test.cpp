// The UI toolkit: fades against game time, fill amounts and their drawing, pointer hits
// through the letterbox, buttons and the panels that block them, and group lookups.

#include "engine/ui/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/load_error.h"
#include "engine/ui/modal_panel.h"
#include "tests/engine/ui/recording_draw_context.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vec2;

// Drives the UI toolkit through a headless test engine and compares what it draws, fades and
// clicks with values worked out by hand. The fade tests set a target and let frames run. The
// drawing tests hand a graphic a recording context and read back its quads and meshes. The pointer
// tests share a fixture that turns canvas points into window pixels, feeds them in as mouse or
// touch input and steps the engine. A button then calls the component below by its registered
// names, and its hit count shows whether the press arrived.
struct UiClickCounter : engine::Component {
  int hits = 0;
  void Hit() { ++hits; }
};
// A button names its target as text, so the component and its operation are registered under the
// same words that onClickComponent and onClickAction carry in the tests.
TEST_REGISTER_COMPONENT(UiClickCounter, 0);
TEST_REGISTER_ACTION(UiClickCounter, Hit);

// ---------------------------------------------------------------------------------------
// Cross-fades

struct FadeEvent {
  // Counted from the start of the scene, not from the event before. Events have to be listed in
  // rising order because the loop can run time forward but not back; equal times run no frame in
  // between.
  double at;        // game seconds
  bool fade;        // start a fade, else check the factor
  float alpha = 0;  // fade target, or the expected factor
  // Read when starting a fade and left at 0 for checks. Zero or a negative value makes the fade
  // take effect at once.
  float duration = 0;
};
struct FadeCase {
  // Becomes the last part of the test's name, so it has to be unique among the cases and made of
  // letters, digits or underscores.
  const char* name;
  std::vector<FadeEvent> events;
};

class CrossFade : public ::testing::TestWithParam<FadeCase> {};

TEST_P(CrossFade, FollowsGameTime) {
  // 1/8 s frames keep the times exact.
  testing_support::TestEngine t({}, 0.125f);
  t.NewScene();
  auto* img = t.Make<engine::Image>("img");
  for (const FadeEvent& e : GetParam().events) {
    // From 1 s to an event at 1.5 s this runs 0.5 s, four frames. With equal times nothing runs,
    // so a check right after a fade reads the factor before any of the fade has passed.
    if (e.at > t.Now()) t.Run(e.at - t.Now());
    // An event time that is no multiple of 1/8 s stops the case here, instead of showing up later
    // as a wrong factor.
    ASSERT_NEAR(t.Now(), e.at, 1e-9);
    if (e.fade)
      img->CrossFadeAlpha(e.alpha, e.duration);
    else
      EXPECT_NEAR(img->FadeFactor(), e.alpha, 1e-5) << "at " << e.at << " s";
  }
}

// A new fade starts from the factor reached so far. In the restart case, 1 to 0 over 2 s stands at
// 0.5 after 1 s; going to 1 over 1 s from there gives 0.75 half a second later. From 0.4 to 1 over
// 0.5 s, the halfway value is 0.4 + 0.6 / 2 = 0.7. The cancelled fade is looked at again at 3 s,
// where it would have stood at 0.25 had it gone on.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrossFade,
    ::testing::Values(
        FadeCase{"ZeroSecondsSetsAtOnce",
                 {{0.5, false, 1}, {0.5, true, 0, 0}, {0.5, false, 0}, {2.0, false, 0}}},
        FadeCase{"NegativeDurationSetsAtOnce", {{0.25, true, 0.4f, -1}, {0.25, false, 0.4f}}},
        FadeCase{"LinearToTheEndAndHolds",
                 {{1, true, 0, 2},
                  {1, false, 1},
                  {1.5, false, 0.75f},
                  {2, false, 0.5f},
                  {3, false, 0},
                  {10, false, 0}}},
        FadeCase{"RestartMidwayStartsFromTheCurrentValue",
                 {{0, true, 0, 2},
                  {1, false, 0.5f},
                  {1, true, 1, 1},
                  {1, false, 0.5f},
                  {1.5, false, 0.75f},
                  {2, false, 1},
                  {4, false, 1}}},
        FadeCase{
            "ZeroSecondsCancelsARunningFade",
            {{0, true, 0, 4}, {1, false, 0.75f}, {1, true, 1, 0}, {1, false, 1}, {3, false, 1}}},
        FadeCase{"UpFromAPartialValue",
                 {{0, true, 0.4f, 0}, {0.5, true, 1, 0.5f}, {0.75, false, 0.7f}, {1, false, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CrossFadeFactor, IsSeparateFromTheColourAlpha) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* img = t.Make<engine::Image>("img");
  img->color = {1, 0, 0, 0.5f};
  img->CrossFadeAlpha(0.5f, 0);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f) << "a fade never writes the colour";
  EXPECT_FLOAT_EQ(img->FadeFactor(), 0.5f);
  EXPECT_FLOAT_EQ(img->VisibleAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(img->DrawColor().a, 0.25f);

  img->color.a = 0;  // a colour change leaves the factor alone
  EXPECT_FLOAT_EQ(img->FadeFactor(), 0.5f);
  EXPECT_FLOAT_EQ(img->VisibleAlpha(), 0);

  // With the colour back at full alpha the product is 1 * 2 = 2, so the 1 read from DrawColor can
  // come only from the limit on what is drawn.
  img->color.a = 1;
  img->CrossFadeAlpha(2, 0);  // targets above 1 are kept; what is drawn is held at 1
  EXPECT_FLOAT_EQ(img->FadeFactor(), 2);
  EXPECT_FLOAT_EQ(img->DrawColor().a, 1);
}

TEST(CrossFadeFactor, RunsOnWhileTheObjectIsSwitchedOff) {
  testing_support::TestEngine t({}, 0.125f);
  t.NewScene();
  auto* img = t.Make<engine::Image>("img");
  img->CrossFadeAlpha(0, 1);
  img->Object().SetActive(false);
  // Two seconds cover the whole one-second fade while the object is off. A fade that paused with
  // its object would still read 1 after the switch back on.
  t.Run(2);
  img->Object().SetActive(true);
  EXPECT_FLOAT_EQ(img->FadeFactor(), 0);
}

TEST(CrossFadeFactor, ScaledTimeDrivesIt) {
  testing_support::TestEngine t({}, 0.125f);
  t.NewScene();
  auto* img = t.Make<engine::Image>("img");
  t.GetEngine().Time().timeScale = 0.5f;
  img->CrossFadeAlpha(0, 1);
  // Eight frames of 0.125 s at half speed pass 0.5 game seconds, half of the one-second fade. A
  // fade on real time would already be at 0.
  t.Step(8);  // one real second, half a game second
  EXPECT_NEAR(img->FadeFactor(), 0.5f, 1e-5);
}

// A band hung on a label shares the label's fade both ways, under its own colour, and comes
// back switched on at the label's strength.
TEST(FadesWith, TakesTheOtherGraphicsFadeUnderItsOwnColour) {
  testing_support::TestEngine t({}, 0.125f);
  t.LoadYaml(R"(objects:
  - name: label
    components:
      - {type: Image}
    children:
      - name: band
        components:
          - {type: Image, color: [0, 0, 0, 0.8]}
          - {type: FadesWith, graphic: label}
)");
  auto* label = t.GetScene().FindObject("label")->GetComponent<engine::Image>();
  auto* band = t.GetScene().FindObject("label/band")->GetComponent<engine::Image>();
  t.Step();
  // The rows build on each other, since a fade starts where the last one stopped. The label goes
  // to 0.5, then 0, then 0.25 (half a second of a two-second rise), then 1; times the band's own
  // 0.8 that is 0.4, 0, 0.2 and 0.8.
  struct Step {
    float fadeTo, over, run;
    float bandAlpha;  // drawn, after run seconds
  } steps[] = {{0, 2, 1, 0.4f}, {0, 2, 2, 0}, {1, 2, 0.5f, 0.2f}, {1, 2, 2, 0.8f}};
  for (const Step& s : steps) {
    label->CrossFadeAlpha(s.fadeTo, s.over);
    t.Run(s.run);
    EXPECT_NEAR(band->DrawColor().a, s.bandAlpha, 1e-4) << "fading to " << s.fadeTo;
  }
  // The band is a child of the label, so it goes off and on with it. If it came back with a factor
  // of its own it would be drawn at 0.8 over an invisible label.
  label->CrossFadeAlpha(0, 0);
  label->Object().SetActive(false);
  t.Step();
  label->Object().SetActive(true);
  t.Step();
  EXPECT_NEAR(band->DrawColor().a, 0, 1e-4);
}

// A label switched on with its band in the middle of a frame (after the updates, before the
// drawing) shows the band at the label's strength in that very frame, not at what it had
// before.
TEST(FadesWith, ABandSwitchedOnWithItsLabelIsAtTheLabelsStrengthAtOnce) {
  testing_support::TestEngine t({}, 0.125f);
  t.LoadYaml(R"(objects:
  - name: label
    active: false
    components:
      - {type: Image}
    children:
      - name: band
        components:
          - {type: Image}
          - {type: FadesWith, graphic: label}
)");
  engine::SceneObject* label = t.GetScene().FindObject("label");
  auto* band = t.GetScene().FindObject("label/band")->GetComponent<engine::Image>();
  t.Step();
  label->GetComponent<engine::Image>()->CrossFadeAlpha(0, 0);
  label->SetActive(true);
  EXPECT_NEAR(band->DrawColor().a, 0, 1e-4);
}

TEST(FadesWith, WithoutTheOtherGraphicTheSceneDoesNotLoad) {
  testing_support::TestEngine t;
  // Caught by hand rather than with EXPECT_THROW so that the text can be checked too: it has to
  // name the field and say what is wrong with it.
  try {
    t.LoadYaml(
        "objects:\n  - name: band\n    components:\n      - {type: Image}\n"
        "      - {type: FadesWith}\n");
    ADD_FAILURE() << "loaded";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("field 'graphic': is empty"), std::string::npos)
        << e.what();
  }
}

// ---------------------------------------------------------------------------------------
// Fill amounts

TEST(FillAmount, IsClampedToZeroOne) {
  // NaN has to become 0. Comparisons with NaN are false, so a clamp written as two plain
  // comparisons would hand it through unchanged.
  struct Case {
    float in, out;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {NAN, 0}, {INFINITY, 1}};
  testing_support::TestEngine t;
  t.NewScene();
  auto* img = t.Make<engine::Image>("circle");
  for (const Case& c : cases) {
    img->SetFillAmount(c.in);
    EXPECT_FLOAT_EQ(img->FillAmount(), c.out) << "in " << c.in;
  }
  // Growing past 1 the way a hold fills the circle stops at 1 exactly.
  img->SetFillAmount(0.99f);
  // 0.99 + 0.0175 is 1.0075, so this step overshoots and the 1 comes from the clamp, not from the
  // sum. The check that follows is exact for that reason.
  img->SetFillAmount(img->FillAmount() + 1.05f / 60);
  EXPECT_EQ(img->FillAmount(), 1.0f);
}

TEST(FillAmount, SceneValueIsClampedAndBadMethodIsALoadError) {
  testing_support::TestEngine t;
  t.LoadYaml(R"(
objects:
  - name: circle
    components:
      - {type: Image, fillMethod: radial, fillAmount: 3}
)");
  // A value from scene data does not pass through SetFillAmount in this test, yet 3 has to end up
  // as 1 just the same.
  EXPECT_EQ(t.GetScene().FindObject("circle")->GetComponent<engine::Image>()->FillAmount(), 1.0f);
  try {
    t.LoadYaml(R"(
objects:
  - name: circle
    components:
      - {type: Image, fillMethod: diagonal}
)");
    FAIL() << "expected a LoadError";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("fillMethod"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("circle"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("diagonal"), std::string::npos) << e.what();
    EXPECT_EQ(e.Line(), 5) << "the line of the field, in the scene's own file: " << e.what();
    EXPECT_NE(e.File().find(".yaml"), std::string::npos) << e.File();
  }
}

// Sums half the absolute cross product of each index triple. Taking the absolute value makes the
// winding irrelevant, and triangles that overlap count twice, so a folded fan shows as too much
// area. An empty mesh gives 0, and one or two leftover indices are ignored.
float MeshArea(const testing_support::RecordingDrawContext::MeshCall& m) {
  float area = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    Vec2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
         c = m.vertices[m.indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
  }
  return area;
}

TEST(RadialFill, CoversTheSweptPartOfTheRectangleClockwiseFromTheTop) {
  // A 2x2 square: at eighths of a turn the swept area is that share of the square. At 0.3
  // the sweep ends 18 degrees below the right edge's middle: 1/4 + tan(18°)/8; at 0.9 it
  // stops 36 degrees short of the top: 1 - tan(36°)/8.
  struct Case {
    float fill, share;
  } cases[] = {{0.125f, 0.125f}, {0.25f, 0.25f}, {0.3f, 0.25f + std::tan(0.314159265f) / 8},
               {0.5f, 0.5f},     {0.75f, 0.75f}, {0.9f, 1 - std::tan(0.628318531f) / 8}};
  testing_support::TestEngine t;
  t.NewScene();
  auto* img = t.Make<engine::Image>("circle");
  img->size = {2, 2};
  img->fillMethod = engine::FillMethod::Radial;
  for (const Case& c : cases) {
    testing_support::RecordingDrawContext ctx;
    img->SetFillAmount(c.fill);
    img->Draw(ctx);
    ASSERT_EQ(ctx.meshes.size(), 1u) << c.fill;
    const auto& m = ctx.meshes[0];
    EXPECT_NEAR(MeshArea(m) / 4, c.share, 1e-4) << c.fill;
    // Fan: the centre, then the top middle, then clockwise (to the right first).
    EXPECT_NEAR(m.vertices[0].position.x, 0, 1e-6);
    EXPECT_NEAR(m.vertices[1].position.x, 0, 1e-6);
    EXPECT_NEAR(m.vertices[1].position.y, 1, 1e-6);
    EXPECT_GT(m.vertices[2].position.x, 0);
    EXPECT_NEAR(m.vertices[1].uv.x, 0.5f, 1e-6);
    EXPECT_NEAR(m.vertices[1].uv.y, 0, 1e-6) << "v counts from the picture's top";
    for (const auto& v : m.vertices) {
      EXPECT_LE(std::fabs(v.position.x), 1 + 1e-5);
      EXPECT_LE(std::fabs(v.position.y), 1 + 1e-5);
    }
  }
}

TEST(RadialFill, EmptyDrawsNothingAndFullDrawsTheWholeImage) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* img = t.Make<engine::Image>("circle");
  img->fillMethod = engine::FillMethod::Radial;
  testing_support::RecordingDrawContext ctx;
  img->SetFillAmount(0);
  img->Draw(ctx);
  EXPECT_TRUE(ctx.quads.empty());
  EXPECT_TRUE(ctx.meshes.empty());
  img->SetFillAmount(1);
  img->Draw(ctx);
  EXPECT_EQ(ctx.quads.size(), 1u);
}

TEST(HorizontalFill, CutsTheRectangleAndTheTextureFromTheLeft) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* img = t.Make<engine::Image>("bar");
  img->size = {10, 2};
  img->fillMethod = engine::FillMethod::Horizontal;
  img->SetFillAmount(0.3f);
  testing_support::RecordingDrawContext ctx;
  img->Draw(ctx);
  ASSERT_EQ(ctx.quads.size(), 1u);
  EXPECT_FLOAT_EQ(ctx.quads[0].corners[0].x, -5);
  EXPECT_FLOAT_EQ(ctx.quads[0].corners[1].x, -2);
  EXPECT_FLOAT_EQ(ctx.quads[0].uvMax.x, 0.3f);
}

TEST(GraphicDraw, ColourTimesFadeAndNothingWhenInvisible) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* raw = t.Make<engine::RawImage>("cog");
  raw->color = {0.5f, 1, 1, 0.8f};
  raw->CrossFadeAlpha(0.5f, 0);
  testing_support::RecordingDrawContext ctx;
  raw->Draw(ctx);
  ASSERT_EQ(ctx.quads.size(), 1u);
  // 0.8 from the colour times the fade of 0.5. Red stays at 0.5, as the fade acts on alpha alone.
  EXPECT_FLOAT_EQ(ctx.quads[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(ctx.quads[0].color.r, 0.5f);
  raw->CrossFadeAlpha(0, 0);
  // Without this the quad from the first draw would still be in the list and the empty check would
  // fail.
  ctx.Clear();
  raw->Draw(ctx);
  EXPECT_TRUE(ctx.quads.empty());
}

// ---------------------------------------------------------------------------------------
// Canvas space and the letterbox

TEST(CanvasSpace, WindowPixelsMapThroughTheLetterbox) {
  // Window pixels and canvas points both count y upwards here: pixel (0, 0) is the bottom left
  // corner, (-960, -540) on the canvas. In a 1280x720 window one pixel is 1.5 canvas units, so 200
  // right and 100 down of the middle is (300, -150). The square window shows a picture 562.5 high,
  // which leaves bars of (1000 - 562.5) / 2 = 218.75.
  struct Case {
    Vec2 window, pixel, canvas;
  } cases[] = {
      {{1920, 1080}, {960, 540}, {0, 0}},
      {{1920, 1080}, {0, 0}, {-960, -540}},
      {{1280, 720}, {1280, 720}, {960, 540}},
      {{1280, 720}, {640 + 200, 360 - 100}, {300, -150}},
      // A square window: bars above and below, the picture 1000 x 562.5 in the middle.
      {{1000, 1000}, {500, 500}, {0, 0}},
      {{1000, 1000}, {0, 218.75f}, {-960, -540}},
      // A wide window: bars at the sides.
      {{2560, 1080}, {320, 0}, {-960, -540}},
  };
  testing_support::TestEngine t;
  const engine::Scene& scene = t.NewScene();  // states no design resolution: 1920x1080
  for (const Case& c : cases) {
    Vec2 p = engine::UiSystem::WindowToCanvas(scene, c.pixel, c.window);
    EXPECT_NEAR(p.x, c.canvas.x, 1e-3) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(p.y, c.canvas.y, 1e-3) << c.window.x << "x" << c.window.y;
  }
}

TEST(CanvasSpace, TheCanvasObjectsOwnTransformIsTakenOut) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* canvas = t.Make<engine::Canvas>("canvas");
  // An offset and scale that would be plain to see in the results: left in, the image's left edge
  // would come out near 12.9 instead of 90.
  canvas->Object().localPosition = {12, -3, 0};
  canvas->Object().localScale = {0.01f, 0.01f, 1};
  auto* group = t.GetScene().CreateObject("group", &canvas->Object());
  group->localPosition = {100, 50, 0};
  group->localScale = {2, 2, 1};
  auto* img = t.Make<engine::Image>("img", group);
  img->size = {10, 20};
  EXPECT_TRUE(img->OnCanvas());
  Vec2 c[4];
  img->Corners(c);
  // The group's scale of 2 turns the 10 x 20 image into 20 x 40 around (100, 50), so x runs from
  // 90 to 110 and y from 30 to 70. Corner 0 is the lower left and corner 2 the upper right.
  EXPECT_NEAR(c[0].x, 90, 1e-3);
  EXPECT_NEAR(c[0].y, 30, 1e-3);
  EXPECT_NEAR(c[2].x, 110, 1e-3);
  EXPECT_NEAR(c[2].y, 70, 1e-3);
  EXPECT_TRUE(img->Contains({109, 69}));
  EXPECT_FALSE(img->Contains({111, 50}));

  // Made without a parent, so there is no canvas above it.
  auto* world = t.Make<engine::Image>("world");
  EXPECT_FALSE(world->OnCanvas());
}

// ---------------------------------------------------------------------------------------
// Buttons through the UI system

class UiPointer : public ::testing::Test {
 protected:
  // The button's image is 200 x 100 around the canvas centre, so it covers x from -100 to 100 and
  // y from -50 to 50. The counter sits on an object of its own, which makes the click go through
  // onClickObject. The panel is made after the image and covers the whole canvas; it starts
  // switched off, so a test has to turn it on to cover the button.
  UiPointer() : t({"UiSystem"}) {
    t.NewScene();
    canvas = t.Make<engine::Canvas>("canvas");
    counter = t.Make<UiClickCounter>("menu");
    image = t.Make<engine::Image>("begin", &canvas->Object());
    image->size = {200, 100};
    button = t.GetScene().AddComponent<engine::Button>(&image->Object());
    button->onClickObject = &counter->Object();
    button->onClickComponent = "UiClickCounter";
    button->onClickAction = "Hit";
    panel = t.Make<engine::Image>("panel", &canvas->Object());
    panel->size = {1920, 1080};
    panel->CrossFadeAlpha(0, 0);  // invisible panels still catch hits
    panel->Object().SetActive(false);
    t.Step();
  }
  // The null platform's window is 1280x720: two window pixels for three canvas pixels.
  static Vec2 WindowPixel(Vec2 canvasPoint) {
    // Maps (150, 0) to pixel (740, 360). There is no flip in y, since the window's y also grows
    // upwards.
    return {640 + canvasPoint.x * 2 / 3, 360 + canvasPoint.y * 2 / 3};
  }
  // The press and the release get a frame each. With both before a single step, the press would
  // already be over by the time the frame looked at it.
  void Click(Vec2 canvasPoint) {
    t.Input().MoveMouse(WindowPixel(canvasPoint));
    t.Input().PressMouseButton(engine::kPrimaryButton);
    t.Step();
    t.Input().ReleaseMouseButton(engine::kPrimaryButton);
    t.Step();
  }
  // The finger is lifted by the same id it came down with. The frames are split as in Click.
  void Tap(Vec2 canvasPoint) {
    t.Input().TouchDown(7, WindowPixel(canvasPoint));
    t.Step();
    t.Input().TouchUp(7);
    t.Step();
  }

  // Declared first, so the engine is built before the pointers are filled in. They point at
  // components of its scene, and nothing here deletes them.
  testing_support::TestEngine t;
  engine::Canvas* canvas;
  UiClickCounter* counter;
  engine::Image* image;
  engine::Button* button;
  engine::Image* panel;
};

TEST_F(UiPointer, AButtonTakesPressesAndTheFocusOnlyWhileItCanBeSeenOnTheScreen) {
  // The button covers the screen, as an invisible hit area once did over the story.
  struct Case {
    const char* name;
    float alpha;
    Vec2 size, at;
    bool seen;
  } cases[] = {
      {"shown, over the screen", 1, {1920, 1080}, {0, 0}, true},
      {"faint but there", 0.2f, {1920, 1080}, {0, 0}, true},
      {"fully transparent", 0, {1920, 1080}, {0, 0}, false},
      {"all but transparent", 0.01f, {1920, 1080}, {0, 0}, false},
      {"of no width", 1, {0, 100}, {0, 0}, false},
      {"of no size at all", 1, {0, 0}, {0, 0}, false},
      {"off the screen", 1, {200, 100}, {2200, 0}, false},
      {"half on the screen", 1, {200, 100}, {1000, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->CrossFadeAlpha(c.alpha, 0);
    image->size = c.size;
    image->Object().localPosition = {c.at.x, c.at.y, 0};
    t.Step();
    EXPECT_EQ(button->Seen(), c.seen);
    EXPECT_EQ(button->CanTakeFocus(), c.seen && c.alpha > 0.5f);
    const int before = counter->hits;
    // Where the button is, or the middle of the screen for one of no size.
    Tap(c.size.x > 0 ? Vec2{std::min(c.at.x, 900.0f), c.at.y} : Vec2{0, 0});
    EXPECT_EQ(counter->hits - before, c.seen ? 1 : 0);
  }
}

TEST_F(UiPointer, APressOnAShownButtonIsThatButtonsAloneAndNoStep) {
  struct Case {
    const char* name;
    Vec2 at;
    bool touch;
    bool interactable;
    float alpha;
    bool claimed;
    enum { kNoPanel, kPlainPanel, kMenu } panel = kNoPanel;  // open under the press
  } cases[] = {
      {"a tap on the button", {-60, 0}, true, true, 1, true},
      {"a click on the button", {-60, 0}, false, true, 1, true},
      {"a tap on a shown button that takes no clicks now", {-60, 0}, true, false, 1, true},
      {"a tap beside it", {-300, 0}, true, true, 1, false},
      {"a tap where a faded-out, idle button stays in the scene", {-60, 0}, true, false, 0, false},
      {"a tap on an open menu, between its buttons", {-300, 0}, true, true, 1, true, Case::kMenu},
      {"a click there", {-300, 0}, false, true, 1, true, Case::kMenu},
      {"a tap on a panel that is no menu", {-300, 0}, true, true, 1, false, Case::kPlainPanel},
  };
  auto* menu = t.GetScene().AddComponent<engine::ModalPanel>(&panel->Object());
  // Left of the window's middle, so that a press the button does not take is a left step.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    button->interactable = c.interactable;
    image->CrossFadeAlpha(c.alpha, 0);
    panel->Object().SetActive(c.panel != Case::kNoPanel);
    menu->enabled = c.panel == Case::kMenu;
    // A menu holds presses while it is there to be seen; a plain panel catches them seen
    // or not.
    panel->CrossFadeAlpha(c.panel == Case::kMenu ? 1 : 0, 0);
    bool claimed = false, stepped = false;
    if (c.touch)
      t.Input().TouchDown(7, WindowPixel(c.at));
    else {
      t.Input().MoveMouse(WindowPixel(c.at));
      t.Input().PressMouseButton(engine::kPrimaryButton);
    }
    t.Step();
    claimed = t.GetEngine().Actions().PointerPressClaimed();
    stepped = t.GetEngine().Actions().StepLeft() || t.GetEngine().Actions().StepRight();
    EXPECT_EQ(claimed, c.claimed);
    EXPECT_EQ(stepped, !c.claimed);
    t.Input().TouchUp(7);
    t.Input().ReleaseMouseButton(engine::kPrimaryButton);
    t.Step();
  }
}

TEST_F(UiPointer, ClicksAndTapsReachTheTopMostInteractableButton) {
  enum class Device { Mouse, Touch };
  enum class Panel { None, Blocking, Ignoring, Behind };
  struct Case {
    const char* name;
    // With the button's edges at 100 and -50, (99, -49) is one unit inside its corner, while (150,
    // 0) and (0, 80) miss it.
    Vec2 at;
    Device device;
    bool interactable;
    Panel panel;
    int hits;
  } cases[] = {
      {"mouse over the button", {0, 0}, Device::Mouse, true, Panel::None, 1},
      {"mouse at its corner", {99, -49}, Device::Mouse, true, Panel::None, 1},
      {"mouse beside it", {150, 0}, Device::Mouse, true, Panel::None, 0},
      {"tap over the button", {-90, 40}, Device::Touch, true, Panel::None, 1},
      {"tap beside it", {0, 80}, Device::Touch, true, Panel::None, 0},
      {"not interactable", {0, 0}, Device::Mouse, false, Panel::None, 0},
      {"tap, not interactable", {0, 0}, Device::Touch, false, Panel::None, 0},
      {"a panel over it catches the hit", {0, 0}, Device::Mouse, true, Panel::Blocking, 0},
      {"a tap on that panel too", {0, 0}, Device::Touch, true, Panel::Blocking, 0},
      {"a panel that ignores hits", {0, 0}, Device::Mouse, true, Panel::Ignoring, 1},
      {"a panel behind it", {0, 0}, Device::Touch, true, Panel::Behind, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture lives through all rows, so the count and the panel's settings are set anew for
    // each one.
    counter->hits = 0;
    button->interactable = c.interactable;
    panel->Object().SetActive(c.panel != Panel::None);
    panel->raycastTarget = c.panel != Panel::Ignoring;
    // Behind needs a lower order, not an equal one: the panel was made later and would win a tie.
    panel->sortingOrder = c.panel == Panel::Behind ? -1 : 1;
    if (c.device == Device::Mouse)
      Click(c.at);
    else
      Tap(c.at);
    EXPECT_EQ(counter->hits, c.hits);
  }
}

TEST_F(UiPointer, ALaterSiblingDrawsOnTopAtTheSameSortingOrder) {
  panel->sortingOrder = 0;
  panel->Object().SetActive(true);
  Click({0, 0});
  EXPECT_EQ(counter->hits, 0) << "the panel was made after the button";
  // The panel is still on top but no longer takes hits, so the same click now falls through to the
  // button.
  panel->raycastTarget = false;
  Click({0, 0});
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(UiPointer, HoldingTheButtonClicksOnce) {
  t.Input().MoveMouse(WindowPixel({0, 0}));
  t.Input().PressMouseButton(engine::kPrimaryButton);
  // Ten frames with the button down and no release. A count of 1 means that the click comes with
  // the press, and that holding does not repeat it.
  t.Step(10);
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(UiPointer, AGraphicBelowTheButtonCountsAsTheButton) {
  // The caption has no button of its own and sorts above the image, so it is what the pointer
  // meets. The click has to find its way up to the parent's button.
  auto* caption = t.Make<engine::Image>("caption", &image->Object());
  caption->size = {50, 20};
  caption->sortingOrder = 2;
  Click({0, 0});
  EXPECT_EQ(counter->hits, 1);
}

TEST_F(UiPointer, AnInactiveOrDisabledButtonIsNotClicked) {
  button->enabled = false;
  Click({0, 0});
  EXPECT_EQ(counter->hits, 0);
  // Switched back on so that the second half depends on the inactive object alone.
  button->enabled = true;
  image->Object().SetActive(false);
  Click({0, 0});
  EXPECT_EQ(counter->hits, 0);
}

TEST_F(UiPointer, HoverTintsTheButtonsGraphic) {
  button->highlightColor = {1, 0.5f, 0.5f, 1};
  button->disabledColor = {0.5f, 0.5f, 0.5f, 1};
  t.Input().MoveMouse(WindowPixel({10, 10}));
  // The tint follows the pointer when a frame runs, not when the mouse is moved, hence a step
  // before each group of checks.
  t.Step();
  EXPECT_TRUE(button->Hovered());
  EXPECT_EQ(image->tint, button->highlightColor);
  EXPECT_FLOAT_EQ(image->DrawColor().g, 0.5f);
  EXPECT_EQ(image->color, (engine::Color{1, 1, 1, 1})) << "the tint is not the colour";
  t.Input().MoveMouse(WindowPixel({500, 10}));
  t.Step();
  EXPECT_FALSE(button->Hovered());
  EXPECT_EQ(image->tint, button->normalColor);
  // The pointer is already off the button, so the change of tint comes from interactable alone.
  button->interactable = false;
  t.Step();
  EXPECT_EQ(image->tint, button->disabledColor);
}

TEST(ButtonClick, CallsItsOperationOnlyWhenInteractable) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* counter = t.Make<UiClickCounter>("menu");
  auto* b = t.GetScene().AddComponent<engine::Button>(&counter->Object());
  b->onClickComponent = "UiClickCounter";
  b->onClickAction = "Hit";  // no object named: its own
  // Called directly, without pointer input or a frame, so this tests the button's own check of
  // interactable and not the UI system's choice of target.
  b->Click();
  EXPECT_EQ(counter->hits, 1);
  b->interactable = false;
  b->Click();
  EXPECT_EQ(counter->hits, 1);
}

TEST(ButtonClick, AClickThatCallsSoundsItsClickAndADeafOneDoesNot) {
  testing_support::TestEngine t;
  t.NewScene();
  auto* counter = t.Make<UiClickCounter>("menu");
  auto* b = t.GetScene().AddComponent<engine::Button>(&counter->Object());
  b->onClickComponent = "UiClickCounter";
  b->onClickAction = "Hit";
  engine::AudioClip clip = engine::AudioClip::FromFloats(std::vector<float>(4800, 0.1f), 1, 48000);
  auto* sound = t.Make<engine::AudioSource>("click");
  sound->clip = &clip;
  b->clickSound = sound;
  // The deaf click comes first; after a click that sounds, IsPlaying could still be true from that
  // one. No frame runs in between, so the checks show what Click itself did.
  b->interactable = false;
  b->Click();
  EXPECT_FALSE(sound->IsPlaying());
  b->interactable = true;
  b->Click();
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_EQ(counter->hits, 1);
}

TEST(ButtonClick, AMisspeltOperationIsReportedWhenTheButtonWakes) {
  // Made before the engine so that it is already listening while the scene loads. The button is
  // never clicked: the warning has to come from the load, which itself goes through.
  testing_support::LogCapture log;
  testing_support::TestEngine t;
  t.LoadYaml(R"(
objects:
  - name: quit
    components:
      - {type: Button, onClickComponent: UiClickCounter, onClickAction: Hitt}
)");
  EXPECT_TRUE(log.Contains("UiClickCounter.Hitt")) << "no line names the missing operation";
}

// ---------------------------------------------------------------------------------------
// Groups

TEST(GroupLookup, ImagesInChildrenSkipInactiveObjects) {
  testing_support::TestEngine t;
  t.NewScene();
  auto& s = t.GetScene();
  auto* group = s.CreateObject("group");
  auto* a = s.AddComponent<engine::Image>(s.CreateObject("a", group));
  auto* off = s.CreateObject("off", group);
  auto* b = s.AddComponent<engine::Image>(off);
  // This object is active itself. It is left out because its parent is switched off, so the lookup
  // has to consider the whole chain and not just the object's own flag.
  auto* c = s.AddComponent<engine::Image>(s.CreateObject("c", off));  // below an inactive one
  auto* d = s.AddComponent<engine::Image>(s.CreateObject("d", s.CreateObject("deep", group)));
  s.AddComponent<engine::RawImage>(s.CreateObject("raw", group));  // not an Image
  off->SetActive(false);

  // The vectors are compared in order too: a parent's own image comes before those below it, and
  // siblings follow in the order they were made.
  auto found = group->GetComponentsInChildren<engine::Image>();
  EXPECT_EQ(found, (std::vector<engine::Image*>{a, d}));
  // Passing true brings back b and c in their places between a and d. The RawImage stays out of
  // both results.
  auto all = group->GetComponentsInChildren<engine::Image>(true);
  EXPECT_EQ(all, (std::vector<engine::Image*>{a, b, c, d}));

  // Fading the group touches only what is showing.
  for (auto* img : found) img->CrossFadeAlpha(0, 0);
  EXPECT_EQ(a->FadeFactor(), 0);
  EXPECT_EQ(b->FadeFactor(), 1);
  EXPECT_EQ(c->FadeFactor(), 1);
  EXPECT_EQ(d->FadeFactor(), 0);
}

}  // namespace
