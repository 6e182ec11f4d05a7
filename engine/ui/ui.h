#pragma once
// The user-interface toolkit: a canvas in design pixels (the scene's design resolution,
// origin at its centre, y up) drawn over the world, and its graphics. Every graphic has a colour
// and, apart from it, a fade factor that CrossFadeAlpha animates; both multiply what is drawn.
//
// Sections: Canvas · Graphic · Image · RawImage · Button · UiSystem (pointer hits, clicks).

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/drawable.h"
// Scene fields of images name textures, so users of this face get the full type.
#include "engine/render/texture.h"

namespace engine {

class AudioSource;

class Camera;

// The root of the user interface. Its object's scale says how many world units one canvas
// pixel stands for, so moving a canvas object "in world units" (Translate) goes at the
// speed the scene intends. Graphics below it live in canvas space: the canvas object's own
// position, rotation and scale are taken out, so (0, 0) is the middle of the screen and
// the screen is the scene's design resolution in canvas pixels (Scene::DesignSize) whatever
// the window size.
class Canvas : public Component {
 public:
  Camera* camera = nullptr;  // the camera the canvas is drawn with (set by the game)
  // Kept with the scene; drawing and pointer hits order graphics by their own
  // sortingOrder (the game has one canvas).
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

  // Runtime: a button's hover tint, multiplied into what is drawn (never stored).
  Color tint{1, 1, 1, 1};

  void Fields(FieldVisitor& f) override;
  void Update() override;
  bool OnCanvas() const override;
  // The nearest Canvas on this object or an ancestor, or nullptr (a world graphic).
  Canvas* GetCanvas() const;

  // Fades the fade factor to alpha over duration scaled seconds, linearly, from its
  // current value; duration <= 0 sets it at once. A new fade replaces a running one. The
  // fade runs on game time whether or not the object is active, so a group switched off
  // in the middle of a fade shows the finished value when it comes back.
  void CrossFadeAlpha(float alpha, float duration);
  // The fade factor now (1 unless faded).
  float FadeFactor() const;
  // colour alpha × fade factor
  float VisibleAlpha() const { return color.a * FadeFactor(); }
  // What is drawn: colour × tint, alpha × fade factor (clamped to 0..1).
  Color DrawColor() const;

  // Drawn at full strength over a picture with no see-through pixel (or none): its quad
  // hides what is under it.
  bool SolidOver(const Texture* t) const;

  // Object-local to world space, or to canvas space for a graphic on a canvas.
  Affine2 SpaceMatrix() const;
  // The rectangle in the object's local units: x, y of its bottom-left corner, then width
  // and height.
  void LocalRect(float& x, float& y, float& w, float& h) const;
  // Rectangle corners in the object's world (or canvas) space: bottom-left, bottom-right,
  // top-right, top-left.
  void Corners(Vec2 out[4]) const;
  // The point (world or canvas space) lies inside the rectangle.
  bool Contains(Vec2 point) const;

 protected:
  // Scaled game seconds now (0 outside a running engine).
  double Now() const;

  float fade_ = 1, fadeFrom_ = 1, fadeTo_ = 1, fadeTime_ = 0, fadeDuration_ = 0;
  double fadeStart_ = 0;
};

// How much of an image a fill amount below 1 draws: all of it, a sweep clockwise from the
// top, or a band from the left. The scene writes "none", "radial" or "horizontal".
enum class FillMethod : std::uint8_t { None, Radial, Horizontal };

// An image with an optional fill. A missing sprite draws a flat rectangle of the colour.
class Image : public Graphic {
 public:
  Texture* sprite = nullptr;
  FillMethod fillMethod = FillMethod::None;

  void Fields(FieldVisitor& f) override;
  void Draw(DrawContext& ctx) override;
  bool SolidQuad(Vec2 corners[4]) const override;
  float FillAmount() const { return fillAmount_; }
  // Clamped to 0..1 (not-a-number counts as 0).
  void SetFillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : Clamp01(v); }

 private:
  float fillAmount_ = 1;
};

// A texture stretched over the rectangle; a missing texture draws a flat rectangle.
class RawImage : public Graphic {
 public:
  Texture* texture = nullptr;
  void Fields(FieldVisitor& f) override;
  void Draw(DrawContext& ctx) override;
  bool SolidQuad(Vec2 corners[4]) const override;
};

// Something the keyboard or a game controller can move to and press (engine/ui/focus.h
// moves the focus; Button and the game's answer buttons are such things).
class Focusable {
 public:
  virtual ~Focusable() = default;
  // It may take the focus now (shown, pressable).
  virtual bool CanTakeFocus() const = 0;
  // Its middle in window pixels (origin bottom-left); the focus goes in screen order.
  virtual Vec2 FocusPosition() const = 0;
  // The top-most canvas graphic at its middle (or nullptr) is its own: nothing covers it.
  virtual bool Uncovered(const Graphic* topHit) const { return topHit == nullptr; }
  virtual void FocusPress() = 0;
  // Shows or hides the focus mark.
  virtual void SetFocused(bool on) = 0;
  // The number keys pick these by their place on the screen (answers to a question).
  virtual bool PickedByNumber() const { return false; }
  // Left and Right move its value while it has the focus (a menu row): they are then no
  // step of the walk.
  virtual bool TakesSideMoves() const { return false; }
};

// Makes the object's graphic clickable. A click or tap calls the named operation on the
// named object's component (see engine/core/actions.h); with no object named, on this
// object. The graphic that catches the pointer may be the button's own or one below it.
// Every button shown and interactable also takes the keyboard's and controller's focus,
// unless the scene says focusable: false (a button the Escape key already stands for).
class Button : public Component, public Focusable {
 public:
  bool interactable = true;
  bool focusable = true;
  bool sideMoves = false;  // scene: a row whose value Left and Right move
  SceneObject* onClickObject = nullptr;
  std::string onClickComponent;
  std::string onClickAction;
  // Tints of the button's own graphic: resting, under the pointer, not interactable.
  Color normalColor{1, 1, 1, 1};
  Color highlightColor{1, 0.92f, 0.7f, 1};
  Color disabledColor{1, 1, 1, 1};
  // The tint while the keyboard's or controller's focus is on it.
  Color focusColor{1, 0.72f, 0.25f, 1};
  // Played from its start when a click calls the operation; none when null.
  AudioSource* clickSound = nullptr;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  // Calls the operation, as a click does (when interactable).
  void Click();
  bool Hovered() const { return hovered_; }
  // Number of clicks that called (or tried to call) the operation.
  int Clicks() const { return clicks_; }
  bool Focused() const { return focused_; }
  // The player can see it: its graphic shown and not faded out (kSeenAlpha), of some
  // size, and at least partly on the screen. A button that cannot be seen takes neither
  // presses nor the focus: an invisible one over the screen would catch what the player
  // means for the story.
  bool Seen() const;
  static constexpr float kSeenAlpha = 0.05f;

  bool CanTakeFocus() const override;
  Vec2 FocusPosition() const override;
  bool Uncovered(const Graphic* topHit) const override;
  void FocusPress() override { Click(); }
  void SetFocused(bool on) override { focused_ = on; }
  bool TakesSideMoves() const override { return sideMoves; }

 private:
  friend class UiSystem;
  bool hovered_ = false;
  bool focused_ = false;
  int clicks_ = 0;
};

// Each frame before the components' Update: finds the top-most graphic under the pointer
// (active, enabled, catching pointer hits), lights up the button it belongs to and, when
// the primary button (or the first touch) goes down over an interactable button, clicks it.
// Only the top-most hit counts, so a panel that catches hits blocks buttons behind it.
class UiSystem : public EngineSystem {
 public:
  void BeforeUpdate(Scene& scene, float dt) override;
  void OnSceneUnloading(Scene&) override { hit_ = nullptr; }

  // Window pixel (origin bottom-left) to canvas space (design pixels, origin at the centre)
  // for a window that letterboxes the scene's design resolution.
  static Vec2 WindowToCanvas(const Scene& scene, Vec2 pixel, Vec2 windowSize);
  // The top-most canvas graphic catching hits at a canvas point, or nullptr. Top-most is
  // what the canvas draws last: higher sortingOrder, then nearer (smaller z), then later
  // created.
  static Graphic* HitTest(const Scene& scene, Vec2 canvasPoint);
  // Whether a is drawn over b: a higher sortingOrder, or the same and nearer (smaller z).
  static bool DrawnAbove(const Graphic& a, const Graphic& b);
  // The button a graphic belongs to: on its object or the nearest ancestor.
  static Button* ButtonOf(const Graphic* g);

  // What the pointer was over in the last frame (may be gone by now; compare only).
  const Graphic* LastHit() const { return hit_; }
  Vec2 LastPointer() const { return pointer_; }

 private:
  const Graphic* hit_ = nullptr;
  Vec2 pointer_;
};

struct Registries;
// The canvas, images, buttons, focus and the pause card, with their systems.
void RegisterUi(Registries& r);

}  // namespace engine
