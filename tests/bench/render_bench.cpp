// A drawn frame in the software renderer at 1280x720: 300 sprites (one in ten turned, one
// in seven mirrored; together they cover about the window once), 300 snowflakes and the
// film grain. Target: a median of 4 ms at most. The other argument sets take the frame
// apart.
//
// SoftwareFrameWithTextAndRigs draws the same frame with what a scene of the story adds
// to it: six text labels (four subtitles in the world, two lines on the canvas) and two
// skeletal rigs, one of them mirrored.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/film_grain.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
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

// The frame's scene: the camera with its grain, the sprites, the snow and, if asked for,
// the labels and the rigs, stepped three frames.
struct Frame {
  struct Parts {
    int sprites = 0, flakes = 0, labels = 0, rigs = 0;
    bool grain = false;
  };

  // The systems the parts need: the plain frame has the render system alone, as it
  // always had; labels and rigs bring those of a scene of the game.
  static std::vector<std::string> Systems(const Parts& parts) {
    if (parts.labels == 0 && parts.rigs == 0) return {"RenderSystem"};
    return {"RenderSystem", "TextSystem", "UiSystem", "SkeletonSystem"};
  }

  explicit Frame(const Parts& parts) : t(Systems(parts)) {
    t.GetEngine().GetAssets().SetRoots({TEST_FIXTURES_DIR});
    sys = t.GetEngine().GetSystem<engine::RenderSystem>();
    t.NewScene();
    auto* cam = t.Make<engine::Camera>("camera");
    cam->orthographicSize = 5;
    auto* grain = t.GetScene().AddComponent<engine::FilmGrain>(&cam->Object());
    grain->grainSize = parts.grain ? 1 : 0;

    textures[0] = Blob(240, 240, 255, true);
    textures[1] = Blob(200, 120, 80, false);
    textures[2] = Blob(90, 140, 90, false);
    for (int i = 0; i < parts.sprites; ++i) {
      auto* s = t.Make<engine::SpriteRenderer>("sprite" + std::to_string(i));
      s->sprite = textures[i % 3].get();
      float size = 0.3f + 0.9f * Random01();  // 22 to 86 pixels: together about one window
      s->size = {size, size};
      s->Object().localPosition = {(Random01() - 0.5f) * 18, (Random01() - 0.5f) * 10,
                                   Random01() * 10};
      if (i % 10 == 0) s->Object().localRotation = Random01() * 360;
      if (i % 7 == 0) s->flipX = true;
      s->sortingOrder = i % 4;
    }
    snow = t.Make<engine::ParticleSystem>("snow");
    snow->area = {18, 11};
    snow->rate = 40;
    snow->lifetime = 8;
    snow->maxParticles = parts.flakes;
    snow->seed = 3;

    // Subtitles as the story shows them over the characters' heads (world units, 0.37 em
    // in a 4.3 x 2.4 box, centred: about 27 window pixels a line), then the canvas' lines
    // (design pixels, 44 em: about 29 window pixels).
    static const char* const kSubtitles[] = {
        "Do you think the snow will stay?", "I brought you some tea.",
        "Look, the lake has frozen over!", "Not yet. Five more minutes."};
    static const char* const kCanvasLines[] = {"Press space to continue", "Chapter one: the bench"};
    engine::Canvas* canvas = nullptr;
    for (int i = 0; i < parts.labels; ++i) {
      const bool onCanvas = i >= 4;
      engine::SceneObject* parent = nullptr;
      if (onCanvas) {
        if (!canvas) canvas = t.Make<engine::Canvas>("canvas");
        parent = &canvas->Object();
      }
      auto* l = t.Make<engine::TextLabel>("label" + std::to_string(i), parent);
      if (onCanvas) {
        l->text = kCanvasLines[(i - 4) % 2];
        l->fontSize = 44;
        l->size = {900, 60};
        l->Object().localPosition = {0, i == 4 ? -440.0f : 440.0f, 0};
        l->color = {0.95f, 0.95f, 1, 1};
      } else {
        l->text = kSubtitles[i];
        l->fontSize = 0.37f;
        l->size = {4.3f, 2.4f};
        l->Object().localPosition = {-6.0f + 4 * i, i % 2 ? 2.5f : -1.0f, -1};
        l->color = {0.106f, 0.165f, 0.267f, 1};  // #1b2a44
        l->sortingOrder = 21;
      }
      l->horizontalAlignment = "center";
      l->verticalAlignment = "middle";
      labels.push_back(l);
    }

    // The test rig (a 4 x 10 body with an arm and a hand) at a quarter: about a character's
    // size, 72 x 180 pixels; waving, the second mirrored and half a wave behind.
    for (int i = 0; i < parts.rigs; ++i) {
      auto* o = t.GetScene().CreateObject("rig" + std::to_string(i));
      o->localPosition = {i % 2 ? 3.0f : -3.0f, -3.5f, 0.5f};
      o->localScale = {i % 2 ? -0.25f : 0.25f, 0.25f, 1};
      o->SetActive(false);
      auto* anim = t.GetScene().AddComponent<engine::SkeletonAnimation>(o);
      anim->skeletonData =
          t.GetEngine().GetAssets().Load<engine::SkeletonData>("rigs/test.rig.yaml");
      anim->animationName = "Wave";
      anim->loop = true;
      anim->sortingOrder = 10;
      o->SetActive(true);
      anim->AdvanceState(0.5f * i);
      rigs.push_back(anim);
    }

    t.Step(3);
  }

  // Why the frame is not the one to measure, or "" when it is.
  std::string Problem(const Parts& parts) const {
    if (sys->Accelerated()) return "not the software renderer";
    if (snow->Alive() < parts.flakes * 9 / 10) return "the snow has not fallen";
    for (auto* l : labels)
      if (l->Layout().VisibleCount() == 0) return "a label lays out nothing";
    for (auto* r : rigs)
      if (!r->GetSkeleton() || r->CurrentAnimationName() != "Wave") return "a rig did not load";
    return "";
  }

  float Random01() {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) * (1.0f / 16777216.0f);
  }

  testing_support::TestEngine t;
  engine::RenderSystem* sys = nullptr;
  engine::ParticleSystem* snow = nullptr;
  std::unique_ptr<engine::Texture> textures[3];
  std::vector<engine::TextLabel*> labels;
  std::vector<engine::SkeletonAnimation*> rigs;
  unsigned seed = 12345;
};

void Measure(benchmark::State& state, const Frame::Parts& parts) {
  Frame f(parts);
  if (std::string why = f.Problem(parts); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  for (auto _ : state) f.t.Step();
  state.counters["snow"] = f.snow->Alive();
}

// Arguments: sprites, snowflakes, grain on (1) or off (0).
void SoftwareFrame(benchmark::State& state) {
  Frame::Parts parts;
  parts.sprites = static_cast<int>(state.range(0));
  parts.flakes = static_cast<int>(state.range(1));
  parts.grain = state.range(2) != 0;
  Measure(state, parts);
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

// Arguments: sprites, snowflakes, text labels, rigs, grain on (1) or off (0). The first set
// is the whole frame; the others are the labels and the rigs alone.
void SoftwareFrameWithTextAndRigs(benchmark::State& state) {
  Frame::Parts parts;
  parts.sprites = static_cast<int>(state.range(0));
  parts.flakes = static_cast<int>(state.range(1));
  parts.labels = static_cast<int>(state.range(2));
  parts.rigs = static_cast<int>(state.range(3));
  parts.grain = state.range(4) != 0;
  Measure(state, parts);
}
BENCHMARK(SoftwareFrameWithTextAndRigs)
    ->ArgNames({"sprites", "snow", "labels", "rigs", "grain"})
    ->Args({300, 300, 6, 2, 1})
    ->Args({0, 0, 6, 0, 0})
    ->Args({0, 0, 0, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
