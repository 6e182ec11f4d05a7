#include "game/frontend/menu_logic.h"

#include "engine/core/actions.h"
#include "engine/core/required_fields.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/frontend/fades.h"
#include "game/frontend/panels.h"
#include "game/frontend/ui_controller.h"

namespace game {

using frontend::Fade;
using frontend::FadeAll;
using frontend::SetInteractable;
using frontend::SetShown;

namespace {

constexpr const char* kVersion = "1.08a";
// How long the menus take to fade; the escape menu accepts no toggle meanwhile.
constexpr float kMenuFade = 1.0f;

// The social page label leaves the scene once the main menu has faded.
engine::Sequence MenuFade(engine::TextLabel* twitter) {
  co_await engine::Seconds(kMenuFade);
  SetShown(twitter, false);
}

engine::Sequence EscapeMenuOpened(MenuLogic* menu) {
  co_await engine::Seconds(kMenuFade);
  SetInteractable(menu->escMainMenu, true);
  SetInteractable(menu->escQuit, true);
  for (engine::TextLabel* b : menu->escExtras) SetInteractable(b, true);
  menu->canPressEsc = true;
}

engine::Sequence EscapeMenuClosed(MenuLogic* menu) {
  co_await engine::Seconds(kMenuFade);
  SetShown(menu->exitMenu, false);
  menu->canPressEsc = true;
}

}  // namespace

// The promotional scene's menu has no escape menu, no cog, no social button and no story
// to begin (no StoryLogic, and UIController3 instead of UIController): those references may
// be empty, and the operations leave out what the scene does not hold.
void MenuLogic::Fields(engine::FieldVisitor& f) {
  f("exitMenu", exitMenu);
  f("beginButton", beginButton);
  f("logo", logo);
  f("twitter", twitter);
  f("version", version);
  f("credits", credits);
  f("quit0", quit0);
  f("escMainMenu", escMainMenu);
  f("escQuit", escQuit);
  f("cog", cog);
  f("canPressEsc", canPressEsc);
  f("inDebug", inDebug);
  f("menuExtras", menuExtras);
  f("escExtras", escExtras);
  f("leaveQuestion", leaveQuestion);
  engine::RequireReferences(f, *this, {"version", "beginButton", "logo"});
}

// Space and the number row are the debug shortcuts' in debug mode, the player's otherwise;
// set before anything starts, so that every first frame sees the mode.
void MenuLogic::Awake() { GetEngine().Actions().SetDebugKeys(inDebug); }

void MenuLogic::Start() {
  version->text = kVersion;
  if (!GetEngine().CanQuit()) {
    SetShown(quit0, false);
    SetShown(escQuit, false);
  }
  SetShown(leaveQuestion, false);
}

void MenuLogic::Update() {
  const engine::InputActions& act = Actions();
  // A panel over the menus (options, history) takes Escape and B for itself.
  if (frontend::PanelOpen(GetScene())) return;
  // Escape and B answer the question with its safe answer, and do nothing more.
  if (LeaveAsked()) {
    if (act.Escape() || act.Back()) StayInStory();
    return;
  }
  if (act.Escape() && canPressEsc) EscapeMenuPress();
  // A controller's B closes the open menu; it never opens one.
  else if (act.Back() && canPressEsc && exitMenu && exitMenu->ActiveSelf())
    EscapeMenuPress();
}

void MenuLogic::BeginStory() {
  canPressEsc = true;
  // The promotional scene has neither the game's overlay controller nor a story to begin.
  if (auto* ui = Find<UIController>()) ui->onMainMenu = false;
  FadeAll({logo, version}, 0, kMenuFade);
  // The buttons stop taking clicks at once; their labels take a second to fade.
  for (engine::TextLabel* b : {beginButton, twitter, credits, quit0}) SetInteractable(b, false);
  FadeAll({beginButton, twitter, credits, quit0}, 0, kMenuFade);
  for (engine::TextLabel* b : menuExtras) {
    SetInteractable(b, false);
    Fade(b, 0, kMenuFade);
  }
  if (cog) {
    cog->SetActive(true);
    auto* picture = cog->GetComponent<engine::RawImage>();
    Fade(picture, 0, 0);
    Fade(picture, 1, kMenuFade);
  }
  StartSequence(MenuFade(twitter).Named("menu fade sequence"));
  if (beginTheScript) StartSequence(beginTheScript().Named("BeginTheScript"));
}

void MenuLogic::QuitStory() { GetEngine().Quit(); }

void MenuLogic::StartOver() {
  engine::Dialogues(GetEngine()).EndDialogue();
  GetEngine().LoadScene("1");
}

void MenuLogic::LoadMainGame() { GetEngine().LoadScene("1"); }

void MenuLogic::LoadIntro() { GetEngine().LoadScene("Promo"); }

void MenuLogic::EscapeMenuActivate(bool t) {
  if (t) {
    SetShown(exitMenu, true);
    FadeAll({escMainMenu, escQuit}, 0, 0);
    SetInteractable(escMainMenu, false);
    SetInteractable(escQuit, false);
    FadeAll({escMainMenu, escQuit}, 1, kMenuFade);
    for (engine::TextLabel* b : escExtras) {
      Fade(b, 0, 0);
      SetInteractable(b, false);
      Fade(b, 1, kMenuFade);
    }
    StartSequence(EscapeMenuOpened(this).Named("escape menu open"));
    return;
  }
  SetShown(leaveQuestion, false);
  SetInteractable(escMainMenu, false);
  SetInteractable(escQuit, false);
  FadeAll({escMainMenu, escQuit}, 0, kMenuFade);
  for (engine::TextLabel* b : escExtras) {
    SetInteractable(b, false);
    Fade(b, 0, kMenuFade);
  }
  StartSequence(EscapeMenuClosed(this).Named("escape menu close"));
}

void MenuLogic::EscapeMenuBack() {
  if (exitMenu && exitMenu->ActiveSelf()) EscapeMenuPress();
}

bool MenuLogic::LeaveAsked() const { return leaveQuestion && leaveQuestion->ActiveSelf(); }

void MenuLogic::Ask(bool quits) {
  const auto* ui = Find<UIController>();
  const bool walkUnderWay = ui && !ui->onMainMenu;
  if (!leaveQuestion || !walkUnderWay) {
    if (quits)
      QuitStory();
    else
      StartOver();
    return;
  }
  leaveQuits_ = quits;
  SetShown(leaveQuestion, true);
  GetEngine().GetTrace().Write("leave-asked", {{"quit", quits}});
}

void MenuLogic::AskStartOver() { Ask(false); }
void MenuLogic::AskQuit() { Ask(true); }

void MenuLogic::LeaveConfirmed() {
  if (!LeaveAsked()) return;
  SetShown(leaveQuestion, false);
  if (leaveQuits_)
    QuitStory();
  else
    StartOver();
}

void MenuLogic::StayInStory() {
  if (!LeaveAsked()) return;
  SetShown(leaveQuestion, false);
  GetEngine().GetTrace().Write("leave-asked", {{"stayed", true}});
}

void MenuLogic::EscapeMenuPress() {
  if (!canPressEsc) return;
  canPressEsc = false;
  EscapeMenuActivate(!(exitMenu && exitMenu->ActiveSelf()));
}

}  // namespace game
