#include "game/dialogue/line_echo.h"

#include "engine/core/required_fields.h"
#include "engine/core/scene.h"
#include "engine/text/text_label.h"
#include "engine/ui/modal_panel.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"

namespace game {

namespace {

// The typewriter keeps the rest of a line behind a tag; what is before it has been shown.
std::string Revealed(const std::string& text) { return text.substr(0, text.find('<')); }

}  // namespace

void LineEcho::Fields(engine::FieldVisitor& f) {
  f("band", band);
  f("label", label);
  f("prompt", prompt);
  engine::RequireReferences(f, *this, {"band", "label"});
}

void LineEcho::Start() { band->SetActive(false); }

std::string LineEcho::Said() const {
  // A scene without the dialogue (the promotional one) has nothing to repeat.
  const auto* d = Find<Dialogue>();
  if (!d || !d->inUse.Complete()) return "";
  if (d->questionUp) {
    std::string answers;
    for (const Choice* c : d->inUse.choices)
      if (c->Object().ActiveSelf() && c->choiceText && !c->choiceText->text.empty())
        answers += (answers.empty() ? "" : "   \xC2\xB7   ") + c->choiceText->text;
    if (!answers.empty()) return "Your answer? " + answers;
  }
  for (bool vizer : {true, false}) {
    const engine::SceneObject* bubble = d->inUse.Bubble(vizer);
    const std::string shown = Revealed(d->inUse.Label(vizer)->text);
    if (bubble->ActiveSelf() && !shown.empty())
      return std::string(vizer ? "Vizer" : "Ridavid") + ": " + shown;
  }
  if (prompt && prompt->IsActiveAndEnabled() && prompt->VisibleAlpha() > 0.5f) return prompt->text;
  return "";
}

void LineEcho::Update() {
  const std::string said = engine::ModalPanel::AnyOpen(GetScene()) ? Said() : "";
  band->SetActive(!said.empty());
  if (!said.empty()) label->text = said;
}

}  // namespace game
