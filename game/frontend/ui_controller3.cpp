// Placeholder bodies: replaced by the real behaviour.
#include "game/frontend/ui_controller3.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UIController3, 100);
void UIController3::Fields(engine::FieldVisitor& /*f*/) {}
void UIController3::Start() {}
void UIController3::Update() {}
void UIController3::ShoesEnable() {}
void UIController3::ShoesDisable() {}
void UIController3::MouseEnable(int /*i*/) {}
void UIController3::MouseDisable() {}
void UIController3::SetMouseFillingRate(float /*f*/) {}
void UIController3::ShowCredits() {}
engine::Sequence UIController3::ShowLogo() { co_return; }
void UIController3::CreditsFadeOut() {}
void UIController3::Twitter() {}
engine::Sequence UIController3::IntroLogo() { co_return; }
engine::Sequence UIController3::CreditsFadeOut2() { co_return; }

}  // namespace game
