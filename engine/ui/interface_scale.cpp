#include "engine/ui/interface_scale.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace engine {

void ScalesWithInterface::Fields(FieldVisitor& f) {
  f("anchor", anchor);
  f("maxScale", maxScale);
  if (!(maxScale == 0 || maxScale >= 1)) f.Reject("maxScale", "must be 0 (no limit) or at least 1");
}

Affine2 CanvasSpaceMatrix(const SceneObject& object, const SceneObject& canvas, float scale) {
  Affine2 m = canvas.WorldMatrix().Inverse() * object.WorldMatrix();
  // At the design size nothing is multiplied in, so the desktop draws exactly as before.
  if (scale == 1) return m;
  for (const SceneObject* o = &object; o && o != &canvas; o = o->Parent()) {
    const auto* grows = o->GetComponent<ScalesWithInterface>();
    if (!grows || !grows->enabled) continue;
    float s = grows->maxScale >= 1 ? std::min(scale, grows->maxScale) : scale;
    Vec2 a = grows->anchor;
    return Affine2::Trs({a.x * (1 - s), a.y * (1 - s)}, 0, {s, s}) * m;
  }
  return m;
}

float InterfaceScaleFor(Vec2 cssSize, Vec2 designSize) {
  if (!(cssSize.x > 0 && cssSize.y > 0 && designSize.x > 0 && designSize.y > 0)) return 1;
  if (std::min(cssSize.x, cssSize.y) >= kSmallScreen) return 1;
  // The picture is letterboxed: a design pixel is as large as the tighter side allows.
  float pixel = std::min(cssSize.x / designSize.x, cssSize.y / designSize.y);
  return std::clamp(kLeastPixel / pixel, 1.0f, 2.0f);
}

}  // namespace engine
