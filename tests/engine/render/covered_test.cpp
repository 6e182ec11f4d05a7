// What a frame leaves out: the world and the canvas under a solid full-picture graphic are
// neither drawn nor waited for; a picture whose pixels change is drawn anew.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace render_test;

// Records that it was drawn, and draws a flat square.
class Square : public Drawable {
 public:
  bool canvas = false;
  Vec2 size{1, 1};
  Color color{0, 1, 0, 1};
  std::vector<std::string>* drawn = nullptr;
  bool OnCanvas() const override { return canvas; }
  void Draw(DrawContext& ctx) override {
    if (drawn) drawn->push_back(Object().name);
    Vec2 h = size * 0.5f;
    Vec2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    ctx.Quad(nullptr, corners, color);
  }
};

// A texture of one colour; alpha of the top-left pixel apart.
std::unique_ptr<Texture> Plain(Uint8 r, Uint8 g, Uint8 b, Uint8 cornerAlpha = 255) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
  static_cast<Uint8*>(s->pixels)[3] = cornerAlpha;
  return std::make_unique<Texture>(s, "plain");
}

class CoveredTest : public RenderTest {
 protected:
  CoveredTest() {
    world = t.Make<Square>("world");
    world->size = {2, 2};
    world->drawn = &drawn;
    auto* canvasObject = t.GetScene().CreateObject("canvas");
    t.GetScene().AddComponent<engine::Canvas>(canvasObject);
    below = t.Make<Square>("below", canvasObject);
    below->canvas = true;
    below->drawn = &drawn;
    below->sortingOrder = 1;
    shade = t.Make<engine::Image>("shade", canvasObject);
    shade->size = {1920, 1080};
    shade->color = {0, 0, 0, 1};
    shade->sortingOrder = 2;
    above = t.Make<Square>("above", canvasObject);
    above->canvas = true;
    above->size = {100, 100};
    above->color = {1, 0, 1, 1};
    above->drawn = &drawn;
    above->sortingOrder = 3;
  }
  Square *world, *below, *above;
  engine::Image* shade;
  std::vector<std::string> drawn;
};

TEST_F(CoveredTest, WhatASolidFullPictureGraphicHidesIsNotDrawn) {
  auto solid = Plain(0, 0, 0), seeThrough = Plain(0, 0, 0, 0);
  struct Case {
    const char* name;
    Texture* sprite;
    float alpha;
    Vec2 size;
    engine::FillMethod fill;  // at half the fill
    bool covered;
  } cases[] = {
      {"a flat colour", nullptr, 1, {1920, 1080}, engine::FillMethod::None, true},
      {"a solid picture", solid.get(), 1, {1920, 1080}, engine::FillMethod::None, true},
      {"larger than the picture", nullptr, 1, {2400, 1300}, engine::FillMethod::None, true},
      {"half strength", nullptr, 0.5f, {1920, 1080}, engine::FillMethod::None, false},
      {"a picture with a see-through pixel",
       seeThrough.get(),
       1,
       {1920, 1080},
       engine::FillMethod::None,
       false},
      {"a little narrower than the picture",
       nullptr,
       1,
       {1900, 1080},
       engine::FillMethod::None,
       false},
      {"half filled", nullptr, 1, {1920, 1080}, engine::FillMethod::Radial, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shade->sprite = c.sprite;
    shade->color = {0, 0, 0, c.alpha};
    shade->size = c.size;
    shade->fillMethod = c.fill;
    shade->SetFillAmount(c.fill == engine::FillMethod::None ? 1 : 0.5f);
    drawn.clear();
    long long coveredBefore = sys->CoveredFrames();
    t.Step();
    EXPECT_EQ(sys->CoveredFrames() - coveredBefore, c.covered ? 1 : 0);
    auto p = sys->ReadPixels();
    if (c.covered) {
      EXPECT_EQ(drawn, (std::vector<std::string>{"above"}));
      EXPECT_TRUE(Near(p.At(640 + 100, 400), kBlack));  // neither the world nor the background
    } else {
      EXPECT_EQ(drawn, (std::vector<std::string>{"world", "below", "above"}));
    }
    EXPECT_TRUE(Near(p.At(640, 400), {255, 0, 255, 255}));  // what is above is always drawn
  }
}

TEST_F(CoveredTest, TheWorldComesBackWhenTheShadeGoes) {
  auto* sprite = Sprite("sky", Load("badge.svg"), {0, 0}, {4, 4});
  ASSERT_NE(sprite->sprite, nullptr);
  world->enabled = false;
  t.Step();
  EXPECT_EQ(sys->CoveredFrames(), 1);
  EXPECT_TRUE(Near(sys->ReadPixels().At(640 + 100, 400), kBlack));
  shade->Object().SetActive(false);
  t.Step();
  EXPECT_EQ(sys->CoveredFrames(), 1);
  EXPECT_FALSE(Near(sys->ReadPixels().At(640 + 100, 400), kBlack));
}

TEST_F(RenderTest, APictureWhosePixelsChangeIsDrawnAnew) {
  // Software frames draw from copies made at the size on screen; they must not outlive the
  // pixels they were made from.
  auto tex = Plain(255, 0, 0);
  Sprite("picture", tex.get(), {0, 0}, {2, 2});
  for (bool copies : {true, false}) {
    SCOPED_TRACE(copies ? "from scaled copies" : "through SDL");
    sys->UseScaledCopies(copies);
    SDL_Surface* s = tex->Surface();
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    tex->PixelsChanged();
    t.Step();
    EXPECT_TRUE(Near(At(sys->ReadPixels(), {0, 0}), kRed));
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    t.Step();  // not told: what was drawn may stay
    tex->PixelsChanged();
    t.Step();
    EXPECT_TRUE(Near(At(sys->ReadPixels(), {0, 0}), kBlue));
  }
}

}  // namespace

TEST_F(RenderTest, ASolidSkyOverThePictureLeavesOutTheBackgroundFill) {
  auto solid = Plain(255, 0, 0), seeThrough = Plain(255, 0, 0, 0);
  const Rgba background = ToRgba(cam->backgroundColor);
  struct Case {
    const char* name;
    Texture* sprite;
    float alpha;
    Vec2 size;
    bool filled;  // the background colour is drawn first
  } cases[] = {
      {"a solid picture over the whole view", solid.get(), 1, {18, 10}, false},
      {"a picture with a see-through pixel", seeThrough.get(), 1, {18, 10}, true},
      {"at half strength", solid.get(), 0.5f, {18, 10}, true},
      {"narrower than the view", solid.get(), 1, {17, 10}, true},
  };
  long long fills[2] = {-1, -1};  // draw calls of a frame without and with the fill
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.NewScene();
    cam = t.Make<Camera>("camera");
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    auto* sky = Sprite("sky", c.sprite, {0, 0}, c.size, 100);
    sky->color = {1, 1, 1, c.alpha};
    sky->sortingOrder = -100;
    Sprite("house", solid.get(), {0, 0}, {1, 1});
    t.Step();
    const long long calls = sys->Stats().Frame().drawCalls;
    long long& seen = fills[c.filled ? 1 : 0];
    if (seen < 0) seen = calls;
    EXPECT_EQ(calls, seen) << "the same calls for every sky of its kind";
    // The picture's top-left corner: the sky where it covers it, the background elsewhere.
    auto p = sys->ReadPixels();
    if (c.filled && c.size.x < 18) {
      EXPECT_TRUE(Near(p.At(1, 41), background));
    } else if (!c.filled) {
      EXPECT_TRUE(Near(p.At(1, 41), kRed));
    }
  }
  EXPECT_EQ(fills[1], fills[0] + 1) << "the fill is one call";
}
