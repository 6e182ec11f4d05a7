#include "engine/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/load_error.h"
#include "engine/render/camera.h"
#include "engine/render/film_grain.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::DrawContext;
using engine::Drawable;
using engine::RenderSystem;
using engine::SpriteRenderer;
using engine::Texture;
using engine::Vec2;
using Rgba = RenderSystem::Pixels::Rgba;
using testing_support::LogCapture;
using testing_support::TestEngine;

const std::string kFixtures = std::string(TEST_FIXTURES_DIR) + "/render";

// Colours of the quadrants.png fixture.
const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

::testing::AssertionResult Near(Rgba got, Rgba want, int tolerance = 3) {
  auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b
                                         << "), want (" << want.r << ", " << want.g << ", "
                                         << want.b << ")";
  return ::testing::AssertionSuccess();
}

Rgba ToRgba(Color c) {
  auto b = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return {b(c.r), b(c.g), b(c.b), 255};
}

// A drawable that records when it is drawn and draws a flat square.
class Box : public Drawable {
 public:
  bool canvas = false;
  Vec2 centre, size{1, 1};
  Color color;
  std::vector<std::string>* drawn = nullptr;
  bool OnCanvas() const override { return canvas; }
  void Draw(DrawContext& ctx) override {
    if (drawn) drawn->push_back(Object().name);
    Vec2 h = size * 0.5f;
    Vec2 corners[4] = {{centre.x - h.x, centre.y - h.y}, {centre.x + h.x, centre.y - h.y},
                       {centre.x + h.x, centre.y + h.y}, {centre.x - h.x, centre.y + h.y}};
    ctx.Quad(nullptr, corners, color);
  }
};

class Thrower : public Drawable {
 public:
  void Draw(DrawContext&) override { throw std::runtime_error("broken drawable"); }
};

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
      dir = (std::filesystem::temp_directory_path() / ("render_test_" + std::to_string(::getpid()))).string();
      std::filesystem::create_directories(dir);
    }
    return dir + "/" + name;
  }

  TestEngine t;
  RenderSystem* sys = nullptr;
  Camera* cam = nullptr;
  std::string dir;
};

RenderSystem::Pixels ReadPng(const std::string& file) {
  RenderSystem::Pixels p;
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return p;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  p.width = c->w;
  p.height = c->h;
  p.rgba.resize(static_cast<size_t>(c->w) * c->h * 4);
  for (int y = 0; y < c->h; ++y)
    std::memcpy(&p.rgba[static_cast<size_t>(y) * c->w * 4],
                static_cast<unsigned char*>(c->pixels) + y * c->pitch, c->w * 4);
  SDL_FreeSurface(c);
  return p;
}

// ---------------------------------------------------------------------------------------
// Order

TEST_F(RenderTest, DrawOrderIsSortingOrderThenFarthestFirstThenCreation) {
  struct Case {
    const char* name;
    int sortingOrder;
    float z;
    bool canvas = false, active = true, enabled = true;
  } cases[] = {
      {"a", 0, 0},
      {"b", 0, 5},
      {"c", -1, 0},
      {"d", 0, 5},
      {"e", 1, -3},
      {"f", 0, -1},
      {"hidden", -5, 0, false, false},
      {"off", -5, 0, false, true, false},
      {"ui2", 1, 0, true},
      {"ui1", 0, 0, true},
  };
  for (const Case& c : cases) {
    auto* b = t.Make<Box>(c.name);
    b->sortingOrder = c.sortingOrder;
    b->Object().localPosition.z = c.z;
    b->canvas = c.canvas;
    b->enabled = c.enabled;
    b->Object().SetActive(c.active);
  }
  auto names = [](const std::vector<Drawable*>& ds) {
    std::vector<std::string> out;
    for (auto* d : ds) out.push_back(d->Object().name);
    return out;
  };
  EXPECT_EQ(names(RenderSystem::DrawOrder(t.GetScene(), false)),
            (std::vector<std::string>{"c", "b", "d", "a", "f", "e"}));
  EXPECT_EQ(names(RenderSystem::DrawOrder(t.GetScene(), true)),
            (std::vector<std::string>{"ui1", "ui2"}));
}

TEST_F(RenderTest, WorldDrawsUnderTheCameraThenTheCanvasOnTop) {
  std::vector<std::string> drawn;
  auto* ui = t.Make<Box>("ui");
  ui->canvas = true;
  ui->size = {100, 100};
  ui->color = {1, 0, 1, 1};
  ui->drawn = &drawn;
  auto* world = t.Make<Box>("world");
  world->size = {2, 2};
  world->color = {0, 1, 0, 1};
  world->drawn = &drawn;
  t.Step();
  EXPECT_EQ(drawn, (std::vector<std::string>{"world", "ui"}));
  // The canvas square (100 design pixels = 66.7 window pixels) covers the picture's
  // centre; around it the world square (2 units = 144 pixels) shows.
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(p.At(640, 400), {255, 0, 255, 255}));
  EXPECT_TRUE(Near(p.At(640 + 50, 400), kGreen));
  EXPECT_TRUE(Near(p.At(640 + 80, 400), ToRgba(cam->backgroundColor)));

  // Without an active camera the world is not drawn, the canvas still is.
  drawn.clear();
  cam->enabled = false;
  t.Step();
  EXPECT_EQ(drawn, (std::vector<std::string>{"ui"}));
  EXPECT_TRUE(Near(sys->ReadPixels().At(640 + 80, 400), kBlack));
}

TEST_F(RenderTest, CanvasPointsAreDesignPixelsFromThePictureCentre) {
  auto* ui = t.Make<Box>("corner");
  ui->canvas = true;
  ui->centre = {800, -440};  // design (1760, 100)
  ui->size = {60, 60};
  ui->color = {1, 1, 0, 1};
  // The canvas object's own scale plays no part in where canvas points land.
  ui->Object().localScale = {0.01f, 0.01f, 1};
  t.Step();
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(p.At(1173, 693), {255, 255, 0, 255}));
  EXPECT_TRUE(Near(p.At(1173, 640), ToRgba(cam->backgroundColor)));
}

// ---------------------------------------------------------------------------------------
// The screenshot of a small scene

TEST_F(RenderTest, ScreenshotOfASmallScene) {
  Sprite("picture", Load("quadrants.png"), {-4, 0}, {4, 4});
  auto* badge = Sprite("badge", Load("badge.svg"), {0, 3}, {2, 1});
  badge->sortingOrder = 2;
  auto* orange = Sprite("orange", nullptr, {3, 2}, {2, 2});
  orange->color = {1, 0.5f, 0, 1};
  auto* veil = Sprite("veil", nullptr, {3, -2.5f}, {2, 1});
  veil->color = {1, 1, 1, 0.5f};
  // Overlapping squares: nearer over farther, a higher sorting order over both.
  Sprite("near", nullptr, {-7, -3.5f}, {1, 1}, 0)->color = {1, 0, 0, 1};
  Sprite("far", nullptr, {-6.4f, -3.5f}, {1, 1}, 5)->color = {0, 1, 0, 1};
  auto* front = Sprite("front", nullptr, {-5.6f, -3.5f}, {1, 1}, 10);
  front->color = {0, 0, 1, 1};
  front->sortingOrder = 1;
  auto* grain = cam->GetScene().AddComponent<engine::FilmGrain>(&cam->Object());
  grain->grainSize = 0;

  std::string plain = Shot("plain.png"), grainy = Shot("grain.png");
  E().Config().screenshots = {{0.05, plain}, {0.1, grainy}};
  LogCapture log;
  t.Run(0.05);
  EXPECT_TRUE(log.Contains("screenshot " + plain));
  grain->grainSize = 1;
  t.Run(0.05);
  EXPECT_TRUE(log.Contains("screenshot " + grainy));

  RenderSystem::Pixels p = ReadPng(plain);
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 800);
  // Bars above and below the picture are black; the picture shows the background.
  for (int x : {0, 640, 1279}) {
    EXPECT_TRUE(Near(p.At(x, 10), kBlack));
    EXPECT_TRUE(Near(p.At(x, 790), kBlack));
  }
  EXPECT_TRUE(Near(p.At(640, 45), ToRgba(cam->backgroundColor)));
  EXPECT_TRUE(Near(p.At(5, 400), ToRgba(cam->backgroundColor)));
  // The picture's quadrants, the right way up.
  EXPECT_TRUE(Near(At(p, {-5, 1}), kRed));
  EXPECT_TRUE(Near(At(p, {-3, 1}), kGreen));
  EXPECT_TRUE(Near(At(p, {-5, -1}), kBlue));
  EXPECT_TRUE(Near(At(p, {-3, -1}), kWhite));
  // The SVG: yellow on the left, purple on the right.
  EXPECT_TRUE(Near(At(p, {-0.5f, 3}), {255, 204, 0, 255}, 4));
  EXPECT_TRUE(Near(At(p, {0.5f, 3}), {128, 0, 255, 255}, 4));
  // A flat quad, and a half-transparent one over the background.
  EXPECT_TRUE(Near(At(p, {3, 2}), {255, 128, 0, 255}));
  EXPECT_TRUE(Near(At(p, {3, -2.5f}), {153, 179, 204, 255}, 4));
  // Sorting: "near" over "far" where they overlap; "front" over both.
  EXPECT_TRUE(Near(At(p, {-7.3f, -3.5f}), kRed));
  EXPECT_TRUE(Near(At(p, {-6.7f, -3.5f}), kRed));
  EXPECT_TRUE(Near(At(p, {-6.3f, -3.5f}), kGreen));
  EXPECT_TRUE(Near(At(p, {-6.0f, -3.5f}), kBlue));
  EXPECT_TRUE(Near(At(p, {-5.3f, -3.5f}), kBlue));

  // The grain changes the picture but not the bars, and leaves colours recognisable.
  RenderSystem::Pixels g = ReadPng(grainy);
  ASSERT_EQ(g.width, 1280);
  int changed = 0, total = 0;
  for (int y = 50; y < 750; y += 7)
    for (int x = 0; x < 1280; x += 7) {
      ++total;
      if (!Near(g.At(x, y), p.At(x, y), 2)) ++changed;
    }
  EXPECT_GT(changed, total / 4);
  for (int x = 0; x < 1280; x += 16) {
    EXPECT_TRUE(Near(g.At(x, 20), kBlack));
    EXPECT_TRUE(Near(g.At(x, 780), kBlack));
  }
  EXPECT_TRUE(Near(At(g, {-3, 1}), kGreen, 100));
  EXPECT_TRUE(Near(At(g, {3, 2}), {255, 128, 0, 255}, 100));
}

TEST_F(RenderTest, GrainDiffersFromFrameToFrame) {
  auto* grain = cam->GetScene().AddComponent<engine::FilmGrain>(&cam->Object());
  grain->grainSize = 2;
  t.Step();
  auto a = sys->ReadPixels();
  t.Step();
  auto b = sys->ReadPixels();
  EXPECT_NE(a.rgba, b.rgba);
  // Switched off (or at size 0) it leaves the frame alone.
  grain->enabled = false;
  t.Step();
  auto c = sys->ReadPixels();
  EXPECT_TRUE(Near(c.At(100, 100), ToRgba(cam->backgroundColor), 0));
  EXPECT_TRUE(Near(c.At(1000, 600), ToRgba(cam->backgroundColor), 0));
}

TEST_F(RenderTest, ScreenshotIsTakenOnceAtTheFirstFrameAtItsTime) {
  std::string file = Shot("once.png");
  E().Config().screenshots = {{0.1, file}};
  LogCapture log;
  t.Step(5);  // 5/60 s
  EXPECT_FALSE(std::filesystem::exists(file));
  t.Step();  // 6/60 s
  EXPECT_TRUE(std::filesystem::exists(file));
  t.Step(30);
  int lines = 0;
  for (const auto& l : log.Lines())
    if (l == "screenshot " + file) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(RenderTest, HeadlessWithoutDrawFramesDrawsOnlyScreenshotFrames) {
  E().Config().drawFrames = false;
  t.Step(5);
  EXPECT_EQ(sys->FramesDrawn(), 0);
  std::string file = Shot("only.png");
  E().Config().screenshots = {{t.Now() + 0.05, file}};
  t.Run(0.5);
  EXPECT_EQ(sys->FramesDrawn(), 1);
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(RenderTest, UnwritableScreenshotIsLoggedNotFatal) {
  std::string file = Shot("blocker");
  std::ofstream(file) << "a file where a folder should be";
  E().Config().screenshots = {{0, file + "/shot.png"}};
  LogCapture log;
  t.Step(2);
  EXPECT_TRUE(log.Contains("could not write screenshot " + file + "/shot.png"));
  EXPECT_EQ(sys->FramesDrawn(), 2);
}

// ---------------------------------------------------------------------------------------
// Window size and renderer resets

TEST_F(RenderTest, ResizedToOnePixelAndBack) {
  Sprite("picture", Load("quadrants.png"), {-4, 0}, {4, 4});
  t.Step();
  sys->ResizeHeadless(1, 1);
  t.Step(2);
  EXPECT_EQ(sys->OutputSize(), (Vec2{1, 1}));
  // Square: the picture is 800x450 with bars of 175 pixels above and below; a world
  // unit is 45 pixels.
  sys->ResizeHeadless(800, 800);
  t.Step();
  auto p = sys->ReadPixels();
  ASSERT_EQ(p.width, 800);
  EXPECT_TRUE(Near(p.At(400, 100), kBlack));
  EXPECT_TRUE(Near(p.At(400, 700), kBlack));
  EXPECT_TRUE(Near(p.At(400, 180), ToRgba(cam->backgroundColor)));
  EXPECT_TRUE(Near(p.At(400 - 5 * 45, 400 - 45), kRed));
  EXPECT_TRUE(Near(p.At(400 - 3 * 45, 400 + 45), kWhite));
}

TEST_F(RenderTest, TexturesAreMadeAgainAfterTheDeviceIsReset) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  // The event watch is added when the system is made; SDL keeps it once events start.
  TestEngine t2({"RenderSystem"});
  t2.GetEngine().GetAssets().SetRoots({kFixtures});
  auto* sys2 = t2.GetEngine().GetSystem<RenderSystem>();
  t2.NewScene();
  t2.Make<Camera>("camera");
  auto* s = t2.Make<SpriteRenderer>("picture");
  s->sprite = t2.GetEngine().GetAssets().Load<Texture>("quadrants.png");
  s->size = {4, 4};
  t2.Step();
  LogCapture log;
  SDL_Event e{};
  e.type = SDL_RENDER_DEVICE_RESET;
  SDL_PushEvent(&e);
  t2.Step();
  EXPECT_TRUE(log.Contains("lost its textures"));
  // 1280x720: a unit is 72 pixels, the centre is (640, 360).
  auto p = sys2->ReadPixels();
  EXPECT_TRUE(Near(p.At(640 - 72, 360 - 72), kRed));
  EXPECT_TRUE(Near(p.At(640 + 72, 360 + 72), kWhite));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(RenderTest, DroppedTexturesComeBackOnTheNextDraw) {
  Sprite("picture", Load("quadrants.png"), {-4, 0}, {4, 4});
  t.Step();
  sys->DropTextures();
  t.Step();
  EXPECT_TRUE(Near(At(sys->ReadPixels(), {-5, 1}), kRed));
}

TEST_F(RenderTest, AFailingDrawableIsLoggedOnceAndTheRestIsDrawn) {
  t.Make<Thrower>("thrower");
  auto* after = Sprite("after", nullptr, {0, 0}, {1, 1});
  after->color = {1, 0, 0, 1};
  LogCapture log;
  t.Step(3);
  int lines = 0;
  for (const auto& l : log.Lines())
    if (l.find("broken drawable") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(Near(At(sys->ReadPixels(), {0, 0}), kRed));
}

// ---------------------------------------------------------------------------------------
// Sprites

TEST_F(RenderTest, SpriteFollowsItsObjectsTransform) {
  // Samples one unit from the centre of a 4-unit sprite, as seen on screen:
  // top-left, top-right, bottom-left, bottom-right.
  struct Case {
    const char* what;
    float rotation;
    Vec2 scale;
    bool flipX;
    Vec2 pivot;
    Rgba tl, tr, bl, br;
    Vec2 centre{0, 0};  // of the sprite on screen
    float d = 1;        // from the centre to the samples
  } cases[] = {
      {"plain", 0, {1, 1}, false, {0.5f, 0.5f}, kRed, kGreen, kBlue, kWhite},
      {"flipX", 0, {1, 1}, true, {0.5f, 0.5f}, kGreen, kRed, kWhite, kBlue},
      {"negative x scale", 0, {-1, 1}, false, {0.5f, 0.5f}, kGreen, kRed, kWhite, kBlue},
      {"negative y scale", 0, {1, -1}, false, {0.5f, 0.5f}, kBlue, kWhite, kRed, kGreen},
      {"half a turn", 180, {1, 1}, false, {0.5f, 0.5f}, kWhite, kBlue, kGreen, kRed},
      {"quarter turn anticlockwise", 90, {1, 1}, false, {0.5f, 0.5f}, kGreen, kWhite, kRed, kBlue},
      {"half size, pivot at the bottom-left corner", 0, {0.5f, 0.5f}, false, {0, 0}, kRed, kGreen, kBlue, kWhite, {1, 1}, 0.5f},
  };
  auto* s = Sprite("picture", Load("quadrants.png"), {0, 0}, {4, 4});
  for (bool copies : {true, false})
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(copies ? "scaled copies" : "triangles");
    sys->UseScaledCopies(copies);
    s->Object().localRotation = c.rotation;
    s->Object().localScale = {c.scale.x, c.scale.y, 1};
    s->flipX = c.flipX;
    s->pivot = c.pivot;
    Vec2 o = c.centre;
    float d = c.d;
    t.Step();
    auto p = sys->ReadPixels();
    EXPECT_TRUE(Near(At(p, {o.x - d, o.y + d}), c.tl));
    EXPECT_TRUE(Near(At(p, {o.x + d, o.y + d}), c.tr));
    EXPECT_TRUE(Near(At(p, {o.x - d, o.y - d}), c.bl));
    EXPECT_TRUE(Near(At(p, {o.x + d, o.y - d}), c.br));
  }
}

TEST_F(RenderTest, SpriteTurnedByAnyAngle) {
  auto* s = Sprite("picture", Load("quadrants.png"), {0, 0}, {4, 4});
  for (bool copies : {true, false})
  for (float angle : {30.0f, -75.0f, 200.0f}) {
    SCOPED_TRACE(angle);
    SCOPED_TRACE(copies ? "scaled copies" : "triangles");
    sys->UseScaledCopies(copies);
    s->Object().localRotation = angle;
    t.Step();
    auto p = sys->ReadPixels();
    // The middle of each quadrant, turned with the object.
    auto at = [&](Vec2 local) { return At(p, s->Object().TransformPoint(local)); };
    EXPECT_TRUE(Near(at({-1, 1}), kRed));
    EXPECT_TRUE(Near(at({1, 1}), kGreen));
    EXPECT_TRUE(Near(at({-1, -1}), kBlue));
    EXPECT_TRUE(Near(at({1, -1}), kWhite));
    // Outside the turned square: the background.
    EXPECT_TRUE(Near(at({0, 2.4f}), ToRgba(cam->backgroundColor)));
  }
}

TEST_F(RenderTest, TintsOfOneTextureStayWithTheirSprites) {
  // Same picture, same size: they share what the renderer makes of the texture.
  auto* tinted = Sprite("tinted", Load("quadrants.png"), {-3, 0}, {4, 4});
  tinted->color = {1, 0, 0, 1};
  Sprite("plain", Load("quadrants.png"), {3, 0}, {4, 4});
  auto* faded = Sprite("faded", Load("quadrants.png"), {0, 3}, {2, 2});
  faded->color = {1, 1, 1, 0.5f};
  auto* turned = Sprite("turned", Load("quadrants.png"), {0, -3}, {2, 2});
  turned->Object().localRotation = 180;
  t.Step();
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-2, -1}), kRed));    // white quadrant tinted red
  EXPECT_TRUE(Near(At(p, {-4, -1}), kBlack));  // blue quadrant tinted red
  EXPECT_TRUE(Near(At(p, {4, -1}), kWhite));
  EXPECT_TRUE(Near(At(p, {2, -1}), kBlue));
  // Half of white over the background.
  Rgba bg = ToRgba(cam->backgroundColor);
  EXPECT_TRUE(Near(At(p, {0.5f, 2.5f}), {(255 + bg.r) / 2, (255 + bg.g) / 2, (255 + bg.b) / 2, 255}, 4));
  EXPECT_TRUE(Near(At(p, {-0.5f, -2.5f}), kWhite));  // turned: the top-left shows bottom-right
  EXPECT_TRUE(Near(At(p, {0.5f, -3.5f}), kRed));
}

// Draws a fan of triangles in world space, with per-vertex colours.
class Fan : public Drawable {
 public:
  Texture* texture = nullptr;
  std::vector<int> indices{0, 1, 2, 0, 2, 3};
  void Draw(DrawContext& ctx) override {
    std::vector<engine::Vertex> v = {
        {{-1, -1}, {1, 1, 1, 1}, {0, 1}}, {{1, -1}, {1, 1, 1, 1}, {1, 1}},
        {{1, 1}, {1, 1, 1, 1}, {1, 0}}, {{-1, 1}, {1, 1, 1, 1}, {0, 0}}};
    ctx.Mesh(texture, v, indices);
  }
};

TEST_F(RenderTest, MeshDrawsTexturedTrianglesAndRefusesBadIndices) {
  auto* fan = t.Make<Fan>("fan");
  fan->texture = Load("quadrants.png");
  t.Step();
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-0.5f, 0.5f}), kRed));
  EXPECT_TRUE(Near(At(p, {0.5f, 0.5f}), kGreen));
  EXPECT_TRUE(Near(At(p, {-0.5f, -0.5f}), kBlue));
  EXPECT_TRUE(Near(At(p, {0.5f, -0.5f}), kWhite));
  // An index past the vertices: nothing drawn, nothing broken.
  fan->indices = {0, 1, 2, 0, 2, 9};
  t.Step();
  EXPECT_TRUE(Near(At(sys->ReadPixels(), {0.5f, 0.5f}), ToRgba(cam->backgroundColor)));
  // Without a texture: flat colour.
  fan->indices = {0, 1, 2};
  fan->texture = nullptr;
  t.Step();
  p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {0.5f, -0.5f}), kWhite));
  EXPECT_TRUE(Near(At(p, {-0.5f, 0.5f}), ToRgba(cam->backgroundColor)));
}

TEST_F(RenderTest, SpriteTilesAndScrollsAcrossTheWrap) {
  auto* s = Sprite("strip", Load("quadrants.png"), {0, 0}, {4, 4});
  // Two repeats across: along the top row red, green, red, green.
  s->uvRepeat = {2, 1};
  t.Step();
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-1.5f, 1}), kRed));
  EXPECT_TRUE(Near(At(p, {-0.5f, 1}), kGreen));
  EXPECT_TRUE(Near(At(p, {0.5f, 1}), kRed));
  EXPECT_TRUE(Near(At(p, {1.5f, 1}), kGreen));

  // One repeat scrolled by half: the picture's right half shows on the left.
  s->uvRepeat = {1, 1};
  s->uvScroll = {0.25f, 0};
  t.Run(2);
  EXPECT_NEAR(s->uvOffset.x, 0.5f, 0.02f);
  s->uvScroll = {0, 0};
  t.Step();
  p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-1, 1}), kGreen));
  EXPECT_TRUE(Near(At(p, {1, 1}), kRed));
  EXPECT_TRUE(Near(At(p, {-1, -1}), kWhite));
  EXPECT_TRUE(Near(At(p, {1, -1}), kBlue));
}

TEST_F(RenderTest, SpriteFieldsLoadFromASceneFile) {
  t.LoadYaml(R"(
objects:
  - name: camera
    components:
      - type: Camera
        orthographicSize: 5
  - name: picture
    position: [2, 0, 0]
    components:
      - type: SpriteRenderer
        sprite: quadrants.png
        color: [1, 1, 1, 1]
        size: [2, 2]
        pivot: [0.5, 0.5]
        flipX: true
        uvScroll: [0, 0]
        uvRepeat: [1, 1]
        sortingOrder: 3
      - type: FilmGrain
        grainSize: 0.5
        intensity: 0.2
)");
  auto* s = t.GetScene().Find<SpriteRenderer>();
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->sprite, nullptr);
  EXPECT_EQ(s->sprite->Width(), 16);
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->sortingOrder, 3);
  auto* g = t.GetScene().Find<engine::FilmGrain>();
  ASSERT_NE(g, nullptr);
  EXPECT_FLOAT_EQ(g->grainSize, 0.5f);
  EXPECT_FLOAT_EQ(g->intensity, 0.2f);
}

// ---------------------------------------------------------------------------------------
// Particles

engine::ParticleSystem* Snow(TestEngine& t, int seed) {
  auto* ps = t.Make<engine::ParticleSystem>("snow");
  ps->seed = seed;
  ps->area = {16, 9};
  ps->sizeMin = 0.1f;
  ps->sizeMax = 0.2f;
  return ps;
}

TEST_F(RenderTest, SnowIsTheSameForTheSameSeed) {
  auto frame = [](int seed) {
    TestEngine e({"RenderSystem"});
    e.NewScene();
    e.Make<Camera>("camera");
    Snow(e, seed);
    e.Run(1);
    return e.GetEngine().GetSystem<RenderSystem>()->ReadPixels().rgba;
  };
  auto a = frame(7);
  EXPECT_EQ(a, frame(7));
  EXPECT_NE(a, frame(8));
}

TEST_F(RenderTest, ParticleCountsFollowRatePrewarmBurstAndCap) {
  auto* warm = Snow(t, 1);
  warm->rate = 30;
  warm->lifetime = 8;
  auto* capped = Snow(t, 2);
  capped->rate = 1000;
  capped->maxParticles = 50;
  capped->prewarm = false;
  auto* cold = Snow(t, 3);
  cold->prewarm = false;
  cold->rate = 10;
  auto* puff = Snow(t, 4);
  puff->rate = 0;
  puff->burst = 12;
  puff->lifetime = 1;
  t.Step();
  EXPECT_NEAR(warm->Alive(), 240, 2);
  EXPECT_EQ(capped->Alive(), 16);  // 1000 a second for one frame
  EXPECT_EQ(cold->Alive(), 0);
  EXPECT_EQ(puff->Alive(), 12);
  t.Run(2);
  EXPECT_EQ(capped->Alive(), 50);
  EXPECT_NEAR(cold->Alive(), 20, 1);
  EXPECT_EQ(puff->Alive(), 0);
  EXPECT_NEAR(warm->Alive(), 240, 15);
  // Switched off and on again, the burst comes again.
  puff->Object().SetActive(false);
  t.Step();
  puff->Object().SetActive(true);
  t.Step();
  EXPECT_EQ(puff->Alive(), 12);
}

TEST_F(RenderTest, SnowFallsWithGameTime) {
  auto* ps = Snow(t, 5);
  ps->rate = 0;
  ps->burst = 1;
  ps->prewarm = false;
  ps->velocity = {0, -1};
  ps->velocityJitter = {0, 0};
  ps->sway = 0;
  ps->area = {0, 0};
  ps->sizeMin = ps->sizeMax = 0.5f;
  ps->lifetime = 5;
  ps->color = {1, 1, 1, 1};
  t.Run(1);
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {0, -1}), kWhite));
  EXPECT_TRUE(Near(At(p, {0, 0}), ToRgba(cam->backgroundColor)));
  E().Time().timeScale = 0;
  t.Step(30);
  EXPECT_TRUE(Near(At(sys->ReadPixels(), {0, -1}), kWhite));
}

// ---------------------------------------------------------------------------------------
// Textures

TEST(Texture, SvgIsRasterisedAtTheAskedScale) {
  struct Case {
    float scale;
    int pixelWidth, pixelHeight;
  } cases[] = {{1, 200, 100}, {0.5f, 100, 50}, {2, 400, 200}, {100, 4096, 2048}};
  for (const Case& c : cases) {
    auto tex = Texture::Load(kFixtures + "/badge.svg", c.scale);
    EXPECT_EQ(tex->Width(), 200);
    EXPECT_EQ(tex->Height(), 100);
    EXPECT_EQ(tex->PixelWidth(), c.pixelWidth) << c.scale;
    EXPECT_EQ(tex->PixelHeight(), c.pixelHeight) << c.scale;
  }
  auto png = Texture::Load(kFixtures + "/quadrants.png");
  EXPECT_EQ(png->Width(), 16);
  EXPECT_EQ(png->PixelWidth(), 16);
}

TEST(Texture, TheRenderSystemsLoaderRasterisesForTheWindowHeight) {
  TestEngine t({"RenderSystem"});  // 1280x720: two thirds of the design height
  t.GetEngine().GetAssets().SetRoots({kFixtures});
  auto* tex = t.GetEngine().GetAssets().Load<Texture>("badge.svg");
  EXPECT_EQ(tex->Width(), 200);
  EXPECT_EQ(tex->PixelHeight(), 67);
  EXPECT_EQ(tex->PixelWidth(), 133);
}

TEST(Texture, BadFilesGiveLoadErrorsNamingTheFile) {
  struct Case {
    const char* file;
    const char* says;
  } cases[] = {
      {"missing.png", "cannot open the picture"},
      {"empty.png", "the picture file is empty"},
      {"not_a_picture.png", "cannot read the picture: "},
      {"broken.svg", "cannot read the SVG picture: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = kFixtures + "/" + c.file;
    try {
      Texture::Load(path);
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.File(), path);
      std::string what = e.what();
      EXPECT_NE(what.find(path), std::string::npos) << what;
      size_t at = what.find(c.says);
      ASSERT_NE(at, std::string::npos) << what;
      // SDL_image's own words follow the colon.
      if (c.says[std::string(c.says).size() - 1] == ' ')
        EXPECT_GT(what.size(), at + std::string(c.says).size()) << what;
    }
  }
  // Through the assets, a missing file names the path asked for.
  TestEngine t({"RenderSystem"});
  t.GetEngine().GetAssets().SetRoots({kFixtures});
  EXPECT_THROW(t.GetEngine().GetAssets().Load<Texture>("nowhere.png"), engine::LoadError);
}

}  // namespace
