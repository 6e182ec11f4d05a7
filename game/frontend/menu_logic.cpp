// Placeholder bodies: replaced by the real behaviour.
#include "game/frontend/menu_logic.h"

namespace game {

ENGINE_REGISTER_COMPONENT(MenuLogic, 0);
void MenuLogic::Fields(engine::FieldVisitor& /*f*/) {}
void MenuLogic::Start() {}
void MenuLogic::Update() {}
void MenuLogic::BeginStory() {}
void MenuLogic::QuitStory() {}
void MenuLogic::StartOver() {}
void MenuLogic::LoadMainGame() {}
void MenuLogic::LoadIntro() {}
void MenuLogic::EscapeMenuActivate(bool /*t*/) {}
void MenuLogic::EscapeMenuPress() {}

}  // namespace game
