#include "game/characters/props.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
#include "engine/render/sprite_renderer.h"
#include "game/characters/vizer.h"

namespace game {

// The side objects it switches on are Vizer's.
void SideObject::RequireFound(engine::Collaborators& need) const { need.Need(&SideObject::vizer); }

// The scene's trigger areas name the side object by its number; one Vizer does not have
// does nothing.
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

// A footprint is a sprite that fades; an object without one has nothing to fade and stays.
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
  engine::RequireReferences(f, *this, {"audioSource"});
}

void Clock::Start() { audioSource->clip = tick; }

void Clock::Tick() { audioSource->Play(); }

}  // namespace game
