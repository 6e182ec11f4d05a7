#include "game/input/shoes_ui.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/characters/vizer.h"

namespace game {

void ShoesUI::Fields(engine::FieldVisitor& f) {
  f("shoesReady", shoesReady);
  f("shoesNotReady", shoesNotReady);
  f("leftShoeReady", leftShoeReady);
  f("rightShoeReady", rightShoeReady);
  f("leftShoeGray", leftShoeGray);
  f("leftShoeGreen", leftShoeGreen);
  f("rightShoeGray", rightShoeGray);
  f("rightShoeGreen", rightShoeGreen);
  f("leftShoeBlack", leftShoeBlack);
  f("rightShoeBlack", rightShoeBlack);
  f("swingLeft", swingLeft);
  f("swingRight", swingRight);
  f("swingUp", swingUp);
  f("swingDown", swingDown);
  f("leftShoe", leftShoe);
  f("rightShoe", rightShoe);
  f("leftMitten", leftMitten);
  f("rightMitten", rightMitten);
  f("leftPanel", leftPanel);
  f("rightPanel", rightPanel);
}

namespace {
engine::RawImage* Indicator(const engine::SceneObject& o) {
  engine::RawImage* indicator = o.GetComponent<engine::RawImage>();
  ENGINE_ASSERT(indicator && "put ShoesUI on the RawImage of the shoe indicator");
  return indicator;
}
// The promotional scene's step input has no panels, no big shoes or mittens, and no Vizer
// to walk: what it leaves out is left out here.
void Fade(engine::Graphic* g, float a, float d) {
  if (g) g->CrossFadeAlpha(a, d);
}
void IgnoreHits(engine::Graphic* g) {
  if (g) g->raycastTarget = false;
}
}  // namespace

void ShoesUI::Start() {
  vizer = Find<Vizer>();  // none in the promotional scene: its steps move nobody
  currentTexture = Indicator(Object())->texture;
  for (engine::Graphic* g : std::initializer_list<engine::Graphic*>{
           leftPanel, leftShoe, rightPanel, rightShoe, leftMitten, rightMitten})
    Fade(g, 0, 0);
  IgnoreHits(leftPanel);
  IgnoreHits(rightPanel);
  // The menu's debug mode has switched the debug keys on by now (every Awake comes first).
  if (Actions().DebugKeys()) FadePanels(true);
  screenMiddle = static_cast<float>(static_cast<int>(GetEngine().ScreenSize().x) / 2);
}

void ShoesUI::Update() {
  const engine::InputActions& act = Actions();
  float dt = Time().DeltaTime();
  // 1-2: what was pressed this frame, by any device. The halves of the screen follow the
  // window's size as it is now (a resize, fullscreen).
  screenMiddle = act.ScreenMiddle();
  if (act.StepLeft()) leftSide = true;
  if (act.StepRight()) rightSide = true;

  if (!blockSteps) {
    bool judge = true;
    // The walk assist: while a step input is held, a step that ends runs straight into
    // the next, with the foot the input expects, as if the player had pressed it then.
    const bool assisted = GetEngine().Config().walkAssist && act.StepHeld() && !automaticWalk;
    // 4: the running step.
    if (walkingTimer > 0) {
      if (!allowStep && walkingTimer <= defaultSwitchTime) {
        if (stepFoot == 1)
          SetShoePicture(ShoePicture::RightNext);
        else if (stepFoot == 0)
          SetShoePicture(ShoePicture::LeftNext);
      }
      walkingTimer -= dt;
      if (walkingTimer <= 0 && !automaticWalk && !(assisted && allowStep)) {
        if (vizer) vizer->StopWalking();
        SetShoePicture(ShoePicture::Ready);
      }
    }
    // 5: a frame that began locked judges no press.
    if (stopWalkingTimer > 0) {
      stopWalkingTimer -= dt;
      if (stopWalkingTimer <= 0) SetShoePicture(ShoePicture::Ready);
      judge = false;
    }
    // 6: presses are ignored while an automatic step runs.
    if (judge && automaticWalk && walkingTimer > 0) judge = false;
    if (judge && assisted && allowStep && walkingTimer <= 0 && !leftSide && !rightSide) {
      if (stepFoot == 0)
        leftSide = true;
      else
        rightSide = true;
    }
    // 7: judge the presses.
    if (judge) {
      bool validLeft = leftSide && stepFoot != 1 && allowStep;
      bool validRight = rightSide && stepFoot != 0 && allowStep;
      if (validLeft || validRight || automaticWalk) {
        if (automaticWalk) engine::Log("step");
        bool left = leftSide || (automaticWalk && stepFoot == 0);
        if (left) {
          if (vizer) vizer->StartWalking(0);
          stepFoot = 1;
        } else {
          if (vizer) vizer->StartWalking(1);
          stepFoot = 0;
        }
        SetShoePicture(ShoePicture::NotReady);
        walkingTimer = defaultStepTime;
      } else if (!automaticWalk) {
        bool wrong = (leftSide && (stepFoot == 1 || !allowStep)) ||
                     (rightSide && (stepFoot == 0 || !allowStep));
        if (wrong) {
          walkingTimer = 0;
          if (vizer) vizer->StopWalking();
          stopWalkingTimer = defaultStopWalkingTime;
          SetShoePicture(ShoePicture::NotReady);
        }
      }
    }
  }
  // 8: this frame's presses are spent.
  leftSide = rightSide = false;
  swingLeft = swingRight = swingUp = swingDown = false;
}

void ShoesUI::SetShoePicture(ShoePicture shown) {
  engine::RawImage* indicator = Indicator(Object());
  engine::Texture* picture = nullptr;
  switch (shown) {
    case ShoePicture::Ready:
      picture = shoesReady;
      allowStep = true;
      stepFoot = -1;
      break;
    case ShoePicture::NotReady:
      picture = shoesNotReady;
      allowStep = false;
      break;
    case ShoePicture::LeftNext:
      picture = leftShoeReady;
      allowStep = true;
      stepFoot = 0;
      break;
    case ShoePicture::RightNext:
      picture = rightShoeReady;
      allowStep = true;
      stepFoot = 1;
      break;
    default:
      return;
  }
  indicator->texture = picture;
  // The big shoes follow the step only where the scene gives the panel a visible colour.
  if (!leftPanel || leftPanel->color.a == 0) return;
  auto set = [](engine::RawImage* img, engine::Texture* t) {
    if (img) img->texture = t;
  };
  switch (shown) {
    case ShoePicture::Ready:
      set(leftShoe, leftShoeGray);
      set(rightShoe, rightShoeGray);
      break;
    case ShoePicture::NotReady:
      set(leftShoe, leftShoeBlack);
      set(rightShoe, rightShoeBlack);
      break;
    case ShoePicture::LeftNext:
      set(leftShoe, leftShoeGreen);
      break;
    case ShoePicture::RightNext:
      set(rightShoe, rightShoeGreen);
      break;
  }
}

void ShoesUI::BlockSteps(bool t) {
  blockSteps = t;
  if (t && vizer) vizer->StopWalking();
}

void ShoesUI::AutomaticWalk(bool t) {
  automaticWalk = t;
  Indicator(Object())->color.a = t ? 0 : 1;
}

void ShoesUI::FadePanels(bool t) {
  float a = t ? 1 : 0;
  Fade(leftPanel, a, 2);
  Fade(leftShoe, a, 2);
  Fade(rightPanel, a, 2);
  Fade(rightShoe, a, 2);
  if (!t) {
    IgnoreHits(leftPanel);
    IgnoreHits(rightPanel);
  }
}

void ShoesUI::FadeMittensPanels(bool t) {
  if (t) {
    Fade(leftPanel, 1, 2);
    Fade(leftMitten, 1, 2);
    Fade(rightPanel, 1, 2);
    Fade(rightMitten, 1, 2);
    return;
  }
  Fade(leftPanel, 0, 2);
  Fade(leftMitten, 0, 1.5f);
  Fade(rightPanel, 0, 2);
  Fade(rightMitten, 0, 1.5f);
  IgnoreHits(leftPanel);
  IgnoreHits(rightPanel);
}

}  // namespace game
