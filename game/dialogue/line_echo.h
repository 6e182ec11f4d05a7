#pragma once
// The line being said, repeated in a band over the menus: the story goes on under the
// escape menu, the options and the history, and their panels cover the bubbles and the
// answers. While one of them is open the band shows the line as far as it is typed, with
// its speaker, or the answers of a question that waits (and whose time runs on), or else
// the prompt that says what to do.

#include <string>

#include "engine/core/component.h"

namespace engine {
class TextLabel;
}

namespace game {

class LineEcho : public engine::Component {
 public:
  engine::SceneObject* band = nullptr;  // scene: shown while there is something to repeat
  engine::TextLabel* label = nullptr;   // scene: inside the band
  engine::TextLabel* prompt = nullptr;  // scene: the story's prompt label (optional)

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // What the band says now: "" when no line, question or prompt is up.
  std::string Said() const;
};

}  // namespace game
