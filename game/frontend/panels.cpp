#include "game/frontend/panels.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/frontend/line_history.h"
#include "game/frontend/options_menu.h"

namespace game::frontend {

bool PanelOpen(const engine::Scene& scene) {
  // A panel that closed in this frame still counts: its Escape is not the escape menu's.
  for (const auto* o : scene.FindAll<OptionsMenu>())
    if (o->IsOpen() || o->closedFrame == o->GetEngine().Time().FrameCount()) return true;
  for (const auto* h : scene.FindAll<LineHistory>())
    if (h->IsOpen() || h->closedFrame == h->GetEngine().Time().FrameCount()) return true;
  return false;
}

}  // namespace game::frontend
