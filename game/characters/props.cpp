#include "game/characters/props.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/vizer.h"

namespace game {

void SideObject::Start() { vizer = Find<Vizer>(); }

void SideObject::SideObjectOn(int so) {
  if (so < 0 || !vizer) return;
  if (so >= static_cast<int>(vizer->sideAnimators.size()) || !vizer->sideAnimators[so]) return;
  vizer->sideAnimators[so]->Object().SetActive(true);
}

void SideObject::SwitchOff() { Object().SetActive(false); }

void Step::Start() {
  spriteRenderer = Object().GetComponent<engine::SpriteRenderer>();
  c = {0, 0, 0, 1};
}

void Step::Update() {
  if (!spriteRenderer) return;
  float k = 0.3f * Time().DeltaTime();
  engine::Color& col = spriteRenderer->color;
  col = {col.r - c.r * k, col.g - c.g * k, col.b - c.b * k, col.a - c.a * k};
  if (col.a <= 0) GetScene().Destroy(&Object());
}

void Clock::Fields(engine::FieldVisitor& f) {
  f("audioSource", audioSource);
  f("tick", tick);
}

void Clock::Start() {
  if (audioSource) audioSource->clip = tick;
}

void Clock::Tick() {
  if (audioSource) audioSource->Play();
}

}  // namespace game
