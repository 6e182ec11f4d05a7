#pragma once
// What Ridavid tells the story's director, which stands floors above him, and asks of it:
// that Vizer has caught up with him and how close she keeps, whether the swings' scene is
// on, and the door scene when he reaches the house.

#include "engine/core/sequence.h"

namespace game {

class WalkDirector {
 public:
  // The scene's StoryLogic directs the walk; a load error names it as the type missing.
  static constexpr const char* kFoundAs = "StoryLogic";

  // Vizer has walked into his trigger area (closeToRidavid); from then on he reports
  // whether she is within hugging distance (hugCloseToRidavid).
  virtual void VizerCameClose() = 0;
  virtual bool VizerHasComeClose() const = 0;
  virtual void VizerWithinHug(bool within) = 0;
  // The two are at the swings (swings3 is on).
  virtual bool InSwingsScene() const = 0;
  // He has reached the house: the door scene, which he hosts.
  virtual engine::Sequence StopByTheDoor() = 0;

 protected:
  ~WalkDirector() = default;
};

}  // namespace game
