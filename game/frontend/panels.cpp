#include "game/frontend/panels.h"

#include "engine/core/scene.h"

namespace game::frontend {

bool PanelOpen(const engine::Scene&) { return false; }

}  // namespace game::frontend
