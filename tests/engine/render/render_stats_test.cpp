#include "engine/render/render_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/detail/atlas.h"
#include "engine/render/film_grain.h"
#include "engine/render/particle_system.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace render_test;
using engine::RenderCounts;
using engine::RenderStats;

// ---------------------------------------------------------------------------------------
// The counter: which runs of draws a GPU renderer submits as one batch

TEST(RenderStatsCounting, BatchesAreRunsOfOneTextureAndBlendModeBrokenByStateChanges) {
  int a = 0, b = 0;  // two textures, told apart by their addresses
  constexpr int kBlend = 1, kNone = 0;
  struct Step {
    const void* texture;
    int blend;
    bool breakBefore = false;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    long long batches, switches;
  } cases[] = {
      {"one texture twice", {{&a, kBlend}, {&a, kBlend}}, 1, 1},
      {"two textures", {{&a, kBlend}, {&b, kBlend}}, 2, 2},
      {"back to the first", {{&a, kBlend}, {&b, kBlend}, {&a, kBlend}}, 3, 3},
      {"a flat colour between", {{&a, kBlend}, {nullptr, kBlend}, {&a, kBlend}}, 3, 3},
      {"flat colours only", {{nullptr, kNone}, {nullptr, kNone}}, 1, 0},
      {"another blend mode", {{&a, kBlend}, {&a, kNone}}, 2, 1},
      {"a clip change between", {{&a, kBlend}, {&a, kBlend, true}}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderStats stats;
    stats.BeginFrame();
    for (const Step& s : c.steps) {
      if (s.breakBefore) stats.Break();
      stats.Draw({s.texture, s.blend});
    }
    EXPECT_EQ(stats.Frame().drawCalls, static_cast<long long>(c.steps.size()));
    EXPECT_EQ(stats.Frame().batches, c.batches);
    EXPECT_EQ(stats.Frame().textureSwitches, c.switches);
  }
}

TEST(RenderStatsCounting, AFrameStartsAfreshAndTheTotalsKeepEveryFrame) {
  int a = 0;
  RenderStats stats;
  stats.BeginFrame();
  stats.Draw({&a, 1});
  stats.Upload(400);
  stats.BeginFrame();
  // The same texture as the last frame's last draw is bound again: a new frame is a new
  // batch and a switch from no texture.
  stats.Draw({&a, 1});
  EXPECT_EQ(stats.Frame().frames, 1);
  EXPECT_EQ(stats.Frame().batches, 1);
  EXPECT_EQ(stats.Frame().textureSwitches, 1);
  EXPECT_EQ(stats.Frame().uploads, 0);
  const RenderCounts all = stats.Totals();
  EXPECT_EQ(all.frames, 2);
  EXPECT_EQ(all.drawCalls, 2);
  EXPECT_EQ(all.batches, 2);
  EXPECT_EQ(all.uploads, 1);
  EXPECT_EQ(all.uploadBytes, 400);
}

TEST(RenderStatsCounting, TheSamePixelsSentAgainSoonAreARepeatAndForgottenLater) {
  RenderStats stats;
  stats.BeginFrame();
  stats.Upload(100, 7);
  stats.Upload(50, 8);
  stats.Upload(30);  // not known what: never a repeat
  stats.Upload(30);
  EXPECT_EQ(stats.Frame().repeatUploads, 0);
  stats.BeginFrame();
  stats.Upload(100, 7);
  EXPECT_EQ(stats.Frame().repeatUploads, 1);
  EXPECT_EQ(stats.Frame().repeatUploadBytes, 100);
  for (int i = 0; i < RenderStats::kRepeatFrames + 64; ++i) stats.BeginFrame();
  stats.Upload(50, 8);
  EXPECT_EQ(stats.Frame().repeatUploads, 0) << "long after: a picture drawn anew";
  EXPECT_EQ(stats.Totals().repeatUploads, 1);
}

// ---------------------------------------------------------------------------------------
// The render system's frames. Scaled copies off: every quad is submitted as a GPU gets it.

class RenderStatsTest : public RenderTest {
 protected:
  RenderStatsTest() { sys->UseScaledCopies(false); }
  const RenderCounts& Frame() { return sys->Stats().Frame(); }
  // Draws one frame and gives its counts.
  RenderCounts Draw() {
    t.Step();
    return Frame();
  }
};

TEST_F(RenderStatsTest, TwoPicturesOfOneTextureAreOneBatchAndOfTwoTexturesTwo) {
  const long long bare = Draw().batches;  // the background
  Texture* quadrants = Load("quadrants.png");
  Texture* badge = Load("badge.svg");
  Sprite("first", quadrants, {-2, 0}, {1, 1});
  auto* second = Sprite("second", quadrants, {2, 0}, {1, 1});
  RenderCounts same = Draw();
  EXPECT_EQ(same.drawCalls, bare + 2);
  EXPECT_EQ(same.batches, bare + 1);

  second->sprite = badge;
  RenderCounts two = Draw();
  EXPECT_EQ(two.drawCalls, bare + 2);
  EXPECT_EQ(two.batches, bare + 2);
  EXPECT_EQ(two.textureSwitches, same.textureSwitches + 1);

  // Nothing but the order between them: the same two textures, one draw apart.
  auto* third = Sprite("third", quadrants, {0, 0}, {1, 1});
  third->Object().localPosition.z = -1;  // nearer: drawn last
  EXPECT_EQ(Draw().batches, bare + 3);
}

TEST_F(RenderStatsTest, AnUnchangedFrameUploadsNothingAndAChangedTextUploadsOnlyItself) {
  Texture* quadrants = Load("quadrants.png");
  Sprite("picture", quadrants, {0, 0}, {2, 2});
  auto* canvas = t.Make<engine::Canvas>("canvas");
  auto* label = t.Make<engine::TextLabel>("line", &canvas->Object());
  label->size = {1200, 150};
  label->fontSize = 60;
  label->text = "Snow";

  RenderCounts first = Draw();
  EXPECT_EQ(first.uploads, 2) << "the picture and the line, once";
  EXPECT_GE(first.uploadBytes,
            static_cast<long long>(quadrants->PixelWidth()) * quadrants->PixelHeight() * 4);

  EXPECT_EQ(first.repeatUploads, 0);
  for (int i = 0; i < 3; ++i) {
    RenderCounts again = Draw();
    EXPECT_EQ(again.uploads, 0);
    EXPECT_EQ(again.uploadBytes, 0);
  }

  label->text = "Snow falls";
  RenderCounts typed = Draw();
  EXPECT_EQ(typed.uploads, 1) << "the line that changed, not the picture";
  const long long pictureBytes =
      static_cast<long long>(quadrants->PixelWidth()) * quadrants->PixelHeight() * 4;
  EXPECT_GT(typed.uploadBytes, first.uploadBytes - pictureBytes) << "a longer line than before";
  EXPECT_EQ(typed.repeatUploads, 0) << "new pixels";
  EXPECT_EQ(Draw().uploads, 0);

  // Sent again though nothing changed (as after the device lost its textures): repeats.
  sys->DropTextures();
  RenderCounts resent = Draw();
  EXPECT_EQ(resent.uploads, 2);
  EXPECT_EQ(resent.repeatUploads, 2);
  EXPECT_EQ(resent.repeatUploadBytes, resent.uploadBytes);
}

TEST_F(RenderStatsTest, SnowIsOneDrawCallAndTheGrainReusesItsTiles) {
  const RenderCounts bare = Draw();
  auto* snow = t.Make<engine::ParticleSystem>("snow");
  snow->texture = Load("dot.svg");
  snow->area = {16, 9};
  snow->rate = 30;
  RenderCounts withSnow = Draw();
  ASSERT_GT(snow->Alive(), 100);
  EXPECT_EQ(withSnow.drawCalls, bare.drawCalls + 1);
  EXPECT_EQ(withSnow.batches, bare.batches + 1);

  // Into a surface of three bytes a pixel the grain is drawn from its tiles, as on a GPU.
  cam->GetScene().AddComponent<engine::FilmGrain>(&cam->Object())->grainSize = 1;
  sys->ResizeHeadless(1280, 800, SDL_PIXELFORMAT_RGB24);
  // The new renderer takes the snow's picture again; each noise tile goes up the first time
  // it is drawn (four of them, one picked each frame), and never again.
  RenderCounts grained = Draw();
  EXPECT_GT(grained.drawCalls, withSnow.drawCalls);
  long long uploads = grained.uploads;
  for (int i = 0; i < 40; ++i) uploads += Draw().uploads;
  EXPECT_GE(uploads, 2);
  EXPECT_LE(uploads, 1 + 1 + 4) << "the snow's picture on its own, then into the atlas; the tiles";
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Draw().uploadBytes, 0) << "frame " << i;
}

// A run of small pictures of different textures (a rig's parts) drawn alternately: each
// its own batch at first, one batch once they have settled into the atlas, and the same
// pixels either way, rotated, mirrored, tinted and partly shown alike.
TEST_F(RenderStatsTest, SmallPicturesInUseShareOneBatchAndLookTheSame) {
  const char* pictures[] = {"quadrants.png", "dot.svg", "badge.svg"};
  for (int i = 0; i < 9; ++i) {
    auto* s = Sprite("part" + std::to_string(i), Load(pictures[i % 3]),
                     {-6.0f + 1.5f * static_cast<float>(i), 0.3f * static_cast<float>(i % 4)},
                     {1.3f, 0.9f}, -0.01f * static_cast<float>(i));
    s->Object().localRotation = 17.0f * static_cast<float>(i);
    s->flipX = i % 2 == 1;
    s->color = {1, 0.6f + 0.05f * static_cast<float>(i), 0.9f,
                0.5f + 0.05f * static_cast<float>(i)};
    s->uvRepeat = {i == 4 ? 1.5f : 1.0f, 1};
  }
  const long long bare = [&] {
    TestEngine empty({"RenderSystem"});
    empty.GetEngine().GetSystem<RenderSystem>()->ResizeHeadless(1280, 800);
    empty.NewScene();
    empty.Make<Camera>("camera");
    empty.Step();
    return empty.GetEngine().GetSystem<RenderSystem>()->Stats().Frame().batches;
  }();

  RenderCounts first = Draw();
  EXPECT_GE(first.batches, bare + 9);
  const RenderSystem::Pixels own = sys->ReadPixels();
  for (int i = 0; i < engine::detail::Atlas::kSettleFrames; ++i) Draw();
  RenderCounts settled = Draw();
  EXPECT_EQ(settled.batches, bare + 1);
  EXPECT_EQ(settled.uploads, 0);
  EXPECT_EQ(sys->Stats().Totals().repeatUploads, 0) << "into the atlas is not again";
  const RenderSystem::Pixels shared = sys->ReadPixels();
  ASSERT_EQ(own.rgba.size(), shared.rgba.size());
  size_t differing = 0;
  int most = 0;
  for (size_t i = 0; i < own.rgba.size(); ++i) {
    const int d = std::abs(own.rgba[i] - shared.rgba[i]);
    differing += d != 0;
    most = std::max(most, d);
  }
  EXPECT_LE(most, 1) << differing << " bytes differ";

  sys->UseAtlas(false);
  EXPECT_EQ(Draw().batches, first.batches);
}

}  // namespace
