// Placeholder bodies: replaced by the real behaviour.
#include "game/input/shoes_ui.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ShoesUI, 0);
void ShoesUI::Fields(engine::FieldVisitor& /*f*/) {}
void ShoesUI::Start() {}
void ShoesUI::Update() {}
void ShoesUI::SetShoePicture(int /*i*/) {}
void ShoesUI::BlockSteps(bool /*t*/) {}
void ShoesUI::AutomaticWalk(bool /*t*/) {}
void ShoesUI::FadePanels(bool /*t*/) {}
void ShoesUI::FadeMittensPanels(bool /*t*/) {}

}  // namespace game
