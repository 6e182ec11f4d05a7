// The software renderer's own blend: the same as one pixel at a time, close to SDL's, and
// only within the clip.

#include "engine/render/detail/blend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using engine::detail::BlendOnto;
using engine::detail::BlendPixel;
using engine::detail::CanBlendOnto;

// Owns its SDL surface and frees it at the end of the scope. Pass it by reference, as a copy would
// free the same surface again.
struct Surface {
  SDL_Surface* s;
  Surface(int w, int h, Uint32 format) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
  ~Surface() { SDL_FreeSurface(s); }
  // The pitch is in bytes and may include padding, so a row is pitch / 4 pixels apart from the
  // next, not necessarily the width.
  Uint32& At(int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
};

// Unsigned arithmetic wraps, and the caller's seed moves on with each call, so a given starting
// seed yields the same pixels on every run.
uint32_t Next(uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed;
}

// Random pixels, with many wholly transparent and wholly opaque ones as in real pictures.
void Fill(Surface& surface, uint32_t seed) {
  for (int y = 0; y < surface.s->h; ++y)
    for (int x = 0; x < surface.s->w; ++x) {
      uint32_t v = Next(seed);
      uint32_t kind = Next(seed) % 4;
      if (kind == 0) v &= 0x00FFFFFFu;
      if (kind == 1) v |= 0xFF000000u;
      surface.At(x, y) = v;
    }
}

// SDL divides by 256 where we divide by 255, and rounds down: a few levels apart at most.
constexpr int kSdlSlack = 4;

// The rows of a picture: mostly mixed pixels, or long stretches of wholly opaque and wholly
// transparent ones as inside and around a flat shape.
enum class Rows { Mixed, Solid };

TEST(SoftwareBlend, EightOrFourAtATimeIsExactlyOneAtATimeAndCloseToSdl) {
  for (bool wide : {true, false})
    for (Rows rows : {Rows::Mixed, Rows::Solid})
      for (int width : {1, 3, 4, 7, 13, 21, 64})
        for (unsigned mod : {0u, 1u, 128u, 254u, 255u}) {
          SCOPED_TRACE(::testing::Message() << "width " << width << ", alpha " << mod
                                            << (wide ? ", wide steps" : ", four at a time")
                                            << (rows == Rows::Solid ? ", solid rows" : ""));
          engine::detail::UseWideBlend(wide);
          Surface src(width, 3, SDL_PIXELFORMAT_ARGB8888),
              ours(width + 4, 5, SDL_PIXELFORMAT_ARGB8888),
              sdls(width + 4, 5, SDL_PIXELFORMAT_ARGB8888);
          Fill(src, 7u * width + mod);
          if (rows == Rows::Solid)
            for (int y = 0; y < src.s->h; ++y)
              for (int x = 0; x < width; ++x)
                if ((x / 9 + y) % 3 != 2)
                  src.At(x, y) = (x / 9 + y) % 3 ? 0xFF000000u | src.At(x, y) : 0;
          Fill(ours, 99);
          Fill(sdls, 99);
          std::vector<Uint32> before(ours.s->w * ours.s->h);
          for (int y = 0; y < ours.s->h; ++y)
            for (int x = 0; x < ours.s->w; ++x) before[y * ours.s->w + x] = ours.At(x, y);
          ASSERT_TRUE(CanBlendOnto(ours.s, src.s));
          SDL_Rect clip{0, 0, ours.s->w, ours.s->h};
          BlendOnto(ours.s, clip, src.s, 2, 1, static_cast<unsigned char>(mod), false);
          SDL_SetSurfaceBlendMode(src.s, SDL_BLENDMODE_BLEND);
          SDL_SetSurfaceAlphaMod(src.s, static_cast<Uint8>(mod));
          SDL_Rect at{2, 1, width, 3};
          SDL_BlitSurface(src.s, nullptr, sdls.s, &at);
          int exactMisses = 0, farFromSdl = 0, worst = 0;
          for (int y = 0; y < ours.s->h; ++y)
            for (int x = 0; x < ours.s->w; ++x) {
              const bool inside = x >= 2 && x < 2 + width && y >= 1 && y < 4;
              Uint32 old = before[y * ours.s->w + x];
              Uint32 want = inside && mod != 0 && (src.At(x - 2, y - 1) >> 24) != 0
                                ? BlendPixel(old, src.At(x - 2, y - 1), mod)
                                : old;
              exactMisses += ours.At(x, y) != want;
              for (int shift = 0; shift < 24;
                   shift += 8) {  // colour only: SDL rounds alpha its own way
                int a = (ours.At(x, y) >> shift) & 0xFF, b = (sdls.At(x, y) >> shift) & 0xFF;
                farFromSdl += std::abs(a - b) > kSdlSlack;
                worst = std::max(worst, std::abs(a - b));
              }
            }
          EXPECT_EQ(exactMisses, 0);
          EXPECT_EQ(farFromSdl, 0) << "worst " << worst;
        }
  engine::detail::UseWideBlend(true);
}

TEST(SoftwareBlend, OnlyTheClipIsTouchedAndSolidPicturesAreCopied) {
  Surface src(8, 8, SDL_PIXELFORMAT_ARGB8888), dst(8, 8, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(src.s, nullptr, 0xFF336699u);
  SDL_FillRect(dst.s, nullptr, 0x00101010u);
  ASSERT_TRUE(CanBlendOnto(dst.s, src.s)) << "an XRGB window surface takes ARGB copies";
  SDL_Rect clip{2, 2, 3, 3};
  // Placed at (-1, -1), the picture covers -1 to 6 on both axes, so the clip alone limits the
  // result to pixels 2 to 4.
  BlendOnto(dst.s, clip, src.s, -1, -1, 255, /*opaque=*/true);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
      // The target format has no alpha, so the top byte carries no meaning and is masked off.
      EXPECT_EQ(dst.At(x, y) & 0xFFFFFFu, inside ? 0x336699u : 0x101010u) << x << ", " << y;
    }
  Surface other(4, 4, SDL_PIXELFORMAT_ABGR8888);
  EXPECT_FALSE(CanBlendOnto(dst.s, other.s)) << "another colour layout is left to SDL";
}

}  // namespace
