#include "game/frontend/ui_controller.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/assert.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
#include "engine/render/camera.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/frontend/fades.h"
#include "game/frontend/menu_logic.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"

namespace game {

using frontend::Fade;
using frontend::FadeAll;
using frontend::ImageOf;
using frontend::SetInteractable;
using frontend::SetShown;

namespace {

constexpr int kTargetFrameRate = 60;
// The top of the credits roll, in the local y of the credits object: the roll drifts up
// from the bottom to here; the player may push it between the two.
constexpr float kCreditsTop = 1900;
// World units per second of drift, and per push of the wheel or a touch.
constexpr float kCreditsDrift = 0.2f;
constexpr float kCreditsPush = 0.2f;
constexpr float kWheelThreshold = 0.01f;
// The music comes back at this volume when it had faded out before the credits.
constexpr float kCreditsMusicVolume = 0.25f;

}  // namespace

void UIController::Fields(engine::FieldVisitor& f) {
  OverlayController::Fields(f);
  f("audioDisclaimerImage", audioDisclaimerImage);
  f("thankYou", thankYou);
  f("version", version);
  f("audioDisclaimer", audioDisclaimer);
  // Everything the opening and the ending show; the labels no code uses may stay empty.
  engine::RequireReferences(
      f, *this,
      {"shoes",      "mouse",      "logo",           "introLogo",      "audioDisclaimerImage",
       "shade",      "finalTitle", "credits",        "finalLogo",      "qeb",
       "qebcredits", "marnteam",   "creditstext",    "basedOn",        "cast",
       "quit",       "dunlark2",   "specialThanks1", "specialThanks2", "startOver2",
       "thankYou",   "version",    "audioDisclaimer"});
}

// The credits may start the music again.
void UIController::RequireFound(engine::Collaborators& need) const {
  OverlayController::RequireFound(need);
  need.Need<MusicPlayer>();
}

void UIController::Awake() { GetEngine().Time().targetFrameRate = kTargetFrameRate; }

// Moves the credits along their own up axis by d world units, never past the ends of the
// roll: one push is many local units on a small canvas scale, and would otherwise carry the
// roll beyond its end.
void UIController::MoveCredits(float d) {
  credits->Translate({0, d, 0});
  float& y = credits->localPosition.y;
  y = std::clamp(y, kCreditsBottom, kCreditsTop);
}

// Canvas pixels (the roll's local units) per window pixel: the roll follows the finger
// whatever the window's size.
float UIController::CanvasPerWindowPixel() const {
  const float pixelsPerDesign =
      engine::Letterbox::For(GetEngine().ScreenSize(), GetEngine().DesignSize()).scale;
  return pixelsPerDesign > 0 ? 1 / pixelsPerDesign : 0;
}

void UIController::Update() {
  const engine::InputActions& act = Actions();
  if (creditsMove) {
    const float dt = Time().DeltaTime();
    auto y = [this] { return credits->localPosition.y; };
    const float wheel = act.Scroll();
    if (act.Dragging()) {
      // A finger on the roll holds it and carries it, up or down.
      float& y = credits->localPosition.y;
      y = std::clamp(y + act.Drag().y * CanvasPerWindowPixel(), kCreditsBottom, kCreditsTop);
    } else {
      if (y() < kCreditsTop) MoveCredits(kCreditsDrift * dt);
      const bool back = wheel > kWheelThreshold;
      const bool forward = wheel < -kWheelThreshold;
      if (back && y() > kCreditsBottom)
        MoveCredits(-kCreditsPush);
      else if (forward && y() < kCreditsTop)
        MoveCredits(kCreditsPush);
    }
  }
  OverlayController::Update();
  if (openingSkippable_ && !openingSkipped_) {
    const engine::InputState& in = Input();
    bool press = act.Confirm() || act.Escape() || in.GetMouseButtonDown(engine::kPrimaryButton);
    for (int i = 0; i < in.TouchCount() && !press; ++i)
      press = in.GetTouch(i).phase == engine::TouchPhase::Began;
    if (press) {
      openingSkipped_ = true;
      GetEngine().GetTrace().Write("opening-skipped");
    }
  }
}

engine::Sequence UIController::ShowLogo() {
  TraceSequenceStart("ShowLogo");

  // 1. The final title over the shade.
  BeginEnding();
  SetShown(finalTitle, true);
  Fade(finalLogo, 1, 3);
  FadeAll({specialThanks1, specialThanks2, thankYou}, 0, 0);
  co_await engine::Seconds(5);

  // 2. The title fades.
  Fade(finalLogo, 0, 2);
  co_await engine::Seconds(3);

  // 3. The makers' logo.
  SetShown(finalTitle, false);
  SetShown(logo, true);
  FadeAll({qeb, qebcredits, logo}, 1, 3);
  co_await engine::Seconds(5);

  // 4. The logo fades.
  SetShown(logo, true);
  FadeAll({qeb, qebcredits, logo}, 0, 2);
  co_await engine::Seconds(3);

  // 5. The credits, with the first part of the music again if it had faded out.
  SetShown(logo, false);
  auto* music = Find<MusicPlayer>();
  ENGINE_ASSERT(music && "put the MusicPlayer in the scene: the credits may start its music again");
  if (music->audioSource->Volume() == 0) {
    engine::AudioSource* source = music->audioSource;
    source->Stop();
    source->clip = music->part1;
    source->loop = true;
    source->SetVolume(kCreditsMusicVolume);
    source->Play();
    GetEngine().GetTrace().Write("music", {{"part", 1}});
  }
  SetShown(credits, true);
  for (engine::TextLabel* label : {dunlark2, quit, startOver2}) {
    SetShown(label, label != quit || GetEngine().CanQuit());
    Fade(label, 0, 0);
  }
  FadeAll({marnteam, basedOn, cast, creditstext, specialThanks1, specialThanks2, thankYou,
           startOver2, quit, dunlark2},
          1, 3);
  co_await engine::Seconds(3);

  // 6. The credits' buttons take clicks once they are there to be seen.
  for (engine::TextLabel* label : {dunlark2, startOver2, quit}) SetInteractable(label, true);
  co_await engine::Seconds(0.3);

  // 7. The roll.
  creditsMove = true;
}

engine::Until UIController::OpeningWait(double seconds) {
  const double end = Time().Now() + seconds;
  return engine::Until([this, end] { return openingSkipped_ || Time().Now() >= end; });
}

engine::Sequence UIController::IntroLogo() {
  TraceSequenceStart("IntroLogo");
  engine::Image* shadeImage = ImageOf(shade);
  openingSkipped_ = false;
  openingSkippable_ = true;

  // 1. The intro logo over the shade; the sound notice waits, invisible.
  GetEngine().SetPointerVisible(false);
  SetShown(shade, true);
  SetShown(introLogo, true);
  FadeAll({audioDisclaimerImage, audioDisclaimer}, 0, 0);
  SetShown(audioDisclaimerImage, true);
  SetShown(audioDisclaimer, true);
  co_await OpeningWait(5);

  // 2. The intro logo fades.
  if (!openingSkipped_) FadeAll({introLogo, version}, 0, 3);
  co_await OpeningWait(3.5);

  // 3. The sound notice.
  if (!openingSkipped_) FadeAll({audioDisclaimerImage, audioDisclaimer}, 1, 1);
  co_await OpeningWait(4.5);

  // 4. The sound notice fades.
  if (!openingSkipped_) FadeAll({audioDisclaimerImage, audioDisclaimer}, 0, 2);
  co_await OpeningWait(3.5);

  // A press skipped the rest of the logo and the notice: they stand as steps 2 to 4 leave
  // them, and the menu fades in as after the whole opening.
  openingSkippable_ = false;
  if (openingSkipped_) {
    FadeAll({introLogo, version}, 0, 0);
    FadeAll({audioDisclaimerImage, audioDisclaimer}, 0, 0);
  }

  // 5. The shade lifts off the main menu. The menu is there from the first frame of the
  // lift: its buttons take the focus (a player who pressed a key sees its mark at once)
  // and the clicks under the fading shade.
  SetShown(audioDisclaimer, false);
  Fade(shadeImage, 0, 2);
  if (shadeImage) shadeImage->raycastTarget = false;
  co_await engine::Seconds(2);

  // 6. The opening's pictures go, and the pointer comes back for the menu.
  SetShown(shade, false);
  Fade(shadeImage, 1, 0);
  if (shadeImage) shadeImage->raycastTarget = true;
  SetShown(introLogo, false);
  SetShown(audioDisclaimerImage, false);
  SetShown(audioDisclaimer, false);
  GetEngine().SetPointerVisible(true);
}

}  // namespace game
