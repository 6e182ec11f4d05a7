// Placeholder bodies: replaced by the real behaviour.
#include "game/frontend/ui_controller.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UIController, 100);
void UIController::Fields(engine::FieldVisitor& /*f*/) {}
void UIController::Awake() {}
void UIController::Start() {}
void UIController::Update() {}
void UIController::ShoesEnable() {}
void UIController::ShoesDisable() {}
void UIController::MouseEnable(int /*i*/) {}
void UIController::MouseDisable() {}
void UIController::SetMouseFillingRate(float /*f*/) {}
void UIController::ShowCredits() {}
engine::Sequence UIController::ShowLogo() { co_return; }
void UIController::CreditsFadeOut() {}
void UIController::Twitter() {}
engine::Sequence UIController::IntroLogo() { co_return; }
engine::Sequence UIController::CreditsFadeOut2() { co_return; }

}  // namespace game
