#pragma once
// Blending a picture onto a surface without SDL, for the software renderer: SDL's own
// per-pixel blend is what software frames spend most of their time on, and four pixels at a
// time with SSE2 it costs a fraction of that. The formula is SDL's blend mode "blend":
// colour = src × a + dst × (1 − a), alpha = a + dst alpha × (1 − a), with a the source's
// alpha times alphaMod (each step rounded to the nearest of 255 levels).

struct SDL_Surface;
struct SDL_Rect;

namespace engine::detail {

// Whether BlendOnto can take these surfaces: 32-bit pixels, the same colour layout, and the
// alpha in the top byte of the source (ARGB8888 or ABGR8888 over the same or its XRGB form).
bool CanBlendOnto(const SDL_Surface* dst, const SDL_Surface* src);

// Blends all of src with its top-left corner at (x, y) of dst, within clip (in dst pixels).
// opaque: every source pixel is fully opaque (then at alphaMod 255 it is a plain copy).
void BlendOnto(SDL_Surface* dst, const SDL_Rect& clip, const SDL_Surface* src, int x, int y,
               unsigned char alphaMod, bool opaque);

// Blends eight pixels at a time where the processor has AVX2 (the default), or four with
// SSE2 when on is false; both give the same pixels. Gives whether the wide steps are used.
// For tests and measurements.
bool UseWideBlend(bool on);

// One pixel by the same formula (for tests and the ends of rows). Pixels are 0xAARRGGBB in
// the source's layout; the result keeps the destination's layout.
unsigned BlendPixel(unsigned dst, unsigned src, unsigned alphaMod);

}  // namespace engine::detail
