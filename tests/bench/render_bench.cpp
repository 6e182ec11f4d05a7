// A drawn frame in the software renderer at 1280x720: 300 sprites (one in ten turned, one
// in seven mirrored; together they cover about the window once), 300 snowflakes and the
// film grain. Target: a median of 4 ms at most. The other argument sets take the frame
// apart.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/camera.h"
#include "engine/render/film_grain.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/test_engine.h"

namespace {

// A round blob, 64x64, like the game's vector art: crisp with an antialiased rim, or a
// soft glow whose alpha falls off across the whole radius.
std::unique_ptr<engine::Texture> Blob(Uint8 r, Uint8 g, Uint8 b, bool soft) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x - 31.5f, y - 31.5f) / 32;
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = r;
      p[1] = g;
      p[2] = b;
      float a = std::clamp((1 - d) * (soft ? 1.5f : 32.0f), 0.0f, 1.0f);
      p[3] = static_cast<Uint8>(std::lround(255 * a));
    }
  return std::make_unique<engine::Texture>(s, "blob");
}

// Arguments: sprites, snowflakes, grain on (1) or off (0).
void SoftwareFrame(benchmark::State& state) {
  const int sprites = static_cast<int>(state.range(0));
  const int flakes = static_cast<int>(state.range(1));
  testing_support::TestEngine t({"RenderSystem"});
  auto* sys = t.GetEngine().GetSystem<engine::RenderSystem>();
  t.NewScene();
  auto* cam = t.Make<engine::Camera>("camera");
  cam->orthographicSize = 5;
  auto* grain = t.GetScene().AddComponent<engine::FilmGrain>(&cam->Object());
  grain->grainSize = state.range(2) ? 1 : 0;

  std::unique_ptr<engine::Texture> textures[3] = {
      Blob(240, 240, 255, true), Blob(200, 120, 80, false), Blob(90, 140, 90, false)};
  unsigned seed = 12345;
  auto random01 = [&] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) * (1.0f / 16777216.0f);
  };
  for (int i = 0; i < sprites; ++i) {
    auto* s = t.Make<engine::SpriteRenderer>("sprite" + std::to_string(i));
    s->sprite = textures[i % 3].get();
    float size = 0.3f + 0.9f * random01();  // 22 to 86 pixels: together about one window
    s->size = {size, size};
    s->Object().localPosition = {(random01() - 0.5f) * 18, (random01() - 0.5f) * 10,
                                 random01() * 10};
    if (i % 10 == 0) s->Object().localRotation = random01() * 360;
    if (i % 7 == 0) s->flipX = true;
    s->sortingOrder = i % 4;
  }
  auto* snow = t.Make<engine::ParticleSystem>("snow");
  snow->area = {18, 11};
  snow->rate = 40;
  snow->lifetime = 8;
  snow->maxParticles = flakes;
  snow->seed = 3;

  t.Step(3);
  if (snow->Alive() < flakes * 9 / 10 || sys->Accelerated())
    state.SkipWithError("not the frame to measure");
  for (auto _ : state) t.Step();
  state.counters["snow"] = snow->Alive();
}
BENCHMARK(SoftwareFrame)
    ->ArgNames({"sprites", "snow", "grain"})
    ->Args({300, 300, 1})
    ->Args({300, 0, 0})
    ->Args({0, 300, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
