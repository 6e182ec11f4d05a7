// The software renderer's scaled copies: the same pixels as SDL's own stretch and
// conversion, a copy released once its picture is drawn at another size and made again
// when that size comes back (but kept while a moving picture takes two sizes a pixel apart
// in turn), and the memory they take kept within the budget.

#include "engine/render/detail/scaled_copies.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/texture.h"

namespace {

using engine::Texture;
using engine::detail::ScaledCopies;

// A picture of random pixels, many of them wholly transparent or wholly opaque.
std::unique_ptr<Texture> Noise(int w, int h, uint32_t seed) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      uint32_t v = seed;
      if ((seed >> 7) % 3 == 0) v &= 0x00FFFFFFu;
      if ((seed >> 7) % 3 == 1) v |= 0xFF000000u;
      row[x] = v;
    }
  }
  return std::make_unique<Texture>(s, "noise");
}

// What SDL itself makes of the texels: stretched in the picture's format, then converted.
SDL_Surface* Expected(Texture& t, SDL_Rect from, int w, int h, Uint32 format) {
  SDL_Surface* src = t.Surface();
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->format->format);
  SDL_SoftStretchLinear(src, &from, scaled, nullptr);
  SDL_Surface* out = SDL_ConvertSurfaceFormat(scaled, format, 0);
  SDL_FreeSurface(scaled);
  return out;
}

bool SamePixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                    static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(a->w) * 4) != 0)
      return false;
  return true;
}

TEST(ScaledCopiesTest, CopiesHoldWhatSdlWouldMakeInEachFormat) {
  auto picture = Noise(37, 23, 7);
  struct Case {
    const char* what;
    Uint32 windowFormat;  // as the renderer says it
    Uint32 copyFormat;    // what the copies are made in
  };
  const Case cases[] = {
      {"a window without alpha (XRGB)", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888},
      {"ARGB", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888},
      {"BGRA", SDL_PIXELFORMAT_BGRA8888, SDL_PIXELFORMAT_BGRA8888},
      {"the picture's own", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
  };
  const SDL_Rect parts[] = {{0, 0, 37, 23}, {5, 3, 20, 11}};
  for (const Case& c : cases)
    for (const SDL_Rect& part : parts)
      for (auto [w, h] : {std::pair{37, 23}, std::pair{80, 51}, std::pair{9, 6}}) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(std::to_string(part.w) + "x" + std::to_string(part.h) + " to " +
                     std::to_string(w) + "x" + std::to_string(h));
        ScaledCopies copies;
        copies.SetFormat(c.windowFormat);
        const SDL_Surface* got =
            copies.GetPixels(*picture, part.x, part.y, part.w, part.h, w, h, false, false);
        ASSERT_NE(got, nullptr);
        SDL_Surface* want = Expected(*picture, part, w, h, c.copyFormat);
        EXPECT_TRUE(SamePixels(got, want));
        SDL_FreeSurface(want);
      }
}

class ScaledCopiesLifeTest : public ::testing::Test {
 protected:
  ScaledCopiesLifeTest() { copies.SetFormat(SDL_PIXELFORMAT_RGB888); }
  // One frame that draws each picture at the given sizes.
  void Frame(std::vector<std::tuple<Texture*, int, int>> drawn) {
    for (auto [t, w, h] : drawn)
      ASSERT_NE(copies.GetPixels(*t, 0, 0, t->PixelWidth(), t->PixelHeight(), w, h, false, false),
                nullptr);
    copies.EndFrame();
  }
  static constexpr size_t Bytes(int w, int h) { return static_cast<size_t>(w) * h * 4; }
  ScaledCopies copies{Bytes(100, 100)};
  std::unique_ptr<Texture> sky = Noise(16, 16, 1), tree = Noise(8, 8, 2);
};

TEST_F(ScaledCopiesLifeTest, ACopyGoesWhenItsPictureIsDrawnAtAnotherSizeAndComesBackWithIt) {
  Frame({{sky.get(), 20, 20}, {tree.get(), 10, 10}});
  EXPECT_EQ(copies.Count(), 2u);
  // A zoom: the sky grows frame by frame, and only its copy at the size drawn stays.
  for (int size = 21; size < 26; ++size) {
    Frame({{sky.get(), size, size}, {tree.get(), 10, 10}});
    EXPECT_EQ(copies.Count(), 2u) << "at size " << size;
    EXPECT_EQ(copies.Bytes(), Bytes(size, size) + Bytes(10, 10));
  }
  // Back to the first size: the copy is made again, with the same pixels.
  Frame({{sky.get(), 20, 20}, {tree.get(), 10, 10}});
  const SDL_Surface* again = copies.GetPixels(*sky, 0, 0, 16, 16, 20, 20, false, false);
  SDL_Surface* want = Expected(*sky, {0, 0, 16, 16}, 20, 20, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_TRUE(SamePixels(again, want));
  SDL_FreeSurface(want);
  EXPECT_EQ(copies.Bytes(), Bytes(20, 20) + Bytes(10, 10));
}

TEST_F(ScaledCopiesLifeTest, APictureMovingByFractionsOfAPixelKeepsBothOfItsSizes) {
  // Its ends snapped to whole pixels each on its own, a picture shown 20.5 pixels wide is
  // 20 or 21 pixels wide as it moves, in either direction or both, in no fixed rhythm.
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> sizes;  // frame by frame
  };
  const Case cases[] = {
      {"wider every other frame", {{20, 20}, {21, 20}, {20, 20}, {21, 20}, {20, 20}, {21, 20}}},
      {"taller now and then", {{20, 20}, {20, 20}, {20, 21}, {20, 20}, {20, 20}, {20, 21}}},
      {"both", {{20, 20}, {21, 21}, {21, 21}, {20, 20}, {21, 21}, {20, 20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScaledCopies moving{Bytes(100, 100)};
    for (auto [w, h] : c.sizes) {
      ASSERT_NE(moving.GetPixels(*sky, 0, 0, 16, 16, w, h, false, false, nullptr, {20.5f, 20.5f}),
                nullptr);
      moving.EndFrame();
    }
    EXPECT_EQ(moving.Made(), 2) << "each size is made once";
    EXPECT_EQ(moving.Count(), 2u);
  }
  // The same sizes in a slow zoom (the picture shown larger each frame) keep only the one
  // drawn, as any zoom does.
  ScaledCopies zoom{Bytes(100, 100)};
  for (auto [size, shown] : {std::pair{20, 20.4f}, {21, 20.6f}, {21, 20.8f}, {21, 21.0f}}) {
    ASSERT_NE(zoom.GetPixels(*sky, 0, 0, 16, 16, size, size, false, false, nullptr, {shown, shown}),
              nullptr);
    zoom.EndFrame();
    EXPECT_EQ(zoom.Count(), 1u) << "shown at " << shown;
  }
}

TEST_F(ScaledCopiesLifeTest, APictureDrawnAtSeveralSizesInAFrameKeepsThemAll) {
  // Snowflakes of one picture at three sizes, and a mirrored tree beside the plain one.
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_NE(copies.GetPixels(*tree, 0, 0, 8, 8, 10, 10, false, false), nullptr);
    ASSERT_NE(copies.GetPixels(*tree, 0, 0, 8, 8, 10, 10, true, false), nullptr);
    for (int size : {4, 6, 9})
      ASSERT_NE(copies.GetPixels(*sky, 0, 0, 16, 16, size, size, false, false), nullptr);
    copies.EndFrame();
  }
  EXPECT_EQ(copies.Count(), 5u);
}

TEST_F(ScaledCopiesLifeTest, CopiesNotDrawnForAWhileGo) {
  Frame({{sky.get(), 20, 20}, {tree.get(), 10, 10}});
  for (int frame = 0; frame < 120; ++frame) Frame({{tree.get(), 10, 10}});
  EXPECT_EQ(copies.Count(), 1u);
  EXPECT_EQ(copies.Bytes(), Bytes(10, 10));
}

TEST_F(ScaledCopiesLifeTest, TheBudgetHoldsAtEveryStepAndAFrameStillGetsWhatItDraws) {
  std::vector<std::unique_ptr<Texture>> pictures;
  for (uint32_t i = 0; i < 12; ++i) pictures.push_back(Noise(8, 8, 10 + i));
  // Each frame draws three pictures of 40x40 (6400 bytes each; the budget holds six),
  // different ones each time: the older go, the least recently drawn first.
  for (size_t frame = 0; frame < 4; ++frame) {
    for (size_t k = 0; k < 3; ++k) {
      Texture& t = *pictures[frame * 3 + k];
      ASSERT_NE(copies.GetPixels(t, 0, 0, 8, 8, 40, 40, false, false), nullptr);
      EXPECT_LE(copies.Bytes(), Bytes(100, 100));
    }
    copies.EndFrame();
    EXPECT_LE(copies.Bytes(), Bytes(100, 100));
  }
  // A frame that draws more than the budget at once gets every copy; they go after it.
  for (int k = 0; k < 12; ++k)
    ASSERT_NE(copies.GetPixels(*pictures[k], 0, 0, 8, 8, 40, 40, false, false), nullptr);
  EXPECT_EQ(copies.Bytes(), 12 * Bytes(40, 40));
  copies.EndFrame();
  EXPECT_LE(copies.Bytes(), Bytes(100, 100));
}

}  // namespace
