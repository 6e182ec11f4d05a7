#include "game/frontend/ui_controller3.h"

#include "engine/core/actions.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/overlay_common.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"

namespace game {

using frontend::Fade;
using frontend::FadeAll;
using frontend::ImageOf;
using frontend::SetShown;

void UIController3::Fields(engine::FieldVisitor& f) {
  f("shoes", shoes);
  f("mouse", mouse);
  f("logo", logo);
  f("introLogo", introLogo);
  f("shade", shade);
  f("finalTitle", finalTitle);
  f("credits", credits);
  f("finalLogo", finalLogo);
  f("logoText", logoText);
  f("startOver", startOver);
  f("qeb", qeb);
  f("qebcredits", qebcredits);
  f("marnteam", marnteam);
  f("creditstext", creditstext);
  f("basedOn", basedOn);
  f("cast", cast);
  f("quit0", quit0);
  f("quit", quit);
  f("qebpresents", qebpresents);
  f("dunlark", dunlark);
  f("dunlark2", dunlark2);
  f("specialThanks1", specialThanks1);
  f("specialThanks2", specialThanks2);
  f("startOver2", startOver2);
  f("promoComing", promoComing);
  f("promoTwitter", promoTwitter);
  f("promoSteam", promoSteam);
  f("promoItchio", promoItchio);
  f("promoAndroid", promoAndroid);
  f("promoStores", promoStores);
  f("stepTutorialComplete", stepTutorialComplete);
  f("onMainMenu", onMainMenu);
}

void UIController3::Start() { frontend::FirstFrame(*this); }

// The credits never roll here (creditsMove stays false); only the debug key is left.
void UIController3::Update() {
  if (menuLogic && menuLogic->inDebug && Input().GetKeyDown(engine::Key::Alpha0))
    StartSequence(ShowLogo().Named("ShowLogo"));
}

void UIController3::ShoesEnable() { frontend::ShoesEnable(*this, widgets_); }
void UIController3::ShoesDisable() { frontend::ShoesDisable(*this, widgets_); }
void UIController3::MouseEnable(int i) { frontend::MouseEnable(*this, widgets_, i); }
void UIController3::MouseDisable() { frontend::MouseDisable(*this, widgets_); }

void UIController3::SetMouseFillingRate(float f) {
  if (mouse) mouse->fillingRate = f;
}

void UIController3::ShowCredits() { StartSequence(ShowLogo().Named("ShowLogo")); }

engine::Sequence UIController3::ShowLogo() {
  frontend::TraceSequenceStart(*this, "ShowLogo");

  // 1. The shade.
  frontend::BeginEnding(*this);
  co_await engine::Seconds(5);

  // 2. The final title; the promotional screen waits, invisible.
  SetShown(finalTitle, true);
  Fade(finalLogo, 1, 3);
  FadeAll({specialThanks1, specialThanks2, promoComing, promoTwitter, promoSteam, promoItchio,
           promoAndroid},
          0, 0);
  co_await engine::Seconds(5);

  // 3. The title's text fades; the final title itself stays on beneath the promotion.
  Fade(finalLogo, 0, 2);
  SetShown(promoStores, true);
  co_await engine::Seconds(2.5);

  // 4. The promotional screen.
  FadeAll({promoComing, promoTwitter, promoSteam, promoItchio, promoAndroid}, 1, 3);
}

void UIController3::CreditsFadeOut() { frontend::CreditsFadeOut(*this, nullptr); }

void UIController3::Twitter() { frontend::OpenSocialPage(*this); }

engine::Sequence UIController3::IntroLogo() {
  frontend::TraceSequenceStart(*this, "IntroLogo");
  engine::Image* shadeImage = ImageOf(shade);

  // 1.
  GetEngine().SetPointerVisible(false);
  SetShown(shade, true);
  SetShown(introLogo, true);
  co_await engine::Seconds(5);

  // 2.
  Fade(introLogo, 0, 3);
  co_await engine::Seconds(5);

  // 3. The shade lifts off the main menu.
  Fade(shadeImage, 0, 2);
  co_await engine::Seconds(2);

  // 4. The intro logo stays switched on, invisible.
  SetShown(shade, false);
  Fade(shadeImage, 1, 0);
  GetEngine().SetPointerVisible(true);
}

engine::Sequence UIController3::CreditsFadeOut2() { return frontend::CreditsFadeOut2(this); }

}  // namespace game
