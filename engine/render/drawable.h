#pragma once
// Everything that draws itself derives from Drawable. Each frame the render system asks
// the world drawables (under the active camera) and then the canvas drawables to draw,
// in order of sortingOrder, then depth (larger z further away, drawn first), then
// creation order.
//
// Spaces: world drawables give points in world units. Canvas drawables give points in
// canvas space: design pixels (the scene's design resolution), origin at the picture's centre,
// y up, whatever the canvas object's own scale.

#include <vector>

#include "engine/core/component.h"

struct SDL_Renderer;

namespace engine {

class Texture;

struct Vertex {
  // World (or canvas) units when handed to DrawContext::Mesh.
  Vec2 position;
  Color color;
  // Texture coordinates: u from the picture's left (0) to its right (1), v from its top
  // (0) to its bottom (1), as SDL counts them.
  Vec2 uv;
};

// What a drawable gets to draw with. Blending is alpha blending; colours multiply the
// texture (components above 1 are held at 1).
class DrawContext {
 public:
  virtual ~DrawContext() = default;
  // For drawables that make SDL textures of their own. Prefer engine::Texture: its GPU
  // copies survive the renderer being reset or replaced.
  virtual SDL_Renderer* Renderer() = 0;
  // World (or canvas) point to window pixel, origin top-left.
  virtual Vec2 ToPixels(Vec2 p) const = 0;
  // Window pixels per world (or canvas) unit.
  virtual float PixelsPerUnit() const = 0;
  // Draws a textured quad given its four corners in world (or canvas) space: bottom-left,
  // bottom-right, top-right, top-left. texture may be null (a flat colour). uvMin is the
  // texture point at the top-left corner, uvMax the one at the bottom-right (a mirrored
  // quad swaps the two x values).
  virtual void Quad(Texture* texture, const Vec2 corners[4], Color color, Vec2 uvMin = {0, 0},
                    Vec2 uvMax = {1, 1}) = 0;
  // Draws quads of one texture, each of the whole picture in its own colour: corners holds
  // four a quad (as Quad takes them), colors one a quad. The same as Quad for each in turn;
  // a GPU gets them in one call.
  virtual void Quads(Texture* texture, const std::vector<Vec2>& corners,
                     const std::vector<Color>& colors) {
    for (size_t q = 0; q < corners.size() / 4 && q < colors.size(); ++q)
      Quad(texture, &corners[q * 4], colors[q]);
  }
  // Draws triangles (three indices each); vertices in world (or canvas) space.
  virtual void Mesh(Texture* texture, const std::vector<Vertex>& vertices,
                    const std::vector<int>& indices) = 0;
};

class Drawable : public Component {
 public:
  int sortingOrder = 0;
  // True for things on the user-interface canvas.
  virtual bool OnCanvas() const { return false; }
  virtual void Draw(DrawContext& ctx) = 0;
  // True when the drawable draws one quad of solid colour, with no see-through pixel, and
  // then its corners (as Quad takes them): what lies wholly under it need not be drawn.
  virtual bool SolidQuad(Vec2 corners[4]) const {
    (void)corners;
    return false;
  }
};

}  // namespace engine
