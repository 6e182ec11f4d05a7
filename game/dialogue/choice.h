#pragma once
// One answer button of a question: fades in when asked, lights up cyan under the pointer,
// answers the runner when clicked or tapped, fades out and hides itself after any answer.
// The keyboard's and controller's focus reaches it like a button; the focus mark is the
// same cyan as the pointer's.

#include "engine/core/component.h"
#include "engine/ui/ui.h"

namespace engine {
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class Dialogue;

class Choice : public engine::Component, public engine::Focusable {
 public:
  int choiceNumber = 1;
  Dialogue* dialogue = nullptr;
  bool chosen = false;
  bool fadeIn = false;
  bool fadeOut = false;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::TextLabel* choiceText = nullptr;
  engine::Color selectedColor{0, 1, 1, 1};

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Start() override;
  void Update() override;
  void OnPointerOver() override;
  void OnPointerExit() override;
  void OnPointerClick() override;

  bool CanTakeFocus() const override;
  engine::Vec2 FocusPosition() const override;
  void FocusPress() override;
  void SetFocused(bool on) override;
  bool PickedByNumber() const override { return true; }

 private:
  void Press();
  bool focused_ = false;
};

}  // namespace game
