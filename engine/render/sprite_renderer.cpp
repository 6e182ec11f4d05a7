#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/render/texture.h"

namespace engine {

namespace {

// One piece of a tiled strip along an axis: where it sits along the sprite (0..1) and
// which part of the picture (0..1) it shows.
struct Piece {
  float t0, t1, u0, u1;
};

// Splits the texture range [start, start + length) at each whole number: SDL does not
// wrap texture coordinates, so each repeat of the picture is a quad of its own.
int SplitAtWraps(float start, float length, Piece* out, int maxPieces) {
  if (!(length > 0)) return 0;
  int n = 0;
  float a = start, end = start + length;
  while (a < end && n < maxPieces) {
    float k = std::floor(a);
    float b = std::fmin(end, k + 1);
    if (b <= a) b = end;  // float rounding near a whole number
    out[n++] = {(a - start) / length, (b - start) / length, a - k, b - k};
    a = b;
  }
  return n;
}

constexpr int kMaxPieces = 64;

}  // namespace

void SpriteRenderer::Fields(FieldVisitor& f) {
  f("sprite", sprite);
  f("color", color);
  f("size", size);
  f("pivot", pivot);
  f("flipX", flipX);
  f("uvScroll", uvScroll);
  f("uvRepeat", uvRepeat);
  f("sortingOrder", sortingOrder);
}

void SpriteRenderer::Update() {
  if (uvScroll.x == 0 && uvScroll.y == 0) return;
  float dt = Time().DeltaTime();
  // Kept within 0..1 so that long runs keep their precision.
  uvOffset.x = uvOffset.x + uvScroll.x * dt;
  uvOffset.y = uvOffset.y + uvScroll.y * dt;
  uvOffset.x -= std::floor(uvOffset.x);
  uvOffset.y -= std::floor(uvOffset.y);
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (color.a <= 0 || size.x == 0 || size.y == 0) return;
  Piece xs[kMaxPieces], ys[kMaxPieces];
  // A whole number of repeats plus the scrolled part takes one piece more than it repeats.
  const float most = kMaxPieces - 1;
  int nx = SplitAtWraps(uvOffset.x, std::fmin(uvRepeat.x, most), xs, kMaxPieces);
  int ny = SplitAtWraps(uvOffset.y, std::fmin(uvRepeat.y, most), ys, kMaxPieces);
  if (nx == 0 || ny == 0) return;

  const Affine2 m = Object().WorldMatrix();
  const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
  // Flipping mirrors the picture about the object's position, as a negative x scale would.
  const float sx = flipX ? -1.0f : 1.0f;
  for (int j = 0; j < ny; ++j) {
    float y0 = bottom + ys[j].t0 * size.y, y1 = bottom + ys[j].t1 * size.y;
    // The picture's v runs downwards: the piece's bottom shows 1 - u0.
    float vTop = 1 - ys[j].u1, vBottom = 1 - ys[j].u0;
    for (int i = 0; i < nx; ++i) {
      float x0 = sx * (left + xs[i].t0 * size.x), x1 = sx * (left + xs[i].t1 * size.x);
      Vec2 corners[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}),
                         m.Apply({x0, y1})};
      ctx.Quad(sprite, corners, color, {xs[i].u0, vTop}, {xs[i].u1, vBottom});
    }
  }
}

bool SpriteRenderer::SolidQuad(Vec2 corners[4]) const {
  // At 254.5/255 and above the quad is drawn at full strength; any repeat of a solid
  // picture covers the whole size.
  if (!(color.a >= 254.5f / 255.0f) || size.x == 0 || size.y == 0 || !(uvRepeat.x > 0) ||
      !(uvRepeat.y > 0))
    return false;
  if (sprite && (!sprite->Ready() || !sprite->Opaque())) return false;
  const Affine2 m = Object().WorldMatrix();
  const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
  const float sx = flipX ? -1.0f : 1.0f;
  const float x0 = sx * left, x1 = sx * (left + size.x), y0 = bottom, y1 = bottom + size.y;
  corners[0] = m.Apply({x0, y0});
  corners[1] = m.Apply({x1, y0});
  corners[2] = m.Apply({x1, y1});
  corners[3] = m.Apply({x0, y1});
  return true;
}

}  // namespace engine
