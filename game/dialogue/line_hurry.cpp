// Hurrying a line: a press (click, tap, Return, a controller's A) while a line is typed
// shows all of it. The line still holds and
// waits for its voice, so nothing is cut short; lines go on by themselves as ever.

#include "engine/core/input.h"
#include "engine/core/input_actions.h"
#include "engine/core/scene.h"
#include "engine/ui/focus.h"
#include "engine/ui/ui.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/panels.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"

namespace game {

void Dialogue::HurryLine() {
  if (!finishedTyping) hurryLine = true;
}

bool Dialogue::LinePressed() const {
  const engine::InputActions& act = Actions();
  const engine::InputState& in = Input();
  bool pointer = in.GetMouseButtonDown(engine::kPrimaryButton);
  for (int i = 0; i < in.TouchCount() && !pointer; ++i)
    pointer = in.GetTouch(i).phase == engine::TouchPhase::Began;
  // A press on a button, an answer or a focused control is theirs.
  if (act.PointerPressClaimed()) pointer = false;
  bool confirm = act.Confirm();
  if (auto* focus = GetEngine().GetSystem<engine::FocusSystem>(); focus && focus->Focused())
    confirm = false;
  // While the step input is on, a click or tap is a step; while a gesture is asked for,
  // a press begins it: neither is meant for the line. A scene without the controller has
  // neither widget, and every press is the line's.
  if (const auto* ui = Find<UIController>()) {
    if (ui->mouse && ui->mouse->Object().ActiveSelf()) return false;
    if (ui->shoes && ui->shoes->Object().ActiveSelf()) pointer = false;
  }
  if (!pointer && !confirm) return false;
  if (questionUp || answeredFrame == Time().FrameCount()) return false;
  if (auto* ui = GetEngine().GetSystem<engine::UiSystem>())
    if (engine::UiSystem::ButtonOf(ui->LastHit())) return false;
  if (menuLogic && menuLogic->exitMenu && menuLogic->exitMenu->ActiveSelf()) return false;
  return !frontend::PanelOpen(GetScene());
}

}  // namespace game
