#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/system_registry.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/ui.h"

namespace engine {

void FocusSystem::BeforeUpdate(Scene& scene, float) {
  Engine& engine = scene.GetEngine();
  InputActions& act = engine.Actions();
  const Vec2 screen = engine.ScreenSize();

  // Open menus that hold the input: only what lies inside one of them may take the focus.
  const bool menuOpen = ModalPanel::AnyOpen(scene);
  auto inScope = [&](Focusable* f) {
    if (!menuOpen) return true;
    const auto* c = dynamic_cast<const Component*>(f);
    return c && ModalPanel::Holding(scene, *c) != nullptr;
  };

  // The scene keeps its focusables by type: no scan of every component each frame.
  const std::vector<Focusable*> all = scene.FindAll<Focusable>();
  shown_.clear();
  for (Focusable* f : all) {
    if (!f->CanTakeFocus() || !inScope(f)) continue;
    Vec2 p = f->FocusPosition();
    if (p.x < 0 || p.y < 0 || p.x >= screen.x || p.y >= screen.y) continue;
    // A menu panel over it (the escape menu over the answers) keeps it from the focus.
    if (!f->Uncovered(UiSystem::HitTest(scene, UiSystem::WindowToCanvas(scene, p, screen))))
      continue;
    shown_.push_back(f);
  }
  // Screen order: rows from the top (pixels count up from the bottom), then from the left.
  // Positions within a few pixels of each other share a row.
  std::stable_sort(shown_.begin(), shown_.end(), [](Focusable* a, Focusable* b) {
    Vec2 pa = a->FocusPosition(), pb = b->FocusPosition();
    if (std::abs(pa.y - pb.y) > 4) return pa.y > pb.y;
    return pa.x < pb.x;
  });

  auto at = std::find(shown_.begin(), shown_.end(), focused_);
  if (at == shown_.end()) {
    focused_ = shown_.empty() ? nullptr : shown_.front();
    at = shown_.begin();
  }
  if (focused_) {
    const int n = static_cast<int>(shown_.size());
    const int i = static_cast<int>(at - shown_.begin());
    if (act.FocusMove() != 0) focused_ = shown_[((i + act.FocusMove()) % n + n) % n];
  }

  const bool markShown = act.LastDevice() == Device::Keyboard || act.LastDevice() == Device::Pad;
  for (Focusable* f : all) f->SetFocused(markShown && f == focused_);

  if (act.AnswerPicked() > 0) {
    int k = 0;
    for (Focusable* f : shown_)
      if (f->PickedByNumber() && ++k == act.AnswerPicked()) {
        focused_ = f;
        f->FocusPress();
        return;
      }
  }
  // Return held on after pressing a control (or on an open menu) is no hold of the beat
  // under it.
  if (act.Confirm() && (focused_ || menuOpen)) act.ClaimConfirm();
  if (focused_ && focused_->TakesSideMoves() && act.SideMove() != 0) act.ClaimSideMove();
  if (focused_ && act.Confirm()) focused_->FocusPress();
}

}  // namespace engine
