#pragma once
// The panels that open over the story (the options, the history of lines). The story goes
// on under them, as under the escape menu, but presses on them are theirs.

namespace engine {
class Scene;
}

namespace game::frontend {

// One of the panels is open.
bool PanelOpen(const engine::Scene& scene);

}  // namespace game::frontend
