#pragma once
// A film-grain effect on a camera: noise over the picture the camera draws (under the
// canvas). Switched with the component's enabled flag; its strength is grainSize ×
// intensity, held at 1 (0 shows nothing). The noise changes every frame.

#include "engine/core/component.h"

namespace engine {

class FilmGrain : public Component {
 public:
  float grainSize = 0;
  float intensity = 0.35f;  // strength at grainSize 1
  void Fields(FieldVisitor& f) override;
};

}  // namespace engine
