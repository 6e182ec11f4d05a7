#include "game/frontend/ui_controller3.h"

#include "engine/core/required_fields.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/frontend/fades.h"

namespace game {

using frontend::Fade;
using frontend::FadeAll;
using frontend::ImageOf;
using frontend::SetShown;

void UIController3::Fields(engine::FieldVisitor& f) {
  OverlayController::Fields(f);
  f("promoComing", promoComing);
  f("promoTwitter", promoTwitter);
  f("promoSteam", promoSteam);
  f("promoItchio", promoItchio);
  f("promoAndroid", promoAndroid);
  f("promoStores", promoStores);
  // The promotional scene has no credits roll to show, so its labels may stay empty; the
  // opening and the promotional screen may not.
  engine::RequireReferences(
      f, *this,
      {"shoes", "mouse", "logo", "introLogo", "shade", "finalTitle", "credits", "finalLogo",
       "promoComing", "promoTwitter", "promoSteam", "promoItchio", "promoAndroid", "promoStores"});
}

// The credits never roll here (creditsMove stays false); only the debug key of
// OverlayController::Update is left.

engine::Sequence UIController3::ShowLogo() {
  TraceSequenceStart("ShowLogo");

  // 1. The shade.
  BeginEnding();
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

engine::Sequence UIController3::IntroLogo() {
  TraceSequenceStart("IntroLogo");
  engine::Image* shadeImage = ImageOf(shade);

  // 1. The intro logo over the shade.
  GetEngine().SetPointerVisible(false);
  SetShown(shade, true);
  SetShown(introLogo, true);
  co_await engine::Seconds(5);

  // 2. The intro logo fades.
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

}  // namespace game
