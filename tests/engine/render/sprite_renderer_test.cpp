#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/film_grain.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace render_test;
using SpriteRendererTest = RenderTest;

TEST_F(SpriteRendererTest, SpriteFollowsItsObjectsTransform) {
  // Samples one unit from the centre of a 4-unit sprite, as seen on screen:
  // top-left, top-right, bottom-left, bottom-right.
  struct Case {
    const char* what;
    float rotation;
    Vec2 scale;
    bool flipX;
    Vec2 pivot;
    Rgba tl, tr, bl, br;
    Vec2 centre{0, 0};  // of the sprite on screen
    float d = 1;        // from the centre to the samples
  } cases[] = {
      {"plain", 0, {1, 1}, false, {0.5f, 0.5f}, kRed, kGreen, kBlue, kWhite},
      {"flipX", 0, {1, 1}, true, {0.5f, 0.5f}, kGreen, kRed, kWhite, kBlue},
      {"negative x scale", 0, {-1, 1}, false, {0.5f, 0.5f}, kGreen, kRed, kWhite, kBlue},
      {"negative y scale", 0, {1, -1}, false, {0.5f, 0.5f}, kBlue, kWhite, kRed, kGreen},
      {"half a turn", 180, {1, 1}, false, {0.5f, 0.5f}, kWhite, kBlue, kGreen, kRed},
      {"quarter turn anticlockwise", 90, {1, 1}, false, {0.5f, 0.5f}, kGreen, kWhite, kRed, kBlue},
      {"half size, pivot at the bottom-left corner",
       0,
       {0.5f, 0.5f},
       false,
       {0, 0},
       kRed,
       kGreen,
       kBlue,
       kWhite,
       {1, 1},
       0.5f},
  };
  auto* s = Sprite("picture", Load("quadrants.png"), {0, 0}, {4, 4});
  for (bool copies : {true, false})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      SCOPED_TRACE(copies ? "scaled copies" : "triangles");
      sys->UseScaledCopies(copies);
      s->Object().localRotation = c.rotation;
      s->Object().localScale = {c.scale.x, c.scale.y, 1};
      s->flipX = c.flipX;
      s->pivot = c.pivot;
      Vec2 o = c.centre;
      float d = c.d;
      t.Step();
      auto p = sys->ReadPixels();
      EXPECT_TRUE(Near(At(p, {o.x - d, o.y + d}), c.tl));
      EXPECT_TRUE(Near(At(p, {o.x + d, o.y + d}), c.tr));
      EXPECT_TRUE(Near(At(p, {o.x - d, o.y - d}), c.bl));
      EXPECT_TRUE(Near(At(p, {o.x + d, o.y - d}), c.br));
    }
}

TEST_F(SpriteRendererTest, SpriteTurnedByAnyAngle) {
  auto* s = Sprite("picture", Load("quadrants.png"), {0, 0}, {4, 4});
  for (bool copies : {true, false})
    for (bool flip : {false, true})
      for (float angle : {30.0f, -75.0f, 200.0f}) {
        SCOPED_TRACE(angle);
        SCOPED_TRACE(flip ? "flipped" : "not flipped");
        SCOPED_TRACE(copies ? "scaled copies" : "triangles");
        sys->UseScaledCopies(copies);
        s->Object().localRotation = angle;
        s->flipX = flip;
        t.Step();
        auto p = sys->ReadPixels();
        // The middle of each quadrant, turned with the object (flipping swaps left and right).
        auto at = [&](Vec2 local) {
          if (flip) local.x = -local.x;
          return At(p, s->Object().TransformPoint(local));
        };
        EXPECT_TRUE(Near(at({-1, 1}), kRed));
        EXPECT_TRUE(Near(at({1, 1}), kGreen));
        EXPECT_TRUE(Near(at({-1, -1}), kBlue));
        EXPECT_TRUE(Near(at({1, -1}), kWhite));
        // Outside the turned square: the background.
        EXPECT_TRUE(Near(at({0, 2.4f}), ToRgba(cam->backgroundColor)));
      }
}

TEST_F(SpriteRendererTest, TintsOfOneTextureStayWithTheirSprites) {
  // Same picture, same size: they share what the renderer makes of the texture.
  auto* tinted = Sprite("tinted", Load("quadrants.png"), {-3, 0}, {4, 4});
  tinted->color = {1, 0, 0, 1};
  Sprite("plain", Load("quadrants.png"), {3, 0}, {4, 4});
  auto* faded = Sprite("faded", Load("quadrants.png"), {0, 3}, {2, 2});
  faded->color = {1, 1, 1, 0.5f};
  auto* turned = Sprite("turned", Load("quadrants.png"), {0, -3}, {2, 2});
  turned->Object().localRotation = 180;
  t.Step();
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-2, -1}), kRed));    // white quadrant tinted red
  EXPECT_TRUE(Near(At(p, {-4, -1}), kBlack));  // blue quadrant tinted red
  EXPECT_TRUE(Near(At(p, {4, -1}), kWhite));
  EXPECT_TRUE(Near(At(p, {2, -1}), kBlue));
  // Half of white over the background.
  Rgba bg = ToRgba(cam->backgroundColor);
  EXPECT_TRUE(
      Near(At(p, {0.5f, 2.5f}), {(255 + bg.r) / 2, (255 + bg.g) / 2, (255 + bg.b) / 2, 255}, 4));
  EXPECT_TRUE(Near(At(p, {-0.5f, -2.5f}), kWhite));  // turned: the top-left shows bottom-right
  EXPECT_TRUE(Near(At(p, {0.5f, -3.5f}), kRed));
}

// Draws a fan of triangles in world space, with per-vertex colours.
TEST_F(SpriteRendererTest, SpriteTilesAndScrollsAcrossTheWrap) {
  auto* s = Sprite("strip", Load("quadrants.png"), {0, 0}, {4, 4});
  // Two repeats across: along the top row red, green, red, green.
  s->uvRepeat = {2, 1};
  t.Step();
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-1.5f, 1}), kRed));
  EXPECT_TRUE(Near(At(p, {-0.5f, 1}), kGreen));
  EXPECT_TRUE(Near(At(p, {0.5f, 1}), kRed));
  EXPECT_TRUE(Near(At(p, {1.5f, 1}), kGreen));

  // One repeat scrolled by half: the picture's right half shows on the left.
  s->uvRepeat = {1, 1};
  s->uvScroll = {0.25f, 0};
  t.Run(2);
  EXPECT_NEAR(s->uvOffset.x, 0.5f, 0.02f);
  s->uvScroll = {0, 0};
  t.Step();
  p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-1, 1}), kGreen));
  EXPECT_TRUE(Near(At(p, {1, 1}), kRed));
  EXPECT_TRUE(Near(At(p, {-1, -1}), kWhite));
  EXPECT_TRUE(Near(At(p, {1, -1}), kBlue));
}

TEST_F(SpriteRendererTest, SolidAndSeeThroughPicturesCoverWhatIsUnderThemAsTheyShould) {
  // Left half see-through, right half solid red. Solid copies are drawn without blending;
  // the see-through half and a faded sprite must still show what lies under them.
  SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(half, nullptr);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      static_cast<Uint32*>(half->pixels)[y * half->pitch / 4 + x] =
          SDL_MapRGBA(half->format, 255, 0, 0, x < 4 ? 0 : 255);
  Texture halfTex(half, "half");
  SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(solid, nullptr, SDL_MapRGBA(solid->format, 0, 255, 0, 255));
  Texture solidTex(solid, "solid");
  Sprite("under", &solidTex, {0, 0}, {6, 6}, 1);
  auto* over = Sprite("over", &halfTex, {0, 0}, {4, 4}, 0);
  // Into a surface with alpha (headless) and one without (a window's, with no GPU).
  for (unsigned target : {0u, unsigned(SDL_PIXELFORMAT_RGB888)})
    for (bool copies : {true, false}) {
      SCOPED_TRACE(copies ? "scaled copies" : "triangles");
      SCOPED_TRACE(target ? "target without alpha" : "target with alpha");
      sys->ResizeHeadless(1280, 800, target);
      sys->UseScaledCopies(copies);
      over->color = {1, 1, 1, 1};
      t.Step();
      auto p = sys->ReadPixels();
      EXPECT_TRUE(Near(At(p, {-1, 0}), kGreen)) << "through the see-through half";
      EXPECT_TRUE(Near(At(p, {1, 0}), kRed)) << "the solid half covers";
      EXPECT_TRUE(Near(At(p, {2.5f, 0}), kGreen)) << "beside the sprite";
      over->color = {1, 1, 1, 0.5f};
      t.Step();
      p = sys->ReadPixels();
      EXPECT_TRUE(Near(At(p, {1, 0}), Rgba{128, 128, 0, 255}, 4)) << "a faded solid picture blends";
    }
}

TEST_F(SpriteRendererTest, SpriteFieldsLoadFromASceneFile) {
  t.LoadYaml(R"(
objects:
  - name: camera
    components:
      - type: Camera
        orthographicSize: 5
  - name: picture
    position: [2, 0, 0]
    components:
      - type: SpriteRenderer
        sprite: quadrants.png
        color: [1, 1, 1, 1]
        size: [2, 2]
        pivot: [0.5, 0.5]
        flipX: true
        uvScroll: [0, 0]
        uvRepeat: [1, 1]
        sortingOrder: 3
      - type: FilmGrain
        grainSize: 0.5
        intensity: 0.2
)");
  auto* s = t.GetScene().Find<SpriteRenderer>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->sprite, nullptr);
  EXPECT_EQ(s->sprite->Width(), 16);
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->sortingOrder, 3);
  auto* g = t.GetScene().Find<engine::FilmGrain>();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->grainSize, 0.5f);
  EXPECT_FLOAT_EQ(g->intensity, 0.2f);
}

}  // namespace
