/*
 * Converts points between window pixels and world units in two steps, by way of the letterboxed
 * design picture. The bars are worked out afresh on each call, so a resized window needs no update
 * here. World scale comes from the design height alone, and the two conversions use inverse
 * factors, so each undoes the other.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

void Camera::Fields(FieldVisitor& f) {
  f("orthographicSize", orthographicSize);
  f("backgroundColor", backgroundColor);
  f("depth", depth);
}

Letterbox Letterbox::For(Vec2 window, Vec2 design) {
  Letterbox l;
  l.design = design;
  if (window.x <= 0 || window.y <= 0) return l;
  // The smaller ratio fits the whole picture in. A 1280 x 720 design in a 1600 x 1200 window gets
  // scale 1.25 and bars of 150 pixels below and above.
  l.scale = std::min(window.x / design.x, window.y / design.y);
  l.offset = {(window.x - design.x * l.scale) / 2, (window.y - design.y * l.scale) / 2};
  return l;
}

Vec2 Camera::ScreenToWorld(Vec2 pixel, Vec2 windowSize) const {
  Vec2 design = GetScene().DesignSize();
  Vec2 d = Letterbox::For(windowSize, design).WindowToDesign(pixel);
  float unitsPerPixel = 2 * orthographicSize / design.y;
  Vec3 c = Object().WorldPosition();
  return {c.x + (d.x - design.x / 2) * unitsPerPixel, c.y + (d.y - design.y / 2) * unitsPerPixel};
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 windowSize) const {
  Vec2 design = GetScene().DesignSize();
  float pixelsPerUnit = design.y / (2 * orthographicSize);
  Vec3 c = Object().WorldPosition();
  Vec2 d{(world.x - c.x) * pixelsPerUnit + design.x / 2,
         (world.y - c.y) * pixelsPerUnit + design.y / 2};
  return Letterbox::For(windowSize, design).DesignToWindow(d);
}

Camera* Camera::Active(const Scene& scene) {
  Camera* best = nullptr;
  for (Camera* c : scene.FindAll<Camera>())
    if (c->IsActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

}  // namespace engine
