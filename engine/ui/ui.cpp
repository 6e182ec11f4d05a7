#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/actions.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/registries.h"
#include "engine/core/scene.h"
#include "engine/core/system_registry.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/fades_with.h"
#include "engine/ui/focus.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/pause_card.h"
#include "engine/ui/text_size.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// uv of a point of the rectangle: u from the left edge, v from the top edge (textures are
// stored top row first).
Vec2 RectUv(float x, float y, float rx, float ry, float rw, float rh) {
  // A zero width or height gives 0 rather than a division by zero. With ry 0 and rh 100, y 100
  // gives v 0 and y 25 gives v 0.75.
  return {rw != 0 ? (x - rx) / rw : 0, rh != 0 ? 1 - (y - ry) / rh : 0};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Canvas

void Canvas::Fields(FieldVisitor& f) {
  f("camera", camera);
  f("sortingOrder", sortingOrder);
}

// ---------------------------------------------------------------------------------------
// Graphic

void Graphic::Fields(FieldVisitor& f) {
  f("color", color);
  f("size", size);
  f("pivot", pivot);
  f("raycastTarget", raycastTarget);
  f("sortingOrder", sortingOrder);
}

void Graphic::Update() { fade_ = FadeFactor(); }

Canvas* Graphic::GetCanvas() const {
  // The search starts at the graphic's own object, and with nested canvases the nearest one wins.
  for (SceneObject* o = &Object(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool Graphic::OnCanvas() const { return GetCanvas() != nullptr; }

double Graphic::Now() const { return Time().Now(); }

void Graphic::CrossFadeAlpha(float alpha, float duration) {
  // Read before the fields below change, so a fade that replaces a running one goes on from the
  // value now showing instead of jumping.
  float current = FadeFactor();
  // The negated test also sends a not-a-number duration here, which keeps it out of the division
  // in FadeFactor.
  if (!(duration > 0)) {
    fade_ = fadeFrom_ = fadeTo_ = alpha;
    fadeDuration_ = 0;
    fadeTime_ = 0;
    return;
  }
  fadeFrom_ = current;
  fadeTo_ = alpha;
  fadeDuration_ = duration;
  fadeStart_ = Now();
  fadeTime_ = 0;
  fade_ = current;
}

float Graphic::FadeFactor() const {
  // With no timed fade, fadeTo_ holds the settled value, which is 1 until the first
  // CrossFadeAlpha.
  if (fadeDuration_ <= 0) return fadeTo_;
  // A fade from 1 to 0 over 2 seconds that began at 10 has t 0.25 at 10.5, so the factor is 0.75.
  double t = (Now() - fadeStart_) / fadeDuration_;
  // A fade that started in this frame has not moved yet; the frame's end time is its start.
  if (t >= 1.0 - 1e-9) return fadeTo_;
  if (t <= 0) return fadeFrom_;
  return fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<float>(t);
}

Color Graphic::DrawColor() const {
  Color c = Multiply(color, tint);
  // The tint's alpha counts here as well, unlike in VisibleAlpha. Only alpha is clamped; red,
  // green and blue may go above 1.
  c.a = Clamp01(c.a * FadeFactor());
  return c;
}

Affine2 Graphic::SpaceMatrix() const {
  Affine2 world = Object().WorldMatrix();
  // The canvas's inverse cancels its part of the world matrix. A graphic at (100, 0) directly
  // below a canvas scaled by 0.01 is at (1, 0) from the canvas in world units, and comes back to
  // (100, 0).
  if (Canvas* c = GetCanvas()) return c->Object().WorldMatrix().Inverse() * world;
  return world;
}

void Graphic::LocalRect(float& x, float& y, float& w, float& h) const {
  w = size.x;
  h = size.y;
  // The pivot lands on the local origin: a width of 200 with pivot 0.5 starts at -100, with pivot
  // 0 at 0.
  x = -pivot.x * size.x;
  y = -pivot.y * size.y;
}

void Graphic::Corners(Vec2 out[4]) const {
  float x, y, w, h;
  LocalRect(x, y, w, h);
  Affine2 m = SpaceMatrix();
  out[0] = m.Apply({x, y});
  out[1] = m.Apply({x + w, y});
  out[2] = m.Apply({x + w, y + h});
  out[3] = m.Apply({x, y + h});
}

bool Graphic::Contains(Vec2 point) const {
  Affine2 m = SpaceMatrix();
  // A graphic scaled to nothing has no inverse matrix, so it catches no point.
  if (m.Determinant() == 0) return false;
  // The point goes into the graphic's local space, where a rotated or skewed rectangle is an
  // upright box again.
  Vec2 p = m.Inverse().Apply(point);
  float x, y, w, h;
  LocalRect(x, y, w, h);
  // A negative size puts x + w to the left of x, so the bounds are sorted before the comparison,
  // which counts the edges as inside.
  float x0 = std::min(x, x + w), x1 = std::max(x, x + w);
  float y0 = std::min(y, y + h), y1 = std::max(y, y + h);
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

bool Graphic::SolidOver(const Texture* t) const {
  // At 254.5/255 and above the quad is drawn at full strength.
  return DrawColor().a >= 254.5f / 255.0f && (!t || const_cast<Texture*>(t)->Opaque());
}

// ---------------------------------------------------------------------------------------
// Image

void Image::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("sprite", sprite);
  // The scene's word, turned into the mode once here rather than compared at every draw.
  // clang-format off
  static constexpr std::pair<FillMethod, const char*> kFillWords[] = {
      {FillMethod::None,       "none"},
      {FillMethod::Radial,     "radial"},
      {FillMethod::Horizontal, "horizontal"},
  };
  // clang-format on
  std::string method;
  for (const auto& [m, word] : kFillWords)
    if (m == fillMethod) method = word;
  f("fillMethod", method);
  f("fillAmount", fillAmount_);
  SetFillAmount(fillAmount_);
  bool known = false;
  for (const auto& [m, word] : kFillWords)
    if (method == word) fillMethod = m, known = true;
  if (!known)
    f.Reject("fillMethod", "expected none, radial or horizontal, found \"" + method + "\"");
}

void Image::Draw(DrawContext& ctx) {
  Color c = DrawColor();
  if (c.a <= 0) return;
  float x, y, w, h;
  LocalRect(x, y, w, h);
  Affine2 m = SpaceMatrix();

  if (fillMethod == FillMethod::Horizontal && fillAmount_ < 1) {
    if (fillAmount_ <= 0) return;
    float fw = w * fillAmount_;
    Vec2 corners[4] = {m.Apply({x, y}), m.Apply({x + fw, y}), m.Apply({x + fw, y + h}),
                       m.Apply({x, y + h})};
    ctx.Quad(sprite, corners, c, {0, 0}, {fillAmount_, 1});
    return;
  }
  if (fillMethod == FillMethod::Radial && fillAmount_ < 1) {
    if (fillAmount_ <= 0) return;
    // A fan around the centre, from straight up clockwise through fillAmount of a turn,
    // through every corner of the rectangle the sweep passes.
    float hw = w / 2, hh = h / 2;
    float cx = x + hw, cy = y + hh;
    float end = fillAmount_ * 2 * kPi;
    float cornerAngle = std::atan2(std::fabs(hw), std::fabs(hh));
    float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2 * kPi - cornerAngle};
    std::vector<float> angles{0};
    for (float a : corners)
      if (a < end) angles.push_back(a);
    angles.push_back(end);

    std::vector<Vertex> verts;
    std::vector<int> indices;
    auto add = [&](float lx, float ly) {
      Vertex v;
      v.position = m.Apply({lx, ly});
      v.color = c;
      v.uv = RectUv(lx, ly, x, y, w, h);
      verts.push_back(v);
    };
    add(cx, cy);
    for (float a : angles) {
      float dx = std::sin(a), dy = std::cos(a);
      // Out from the centre to the edge of the rectangle along (dx, dy).
      float tx = std::fabs(dx) > 1e-6f ? std::fabs(hw) / std::fabs(dx) : 1e30f;
      float ty = std::fabs(dy) > 1e-6f ? std::fabs(hh) / std::fabs(dy) : 1e30f;
      float t = std::min(tx, ty);
      add(cx + dx * t * (hw < 0 ? -1 : 1), cy + dy * t * (hh < 0 ? -1 : 1));
    }
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) {
      indices.push_back(0);
      indices.push_back(i);
      indices.push_back(i + 1);
    }
    ctx.Mesh(sprite, verts, indices);
    return;
  }
  Vec2 corners[4];
  Corners(corners);
  ctx.Quad(sprite, corners, c);
}

bool Image::SolidQuad(Vec2 corners[4]) const {
  if (fillMethod != FillMethod::None && fillAmount_ < 1) return false;
  if (!SolidOver(sprite)) return false;
  Corners(corners);
  return true;
}

// ---------------------------------------------------------------------------------------
// RawImage

void RawImage::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("texture", texture);
}

void RawImage::Draw(DrawContext& ctx) {
  Color c = DrawColor();
  if (c.a <= 0) return;
  Vec2 corners[4];
  Corners(corners);
  ctx.Quad(texture, corners, c);
}

bool RawImage::SolidQuad(Vec2 corners[4]) const {
  if (!SolidOver(texture)) return false;
  Corners(corners);
  return true;
}

// ---------------------------------------------------------------------------------------
// Button

void Button::Fields(FieldVisitor& f) {
  f("interactable", interactable);
  f("onClickObject", onClickObject);
  f("onClickComponent", onClickComponent);
  f("onClickAction", onClickAction);
  f("normalColor", normalColor);
  f("highlightColor", highlightColor);
  f("disabledColor", disabledColor);
  f("focusable", focusable);
  f("sideMoves", sideMoves);
  f("focusColor", focusColor);
  f("clickSound", clickSound);
}

bool Button::Seen() const {
  if (!IsActiveAndEnabled()) return false;
  const Graphic* g = Object().GetComponent<Graphic>();
  if (!g || !g->IsActiveAndEnabled() || !g->OnCanvas() || g->VisibleAlpha() < kSeenAlpha)
    return false;
  Vec2 c[4];
  g->Corners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Under a canvas pixel wide or high is no size a player could see or aim at.
  if (x1 - x0 < 1 || y1 - y0 < 1) return false;
  const Vec2 half = GetScene().DesignSize() * 0.5f;
  return x1 > -half.x && x0 < half.x && y1 > -half.y && y0 < half.y;
}

bool Button::CanTakeFocus() const {
  if (!focusable || !interactable || !Seen()) return false;
  // A button still fading in or already faded out is not there for the player yet.
  return Object().GetComponent<Graphic>()->VisibleAlpha() > 0.5f;
}

Vec2 Button::FocusPosition() const {
  const Graphic* g = Object().GetComponent<Graphic>();
  if (!g) return {};
  Vec2 c[4];
  g->Corners(c);
  // The midpoint of two opposite corners is the centre even when the graphic is rotated or its
  // pivot is off centre. It is a canvas position only for a graphic on a canvas, which
  // CanTakeFocus checks.
  Vec2 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  return Letterbox::For(GetEngine().ScreenSize(), GetScene().DesignSize()).CanvasToWindow(mid);
}

// The hit may be a label below the button, so it is traced to its button before comparing.
bool Button::Uncovered(const Graphic* topHit) const { return UiSystem::ButtonOf(topHit) == this; }

void Button::Awake() {
  // A misspelt operation would otherwise only show when the player clicks.
  if (onClickComponent.empty() && onClickAction.empty()) return;
  // One name without the other is reported too. With both empty, the button simply has no
  // operation and nothing is logged.
  if (onClickComponent.empty() || onClickAction.empty() ||
      !ActionRegistry::Instance().Find(onClickComponent, onClickAction))
    Log("object '" + Object().Path() + "', Button: no operation \"" + onClickComponent + "." +
        onClickAction + "\" for it to call");
}

void Button::Click() {
  if (!interactable) return;
  // The count and the sound come before the test for an action, so a button without one still has
  // both.
  ++clicks_;
  if (clickSound) clickSound->Play();
  if (onClickAction.empty()) return;
  SceneObject* target = onClickObject ? onClickObject : &Object();
  // This object lives until the function returns, so it spans the call to the action.
  Engine::PlayerPress press(GetEngine());
  InvokeAction(target, onClickComponent, onClickAction);
}

// ---------------------------------------------------------------------------------------
// UiSystem

Vec2 UiSystem::WindowToCanvas(const Scene& scene, Vec2 pixel, Vec2 windowSize) {
  return Letterbox::For(windowSize, scene.DesignSize()).WindowToCanvas(pixel);
}

Graphic* UiSystem::HitTest(const Scene& scene, Vec2 point) {
  // The same order the canvas is drawn in: sortingOrder, then depth (larger z first), then
  // creation order; the last one drawn over the point wins.
  Graphic* best = nullptr;
  float bestZ = 0;
  for (Graphic* g : scene.FindAll<Graphic>()) {
    if (!g->raycastTarget || !g->IsActiveAndEnabled() || !g->OnCanvas()) continue;
    if (!g->Contains(point)) continue;
    float z = g->Object().WorldPosition().z;
    // Order 1 at z 5 beats order 0 at z 1, as z only breaks ties. The <= lets a later graphic win
    // at equal z, which relies on FindAll going in creation order.
    if (!best || g->sortingOrder > best->sortingOrder ||
        (g->sortingOrder == best->sortingOrder && z <= bestZ)) {
      best = g;
      bestZ = z;
    }
  }
  return best;
}

bool UiSystem::DrawnAbove(const Graphic& a, const Graphic& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  return a.Object().WorldPosition().z < b.Object().WorldPosition().z;
}

Button* UiSystem::ButtonOf(const Graphic* g) {
  if (!g) return nullptr;
  // The nearest button wins, even a disabled one; the climb does not go on to a button further up.
  for (SceneObject* o = &g->Object(); o; o = o->Parent())
    if (auto* b = o->GetComponent<Button>()) return b;
  return nullptr;
}

void UiSystem::BeforeUpdate(Scene& scene, float) {
  Engine& engine = scene.GetEngine();
  const InputState& in = engine.Input();
  pointer_ = WindowToCanvas(scene, in.PointerPosition(), engine.ScreenSize());
  Graphic* hit = HitTest(scene, pointer_);
  hit_ = hit;
  Button* over = ButtonOf(hit);
  if (over && !over->Seen()) over = nullptr;

  for (Button* b : scene.FindAll<Button>()) {
    b->hovered_ = b == over;
    if (auto* g = b->Object().GetComponent<Graphic>())
      g->tint = !b->interactable ? b->disabledColor
                : b->focused_    ? b->focusColor
                : b->hovered_    ? b->highlightColor
                                 : b->normalColor;
  }
  // A press on a button the player can see is that button's only: it is no step. (The main
  // menu's buttons stay in the scene, faded out, while the story plays over them.)
  if (over && in.GetMouseButtonDown(kPrimaryButton)) engine.Actions().ClaimPointerPress();
  // Nor is a press on an open menu, between its buttons.
  if (hit && in.GetMouseButtonDown(kPrimaryButton) && ModalPanel::Holding(scene, *hit))
    engine.Actions().ClaimPointerPress();
  if (over && over->interactable && in.GetMouseButtonDown(kPrimaryButton)) over->Click();
}

// The focus system runs before the pause card's, which has the same order.
void RegisterUi(Registries& r) {
  r.components.Register<Canvas>("Canvas", 0);
  r.components.Register<Image>("Image", 0);
  r.components.Register<RawImage>("RawImage", 0);
  r.components.Register<Button>("Button", 0);
  r.components.Register<GrowsWithTextSize>("GrowsWithTextSize", 0);
  r.components.Register<FadesWith>("FadesWith", 0);
  r.components.Register<ModalPanel>("ModalPanel", 0);
  r.systems.Add(
      {"UiSystem", 10, [](Engine&, const EngineConfig&) { return std::make_unique<UiSystem>(); }});
  r.systems.Add({"FocusSystem", 12,
                 [](Engine&, const EngineConfig&) { return std::make_unique<FocusSystem>(); }});
  // This stays below the FocusSystem entry: both systems have order 12, so the order of adding
  // decides between them.
  RegisterPauseCard(r);
}

}  // namespace engine
