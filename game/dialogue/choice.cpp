#include "game/dialogue/choice.h"

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/required_finds.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/text_label.h"
#include "game/dialogue/dialogue.h"

namespace game {

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kFocusText{1, 0.78f, 0.3f, 1};
engine::Color Cyan(float alpha) { return {0, 1, 1, alpha}; }
}  // namespace

void Choice::Fields(engine::FieldVisitor& f) {
  f("choiceNumber", choiceNumber);
  f("chosen", chosen);
  f("fadeIn", fadeIn);
  f("fadeOut", fadeOut);
}

// An answer is given to the runner.
void Choice::RequireFound(engine::Collaborators& need) const { need.Need(&Choice::dialogue); }

void Choice::Start() {
  spriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
  choiceText = Object().GetComponentInChildren<engine::TextLabel>();
  // Invisible until the runner asks a question and the fade-in brings it up.
  if (spriteRenderer) spriteRenderer->color = {1, 1, 1, 0};
  if (choiceText) choiceText->color = {1, 1, 1, 0};
  selectedColor = Cyan(spriteRenderer ? spriteRenderer->color.a : 0);
}

void Choice::Update() {
  if (!spriteRenderer) {
    // Nothing to fade: the fades end at once, so an answered button still goes away.
    fadeIn = false;
    if (fadeOut) {
      chosen = false;
      fadeOut = false;
      Object().SetActive(false);
    }
    return;
  }
  const float dt = Time().DeltaTime();
  // The alphas are not clamped: a fade ends on the first frame past its mark.
  if (fadeIn) {
    if (spriteRenderer->color.a < 1) {
      spriteRenderer->color.a += dt;
      if (choiceText) choiceText->color.a += dt;
    } else {
      fadeIn = false;
    }
  }
  if (fadeOut) {
    if (spriteRenderer->color.a > 0.01f) {
      spriteRenderer->color.a -= dt;
      if (choiceText) choiceText->color.a -= dt;
    } else {
      chosen = false;
      fadeOut = false;
      spriteRenderer->color = {1, 1, 1, 0};
      Object().SetActive(false);
    }
  }
}

void Choice::OnPointerOver() {
  if (chosen || fadeIn || !spriteRenderer) return;
  spriteRenderer->color = Cyan(spriteRenderer->color.a);
}

void Choice::OnPointerExit() {
  if (chosen || fadeIn || !spriteRenderer || focused_) return;
  spriteRenderer->color = kWhite;
}

void Choice::OnPointerClick() {
  // The press is this button's: it does not also step.
  GetEngine().Actions().ClaimPointerPress();
  Press();
}

bool Choice::CanTakeFocus() const { return IsActiveAndEnabled() && !chosen && !fadeIn; }

engine::Vec2 Choice::FocusPosition() const {
  engine::Camera* cam = engine::Camera::Active(GetScene());
  if (!cam) return {-1, -1};
  engine::Vec3 w = Object().WorldPosition();
  return cam->WorldToScreen({w.x, w.y}, GetEngine().ScreenSize());
}

void Choice::FocusPress() { Press(); }

void Choice::SetFocused(bool on) {
  if (on == focused_) return;
  focused_ = on;
  // The words turn gold: the cyan of the button alone hardly shows on its blue.
  if (choiceText) {
    const engine::Color c = on ? kFocusText : kWhite;
    choiceText->color = {c.r, c.g, c.b, choiceText->color.a};
  }
  if (chosen || fadeIn || !spriteRenderer) return;
  spriteRenderer->color =
      on ? Cyan(spriteRenderer->color.a) : engine::Color{1, 1, 1, spriteRenderer->color.a};
}

void Choice::Press() {
  if (chosen || fadeIn) return;
  if (spriteRenderer) spriteRenderer->color = Cyan(spriteRenderer->color.a);
  ENGINE_ASSERT(dialogue && "an answer button answers the scene's Dialogue: give the scene one");
  dialogue->Chosen(choiceNumber);
}

}  // namespace game
