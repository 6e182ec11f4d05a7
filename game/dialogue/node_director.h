#pragma once
// What the dialogue runner asks of the story's director, which stands a floor above it: the
// runner hands over every node it begins and every branch that ends, and awaits what comes
// back before it goes on; a line's bubble asks where the two of them are.

#include "engine/core/sequence.h"

namespace game {

class NodeDirector {
 public:
  // The scene's StoryLogic directs the nodes; a load error names it as the type missing.
  static constexpr const char* kFoundAs = "StoryLogic";

  // Node begins, before any of its lines: the first half of its beat. The lines wait for
  // the returned wait (actionComplete).
  virtual engine::Until BeforeLines(int node) = 0;
  // The branch that node began has ended: the second half of its beat. The next node waits
  // for the returned wait (postActionComplete).
  virtual engine::Until AfterBranch(int node) = 0;

  // Where the two stand, for the bubbles: hand in hand, Vizer on her swing (the close-up),
  // the swings' scene.
  virtual bool RidavidHoldsHands() const = 0;
  virtual bool VizerOnSwing() const = 0;
  virtual bool InSwingsScene() const = 0;

 protected:
  ~NodeDirector() = default;
};

}  // namespace game
