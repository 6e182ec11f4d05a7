/*
 * Builds an engine, a scene and a camera for each test, and maps world points to pixels so that
 * drawn colours can be checked. A test fills the scene through Load and Sprite, steps or runs t to
 * draw, then looks up pixels from the render system or a saved PNG with At and judges them with
 * Near. The numbers in Px repeat the surface and camera sizes set in the constructor, so they have
 * to change together. Shot names files in a folder that the destructor removes.
 */
#pragma once
// A headless engine with the render system for the render tests, and what they check
// pixels with.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/test_engine.h"

namespace render_test {

using engine::Camera;
using engine::Color;
using engine::Drawable;
using engine::DrawContext;
using engine::RenderSystem;
using engine::SpriteRenderer;
using engine::Texture;
using engine::Vec2;
using Rgba = RenderSystem::Pixels::Rgba;
using testing_support::LogCapture;
using testing_support::TestEngine;

inline const std::string kFixtures = std::string(TEST_FIXTURES_DIR) + "/render";

// Colours of the quadrants.png fixture.
inline const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

// Alpha is not compared. The tolerance is inclusive: at the default of 3, a channel of 252 passes
// for 255 and 251 fails.
inline ::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
    return ::testing::AssertionFailure()
           << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
           << want.g << ", " << want.b << ")";
  return ::testing::AssertionSuccess();
}

inline Rgba ToRgba(Color c) {
  // Rounds instead of cutting off, so 0.5 gives 128; the camera's background becomes (51, 102,
  // 153).
  auto b = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

// A headless engine with the render system, drawing into a 1280x800 surface: the
// 1920x1080 picture fills 1280x720 with 40-pixel bars above and below. A camera at the
// origin with size 5 makes one world unit 72 window pixels.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : t({"RenderSystem"}) {
    E().GetAssets().SetRoots({kFixtures});
    sys = E().GetSystem<RenderSystem>();
    sys->ResizeHeadless(1280, 800);
    t.NewScene();
    cam = t.Make<Camera>("camera");
    cam->orthographicSize = 5;
    cam->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  }
  ~RenderTest() override {
    // With an error code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    if (!dir.empty() && !std::getenv("RENDER_TEST_KEEP")) std::filesystem::remove_all(dir, ec);
  }

  engine::Engine& E() { return t.GetEngine(); }
  Texture* Load(const std::string& path) { return E().GetAssets().Load<Texture>(path); }

  SpriteRenderer* Sprite(const std::string& name, Texture* tex, Vec2 at, Vec2 size, float z = 0) {
    auto* s = t.Make<SpriteRenderer>(name);
    s->sprite = tex;
    s->size = size;
    s->Object().localPosition = {at.x, at.y, z};
    return s;
  }
  // Window pixel (origin top-left) of a world point.
  static Vec2 Px(Vec2 world) { return {640 + world.x * 72, 400 - world.y * 72}; }
  Rgba At(const RenderSystem::Pixels& p, Vec2 world) {
    Vec2 q = Px(world);
    return p.At(static_cast<int>(q.x), static_cast<int>(q.y));
  }
  std::string Shot(const std::string& name) {
    if (dir.empty()) {
      // The process id keeps test processes running side by side out of each other's folders.
      dir = (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid())))
                .string();
      std::filesystem::create_directories(dir);
    }
    return dir + "/" + name;
  }

  TestEngine t;
  RenderSystem* sys = nullptr;
  Camera* cam = nullptr;
  std::string dir;
};

inline RenderSystem::Pixels ReadPng(const std::string& file) {
  RenderSystem::Pixels p;
  SDL_Surface* s = IMG_Load(file.c_str());
  // An unreadable file gives an unfilled Pixels, so callers assert the width before looking at
  // pixels.
  if (!s) return p;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  p.width = c->w;
  p.height = c->h;
  p.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
  // Copied row by row because a surface's pitch may be larger than its width times four.
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&p.rgba[static_cast<size_t>(y) * c->w * 4],
                static_cast<unsigned char*>(c->pixels) + y * c->pitch, c->w * 4);
  SDL_FreeSurface(c);
  return p;
}

}  // namespace render_test
