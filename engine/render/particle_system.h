#pragma once
// Falling snow and small bursts: particles born in a box around the object, moving with a
// velocity plus a gentle sway, fading in at birth and out at the end of their life.
// They live in the object's local space (they move with it) and are simulated with game
// time; the same seed gives the same snow.

#include <vector>

#include "engine/render/drawable.h"

namespace engine {

class Texture;

class ParticleSystem : public Drawable {
 public:
  Texture* texture = nullptr;
  float rate = 30;   // particles per second (0: only the burst)
  int burst = 0;     // particles emitted at once when the object switches on
  Vec2 area{10, 1};  // emission box, local units
  Vec2 velocity{0, -0.6f};
  Vec2 velocityJitter{0.2f, 0.2f};
  float sway = 0.3f;  // sideways wobble amplitude
  float lifetime = 8;
  float sizeMin = 0.05f, sizeMax = 0.12f;
  Color color{1, 1, 1, 0.9f};
  int maxParticles = 400;  // never more alive at once (and never more than 100000)
  bool prewarm = true;     // start as if it had run for a lifetime
  int seed = 1;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;
  void Draw(DrawContext& ctx) override;
  int Alive() const { return static_cast<int>(particles_.size()); }

 private:
  struct Particle {
    Vec2 pos, vel;
    float age, life, size, phase;
  };
  void Emit(int n);
  float Random01();
  std::vector<Particle> particles_;
  float emitCarry_ = 0;
  unsigned state_ = 1;
  long long lastFrame_ = -1;   // frame of the last update, to notice being switched back on
  std::vector<Vec2> corners_;  // drawing scratch: four a particle
  std::vector<Color> colors_;
};

}  // namespace engine
