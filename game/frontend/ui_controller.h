#pragma once
// The overlay controller: the switchboard of the input widgets with the gesture flags, the
// opening over the main menu, and the ending with the final title, the makers' logo and the
// credits roll.

#include "engine/core/component.h"
#include "game/frontend/widget_trace.h"

namespace engine {
class TextLabel;
class Image;
}  // namespace engine

namespace game {

class ShoesUI;
class MouseUI;
class MenuLogic;

class UIController : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  ShoesUI* shoes = nullptr;
  MouseUI* mouse = nullptr;
  engine::Image* logo = nullptr;
  engine::Image* introLogo = nullptr;
  engine::Image* audioDisclaimerImage = nullptr;
  engine::SceneObject* shade = nullptr;
  engine::SceneObject* finalTitle = nullptr;
  engine::SceneObject* credits = nullptr;
  engine::TextLabel* finalLogo = nullptr;
  engine::TextLabel* logoText = nullptr;
  engine::TextLabel* startOver = nullptr;
  engine::TextLabel* qeb = nullptr;
  engine::TextLabel* qebcredits = nullptr;
  engine::TextLabel* marnteam = nullptr;
  engine::TextLabel* creditstext = nullptr;
  engine::TextLabel* basedOn = nullptr;
  engine::TextLabel* cast = nullptr;
  engine::TextLabel* quit0 = nullptr;
  engine::TextLabel* quit = nullptr;
  engine::TextLabel* qebpresents = nullptr;
  engine::TextLabel* dunlark = nullptr;
  engine::TextLabel* dunlark2 = nullptr;
  engine::TextLabel* specialThanks1 = nullptr;
  engine::TextLabel* specialThanks2 = nullptr;
  engine::TextLabel* startOver2 = nullptr;
  engine::TextLabel* thankYou = nullptr;
  engine::TextLabel* version = nullptr;
  engine::TextLabel* audioDisclaimer = nullptr;
  bool stepTutorialComplete = false;
  int stepsMade = 0;
  bool mouseCircleEvent = false;
  bool mouseCircleFull = false;
  bool mouseSwingLeftEvent = false;
  bool mouseSwangLeft = false;
  bool mouseSwingRightEvent = false;
  bool mouseSwangRight = false;
  bool bothMouseButtonsEvent = false;
  bool bothMouseButtons = false;
  bool bothMouseButtonsHoldEvent = false;
  bool bothMouseButtonsHold = false;
  int swingsTutorial = 0;
  bool creditsMove = false;
  bool onMainMenu = false;
  MenuLogic* menuLogic = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  void ShoesEnable();
  void ShoesDisable();
  void MouseEnable(int i);
  void MouseDisable();
  void SetMouseFillingRate(float f);
  void ShowCredits();
  engine::Sequence ShowLogo();
  void CreditsFadeOut();
  void Twitter();
  engine::Sequence IntroLogo();
  engine::Sequence CreditsFadeOut2();

 private:
  void MoveCredits(float d);
  // A wait of the opening's logo and sound notice that a press cuts short.
  engine::Until OpeningWait(double seconds);
  // The opening's logo or sound notice is up and a press skips to the menu's fade-in.
  bool openingSkippable_ = false;
  bool openingSkipped_ = false;
  float CanvasPerWindowPixel() const;

  WidgetTrace widgets_;
};

}  // namespace game
