/*
 * Simulates particles in the object's local space and hands them to the draw context as one run of
 * quads. Start seeds the generator and fills the list, Update ages, moves, removes and then emits,
 * and Draw only reads the result. Particles are added in Emit alone, and each takes its random
 * numbers in a fixed order, so reordering those calls changes what a seed produces.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace engine {

namespace {
constexpr float kSwayFrequency = 1.3f;  // radians per second
constexpr float kFadeIn = 0.1f;         // of the life
constexpr float kFadeOut = 0.25f;
constexpr int kHardLimit = 100000;  // whatever maxParticles says
}  // namespace

void ParticleSystem::Fields(FieldVisitor& f) {
  f("texture", texture);
  f("rate", rate);
  f("burst", burst);
  f("area", area);
  f("velocity", velocity);
  f("velocityJitter", velocityJitter);
  f("sway", sway);
  f("lifetime", lifetime);
  f("sizeMin", sizeMin);
  f("sizeMax", sizeMax);
  f("color", color);
  f("maxParticles", maxParticles);
  f("prewarm", prewarm);
  f("seed", seed);
  f("sortingOrder", sortingOrder);
}

float ParticleSystem::Random01() {
  // xorshift32: the same sequence on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
  return (state_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int n) {
  // Lowering maxParticles during play can make room negative; the loop then adds nothing and
  // living particles stay.
  int room = std::clamp(maxParticles, 0, kHardLimit) - static_cast<int>(particles_.size());
  n = std::min(n, room);
  for (int i = 0; i < n; ++i) {
    Particle p;
    p.pos = {(Random01() - 0.5f) * area.x, (Random01() - 0.5f) * area.y};
    p.vel = {velocity.x + (Random01() * 2 - 1) * velocityJitter.x,
             velocity.y + (Random01() * 2 - 1) * velocityJitter.y};
    p.age = 0;
    // The floor keeps Draw from dividing by a zero life; a lifetime of 8 gives lives from 6.4 to
    // 9.6.
    p.life = std::max(0.01f, lifetime * (0.8f + 0.4f * Random01()));
    p.size = sizeMin + (sizeMax - sizeMin) * Random01();
    p.phase = Random01() * 6.2831853f;
    particles_.push_back(p);
  }
}

void ParticleSystem::Start() {
  state_ = static_cast<unsigned>(seed) * 2654435761u;
  if (state_ == 0) state_ = 0x9E3779B9u;  // xorshift never leaves 0
  particles_.clear();
  particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kHardLimit)));
  emitCarry_ = 0;
  if (prewarm && rate > 0 && lifetime > 0) {
    // As if it had been snowing for a whole lifetime: spread ages over the life.
    size_t before = particles_.size();
    Emit(static_cast<int>(std::lround(rate * lifetime)));
    for (size_t i = before; i < particles_.size(); ++i) {
      Particle& p = particles_[i];
      p.age = Random01() * p.life;
      p.pos = p.pos + p.vel * p.age;
    }
  }
  if (burst > 0) Emit(burst);
}

void ParticleSystem::Update() {
  long long frame = Time().FrameCount();
  // Updates stop while the object is switched off; a gap means it came back on.
  if (lastFrame_ >= 0 && frame > lastFrame_ + 1 && burst > 0) Emit(burst);
  // Stored before the early return below, so frames with no time step do not look like a gap.
  lastFrame_ = frame;

  float dt = Time().DeltaTime();
  if (dt <= 0) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.pos = p.pos + p.vel * dt;
  }
  // The dead go before emission so that their places under the limit are free for new particles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  if (rate > 0) {
    // At rate 30 and a step of 1/60 s, 0.5 is carried each frame, so one particle is born every
    // second frame.
    emitCarry_ += rate * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= n;
    Emit(n);
  }
}

void ParticleSystem::Draw(DrawContext& ctx) {
  if (particles_.empty() || color.a <= 0) return;
  const Affine2 m = Object().WorldMatrix();
  // One call for all: a GPU draws the snow as one batch.
  corners_.clear();
  colors_.clear();
  for (const Particle& p : particles_) {
    float t = p.age / p.life;
    // For a life of 8 s, opacity rises over the first 0.8 s and falls over the last 2 s.
    float fade = std::min({1.0f, t / kFadeIn, (1 - t) / kFadeOut});
    if (fade <= 0) continue;
    Color c = color;
    c.a *= fade;
    // Sway is worked out from age here and never stored in pos, so it cannot accumulate.
    float x = p.pos.x + sway * std::sin(p.phase + p.age * kSwayFrequency);
    float y = p.pos.y;
    float h = p.size / 2;
    for (Vec2 corner :
         {Vec2{x - h, y - h}, Vec2{x + h, y - h}, Vec2{x + h, y + h}, Vec2{x - h, y + h}})
      corners_.push_back(m.Apply(corner));
    colors_.push_back(c);
  }
  ctx.Quads(texture, corners_, colors_);
}

}  // namespace engine
