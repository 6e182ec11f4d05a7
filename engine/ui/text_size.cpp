/*
 * Scales an object by the player's text size, starting from the scale it had before the first
 * change, so that repeated calls do not compound.
 */
#include "engine/ui/text_size.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"

namespace engine {

void GrowsWithTextSize::Fields(FieldVisitor& f) {
  f("everyFrame", everyFrame);
  f("maxFactor", maxFactor);
  // Written as a negation so that not-a-number is rejected too.
  if (!(maxFactor == 0 || maxFactor >= 1))
    f.Reject("maxFactor", "must be 0 (no limit) or at least 1");
}

void GrowsWithTextSize::TakeBase() {
  if (haveBase_) return;
  base_ = Object().localScale;
  haveBase_ = true;
}

void GrowsWithTextSize::Awake() {
  TakeBase();
  if (everyFrame) Apply(Factor());
}

void GrowsWithTextSize::Update() {
  if (everyFrame) Apply(Factor());
}

float GrowsWithTextSize::Factor() const { return TextScale(GetEngine().Config().textSize); }

void GrowsWithTextSize::Apply(float factor) {
  TakeBase();
  if (maxFactor >= 1 && factor > maxFactor) factor = maxFactor;
  // With a base x of 2 and a factor of 1.5 limited to 1.25, x becomes 2.5.
  Object().localScale = {base_.x * factor, base_.y * factor, base_.z};
}

}  // namespace engine
