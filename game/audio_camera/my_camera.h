#pragma once
// The follower on camera 1: glides after Vizer within the town's bounds, frames the last
// scenes with slow zooms, and drives the film grain.

#include <string>

#include "engine/core/component.h"

namespace engine {
class FilmGrain;
}

namespace game {

class Vizer;

class MyCamera : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  const float zoomSpeed = 1.0f;
  Vizer* hero = nullptr;
  const float minX = 0, maxX = 0, minY = 0, maxY = 0;
  const float mapX = 0, mapY = 0;
  float vertExtent = 0;
  float horzExtent = 0;
  float vertExtentOriginal = 0;
  float horzExtentOriginal = 0;
  const float rightBorder = 18.33f;
  bool finalScene1 = false;
  bool finalScene11 = false;
  bool finalScene2 = false;
  int grainOn = -1;
  engine::FilmGrain* grainEffect = nullptr;
  const bool hazeOn = false;

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  void FixMainCamera();
  void TurnGrainOn(bool t);

 private:
  void CameraGrainWork(int grainStatus);

  std::string tracedFraming_;  // the final framing the trace last named
};

}  // namespace game
