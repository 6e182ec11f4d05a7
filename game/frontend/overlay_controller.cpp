#include "game/frontend/overlay_controller.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/required_finds.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/frontend/fades.h"
#include "game/frontend/menu_logic.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"

// Sections: fields and first frame · switchboard · front-end operations.

namespace game {

using frontend::Fade;
using frontend::FadeAll;
using frontend::ImageOf;
using frontend::SetInteractable;
using frontend::SetShown;

namespace {

// The circle fills at half speed while both buttons are held.
constexpr float kHoldBothFillingRate = 0.5f;
constexpr float kFillingRate = 1.0f;

}  // namespace

// --- fields and first frame ---

void OverlayController::Fields(engine::FieldVisitor& f) {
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
  f("stepTutorialComplete", stepTutorialComplete);
  // A scene may store this as true, and Start then skips the opening.
  f("onMainMenu", onMainMenu);
}

// The menu's debug flag decides the opening, and the ending closes its escape menu.
void OverlayController::RequireFound(engine::Collaborators& need) const {
  need.Need(&OverlayController::menuLogic);
}

void OverlayController::Start() {
  ENGINE_ASSERT(shoes && mouse &&
                "give the overlay controller its step input and gesture indicator");
  ShoesDisable();
  MouseDisable();
  ENGINE_ASSERT(menuLogic &&
                "put a MenuLogic beside the overlay controller: its debug flag "
                "decides the opening, and the ending closes its escape menu");
  Fade(logo, 0, 0);
  Fade(logoText, 0, 0);
  if (!menuLogic->inDebug && !onMainMenu) {
    StartSequence(IntroLogo().Named("IntroLogo"));
    onMainMenu = true;
  }
}

void OverlayController::Update() {
  if (menuLogic->inDebug && Input().GetKeyDown(engine::Key::Alpha0))
    StartSequence(ShowLogo().Named("ShowLogo"));
}

// --- switchboard ---

void OverlayController::EndSwitchboardCall() {
  // MouseEnable raises the depth to 1, and its inner ShoesDisable and MouseDisable each go to 2
  // and back, so only its own end reaches 0 and reports. A return between Begin and End would
  // leave the depth above 0 and silence the trace.
  if (--depth_ > 0) return;
  const bool shoesOn = shoes->Object().ActiveSelf();
  const int mouseKind = asked_ ? static_cast<int>(*asked_) : -1;
  // The initial -1 and -2 match no real state, so the first report is always written. In Start,
  // ShoesDisable writes shoes off and mouse -1; MouseDisable then finds the same pair and writes
  // nothing.
  if (tracedShoes_ == static_cast<int>(shoesOn) && tracedMouse_ == mouseKind) return;
  tracedShoes_ = shoesOn;
  tracedMouse_ = mouseKind;
  GetEngine().GetTrace().Write("widget", {{"shoes", shoesOn}, {"mouse", mouseKind}});
}

void OverlayController::ShoesEnable() {
  BeginSwitchboardCall();
  MouseDisable();
  shoes->Object().SetActive(true);
  shoes->BlockSteps(false);
  shoes->SetShoePicture(ShoePicture::Ready);
  EndSwitchboardCall();
}

void OverlayController::ShoesDisable() {
  BeginSwitchboardCall();
  shoes->SetShoePicture(ShoePicture::Ready);
  shoes->BlockSteps(true);
  shoes->Object().SetActive(false);
  EndSwitchboardCall();
}

// Results go along with requests, so a caller has to read a result flag before it switches
// widgets.
void OverlayController::MouseDisable() {
  BeginSwitchboardCall();
  mouseCircleEvent = false;
  bothMouseButtonsEvent = false;
  mouse->circle->SetFillAmount(0);
  bothMouseButtons = false;
  bothMouseButtonsHoldEvent = false;
  bothMouseButtonsHold = false;
  mouseSwangRight = false;
  mouseCircleFull = false;
  mouseSwingLeftEvent = false;
  mouseSwangLeft = false;
  mouseSwingRightEvent = false;
  mouse->swingsTimer = -1;
  mouse->Object().SetActive(false);
  // Undoes the half rate of HoldBoth and any rate from SetMouseFillingRate, so neither carries
  // over to the next gesture.
  mouse->fillingRate = kFillingRate;
  asked_.reset();
  EndSwitchboardCall();
}

void OverlayController::MouseEnable(Gesture kind) {
  BeginSwitchboardCall();
  ShoesDisable();
  // Clears the previous request before the new flag goes up, so asking for the same gesture twice
  // starts it again from an empty circle.
  MouseDisable();
  mouse->Object().SetActive(true);
  mouse->SetMouseImage(kind);
  switch (kind) {
    case Gesture::Hold:
      mouseCircleEvent = true;
      break;
    case Gesture::BothButtons:
      bothMouseButtonsEvent = true;
      break;
    case Gesture::SwipeLeft:
      mouseSwingLeftEvent = true;
      break;
    case Gesture::SwipeRight:
      mouseSwingRightEvent = true;
      break;
    case Gesture::HoldBoth:
      mouse->fillingRate = kHoldBothFillingRate;
      bothMouseButtonsHoldEvent = true;
      break;
  }
  // Has to follow MouseDisable, which empties it, and precede the end call, which reports it.
  asked_ = kind;
  EndSwitchboardCall();
}

// Lasts until the next MouseDisable, which ShoesEnable and MouseEnable also run, so set the rate
// after enabling a gesture.
void OverlayController::SetMouseFillingRate(float f) { mouse->fillingRate = f; }

// --- front-end operations ---

void OverlayController::TraceSequenceStart(const char* name) {
  GetEngine().GetTrace().Write("sequence-start", {{"name", name}});
}

void OverlayController::ShowCredits() { StartSequence(ShowLogo().Named("ShowLogo")); }

void OverlayController::BeginEnding() {
  menuLogic->canPressEsc = false;
  FadeAll({logo, qeb, qebcredits, finalLogo, marnteam, basedOn, creditstext, quit, cast, dunlark2,
           startOver2},
          0, 0);
  engine::Image* shadeImage = ImageOf(shade);
  if (onMainMenu) {
    // Made transparent before it is shown; otherwise the menu would be covered at once instead of
    // over two seconds.
    Fade(shadeImage, 0, 0);
    SetShown(shade, true);
    Fade(shadeImage, 1, 2);
  } else {
    SetShown(shade, true);
  }
}

// After the story the game starts over at once; from the main menu the ending fades out
// and the second half puts everything away.
void OverlayController::CreditsFadeOut() {
  if (!onMainMenu) {
    menuLogic->StartOver();
    return;
  }
  // The buttons stay visible during the two-second fade, so they are switched off first to keep a
  // second press from starting the exit again.
  SetInteractable(startOver2, false);
  SetInteractable(quit, false);
  SetInteractable(dunlark2, false);
  FadeAll({logo, qebcredits, finalLogo, marnteam, basedOn, creditstext, quit, cast, dunlark2,
           startOver2, specialThanks1, specialThanks2, ThankYouLine(), ImageOf(shade)},
          0, 2);
  StartSequence(CreditsFadeOut2().Named("CreditsFadeOut2"));
}

engine::Sequence OverlayController::CreditsFadeOut2() {
  TraceSequenceStart("CreditsFadeOut2");
  co_await engine::Seconds(2);
  creditsMove = false;
  SetShown(startOver2, false);
  SetShown(quit, false);
  SetShown(shade, false);
  // The shade goes away whole, as the opening leaves it: the ending after the story
  // switches it on without a fade and expects it dark.
  Fade(ImageOf(shade), 1, 0);
  SetShown(dunlark2, false);
  SetShown(credits, false);
  SetShown(logo, false);
  credits->localPosition.y = kCreditsBottom;
}

// The address is the scene's setting "socialPageUrl". The engine opens only a well-formed
// https address, on a player's press, and logs a refusal otherwise.
void OverlayController::Twitter() {
  std::string url = GetScene().Setting("socialPageUrl");
  if (url.empty()) {
    engine::Log("the scene has no socialPageUrl setting; the social page is not opened");
    return;
  }
  GetEngine().OpenUrl(url);
}

}  // namespace game
