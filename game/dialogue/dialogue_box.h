#pragma once
// A script area on Vizer's path: the first time Vizer walks into it, it begins its node.

#include "engine/core/component.h"

namespace game {

class Dialogue;
class NodeDirector;

class DialogueBox : public engine::Component {
 public:
  Dialogue* dialogue = nullptr;
  NodeDirector* storyLogic = nullptr;  // the scene's StoryLogic, kept at hand
  int scriptArea = 0;
  bool done = false;

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void OnTriggerEnter2D(engine::SceneObject& other) override;
  void ProcessScriptArea();
};

}  // namespace game
