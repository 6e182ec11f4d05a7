#pragma once
// Text that grows with the player's text size: the object's scale is the scene's scale
// times TextScale of the configuration. A group (a panel with its label) grows as one,
// around its own position, so whatever fitted at the normal size still fits.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class GrowsWithTextSize : public Component {
 public:
  // Every frame (prompts); off, only when the owner calls Apply (a speech bubble's label,
  // which keeps one size for the whole of a line).
  bool everyFrame = true;
  // The most the group grows, whatever the text size: a prompt along the top of the picture
  // must stay inside it and clear of the cog in its corner.
  float maxFactor = 0;  // 0: no limit

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  // Sets the object's scale to the scene's scale times factor.
  void Apply(float factor);
  // The current text size's factor.
  float Factor() const;

 private:
  // The scene's scale, taken before the first change (Apply may come before Awake).
  void TakeBase();
  Vec3 base_{1, 1, 1};
  bool haveBase_ = false;
};

}  // namespace engine
