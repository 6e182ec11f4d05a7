#include "game/frontend/frontend.h"

#include "engine/core/registries.h"
#include "game/frontend/line_history.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/options_menu.h"
#include "game/frontend/ui_controller.h"
#include "game/frontend/ui_controller3.h"

namespace game {

void RegisterFrontend(engine::Registries& r) {
  r.components.Register<LineHistory>("LineHistory", 0);
  r.actions.Register<LineHistory>("LineHistory", "Toggle", &LineHistory::Toggle);
  r.components.Register<MenuLogic>("MenuLogic", 0);
  r.actions.Register<MenuLogic>("MenuLogic", "BeginStory", &MenuLogic::BeginStory);
  r.actions.Register<MenuLogic>("MenuLogic", "QuitStory", &MenuLogic::QuitStory);
  r.actions.Register<MenuLogic>("MenuLogic", "StartOver", &MenuLogic::StartOver);
  r.actions.Register<MenuLogic>("MenuLogic", "LoadMainGame", &MenuLogic::LoadMainGame);
  r.actions.Register<MenuLogic>("MenuLogic", "LoadIntro", &MenuLogic::LoadIntro);
  r.actions.Register<MenuLogic>("MenuLogic", "EscapeMenuPress", &MenuLogic::EscapeMenuPress);
  r.actions.Register<MenuLogic>("MenuLogic", "EscapeMenuBack", &MenuLogic::EscapeMenuBack);
  r.actions.Register<MenuLogic>("MenuLogic", "AskStartOver", &MenuLogic::AskStartOver);
  r.actions.Register<MenuLogic>("MenuLogic", "AskQuit", &MenuLogic::AskQuit);
  r.actions.Register<MenuLogic>("MenuLogic", "LeaveConfirmed", &MenuLogic::LeaveConfirmed);
  r.actions.Register<MenuLogic>("MenuLogic", "StayInStory", &MenuLogic::StayInStory);
  r.components.Register<OptionsMenu>("OptionsMenu", 0);
  r.actions.Register<OptionsMenu>("OptionsMenu", "Open", &OptionsMenu::Open);
  r.actions.Register<OptionsMenu>("OptionsMenu", "Close", &OptionsMenu::Close);
  r.actions.Register<OptionsMenu>("OptionsMenu", "NextMusicVolume", &OptionsMenu::NextMusicVolume);
  r.actions.Register<OptionsMenu>("OptionsMenu", "NextVoiceVolume", &OptionsMenu::NextVoiceVolume);
  r.actions.Register<OptionsMenu>("OptionsMenu", "NextEffectsVolume",
                                  &OptionsMenu::NextEffectsVolume);
  r.actions.Register<OptionsMenu>("OptionsMenu", "ToggleMute", &OptionsMenu::ToggleMute);
  r.actions.Register<OptionsMenu>("OptionsMenu", "NextTextSize", &OptionsMenu::NextTextSize);
  r.actions.Register<OptionsMenu>("OptionsMenu", "NextTextSpeed", &OptionsMenu::NextTextSpeed);
  r.actions.Register<OptionsMenu>("OptionsMenu", "ToggleHoldFree", &OptionsMenu::ToggleHoldFree);
  r.actions.Register<OptionsMenu>("OptionsMenu", "NextLanguage", &OptionsMenu::NextLanguage);
  r.actions.Register<OptionsMenu>("OptionsMenu", "ToggleWalkAssist",
                                  &OptionsMenu::ToggleWalkAssist);
  r.actions.Register<OptionsMenu>("OptionsMenu", "ToggleFullscreen",
                                  &OptionsMenu::ToggleFullscreen);
  r.components.Register<UIController>("UIController", 100);
  r.actions.Register<UIController>("UIController", "ShowCredits", &UIController::ShowCredits);
  r.actions.Register<UIController>("UIController", "CreditsFadeOut", &UIController::CreditsFadeOut);
  r.actions.Register<UIController>("UIController", "Twitter", &UIController::Twitter, true);
  r.components.Register<UIController3>("UIController3", 100);
  r.actions.Register<UIController3>("UIController3", "ShowCredits", &UIController3::ShowCredits);
  r.actions.Register<UIController3>("UIController3", "CreditsFadeOut",
                                    &UIController3::CreditsFadeOut);
  r.actions.Register<UIController3>("UIController3", "Twitter", &UIController3::Twitter, true);
}

}  // namespace game
