#pragma once
// A picture in the world: its texture stretched over `size` world units (before the
// object's scale), centred on the object plus `pivot` offset, tinted by color.

#include "engine/render/drawable.h"

namespace engine {

class Texture;

class SpriteRenderer : public Drawable {
 public:
  Texture* sprite = nullptr;
  Color color{1, 1, 1, 1};
  Vec2 size{1, 1};
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size: which point sits on the object's position
  bool flipX = false;
  // Scrolls the texture (uv offset per second), for tiled scenery; 0 = still.
  Vec2 uvScroll;
  Vec2 uvRepeat{1, 1};

  void Fields(FieldVisitor& f) override;
  void Draw(DrawContext& ctx) override;

  Vec2 uvOffset;  // runtime: advanced by uvScroll
};

}  // namespace engine
