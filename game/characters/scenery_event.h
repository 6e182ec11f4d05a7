#pragma once
// A small happening in the scenery that plays once as the pair come by: a window lights up,
// birds lift off, a dog gets up and wags, a snowman waves. The scene's trigger areas call
// Play (see TriggerAction); it sets a bool of the prop's animator, whose states are the
// happening. The street then has something to watch on the long walks without a line.

#include <string>

#include "engine/core/component.h"

namespace engine {
class Animator;
}

namespace game {

class SceneryEvent : public engine::Component {
 public:
  // The animator that plays it; the one on this object when left empty.
  engine::Animator* animator = nullptr;
  // The animator's bool that starts it.
  std::string parameter = "play";

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  // Starts the happening; a second call changes nothing.
  void Play();
  bool Played() const { return played_; }

 private:
  bool played_ = false;
};

}  // namespace game
