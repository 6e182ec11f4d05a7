#pragma once
// The user-interface toolkit: a canvas in design pixels (1920x1080, origin at its centre,
// y up) drawn over the world, and its graphics. Every graphic has a colour and, apart from
// it, a fade factor that CrossFadeAlpha animates; both multiply what is drawn.

#include <string>

#include "engine/render/drawable.h"

namespace engine {

class Camera;
class Texture;

// The root of the user interface. Its object's scale says how many world units one canvas
// pixel stands for, so moving a canvas object "in world units" (Translate) goes at the
// speed the scene intends.
class Canvas : public Component {
 public:
  Camera* camera = nullptr;  // the camera the canvas is drawn with (set by the game)
  int sortingOrder = 0;
  void Fields(FieldVisitor& f) override;
};

class Graphic : public Drawable {
 public:
  Color color{1, 1, 1, 1};
  Vec2 size{100, 100};     // in the object's local units (canvas pixels on the canvas)
  Vec2 pivot{0.5f, 0.5f};  // which point of the rectangle sits on the object's position
  // Whether pointer hits stop at this graphic (buttons behind it then miss them).
  bool raycastTarget = true;

  void Fields(FieldVisitor& f) override;
  void Update() override;
  bool OnCanvas() const override;

  // Fades the fade factor to alpha over duration scaled seconds; 0 s sets it at once.
  // A new fade starts from the factor's current value.
  void CrossFadeAlpha(float alpha, float duration);
  float FadeFactor() const { return fade_; }
  // colour alpha × fade factor
  float VisibleAlpha() const { return color.a * fade_; }
  // Rectangle corners in the object's world (or canvas) space.
  void Corners(Vec2 out[4]) const;
  // The point (world or canvas space) lies inside the rectangle.
  bool Contains(Vec2 point) const;

 protected:
  float fade_ = 1, fadeFrom_ = 1, fadeTo_ = 1, fadeTime_ = 0, fadeDuration_ = 0;
};

// An image with an optional fill: "none", "radial" (clockwise from the top) or "horizontal".
class Image : public Graphic {
 public:
  Texture* sprite = nullptr;
  std::string fillMethod = "none";

  void Fields(FieldVisitor& f) override;
  void Draw(DrawContext& ctx) override;
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = Clamp01(v); }

 private:
  float fillAmount_ = 1;
};

class RawImage : public Graphic {
 public:
  Texture* texture = nullptr;
  void Fields(FieldVisitor& f) override;
  void Draw(DrawContext& ctx) override;
};

// Makes the object's graphic clickable. A click or tap calls the named operation on the
// named object's component (see engine/core/actions.h).
class Button : public Component {
 public:
  bool interactable = true;
  SceneObject* onClickObject = nullptr;
  std::string onClickComponent;
  std::string onClickAction;
  Color normalColor{1, 1, 1, 1};
  Color highlightColor{1, 0.92f, 0.7f, 1};

  void Fields(FieldVisitor& f) override;
  // Calls the operation, as a click does (when interactable).
  void Click();
  bool Hovered() const { return hovered_; }

 private:
  friend class UiSystem;
  bool hovered_ = false;
};

}  // namespace engine
