/*
 * Blends 32-bit pixels in integer arithmetic, rounding after each product. BlendOnto clips the
 * picture, then goes row by row: a plain copy where nothing shows through, otherwise four pixels
 * at a time with SSE2 and the rest through BlendPixel. Both routes must round alike, or the last
 * columns of a row would differ from their neighbours. Callers check the surfaces with
 * CanBlendOnto first, as BlendOnto does not test the formats itself.
 */
#include "engine/render/detail/blend.h"

#include <SDL.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::detail {
namespace {

// x / 255 rounded, for x up to 255 × 255.
inline unsigned Div255(unsigned x) {
  // Gives the rounded quotient without a division: 382 (1.498) becomes 1 and 383 (1.502) becomes
  // 2.
  x += 128;
  return (x + (x >> 8)) >> 8;
}

}  // namespace

// The weights a and na add up to 255, so no sum exceeds 255 × 255, the limit of Div255. At a =
// 128, a channel of 200 over 100 gives 38300 / 255, rounded to 150.
unsigned BlendPixel(unsigned dst, unsigned src, unsigned alphaMod) {
  const unsigned a = Div255((src >> 24) * alphaMod);
  const unsigned na = 255 - a;
  unsigned out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= Div255(s * a + d * na) << shift;
  }
  const unsigned da = dst >> 24;
  out |= Div255(255 * a + da * na) << 24;
  return out;
}

bool CanBlendOnto(const SDL_Surface* dst, const SDL_Surface* src) {
  if (!dst || !src || dst->format->BytesPerPixel != 4 || src->format->BytesPerPixel != 4)
    return false;
  const SDL_PixelFormat& s = *src->format;
  const SDL_PixelFormat& d = *dst->format;
  if (s.Amask != 0xFF000000u) return false;
  if (s.Rmask != d.Rmask || s.Gmask != d.Gmask || s.Bmask != d.Bmask) return false;
  // A destination without alpha is accepted because its top byte is unused, so writing a blended
  // alpha there changes no colour.
  return d.Amask == 0 || d.Amask == 0xFF000000u;
}

void BlendOnto(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Surface* src, int x, int y,
               unsigned char alphaMod, bool opaque) {
  if (alphaMod == 0) return;
  SDL_Rect bounds{0, 0, dst->w, dst->h};
  SDL_Rect area{x, y, src->w, src->h};
  SDL_Rect c, r;
  if (!SDL_IntersectRect(&clip, &bounds, &c) || !SDL_IntersectRect(&area, &c, &r)) return;
  const bool locked = SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) == 0;
  // Where clipping cut the picture's left or bottom-most start, reading begins further in: at x =
  // -10 with nothing else clipped, sx is 10.
  const int sx = r.x - x, sy = r.y - y;
  for (int row = 0; row < r.h; ++row) {
    const auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                    (sy + row) * src->pitch) +
                    sx;
    auto* d =
        reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (r.y + row) * dst->pitch) +
        r.x;
    int i = 0;
    const int n = r.w;
    if (opaque && alphaMod == 255) {
      std::memcpy(d, s, static_cast<size_t>(n) * 4);
      continue;
    }
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_set1_epi16(alphaMod);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i round = _mm_set1_epi16(128);
    // The alpha lanes of each pixel (the top of its four 16-bit lanes).
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Div255 on eight lanes at once. The largest input, 65025, still fits an unsigned 16-bit lane
    // after both additions.
    auto div255 = [&](__m128i v) {
      v = _mm_add_epi16(v, round);
      return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    // Blends two pixels widened to 16 bits a channel. The shuffles copy each pixel's alpha into
    // all four of its lanes, so one multiply weighs every channel.
    auto half = [&](__m128i s16, __m128i d16) {
      __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
      a = div255(_mm_mullo_epi16(a, mod));
      const __m128i na = _mm_sub_epi16(full, a);
      // The alpha lane blends 255 (not the source's alpha) over the destination's.
      s16 = _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, full));
      return div255(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, na)));
    };
    for (; i + 4 <= n; i += 4) {
      const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      // Wholly transparent source pixels leave the destination as it is.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), zero)) == 0xFFFF) continue;
      const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
      const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Finishes what is left of the row, three pixels of a row of seven, or the whole row without
    // SSE2.
    for (; i < n; ++i)
      if (s[i] >> 24) d[i] = BlendPixel(d[i], s[i], alphaMod);
  }
  if (locked) SDL_UnlockSurface(dst);
}

}  // namespace engine::detail
