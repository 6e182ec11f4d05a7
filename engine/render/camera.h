#pragma once
// An orthographic camera. Size is half the view's height in world units; the view is
// centred on the object's world position. The active camera (enabled, on an active
// object; of several, the one with the highest depth, then the first) draws the world.

#include "engine/core/component.h"

namespace engine {

class FilmGrain;

class Camera : public Component {
 public:
  float orthographicSize = 5.0f;
  Color backgroundColor{0.05f, 0.08f, 0.16f, 1};
  // Of several active cameras, the one with the highest depth draws the world.
  int depth = 0;

  void Fields(FieldVisitor& f) override;

  // World point under a window pixel (origin bottom-left), for a window of windowSize that
  // letterboxes the scene's design resolution.
  Vec2 ScreenToWorld(Vec2 pixel, Vec2 windowSize) const;
  Vec2 WorldToScreen(Vec2 world, Vec2 windowSize) const;
  // Half the view's width in world units for an aspect (width / height).
  float HalfWidth(float aspect) const { return orthographicSize * aspect; }

  // The camera that draws the world now, or nullptr.
  static Camera* Active(const Scene& scene);
};

// Where the design-resolution picture sits in a window: uniform scale, centred bars.
struct Letterbox {
  float scale = 1;  // window pixels per design pixel
  Vec2 offset;      // window pixels of the picture's bottom-left corner
  Vec2 design;      // the picture's size in design pixels
  static Letterbox For(Vec2 windowSize, Vec2 designSize);
  // Window pixel (origin bottom-left) to design pixel (origin bottom-left).
  Vec2 WindowToDesign(Vec2 p) const { return {(p.x - offset.x) / scale, (p.y - offset.y) / scale}; }
  Vec2 DesignToWindow(Vec2 p) const { return {p.x * scale + offset.x, p.y * scale + offset.y}; }
  // The same for canvas space, whose origin is the picture's centre.
  Vec2 WindowToCanvas(Vec2 p) const {
    Vec2 d = WindowToDesign(p);
    return {d.x - design.x / 2, d.y - design.y / 2};
  }
  Vec2 CanvasToWindow(Vec2 p) const {
    return DesignToWindow({p.x + design.x / 2, p.y + design.y / 2});
  }
};

}  // namespace engine
