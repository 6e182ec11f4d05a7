#pragma once
// Everything that draws itself derives from Drawable. Each frame the render system asks
// the world drawables (under the active camera) and then the canvas drawables to draw,
// in order of sortingOrder, then depth (larger z further away, drawn first), then
// creation order.

#include <vector>

#include "engine/core/component.h"

struct SDL_Renderer;

namespace engine {

class Texture;

struct Vertex {
  Vec2 position;  // window pixels, origin top-left (SDL's convention)
  Color color;
  Vec2 uv;
};

// What a drawable gets to draw with.
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  virtual SDL_Renderer* Renderer() = 0;
  // World (or canvas) point to window pixel, origin top-left.
  virtual Vec2 ToPixels(Vec2 p) const = 0;
  // Window pixels per world (or canvas) unit.
  virtual float PixelsPerUnit() const = 0;
  // Draws a textured quad given its four corners in world (or canvas) space: bottom-left,
  // bottom-right, top-right, top-left. texture may be null (a flat colour).
  virtual void Quad(Texture* texture, const Vec2 corners[4], Color color,
                    Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1}) = 0;
  // Draws triangles; vertices in world (or canvas) space.
  virtual void Mesh(Texture* texture, const std::vector<Vertex>& vertices,
                    const std::vector<int>& indices) = 0;
};

class Drawable : public Component {
 public:
  int sortingOrder = 0;
  // True for things on the user-interface canvas.
  virtual bool OnCanvas() const { return false; }
  virtual void Draw(DrawContext& ctx) = 0;
};

}  // namespace engine
