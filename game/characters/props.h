#pragma once
// Small components of the scenery: side objects beside the path, fading footprints and a
// clock that ticks when asked.

#include "engine/core/component.h"

namespace engine {
class SpriteRenderer;
class AudioSource;
class AudioClip;
}  // namespace engine

namespace game {

class Vizer;

class SideObject : public engine::Component {
 public:
  Vizer* vizer = nullptr;
  void RequireFound(engine::Collaborators& need) const override;
  void SideObjectOn(int so);
  void SwitchOff();
};

// Fades a footprint out at 0.3 alpha per second and removes it.
class Step : public engine::Component {
 public:
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::Color c{0, 0, 0, 1};
  void Start() override;
  void Update() override;
};

class Clock : public engine::Component {
 public:
  engine::AudioSource* audioSource = nullptr;
  engine::AudioClip* tick = nullptr;
  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Tick();
};

}  // namespace game
