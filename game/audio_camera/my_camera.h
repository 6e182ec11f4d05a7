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

  // How the camera frames Vizer: following her, or one of the last scenes' slow framings,
  // each chosen by its flag (finalScene1, finalScene11, finalScene2; the first one set wins).
  enum class Framing { Following, ByTheDoor, HoldingHands, Hug };
  // The film grain. The numbers are fixed: the scene may store the state as one.
  enum class Grain : int {
    Untouched = -1,  // left as the scene set it up
    Off = 0,         // held at size 0 and switched off, every frame
    Growing = 1,     // on, and growing without bound
  };

  const float zoomSpeed = 1.0f;
  Vizer* hero = nullptr;
  const float minX = 0, maxX = 0, minY = 0, maxY = 0;
  const float mapX = 0, mapY = 0;
  float vertExtent = 0;
  float horzExtent = 0;
  float vertExtentOriginal = 0;
  float horzExtentOriginal = 0;
  const float rightBorder = 18.33f;
  bool finalScene1 = false;   // the framing by the door
  bool finalScene11 = false;  // the framing while they hold hands
  bool finalScene2 = false;   // the framing of the hug
  Grain grainOn = Grain::Untouched;
  engine::FilmGrain* grainEffect = nullptr;
  const bool hazeOn = false;

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // Places the camera over Vizer at once, without gliding.
  void FixMainCamera();
  void TurnGrainOn(bool t);
  Framing CurrentFraming() const;

 private:
  void CameraGrainWork(Grain grainStatus);

  std::string tracedFraming_;  // the final framing the trace last named
};

}  // namespace game
