#include "engine/render/texture.h"

#include <gtest/gtest.h>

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
