#pragma once
// The keyboard's and game controller's focus over everything that can take it (buttons on
// the canvas, the game's answer buttons): Up, Down and Tab (or the d-pad and stick) move it
// in screen order, top to bottom and then left to right; Return (or A) presses it; the
// number keys press the n-th answer shown. Whatever the scene shows is found anew each
// frame, so buttons that scene data adds later take the focus too. While a menu that holds
// the focus is open (a ModalPanel on it), only what lies inside it takes the focus.
//
// The focus mark shows only while the player's last device was the keyboard or a
// controller; a mouse or touch player sees the usual hover and nothing else.

#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Focusable;

class FocusSystem : public EngineSystem {
 public:
  void BeforeUpdate(Scene& scene, float dt) override;
  void OnSceneUnloading(Scene&) override {
    focused_ = nullptr;
    shown_.clear();
  }

  // What may take the focus now, in screen order (valid until the next frame).
  const std::vector<Focusable*>& Candidates() const { return shown_; }
  // The focused one, or nullptr.
  Focusable* Focused() const { return focused_; }

 private:
  std::vector<Focusable*> shown_;
  Focusable* focused_ = nullptr;
};

}  // namespace engine
