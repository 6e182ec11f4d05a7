#include "game/characters/footprint.h"

#include "engine/core/scene.h"

namespace game {

namespace {
// The templates are authored at the scale of a rig's local space.
constexpr float kFootprintScale = 19;
}  // namespace

engine::SceneObject* LeaveFootprint(engine::Scene& scene, engine::SceneObject& walker,
                                    const engine::SceneObject* templ, float x, float height) {
  // The walkers' scene fields are required; a scene built in code without them takes no prints.
  if (!templ) return nullptr;
  engine::SceneObject* print = scene.Instantiate(*templ, &walker);
  print->localPosition = {x, height, 0};
  const engine::Vec3 s = print->localScale;
  print->localScale = {kFootprintScale * s.x, kFootprintScale * s.y, 0};
  print->SetParent(nullptr, true);
  return print;
}

}  // namespace game
