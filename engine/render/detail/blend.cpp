#include "engine/render/detail/blend.h"

#include <SDL.h>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ENGINE_BLEND_AVX2 1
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

// Each blends the first pixels of a row of n, as many as its steps cover, and gives how
// many; the rest go one at a time. All give exactly BlendPixel's result.
using RowBlender = int (*)(Uint32* d, const Uint32* s, int n, unsigned alphaMod);

#if !defined(__SSE2__)
int BlendRowScalar(Uint32*, const Uint32*, int, unsigned) { return 0; }
#endif

#if defined(__SSE2__)
int BlendRowSse2(Uint32* d, const Uint32* s, int n, unsigned alphaMod) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i mod = _mm_set1_epi16(static_cast<short>(alphaMod));
  const __m128i full = _mm_set1_epi16(255);
  const __m128i round = _mm_set1_epi16(128);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // The alpha lanes of each pixel (the top of its four 16-bit lanes).
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  auto div255 = [&](__m128i v) {
    v = _mm_add_epi16(v, round);
    return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
  };
  auto half = [&](__m128i s16, __m128i d16) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
    a = div255(_mm_mullo_epi16(a, mod));
    const __m128i na = _mm_sub_epi16(full, a);
    // The alpha lane blends 255 (not the source's alpha) over the destination's.
    s16 = _mm_or_si128(_mm_andnot_si128(alphaLanes, s16), _mm_and_si128(alphaLanes, full));
    return div255(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, na)));
  };
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i alpha = _mm_and_si128(sv, opaque);
    // Wholly transparent source pixels leave the destination as it is; wholly opaque ones
    // at full alpha replace it.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    if (alphaMod == 255 && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
      continue;
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  return i;
}
#endif

#if defined(ENGINE_BLEND_AVX2)
#define ENGINE_AVX2 __attribute__((target("avx2")))
ENGINE_AVX2 inline __m256i Div255Avx2(__m256i v) {
  v = _mm256_add_epi16(v, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
}

// Four pixels as 16-bit lanes in each half: the source's over the destination's.
ENGINE_AVX2 inline __m256i BlendHalfAvx2(__m256i s16, __m256i d16, __m256i mod) {
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
  a = Div255Avx2(_mm256_mullo_epi16(a, mod));
  const __m256i na = _mm256_sub_epi16(full, a);
  s16 = _mm256_or_si256(_mm256_andnot_si256(alphaLanes, s16), _mm256_and_si256(alphaLanes, full));
  return Div255Avx2(_mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, na)));
}

// The same steps as BlendRowSse2, eight pixels at a time. Compiled for AVX2 whatever the
// build's target, and used only where the processor has it.
ENGINE_AVX2 int BlendRowAvx2(Uint32* d, const Uint32* s, int n, unsigned alphaMod) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i mod = _mm256_set1_epi16(static_cast<short>(alphaMod));
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    const __m256i alpha = _mm256_and_si256(sv, opaque);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;
    if (alphaMod == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, opaque)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
      continue;
    }
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    // Unpacking and packing both work within each 128-bit half, so they undo each other.
    const __m256i lo =
        BlendHalfAvx2(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero), mod);
    const __m256i hi =
        BlendHalfAvx2(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero), mod);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
  }
  return i + BlendRowSse2(d + i, s + i, n - i, alphaMod);
}
#undef ENGINE_AVX2
#endif

RowBlender PickRowBlender(bool allowWide) {
#if defined(ENGINE_BLEND_AVX2)
  if (allowWide && __builtin_cpu_supports("avx2")) return BlendRowAvx2;
#else
  (void)allowWide;
#endif
#if defined(__SSE2__)
  return BlendRowSse2;
#else
  return BlendRowScalar;
#endif
}

RowBlender& CurrentRowBlender() {
  static RowBlender blender = PickRowBlender(true);
  return blender;
}

int BlendRow(Uint32* d, const Uint32* s, int n, unsigned alphaMod) {
  return CurrentRowBlender()(d, s, n, alphaMod);
}

}  // namespace

bool UseWideBlend(bool on) {
  CurrentRowBlender() = PickRowBlender(on);
#if defined(ENGINE_BLEND_AVX2)
  return on && __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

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
    i = BlendRow(d, s, n, alphaMod);
    for (; i < n; ++i)
      if (s[i] >> 24) d[i] = BlendPixel(d[i], s[i], alphaMod);
  }
  if (locked) SDL_UnlockSurface(dst);
}

}  // namespace engine::detail
