#pragma once
// Footprints on the snow, shared by both walkers.

namespace engine {
class SceneObject;
class Scene;
}  // namespace engine

namespace game {

// Copies a footprint template under the walker at (x, height, 0) in the walker's space,
// scales it up to the size the templates are drawn for and leaves it behind in the world, so
// it stays on the path while the walker moves on. Returns the copy (nullptr without a
// template).
engine::SceneObject* LeaveFootprint(engine::Scene& scene, engine::SceneObject& walker,
                                    const engine::SceneObject* templ, float x, float height);

}  // namespace game
