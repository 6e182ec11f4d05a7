#include "engine/render/render_system.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/film_grain.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace render_test;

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
    Vec2 corners[4] = {{centre.x - h.x, centre.y - h.y},
                       {centre.x + h.x, centre.y - h.y},
                       {centre.x + h.x, centre.y + h.y},
                       {centre.x - h.x, centre.y + h.y}};
    ctx.Quad(nullptr, corners, color);
  }
};

class Thrower : public Drawable {
 public:
  void Draw(DrawContext&) override { throw std::runtime_error("broken drawable"); }
};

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
// Pictures made on the side

TEST_F(RenderTest, PicturesWaitForTheFirstFrameWhichMakesWhatItDrawsAndThenTheRestCome) {
  Texture* badge = Load("badge.svg");
  Texture* unseen = Load("dot.svg");  // loaded with the scene, not drawn yet
  Sprite("badge", badge, {0, 3}, {2, 1});
  // Before the first frame no picture is made on the side.
  EXPECT_EQ(sys->PicturesQueued(), 2u);
  EXPECT_FALSE(badge->Ready());
  EXPECT_FALSE(unseen->Ready());
  t.Step();
  EXPECT_TRUE(badge->Ready());
  auto p = sys->ReadPixels();
  EXPECT_TRUE(Near(At(p, {-0.5f, 3}), {255, 204, 0, 255}));
  EXPECT_TRUE(Near(At(p, {0.5f, 3}), {128, 0, 255, 255}));
  // Once the frame is out, the pictures nobody drew yet are made on the side.
  EXPECT_TRUE(t.RunUntil([&] { return unseen->Ready(); }, 60));
  EXPECT_GT(unseen->PixelWidth(), 0);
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

// A sprite, a radial image at fill 0.3 and a half-hidden label on the canvas, under the
// film grain, taken by the screenshot at its game time and read back from the PNG.
TEST_F(RenderTest, ScreenshotUnderTheGrainOfASpriteARadialFillAndAHalfHiddenLabel) {
  const Color spriteColor{0.8f, 0.45f, 0.25f, 1}, imageColor{0.2f, 0.8f, 0.3f, 1},
      textColor{1, 0.85f, 0.2f, 1};
  Sprite("sprite", nullptr, {-5, 1}, {2, 2})->color = spriteColor;
  auto* canvas = t.Make<engine::Canvas>("canvas");
  auto* image = t.Make<engine::Image>("dial", &canvas->Object());
  image->Object().localPosition = {0, 200, 0};
  image->size = {300, 300};
  image->color = imageColor;
  image->fillMethod = engine::FillMethod::Radial;
  image->SetFillAmount(0.3f);
  auto* label = t.Make<engine::TextLabel>("subtitle", &canvas->Object());
  label->Object().localPosition = {0, -250, 0};
  label->size = {1200, 150};
  label->fontSize = 80;
  label->wordWrap = false;
  label->color = textColor;
  label->text = std::string("Snow falls") + engine::TextLabel::kHideTag + "everywhere";
  cam->GetScene().AddComponent<engine::FilmGrain>(&cam->Object())->grainSize = 1;

  std::string file = Shot("grain_scene.png");
  E().Config().screenshots = {{0.1, file}};
  LogCapture log;
  t.Run(0.15);
  ASSERT_TRUE(log.Contains("screenshot " + file));
  RenderSystem::Pixels p = ReadPng(file);
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 800);
  const Rgba background = ToRgba(cam->backgroundColor);
  // Canvas points (design pixels from the picture's centre) to window pixels.
  auto canvasAt = [&](Vec2 c) {
    return p.At(static_cast<int>(std::floor(640 + c.x * 2 / 3)),
                static_cast<int>(std::floor(400 - c.y * 2 / 3)));
  };
  // The grain moves a channel by 0.35 x 128 at most: 44 either way.
  constexpr int kGrain = 45;

  // The sprite is grained like the rest of the world, but its colour holds at its centre
  // and on average over a patch around it.
  const Rgba sprite = ToRgba(spriteColor);
  EXPECT_TRUE(Near(At(p, {-5, 1}), sprite, kGrain));
  {
    Vec2 c = Px({-5, 1});
    long sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = -20; y <= 20; ++y)
      for (int x = -20; x <= 20; ++x, ++n) {
        Rgba q = p.At(static_cast<int>(c.x) + x, static_cast<int>(c.y) + y);
        sum[0] += q.r;
        sum[1] += q.g;
        sum[2] += q.b;
      }
    Rgba mean{static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
              static_cast<int>(sum[2] / n), 255};
    EXPECT_TRUE(Near(mean, sprite, 8));
  }

  // The radial image: swept clockwise from straight up through 108 degrees. The canvas is
  // drawn over the grain, so the swept part is the image's colour exactly; the rest of the
  // circle shows the grained background.
  auto dial = [&](float degrees, float radius) {
    float a = degrees * 3.14159265f / 180;
    return canvasAt({std::sin(a) * radius, 200 + std::cos(a) * radius});
  };
  for (float deg : {5.0f, 30.0f, 60.0f, 90.0f, 100.0f})
    for (float radius : {40.0f, 100.0f, 140.0f})
      EXPECT_TRUE(Near(dial(deg, radius), ToRgba(imageColor))) << deg << " degrees, " << radius;
  for (float deg : {116.0f, 150.0f, 200.0f, 270.0f, 340.0f, 355.0f})
    for (float radius : {40.0f, 100.0f, 140.0f})
      EXPECT_TRUE(Near(dial(deg, radius), background, kGrain)) << deg << " degrees, " << radius;

  // The label: text-coloured pixels over "Snow falls", none over the hidden "everywhere",
  // which is the grained background throughout.
  auto layout = label->Layout();
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.glyphs.size(), 20u);
  ASSERT_EQ(layout.VisibleCount(), 10);
  const float top = -250 + layout.lines[0].top, bottom = top - layout.lineHeight;
  const float mid = layout.glyphs[10].x;
  const float end = layout.glyphs[19].x + layout.glyphs[19].advance;
  const Rgba text = ToRgba(textColor);
  struct Ink {
    int textColoured = 0, pixels = 0, farthestFromBackground = 0;
  };
  auto ink = [&](float x0, float x1) {
    Ink k;
    for (int y = static_cast<int>(std::floor(400 - top * 2 / 3));
         y <= static_cast<int>(std::floor(400 - bottom * 2 / 3)); ++y)
      for (int x = static_cast<int>(std::floor(640 + x0 * 2 / 3));
           x <= static_cast<int>(std::floor(640 + x1 * 2 / 3)); ++x) {
        Rgba q = p.At(x, y);
        ++k.pixels;
        if (Near(q, text, 30)) ++k.textColoured;
        k.farthestFromBackground =
            std::max({k.farthestFromBackground, std::abs(q.r - background.r),
                      std::abs(q.g - background.g), std::abs(q.b - background.b)});
      }
    return k;
  };
  Ink shown = ink(layout.glyphs[0].x, mid - 2), hidden = ink(mid + 2, end);
  ASSERT_GT(shown.pixels, 10000);
  ASSERT_GT(hidden.pixels, 10000);
  EXPECT_GT(shown.textColoured, shown.pixels / 20) << "the shown half is drawn";
  EXPECT_EQ(hidden.textColoured, 0) << "the hidden half leaves no text-coloured pixel";
  EXPECT_LE(hidden.farthestFromBackground, kGrain) << "the hidden half is only background";

  // A flat stretch of background (top right, clear of everything): the grain makes it
  // uneven, pixel to pixel, while its average stays the background.
  double sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
  int n = 0, off = 0, beyondTheGrain = 0;
  for (int y = 60; y < 240; ++y)
    for (int x = 900; x < 1260; ++x, ++n) {
      Rgba q = p.At(x, y);
      const int v[3] = {q.r, q.g, q.b};
      for (int c = 0; c < 3; ++c) {
        sum[c] += v[c];
        squares[c] += static_cast<double>(v[c]) * v[c];
      }
      if (!Near(q, background, 2)) ++off;
      if (!Near(q, background, kGrain)) ++beyondTheGrain;
    }
  EXPECT_EQ(beyondTheGrain, 0);
  const int want[3] = {background.r, background.g, background.b};
  for (int c = 0; c < 3; ++c) {
    double mean = sum[c] / n, spread = std::sqrt(squares[c] / n - mean * mean);
    EXPECT_NEAR(mean, want[c], 3) << "channel " << c;
    EXPECT_GT(spread, 8) << "channel " << c;
  }
  EXPECT_GT(off, n / 3) << "most of the stretch is moved by the grain";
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

class Fan : public Drawable {
 public:
  Texture* texture = nullptr;
  std::vector<int> indices{0, 1, 2, 0, 2, 3};
  void Draw(DrawContext& ctx) override {
    std::vector<engine::Vertex> v = {{{-1, -1}, {1, 1, 1, 1}, {0, 1}},
                                     {{1, -1}, {1, 1, 1, 1}, {1, 1}},
                                     {{1, 1}, {1, 1, 1, 1}, {1, 0}},
                                     {{-1, 1}, {1, 1, 1, 1}, {0, 0}}};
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

}  // namespace
