#pragma once
// The main menu, the escape menu, the scene switches and the debug flag.

#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class TextLabel;
}

namespace game {

class MenuLogic : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  engine::SceneObject* exitMenu = nullptr;
  engine::TextLabel* beginButton = nullptr;
  engine::TextLabel* logo = nullptr;
  engine::TextLabel* twitter = nullptr;
  engine::TextLabel* version = nullptr;
  engine::TextLabel* credits = nullptr;
  engine::TextLabel* quit0 = nullptr;
  engine::TextLabel* escMainMenu = nullptr;
  engine::TextLabel* escQuit = nullptr;
  engine::SceneObject* cog = nullptr;
  bool canPressEsc = false;
  bool inDebug = false;
  // Buttons the scene adds beside the main menu's own (options) and the escape menu's own
  // (options, history): they fade and wake with the buttons of their menu.
  std::vector<engine::TextLabel*> menuExtras;
  std::vector<engine::TextLabel*> escExtras;
  // The story's opening, handed down by the director as it wakes; the promotional scene has
  // no story, and beginning it there only fades the menu.
  std::function<engine::Sequence()> beginTheScript;
  // The question asked before the escape menu's Main menu or Quit throws a walk away (its
  // panel; none: they leave at once).
  engine::SceneObject* leaveQuestion = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void BeginStory();
  void QuitStory();
  void StartOver();
  void LoadMainGame();
  void LoadIntro();
  void EscapeMenuActivate(bool t);
  void EscapeMenuPress();

  // The escape menu's own way back to the walk: closes it, as Escape does.
  void EscapeMenuBack();
  // The escape menu's Main menu and Quit: while a walk is under way they ask first.
  void AskStartOver();
  void AskQuit();
  // The question's answers.
  void LeaveConfirmed();
  void StayInStory();
  bool LeaveAsked() const;
  // What the asked leave would do: quit (true) or start over.
  bool LeavingQuits() const { return leaveQuits_; }

 private:
  void Ask(bool quits);
  bool leaveQuits_ = false;
};

}  // namespace game
