// Placeholder bodies: replaced by the real behaviour.
#include "game/input/mouse_ui.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MouseUI, 0);
void MouseUI::Fields(engine::FieldVisitor& /*f*/) {}
void MouseUI::Start() {}
void MouseUI::Update() {}
void MouseUI::SetMouseImage(int /*i*/) {}

}  // namespace game
