#pragma once
// The history of the lines shown so far (speaker and text), in a panel over the story: the
// wheel up, H, or the escape menu's button opens it; the wheel, Up and Down, Page Up and
// Page Down, Home and End (or the d-pad) scroll it (the wheel down past the newest line
// closes it); H, the button, Escape or a controller's B close it. The answers the player
// chose are in it too, marked as theirs. The story goes on under it, as under the escape
// menu.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class TextLabel;
}

namespace game {

class LineHistory : public engine::Component {
 public:
  engine::SceneObject* panel = nullptr;
  engine::TextLabel* list = nullptr;  // shows the lines, the newest at the bottom
  int linesShown = 8;                 // lines that fit in the list at once

  struct Entry {
    std::string speaker, text;
    bool answer = false;  // the player's own choice at a question
  };
  // Runtime: every line shown since the scene began, oldest first.
  std::vector<Entry> entries;
  // Runtime: how many lines back from the newest the list ends.
  int scrollBack = 0;
  // The frame the panel last closed (Escape must not also open the escape menu).
  long long closedFrame = -1;

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Start() override;
  void Update() override;

  // Called by the line display for every line it shows.
  void Add(const std::string& speaker, const std::string& text);
  // Called by the runner for the answer the player chose.
  void AddAnswer(const std::string& text);
  void Open();
  void Close();
  void Toggle();
  bool IsOpen() const;
  // Moves the list by lines (positive: older), no further back than a full list whose top
  // line is the oldest.
  void Scroll(int lines);
  // The text the list shows now.
  std::string ListText() const;
};

}  // namespace game
