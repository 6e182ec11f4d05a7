#pragma once
// A picture that belongs to some devices only (a key cap above the step panel's shoe for
// a keyboard, a d-pad for a controller): its graphic shows while the device used last is
// one of `devices`, and fade in and out with the graphic it `follows`, so the story's fades
// of the panels carry it along without knowing of it.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Graphic;
}

namespace game {

class DeviceHint : public engine::Component {
 public:
  std::vector<std::string> devices;    // scene: "keys", "mouse", "touch", "pad"
  engine::Graphic* follows = nullptr;  // scene: whose fade it shares (none: always shown)

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  // The device used last is one of devices.
  bool Shown() const;

 private:
  float alpha_ = 1;  // the scene's colour alpha of the picture
};

}  // namespace game
