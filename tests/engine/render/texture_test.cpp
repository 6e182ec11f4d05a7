#include "engine/render/texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/load_error.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace render_test;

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

// A picture is made for the design height of the scene that loads it, whichever scene was
// loaded or drawn before: a sprite's, an animator's frames' and a rig's pictures alike.
TEST(Texture, EachSceneLoadsItsPicturesForItsOwnDesignHeight) {
  TestEngine t({"RenderSystem", "AnimationSystem", "SkeletonSystem"});  // 1280x720
  t.GetEngine().GetAssets().SetRoots({TEST_FIXTURES_DIR});
  struct Pictures {
    Texture* sprite;  // 200x100 of its own
    Texture* frame;   // 8x8, as the rig's
    Texture* rig;
  };
  auto load = [&](const char* design) {
    engine::Scene& scene = t.LoadYaml(std::string("settings:\n  designResolution: ") + design +
                                      R"(
objects:
  - name: badge
    components:
      - {type: SpriteRenderer, sprite: render/badge.svg}
  - name: walker
    components:
      - {type: SpriteRenderer}
      - {type: Animator, controller: animators/walker.anim.yaml}
  - name: rig
    components:
      - {type: SkeletonAnimation, skeletonData: rigs/test.rig.yaml}
)");
    t.Step();  // drawn
    auto object = [&](const char* name) { return scene.FindObject(name); };
    return Pictures{
        object("badge")->GetComponent<engine::SpriteRenderer>()->sprite,
        object("walker")->GetComponent<engine::Animator>()->controller->states[0].frames[0].texture,
        object("rig")
            ->GetComponent<engine::SkeletonAnimation>()
            ->skeletonData->slots[0]
            .attachments[0]
            .texture};
  };
  struct Case {
    const char* design;
    int badgeHeight, blockHeight;  // 720 ÷ the design height × their own heights
  } cases[] = {{"1920x1080", 67, 5}, {"960x540", 133, 11}, {"1920x1080", 67, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.design);
    const Pictures p = load(c.design);
    ASSERT_TRUE(p.sprite && p.frame && p.rig);
    EXPECT_EQ(p.sprite->Height(), 100);
    EXPECT_EQ(p.sprite->PixelHeight(), c.badgeHeight);
    EXPECT_EQ(p.frame->PixelHeight(), c.blockHeight);
    EXPECT_EQ(p.rig->PixelHeight(), c.blockHeight);
  }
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
      if (c.says[std::string(c.says).size() - 1] == ' ') {
        EXPECT_GT(what.size(), at + std::string(c.says).size()) << what;
      }
    }
  }
  // Through the assets, a missing file names the path asked for.
  TestEngine t({"RenderSystem"});
  t.GetEngine().GetAssets().SetRoots({kFixtures});
  EXPECT_THROW(t.GetEngine().GetAssets().Load<Texture>("nowhere.png"), engine::LoadError);
}

TEST(Texture, AnSvgRasterisedOnTheSideHasItsSizeAtOnceAndTheSamePixelsWhenAsked) {
  auto direct = Texture::Load(kFixtures + "/badge.svg", 0.5f);
  auto samePixels = [&](const Texture& t) {
    SDL_Surface* a = direct->Surface();
    SDL_Surface* b = t.Surface();
    if (!b || a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y)
      if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch,
                      static_cast<char*>(b->pixels) + y * b->pitch,
                      static_cast<size_t>(a->w) * 4) != 0)
        return false;
    return true;
  };
  for (bool jobFirst : {true, false}) {
    SCOPED_TRACE(jobFirst ? "the job runs first" : "a frame asks before the job runs");
    std::vector<std::function<void()>> jobs;
    auto later = [&](std::function<void()> job) { jobs.push_back(std::move(job)); };
    auto tex = Texture::LoadInBackground(kFixtures + "/badge.svg", 0.5f, later);
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(tex->Width(), 200);  // the design size, before any pixel exists
    EXPECT_EQ(tex->Height(), 100);
    EXPECT_FALSE(tex->Ready());
    if (jobFirst) {
      jobs.front()();
      EXPECT_TRUE(tex->Ready());
    }
    EXPECT_EQ(tex->PixelWidth(), 100);  // asked first: made here, not waited for
    EXPECT_TRUE(samePixels(*tex));
    if (!jobFirst) jobs.front()();  // finds the work done and does nothing
    EXPECT_TRUE(samePixels(*tex));
  }
  // A texture let go before its job runs: the job still runs safely, into nothing.
  std::vector<std::function<void()>> jobs;
  Texture::LoadInBackground(kFixtures + "/badge.svg", 1, [&](std::function<void()> job) {
    jobs.push_back(std::move(job));
  }).reset();
  ASSERT_EQ(jobs.size(), 1u);
  jobs.front()();
}

// The pixels of a texture, row by row, for comparing before and after.
std::vector<unsigned char> PixelsOf(const Texture& t) {
  SDL_Surface* s = t.Surface();
  std::vector<unsigned char> out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const unsigned char*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  return out;
}

// Random pixels: nothing to pack.
std::unique_ptr<Texture> Noise(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  unsigned seed = 99;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch)[x] = seed;
    }
  return std::make_unique<Texture>(s, "noise");
}

void Frames(long long n) {
  for (long long i = 0; i < n; ++i) Texture::EndFrame();
}

TEST(Texture, AnIdlePictureIsPackedAndUnpacksToTheSamePixelsWhenDrawn) {
  // 400x200 of two flat colours: 320 KB, and a few hundred bytes packed.
  auto flat = Texture::Load(kFixtures + "/badge.svg", 2);
  auto noise = Noise(200, 200);
  auto small = Texture::Load(kFixtures + "/badge.svg", 0.5f);  // 20 KB: not worth it
  const auto flatPixels = PixelsOf(*flat), noisePixels = PixelsOf(*noise);
  const auto version = flat->Version();
  for (Texture* t : {flat.get(), noise.get(), small.get()}) t->PackWhenIdle(true);
  Frames(Texture::kIdleFrames - 1);
  EXPECT_FALSE(flat->Packed()) << "idle, but not for long enough";
  Frames(3);
  EXPECT_TRUE(flat->Packed());
  EXPECT_LT(flat->PixelBytes(), 4096u);
  EXPECT_FALSE(noise->Packed()) << "packing would not save half";
  EXPECT_FALSE(small->Packed());
  EXPECT_EQ(PixelsOf(*noise), noisePixels);

  // Its size is known packed; drawn again: the same pixels, the same version (copies
  // made of them still hold).
  EXPECT_EQ(flat->PixelWidth(), 400);
  EXPECT_TRUE(flat->Packed());
  ASSERT_NE(flat->Surface(), nullptr);
  EXPECT_FALSE(flat->Packed());
  EXPECT_EQ(PixelsOf(*flat), flatPixels);
  EXPECT_EQ(flat->Version(), version);
  EXPECT_EQ(flat->PixelBytes(), 400u * 200 * 4);
  // Idle again, packed again.
  Frames(Texture::kIdleFrames + 1);
  EXPECT_TRUE(flat->Packed());
}

TEST(Texture, APictureInUseOrNotMeantToBePackedKeepsItsPixels) {
  auto drawn = Texture::Load(kFixtures + "/badge.svg", 2);
  auto text = Texture::Load(kFixtures + "/badge.svg", 2);
  drawn->PackWhenIdle(true);
  for (long long i = 0; i < 2 * Texture::kIdleFrames; ++i) {
    ASSERT_NE(drawn->Surface(), nullptr);
    Texture::EndFrame();
  }
  EXPECT_FALSE(drawn->Packed());
  EXPECT_FALSE(text->Packed());
  // Switched off while packed: it stays packed until wanted, then keeps its pixels.
  Frames(Texture::kIdleFrames + 1);
  ASSERT_TRUE(drawn->Packed());
  drawn->PackWhenIdle(false);
  ASSERT_NE(drawn->Surface(), nullptr);
  EXPECT_EQ(drawn->PixelHeight(), 200);
  Frames(Texture::kIdleFrames + 1);
  EXPECT_FALSE(drawn->Packed());
}

TEST(Texture, APictureMadeOnTheSideButNeverDrawnIsPackedOnceMade) {
  std::vector<std::function<void()>> jobs;
  auto tex = Texture::LoadInBackground(kFixtures + "/badge.svg", 2, [&](std::function<void()> job) {
    jobs.push_back(std::move(job));
  });
  tex->PackWhenIdle(true);
  Frames(Texture::kIdleFrames + 1);
  EXPECT_FALSE(tex->Packed()) << "its pixels are not made yet";
  ASSERT_EQ(jobs.size(), 1u);
  jobs.front()();
  Frames(1);
  EXPECT_TRUE(tex->Packed());
  auto direct = Texture::Load(kFixtures + "/badge.svg", 2);
  EXPECT_EQ(PixelsOf(*tex), PixelsOf(*direct));
}

TEST(Texture, ALargePictureMadeOnTheSideComesPackedUnlessAFrameWaitsForIt) {
  auto direct = Texture::Load(kFixtures + "/badge.svg", 2);  // 320 KB of two flat colours
  for (bool jobFirst : {true, false}) {
    SCOPED_TRACE(jobFirst ? "the job runs first" : "a frame asks before the job runs");
    std::vector<std::function<void()>> jobs;
    auto tex = Texture::LoadInBackground(
        kFixtures + "/badge.svg", 2,
        [&](std::function<void()> job) { jobs.push_back(std::move(job)); });
    tex->PackWhenIdle(true);
    if (jobFirst) {
      jobs.front()();
      // No frame has gone by: the job packed it as it made it.
      EXPECT_TRUE(tex->Packed());
      EXPECT_LT(tex->PixelBytes(), 4096u);
    } else {
      // Made for a frame that needs it now: packing would only be undone at once.
      EXPECT_EQ(tex->PixelWidth(), 400);
      EXPECT_FALSE(tex->Packed());
      jobs.front()();
    }
    EXPECT_EQ(PixelsOf(*tex), PixelsOf(*direct));
    EXPECT_FALSE(tex->Packed());
  }
}

TEST_F(RenderTest, ASpriteHiddenForLongDrawsTheSamePixelsWhenShownAgain) {
  // The loader's pictures pack when idle; one hidden for a while comes back as it was. (At
  // this height the picture is rasterised large enough to be worth packing.)
  sys->ResizeHeadless(2560, 1600);
  Texture* tex = Load("badge.svg");
  auto* sprite = Sprite("badge", tex, {0, 0}, {4, 2});
  t.Step();
  ASSERT_GE(tex->PixelBytes(), Texture::kPackFrom);
  const auto before = sys->ReadPixels();
  sprite->Object().SetActive(false);
  for (long long i = 0; i <= Texture::kIdleFrames + 1 && !tex->Packed(); ++i) t.Step();
  ASSERT_TRUE(tex->Packed());
  sprite->Object().SetActive(true);
  t.Step();
  EXPECT_FALSE(tex->Packed());
  EXPECT_EQ(sys->ReadPixels().rgba, before.rgba);
}

TEST_F(RenderTest, APictureDrawnFromItsCopyLetsItsOwnPixelsPackAndDrawsTheSame) {
  // Once a copy for the screen exists (the software renderer's scaled copy, a GPU's
  // texture), the picture's own pixels are not needed to draw it.
  sys->ResizeHeadless(2560, 1600);
  for (bool copies : {true, false}) {
    SCOPED_TRACE(copies ? "from scaled copies" : "through the renderer's texture");
    sys->UseScaledCopies(copies);
    t.NewScene();
    cam = t.Make<Camera>("camera");
    cam->orthographicSize = 5;
    Texture* tex = Load("badge.svg");
    Sprite("badge", tex, {0, 0}, {4, 2});
    t.Step();
    const auto before = sys->ReadPixels();
    for (long long i = 0; i <= Texture::kIdleFrames + 1 && !tex->Packed(); ++i) t.Step();
    EXPECT_TRUE(tex->Packed()) << "drawn every frame, and still packed";
    t.Step();
    EXPECT_EQ(sys->ReadPixels().rgba, before.rgba);
  }
}

TEST(Texture, WhatCannotBeRasterisedOnTheSideIsReadAtOnceAndFailsAtOnce) {
  std::vector<std::function<void()>> jobs;
  auto later = [&](std::function<void()> job) { jobs.push_back(std::move(job)); };
  auto png = Texture::LoadInBackground(kFixtures + "/quadrants.png", 1, later);
  EXPECT_TRUE(png->Ready());
  EXPECT_EQ(png->PixelWidth(), 16);
  for (const char* bad : {"missing.svg", "broken.svg", "not_a_picture.png"})
    EXPECT_THROW(Texture::LoadInBackground(kFixtures + "/" + bad, 1, later), engine::LoadError)
        << bad;
  EXPECT_TRUE(jobs.empty());
}

}  // namespace
