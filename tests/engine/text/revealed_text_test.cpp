// A label whose hiding tag moves along its text, drawn by the render system: one texture for
// each line however much of it is revealed, the revealed part drawn as the same characters
// rendered on their own would be, and nothing of the hidden rest.

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/detail/atlas.h"
#include "engine/text/detail/text_system.h"
#include "engine/text/text_label.h"
#include "tests/engine/render/render_fixture.h"

namespace {

using namespace render_test;
using engine::TextLabel;

const std::string kTag = TextLabel::kHideTag;

// The plain way to draw a partly revealed label, kept as what the label must look like: each
// line's visible characters rendered on their own into a texture of their own, drawn whole
// from the line's top-left corner. It also tells where each line's revealed part ends.
class VisibleRuns : public engine::Graphic {
 public:
  struct Drawn {
    float cut;          // window x where the drawn run ends
    float top, bottom;  // window rows it covers
  };
  const TextLabel* label = nullptr;
  std::vector<Drawn> drawn;

  void Draw(DrawContext& ctx) override {
    drawn.clear();
    textures_.clear();
    engine::Affine2 m = SpaceMatrix();
    const float localToPixels = ctx.PixelsPerUnit() * std::sqrt(std::fabs(m.Determinant()));
    const int pixels = static_cast<int>(std::lround(label->fontSize * localToPixels));
    engine::TextSystem& text = engine::Text(GetEngine());
    TTF_Font* ttf = text.Sized(text.DefaultFont(), pixels);
    ASSERT_NE(ttf, nullptr);
    const float unitsPerTexel = label->fontSize / static_cast<float>(pixels);
    const engine::TextLayout& layout = label->Layout();
    for (const auto& line : layout.lines) {
      std::u32string run;
      for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
        const auto& glyph = layout.glyphs[g];
        if (!glyph.visible) break;
        if (glyph.codepoint == '\t')
          run += U"    ";
        else if (glyph.codepoint >= 0x20)
          run.push_back(glyph.codepoint);
      }
      if (run.empty()) continue;
      SDL_Surface* s =
          TTF_RenderUTF8_Blended(ttf, engine::EncodeUtf8(run).c_str(), {255, 255, 255, 255});
      ASSERT_NE(s, nullptr);
      textures_.push_back(std::make_unique<Texture>(s, "reference"));
      Texture* t = textures_.back().get();
      const float w = static_cast<float>(t->Width()) * unitsPerTexel;
      const float h = static_cast<float>(t->Height()) * unitsPerTexel;
      Vec2 corners[4] = {m.Apply({line.x, line.top - h}), m.Apply({line.x + w, line.top - h}),
                         m.Apply({line.x + w, line.top}), m.Apply({line.x, line.top})};
      ctx.Quad(t, corners, label->DrawColor());
      drawn.push_back(
          {ctx.ToPixels(corners[1]).x, ctx.ToPixels(corners[3]).y, ctx.ToPixels(corners[0]).y});
    }
  }

 private:
  std::vector<std::unique_ptr<Texture>> textures_;
};

// The typewriter's states of s: its first n characters (code points) shown.
std::string Revealed(const std::string& s, int n) {
  std::u32string cps = engine::DecodeUtf8(s);
  return engine::EncodeUtf8(cps.substr(0, n)) + kTag + engine::EncodeUtf8(cps.substr(n));
}

int Characters(const std::string& s) { return static_cast<int>(engine::DecodeUtf8(s).size()); }

// A canvas label in a 960x600 headless frame, where a canvas unit is half a pixel.
class RevealedText : public RenderTest {
 protected:
  RevealedText() {
    sys->ResizeHeadless(960, 600);
    auto* canvas = t.Make<engine::Canvas>("canvas");
    label = t.Make<TextLabel>("line", &canvas->Object());
    label->size = {1500, 400};
    label->fontSize = 60;  // 30 pixels
    reference = t.GetScene().AddComponent<VisibleRuns>(&label->Object());
    reference->label = label;
    reference->enabled = false;
  }
  void UsePath(bool scaledCopies, bool atlas) {
    sys->UseScaledCopies(scaledCopies);
    sys->UseAtlas(atlas);
  }
  // Draws one frame with the label, or with the reference in its place.
  RenderSystem::Pixels Frame(bool byReference = false) {
    label->enabled = !byReference;
    reference->enabled = byReference;
    t.Step();
    label->enabled = true;
    reference->enabled = false;
    return sys->ReadPixels();
  }

  TextLabel* label;
  VisibleRuns* reference;
};

struct Path {
  const char* name;
  bool scaledCopies, atlas;
};
const Path kPaths[] = {
    {"software, from scaled copies", true, false},
    {"as a GPU draws, each picture its own texture", false, false},
    {"as a GPU draws, small pictures from the atlas", false, true},
};

// Typed character by character, each line is rendered once, when its first character shows,
// and goes up to the renderer once (and once more into the atlas if it is small enough to
// go there): every later step draws more of the same texture.
TEST_F(RevealedText, RevealingALineMakesNoNewTextureAfterTheFirst) {
  struct Case {
    const char* name;
    std::string text;
    size_t lines;
    bool fitsTheAtlas;
  } cases[] = {
      {"two long lines",
       "Do you think the snow will stay until tomorrow morning, or melt away before we get "
       "home?",
       2, false},
      {"a short line", "Hi, Ridavid.", 1, true},
  };
  label->size = {1800, 400};
  for (const Path& path : kPaths)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(path.name) + ", " + c.name);
      ASSERT_EQ(label->Layout(c.text, label->size).lines.size(), c.lines);
      UsePath(path.scaledCopies, path.atlas);
      label->text = path.name;  // whatever was drawn before goes
      t.Step();
      const int rendered = label->LinesRendered(), layouts = label->LayoutsMade();
      const long long uploadsBefore = sys->Stats().Totals().uploads;
      for (int n = 0; n <= Characters(c.text); ++n) {
        label->text = Revealed(c.text, n);
        t.Step();
      }
      // The finished line as the typewriter leaves it, the tag at the end, held a while.
      label->text = c.text + kTag;
      t.Step(engine::detail::Atlas::kSettleFrames + 2);
      EXPECT_EQ(label->LinesRendered() - rendered, static_cast<int>(c.lines));
      EXPECT_EQ(label->LayoutsMade() - layouts, 1) << "moving the tag lays nothing out again";
      // Software draws from copies at the size on screen, which are the render system's
      // business; what the label hands over is counted above.
      if (!path.scaledCopies) {
        const long long uploads = sys->Stats().Totals().uploads - uploadsBefore;
        EXPECT_EQ(uploads,
                  static_cast<long long>(c.lines) * (path.atlas && c.fitsTheAtlas ? 2 : 1));
      }
      EXPECT_EQ(sys->Stats().Totals().repeatUploads, 0);
    }
}

// Pixel for pixel against the plain way, along the lines and on every path: the revealed part
// is the same but at the very edge of the cut, and right of the cut there is only background.
TEST_F(RevealedText, TheRevealedPartLooksAsItAlwaysDidAndTheRestIsNotDrawn) {
  struct Case {
    const char* name;
    std::string text;
    Vec2 box;
    const char* align;
    Color color;
  } cases[] = {
      {"one line, white",
       "Do you think the snow will stay until tomorrow?",
       {1500, 400},
       "left",
       {1, 1, 1, 1}},
      {"two lines centred, dark and see-through",
       "I wasn't sure you'd come... but here you are, with cold hands again.",
       {1000, 400},
       "center",
       {0.1f, 0.12f, 0.2f, 0.85f}},
      {"a short line", "Hi, Ridavid. Look!", {1500, 400}, "center", {0.9f, 0.95f, 1, 1}},
      {"kerned pairs and accents, right-aligned",
       "Zo\xC3\xAB said: \xE2\x80\x9CTa, Yvonne. AVATAR, Wolf\xE2\x80\x9D \xC3\x89t\xC3\xA9 "
       "f\xC3\xA5j",
       {1500, 400},
       "right",
       {1, 0.85f, 0.2f, 1}},
  };
  const Rgba background = ToRgba(cam->backgroundColor);
  for (const Path& path : kPaths) {
    UsePath(path.scaledCopies, path.atlas);
    for (const Case& c : cases) {
      label->size = c.box;
      label->horizontalAlignment = c.align;
      label->color = c.color;
      const int n = Characters(c.text);
      std::vector<int> steps = {1, 2, n / 8, n / 4, n / 3, n / 2, 2 * n / 3, n - 1, n};
      // Only lines short enough go into the atlas, and after some frames: a few steps will do.
      if (path.atlas && label->Layout(c.text, c.box).size.x > 400) continue;
      if (path.atlas) steps = {2, n / 3, n - 1};
      for (int shown : steps) {
        SCOPED_TRACE(std::string(path.name) + ", " + c.name + ", " + std::to_string(shown) +
                     " shown");
        label->text = Revealed(c.text, shown);
        if (path.atlas)
          for (int i = 0; i < engine::detail::Atlas::kSettleFrames; ++i) Frame();
        RenderSystem::Pixels want = Frame(true);
        const std::vector<VisibleRuns::Drawn> lines = reference->drawn;
        RenderSystem::Pixels got = Frame();
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        ASSERT_FALSE(lines.empty());
        int differing = 0, most = 0, farthestFromCut = 0, drawnRightOfCut = 0;
        for (int y = 0; y < got.height; ++y)
          for (int x = 0; x < got.width; ++x) {
            const Rgba a = got.At(x, y), b = want.At(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            // The nearest cut of a line covering this row.
            int fromCut = INT_MAX, covering = 0, rightOf = 0;
            for (const auto& l : lines)
              if (y >= std::floor(l.top) && y < std::ceil(l.bottom)) {
                fromCut = std::min(fromCut, static_cast<int>(std::fabs(x + 0.5f - l.cut)));
                ++covering;
                rightOf += x > std::ceil(l.cut);
              }
            const bool rightOfCut = covering > 0 && rightOf == covering;
            if (rightOfCut && !Near(a, background, 0)) ++drawnRightOfCut;
            if (d == 0) continue;
            ++differing;
            most = std::max(most, d);
            farthestFromCut = std::max(farthestFromCut, fromCut);
          }
        EXPECT_EQ(drawnRightOfCut, 0) << "pixels drawn right of the revealed part";
        // The hidden character next to the cut may reach back over it by a texel (a kerned
        // pair, an overhang); nothing else may differ, and a whole line not at all.
        EXPECT_LE(farthestFromCut, 1) << differing << " pixels differ, by " << most << " at most";
        if (shown == n) {
          EXPECT_EQ(differing, 0);
        }
      }
    }
  }
}

}  // namespace
