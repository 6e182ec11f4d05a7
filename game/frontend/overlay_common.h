#pragma once
// What the two overlay controllers (UIController, UIController3) share: the switchboard of
// the input widgets, leaving the credits, the social page, and small helpers for the
// graphics the menus and overlays fade. Written once as templates over the controller,
// whose fields carry the same names in both. Private to game/frontend.
//
// Sections: graphics helpers · switchboard · first frame · front-end operations.

#include <initializer_list>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/widget_trace.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"

namespace game::frontend {

// --- graphics helpers ---------------------------------------------------------------------

// Fades a graphic's alpha to a over d seconds (d = 0: at once). A missing graphic is left out.
inline void Fade(engine::Graphic* g, float a, float d) {
  if (g) g->CrossFadeAlpha(a, d);
}

inline void FadeAll(std::initializer_list<engine::Graphic*> graphics, float a, float d) {
  for (engine::Graphic* g : graphics) Fade(g, a, d);
}

// Switches the object that carries a graphic or component on or off.
inline void SetShown(engine::Component* c, bool on) {
  if (c) c->Object().SetActive(on);
}
inline void SetShown(engine::SceneObject* o, bool on) {
  if (o) o->SetActive(on);
}

// A label with a button: the button sits on the label's object.
inline void SetInteractable(engine::TextLabel* label, bool on) {
  if (!label) return;
  if (auto* b = label->Object().GetComponent<engine::Button>()) b->interactable = on;
}

// The image of an object such as the shade.
inline engine::Image* ImageOf(engine::SceneObject* o) {
  return o ? o->GetComponent<engine::Image>() : nullptr;
}

inline void TraceSequenceStart(engine::Component& host, const char* name) {
  host.GetEngine().GetTrace().Write("sequence-start", {{"name", name}});
}

// --- switchboard --------------------------------------------------------------------------

template <class C>
void EndSwitchboardCall(C& c, WidgetTrace& w) {
  if (--w.depth > 0) return;
  bool shoesOn = c.shoes && c.shoes->Object().ActiveSelf();
  if (w.tracedShoes == static_cast<int>(shoesOn) && w.tracedMouse == w.mouseKind) return;
  w.tracedShoes = shoesOn;
  w.tracedMouse = w.mouseKind;
  c.GetEngine().GetTrace().Write("widget", {{"shoes", shoesOn}, {"mouse", w.mouseKind}});
}

template <class C>
void ShoesEnable(C& c, WidgetTrace& w) {
  ++w.depth;
  c.MouseDisable();
  if (c.shoes) {
    c.shoes->Object().SetActive(true);
    c.shoes->BlockSteps(false);
    c.shoes->SetShoePicture(0);
  }
  EndSwitchboardCall(c, w);
}

template <class C>
void ShoesDisable(C& c, WidgetTrace& w) {
  ++w.depth;
  if (c.shoes) {
    c.shoes->SetShoePicture(0);
    c.shoes->BlockSteps(true);
    c.shoes->Object().SetActive(false);
  }
  EndSwitchboardCall(c, w);
}

template <class C>
void MouseDisable(C& c, WidgetTrace& w) {
  ++w.depth;
  c.mouseCircleEvent = false;
  c.bothMouseButtonsEvent = false;
  if (c.mouse && c.mouse->circle) c.mouse->circle->SetFillAmount(0);
  c.bothMouseButtons = false;
  c.bothMouseButtonsHoldEvent = false;
  c.bothMouseButtonsHold = false;
  c.mouseSwangRight = false;
  c.mouseCircleFull = false;
  c.mouseSwingLeftEvent = false;
  c.mouseSwangLeft = false;
  c.mouseSwingRightEvent = false;
  if (c.mouse) {
    c.mouse->swingsTimer = -1;
    c.mouse->Object().SetActive(false);
    c.mouse->fillingRate = 1.0f;
  }
  w.mouseKind = -1;
  EndSwitchboardCall(c, w);
}

template <class C>
void MouseEnable(C& c, WidgetTrace& w, int i) {
  ++w.depth;
  c.ShoesDisable();
  c.MouseDisable();
  if (c.mouse) {
    c.mouse->Object().SetActive(true);
    c.mouse->SetMouseImage(i);
  }
  switch (i) {
    case 0:
      c.mouseCircleEvent = true;
      break;
    case 1:
      c.bothMouseButtonsEvent = true;
      break;
    case 2:
      c.mouseSwingLeftEvent = true;
      break;
    case 3:
      c.mouseSwingRightEvent = true;
      break;
    case 4:
      if (c.mouse) c.mouse->fillingRate = 0.5f;
      c.bothMouseButtonsHoldEvent = true;
      break;
    default:
      break;
  }
  w.mouseKind = i;
  EndSwitchboardCall(c, w);
}

// --- first frame --------------------------------------------------------------------------

// Both widgets off, the menu logic found, the ending's logo hidden, and the opening over the
// main menu unless in debug mode or the scene already starts on the main menu.
template <class C>
void FirstFrame(C& c) {
  c.ShoesDisable();
  c.MouseDisable();
  c.menuLogic = c.template Find<MenuLogic>();
  Fade(c.logo, 0, 0);
  Fade(c.logoText, 0, 0);
  bool debug = c.menuLogic && c.menuLogic->inDebug;
  if (!debug && !c.onMainMenu) {
    c.StartSequence(c.IntroLogo().Named("IntroLogo"));
    c.onMainMenu = true;
  }
}

// --- front-end operations -----------------------------------------------------------------

// The first moment of the ending: the escape menu closed for good, the ending's labels
// hidden, and the shade over the screen (faded in when it comes over the main menu).
template <class C>
void BeginEnding(C& c) {
  if (c.menuLogic) c.menuLogic->canPressEsc = false;
  FadeAll({c.logo, c.qeb, c.qebcredits, c.finalLogo, c.marnteam, c.basedOn, c.creditstext, c.quit,
           c.cast, c.dunlark2, c.startOver2},
          0, 0);
  engine::Image* shadeImage = ImageOf(c.shade);
  if (c.onMainMenu) {
    Fade(shadeImage, 0, 0);
    SetShown(c.shade, true);
    Fade(shadeImage, 1, 2);
  } else {
    SetShown(c.shade, true);
  }
}

// Leaving the credits: after the story the game starts over at once; from the main menu the
// ending fades out and the second half puts everything away. `thankYou` is the one label the
// two controllers do not share, so the caller passes it (or nullptr).
template <class C>
void CreditsFadeOut(C& c, engine::TextLabel* thankYou) {
  if (!c.onMainMenu) {
    if (c.menuLogic) c.menuLogic->StartOver();
    return;
  }
  SetInteractable(c.startOver2, false);
  SetInteractable(c.quit, false);
  SetInteractable(c.dunlark2, false);
  FadeAll(
      {c.logo, c.qebcredits, c.finalLogo, c.marnteam, c.basedOn, c.creditstext, c.quit, c.cast,
       c.dunlark2, c.startOver2, c.specialThanks1, c.specialThanks2, thankYou, ImageOf(c.shade)},
      0, 2);
  c.StartSequence(c.CreditsFadeOut2().Named("CreditsFadeOut2"));
}

template <class C>
engine::Sequence CreditsFadeOut2(C* c) {
  TraceSequenceStart(*c, "CreditsFadeOut2");
  co_await engine::Seconds(2);
  c->creditsMove = false;
  SetShown(c->startOver2, false);
  SetShown(c->quit, false);
  SetShown(c->shade, false);
  SetShown(c->dunlark2, false);
  SetShown(c->credits, false);
  SetShown(c->logo, false);
  if (c->credits) c->credits->localPosition.y = -173;
}

// The makers' social page: its address is the scene's setting "socialPageUrl". The engine
// opens only a well-formed https address, on a player's press, and logs a refusal otherwise.
inline void OpenSocialPage(engine::Component& c) {
  std::string url = c.GetScene().Setting("socialPageUrl");
  if (url.empty()) {
    engine::Log("the scene has no socialPageUrl setting; the social page is not opened");
    return;
  }
  c.GetEngine().OpenUrl(url);
}

}  // namespace game::frontend
