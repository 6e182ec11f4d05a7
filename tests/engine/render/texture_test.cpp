#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/load_error.h"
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
