#pragma once
// A graphic that fades with another: a band or a frame the scene hangs on a label or a
// button shares its fade, so that code fading the label carries it along without knowing
// of it. The graphic's own colour still applies.

#include "engine/core/component.h"

namespace engine {

class Graphic;

class FadesWith : public Component {
 public:
  Graphic* graphic = nullptr;  // scene: whose fade factor this object's graphic takes

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Follow();
};

}  // namespace engine
