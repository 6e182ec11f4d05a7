// A headless frame of the canvas: a radial image at fill 0.3 and a label whose second half
// is hidden by the tag, checked by what the pixels must show.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/render_system.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vec2;

class CanvasFrame : public ::testing::Test {
 protected:
  CanvasFrame() : t({"RenderSystem", "UiSystem", "TextSystem"}) {
    t.NewScene();
    canvas = t.Make<engine::Canvas>("canvas");
    canvas->Object().localScale = {0.01f, 0.01f, 1};  // the canvas' own scale is taken out
    render = t.GetEngine().GetSystem<engine::RenderSystem>();
  }
  // Canvas point to a pixel of the 1280x720 headless frame (origin top-left).
  static void Pixel(Vec2 canvasPoint, int& x, int& y) {
    x = static_cast<int>(std::floor(640 + canvasPoint.x * 2 / 3));
    y = static_cast<int>(std::floor(360 - canvasPoint.y * 2 / 3));
  }
  engine::RenderSystem::Pixels::Rgba At(const engine::RenderSystem::Pixels& p, Vec2 canvasPoint) {
    int x, y;
    Pixel(canvasPoint, x, y);
    return p.At(x, y);
  }

  testing_support::TestEngine t;
  engine::Canvas* canvas;
  engine::RenderSystem* render;
};

TEST_F(CanvasFrame, RadialFillAndHiddenText) {
  ASSERT_NE(render, nullptr);
  auto* circle = t.Make<engine::Image>("circle", &canvas->Object());
  circle->Object().localPosition = {-500, 0, 0};
  circle->size = {400, 400};
  circle->color = {1, 0, 0, 1};
  circle->fillMethod = engine::FillMethod::Radial;
  circle->SetFillAmount(0.3f);

  auto* label = t.Make<engine::TextLabel>("subs", &canvas->Object());
  label->Object().localPosition = {300, 0, 0};
  label->size = {800, 200};
  label->fontSize = 80;
  label->wordWrap = false;
  label->color = {1, 1, 1, 1};
  label->text = std::string("MMMM") + engine::TextLabel::kHideTag + "MMMM";

  t.Step();
  if (const char* dir = std::getenv("UI_SCREENSHOT_DIR"))
    render->SaveScreenshot(std::string(dir) + "/canvas_frame.png");
  auto px = render->ReadPixels();
  ASSERT_EQ(px.width, 1280);

  // The circle: swept clockwise from the top through 108 degrees.
  auto swept = [&](float degrees, float radius) {
    float a = degrees * 3.14159265f / 180;
    return At(px, {-500 + std::sin(a) * radius, std::cos(a) * radius});
  };
  for (float deg : {10.0f, 45.0f, 90.0f, 100.0f}) {
    auto c = swept(deg, 120);
    EXPECT_GT(c.r, 200) << deg << " degrees should be filled";
    EXPECT_LT(c.g, 40) << deg;
  }
  for (float deg : {120.0f, 180.0f, 270.0f, 350.0f})
    EXPECT_LT(swept(deg, 120).r, 30) << deg << " degrees should be empty";

  // The label: ink over the first four letters, none over the hidden four.
  auto layout = label->Layout();
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.glyphs.size(), 8u);
  float top = 0 + layout.lines[0].top, bottom = top - layout.lineHeight;
  auto ink = [&](float x0, float x1) {
    int n = 0;
    int ax, ay, bx, by;
    Pixel({300 + x0, top}, ax, ay);
    Pixel({300 + x1, bottom}, bx, by);
    for (int y = ay; y <= by; ++y)
      for (int x = ax; x <= bx; ++x) n += px.At(x, y).r > 128 ? 1 : 0;
    return n;
  };
  float mid = layout.glyphs[4].x;
  float end = layout.glyphs[7].x + layout.glyphs[7].advance;
  int shown = ink(layout.glyphs[0].x, mid - 2);
  int hidden = ink(mid + 2, end);
  EXPECT_GT(shown, 500) << "the revealed letters are drawn";
  EXPECT_EQ(hidden, 0) << "the hidden letters leave no ink";
  // Nothing but the label to the right of the circle and left of the text.
  EXPECT_LT(At(px, {-200, 0}).r, 30);
}

}  // namespace
