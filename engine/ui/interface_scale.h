#pragma once
// The interface drawn larger than its design size around chosen points, where the screen is
// small in the hand (a phone): buttons, prompts and menus grow about their anchor, so a group
// along an edge stays on that edge and a column of rows grows as one without overlapping.
// The picture behind them keeps its framing; only canvas objects under a ScalesWithInterface
// grow, by the configuration's uiScale (1 leaves everything exactly as designed).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class SceneObject;

class ScalesWithInterface : public Component {
 public:
  // The point (canvas pixels, origin at the middle of the screen) the group grows about:
  // a corner for something in a corner, the middle of a column for its rows.
  Vec2 anchor{0, 0};
  // The most the group grows, whatever the screen: a panel nearly as large as the picture
  // would otherwise leave it. 0: no limit.
  float maxScale = 0;
  void Fields(FieldVisitor& f) override;
};

// An object's matrix into the canvas's space (the canvas object's own taken out), grown by
// scale about the anchor of its nearest ScalesWithInterface, if it has one below the canvas.
Affine2 CanvasSpaceMatrix(const SceneObject& object, const SceneObject& canvas, float scale);

// The interface scale for a screen of this size in CSS pixels (the page's, about a
// sixth of a millimetre each): a screen whose shorter side is under kSmallScreen is a
// phone, where a design pixel is drawn no smaller than kLeastPixel, up to twice the design
// size; anything larger keeps the design size.
float InterfaceScaleFor(Vec2 cssSize, Vec2 designSize);
inline constexpr float kSmallScreen = 500;
inline constexpr float kLeastPixel = 0.56f;

}  // namespace engine
