#pragma once
// A picture in the world: its texture stretched over `size` world units (before the
// object's scale and rotation), placed so that `pivot` sits on the object's position,
// tinted by color. Without a sprite it draws a flat rectangle of its colour.

#include "engine/render/drawable.h"

namespace engine {

class Texture;

class SpriteRenderer : public Drawable {
 public:
  Texture* sprite = nullptr;
  Color color{1, 1, 1, 1};
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size: which point sits on the object's position
  bool flipX = false;      // mirrors the picture about the object's position
  // Scrolls the texture (uv offset per second), for tiled scenery; 0 = still.
  Vec2 uvScroll;
  // How many times the picture repeats across the size (tiling), at most 63; 0 or less
  // draws nothing.
  Vec2 uvRepeat{1, 1};

  void Fields(FieldVisitor& f) override;
  void Update() override;
  void Draw(DrawContext& ctx) override;
  // Solid where its colour is at full strength and its picture has no see-through pixel
  // (a picture still being made is not looked at).
  bool SolidQuad(Vec2 corners[4]) const override;

  Vec2 uvOffset;  // runtime: advanced by uvScroll, kept within 0..1
};

}  // namespace engine
