#pragma once
// What the game scene's overlay controller (UIController) and the promotional scene's
// (UIController3) share: the switchboard of the input widgets with the gesture flags, the
// first frame, leaving the credits, the social page and the debug key. Each adds its own
// opening and ending, and the fields only it has.

#include <optional>

#include "engine/core/component.h"
#include "game/input/gesture.h"
#include "game/input/gesture_board.h"

namespace engine {
class TextLabel;
class Image;
}  // namespace engine

namespace game {

class ShoesUI;
class MouseUI;
class MenuLogic;

class OverlayController : public engine::Component, public GestureFlags {
 public:
  ShoesUI* shoes = nullptr;
  MouseUI* mouse = nullptr;
  engine::Image* logo = nullptr;  // the makers' logo picture of the ending
  engine::Image* introLogo = nullptr;
  engine::SceneObject* shade = nullptr;  // full-screen, behind the opening and the ending
  engine::SceneObject* finalTitle = nullptr;
  engine::SceneObject* credits = nullptr;  // the credits roll
  engine::TextLabel* finalLogo = nullptr;
  engine::TextLabel* logoText = nullptr;   // hidden on the first frame
  engine::TextLabel* startOver = nullptr;  // not used
  // The makers' name, shown with `logo` (the scene's name for it).
  engine::TextLabel* qeb = nullptr;
  engine::TextLabel* qebcredits = nullptr;  // the makers' credit line, shown with `logo`
  // The credits' team names (the scene's name for them).
  engine::TextLabel* marnteam = nullptr;
  engine::TextLabel* creditstext = nullptr;
  engine::TextLabel* basedOn = nullptr;
  engine::TextLabel* cast = nullptr;
  engine::TextLabel* quit0 = nullptr;        // not used
  engine::TextLabel* quit = nullptr;         // with a button
  engine::TextLabel* qebpresents = nullptr;  // not used
  engine::TextLabel* dunlark = nullptr;      // not used
  // The credits' button to the makers' social page (the scene's name for it).
  engine::TextLabel* dunlark2 = nullptr;
  engine::TextLabel* specialThanks1 = nullptr;
  engine::TextLabel* specialThanks2 = nullptr;
  engine::TextLabel* startOver2 = nullptr;  // the credits' start over / back, with a button
  bool stepTutorialComplete = false;        // not used
  int stepsMade = 0;                        // not used

  // The gesture flags are the GestureFlags this controller is.
  bool creditsMove = false;
  // The main menu is showing: set when the opening plays, cleared when the story begins.
  bool onMainMenu = false;
  MenuLogic* menuLogic = nullptr;  // found on the first frame

  // The shared fields, in the scene's names; each controller adds its own after them.
  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  // Both widgets off, the menu logic found, the ending's logo hidden, and the opening over
  // the main menu unless in debug mode or the scene already starts on the main menu.
  void Start() override;
  // The debug key 0 starts the ending.
  void Update() override;

  // --- the switchboard: at most one of the two widgets is on ---
  void ShoesEnable();
  void ShoesDisable();
  // Switches the step input off and asks the gesture indicator for `kind`. A number that
  // names no gesture shows no picture and raises no flag.
  void MouseEnable(Gesture kind);
  void MouseDisable();
  void SetMouseFillingRate(float f);

  // --- front-end operations ---
  void ShowCredits();                        // the ending from the main menu's credits button
  virtual engine::Sequence ShowLogo() = 0;   // the ending
  void CreditsFadeOut();                     // leaving the credits
  void Twitter();                            // the makers' social page
  virtual engine::Sequence IntroLogo() = 0;  // the opening
  engine::Sequence CreditsFadeOut2();        // the second half of leaving the credits

 protected:
  // The credits' local y at the bottom of the roll, where it starts and where leaving the
  // credits puts it back.
  static constexpr float kCreditsBottom = -173;

  // The first moment of the ending: the escape menu closed for good, the ending's labels
  // hidden, and the shade over the screen (faded in when it comes over the main menu).
  void BeginEnding();
  void TraceSequenceStart(const char* name);
  // A label of the credits that only one controller has, faded out with the others.
  virtual engine::TextLabel* ThankYouLine() const { return nullptr; }

 private:
  // Only the outermost of the switchboard's nested calls reports to the trace.
  void BeginSwitchboardCall() { ++depth_; }
  void EndSwitchboardCall();

  std::optional<Gesture> asked_;  // the gesture asked for; empty while the indicator is off
  int depth_ = 0;                 // switchboard calls in progress
  // What the trace last said, so that a call that changes nothing says nothing.
  int tracedShoes_ = -1;  // -1 before the first line
  int tracedMouse_ = -2;
};

}  // namespace game
