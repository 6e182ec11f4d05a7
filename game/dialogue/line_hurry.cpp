// Hurrying a line: a press while a line is typed shows all of it. The line still holds and
// waits for its voice, so nothing is cut short; lines go on by themselves as ever.

#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/frontend/panels.h"

namespace game {

void Dialogue::HurryLine() {
  if (!finishedTyping) hurryLine = true;
}

bool Dialogue::LinePressed() const {
  const engine::InputState& in = Input();
  bool pointer = in.GetMouseButtonDown(engine::kPrimaryButton);
  for (int i = 0; i < in.TouchCount() && !pointer; ++i)
    pointer = in.GetTouch(i).phase == engine::TouchPhase::Began;
  // A tap while the step input is on is a step, and a click or tap while a gesture is asked
  // for begins the gesture: neither is meant for the line.
  if (pointer) {
    if (const auto* ui = Find<UIController>()) {
      const bool stepping = in.TouchCount() > 0 && ui->shoes && ui->shoes->Object().ActiveSelf();
      const bool gesture = ui->mouse && ui->mouse->Object().ActiveSelf();
      if (stepping || gesture) pointer = false;
    }
  }
  if (!pointer && !in.GetKeyDown(engine::Key::Return)) return false;
  // An answer, a button or a panel over the story takes the press for itself.
  if (questionUp || answeredFrame == Time().FrameCount()) return false;
  if (auto* ui = GetEngine().GetSystem<engine::UiSystem>())
    if (engine::UiSystem::ButtonOf(ui->LastHit())) return false;
  if (menuLogic && menuLogic->exitMenu && menuLogic->exitMenu->ActiveSelf()) return false;
  return !frontend::PanelOpen(GetScene());
}

}  // namespace game
