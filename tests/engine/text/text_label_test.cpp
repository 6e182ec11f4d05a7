// Text labels: the hiding tag, layout that never moves as the typewriter reveals
// characters, preferred sizes in a box, alignment, scene data and drawing.

#include "engine/text/text_label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "engine/text/detail/text_system.h"
#include "tests/engine/ui/recording_draw_context.h"
#include "tests/support/test_engine.h"

namespace {

using engine::TextLabel;
using engine::Vec2;

// Held as a std::string so that the cases can join it to string literals with +.
const std::string kTag = TextLabel::kHideTag;

// GoogleTest builds a fresh fixture for each TEST_F, so a test may change the label's fields
// without putting them back for the next one. Within one test the changes add up.
class TextLabels : public ::testing::Test {
 protected:
  TextLabels() {
    t.NewScene();
    label = t.Make<TextLabel>("subtitles");
    label->fontSize = 0.3f;  // a world label: local units are the bubble parent's
    label->size = {4.3f, 2.11f};
  }
  // Measured at the label's current fontSize and not stored, so a test that changes the font size
  // has to call it again, or set the size back first.
  float LineHeight() const { return label->Layout("x", label->size).lineHeight; }
  testing_support::TestEngine t;
  TextLabel* label;
};

// Code points of a UTF-8 text, for building typewriter states.
std::vector<std::string> Characters(const std::string& s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes, and 0xE2 >> 4 is 14, so three.
    // Anything else from 0x80 up counts as four, so the input has to be well-formed UTF-8; a stray
    // byte would swallow its neighbours.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

TEST(HideTag, IsElevenCharacters) {
  EXPECT_EQ(kTag, "<alpha=#00>");
  EXPECT_EQ(kTag.size(), 11u);
}

TEST(HideTag, StripsAndCountsVisibleCharacters) {
  // The count is of code points before the first tag, in the stripped text: "He", tag, "llo" gives
  // "Hello" and 2. Without a tag it is the length of the whole text.
  struct Case {
    std::string in, plain;
    int visible;
  } cases[] = {
      {"", "", 0},
      {kTag, "", 0},
      {"Hello", "Hello", 5},
      {kTag + "Hello", "Hello", 0},
      {"He" + kTag + "llo", "Hello", 2},
      {"Hello" + kTag, "Hello", 5},
      {"Fine, and you?" + kTag, "Fine, and you?", 14},
      {"a b" + kTag + " c", "a b c", 3},
      {"Zo\xC3\xAB" + kTag + "\xE2\x80\xA6", "Zo\xC3\xAB\xE2\x80\xA6", 3},  // Zoë…
      // Only the exact tag hides; other tags are text.
      {"<b>bold</b>", "<b>bold</b>", 11},
      {"a<alpha=#FF>b", "a<alpha=#FF>b", 13},
      {"a<alpha=#00b", "a<alpha=#00b", 12},
      // A second tag hides nothing more and is not text either.
      {"ab" + kTag + "c" + kTag + "d", "abcd", 2},
      // Broken UTF-8 stays one replacement character per bad byte.
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       3},
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a call that left the count unwritten would fail even
    // where 0 is right.
    int visible = -1;
    EXPECT_EQ(TextLabel::StripTags(c.in, &visible), c.plain) << c.in;
    EXPECT_EQ(visible, c.visible) << c.in;
  }
}

TEST_F(TextLabels, RevealingCharactersNeverMovesAnyGlyph) {
  const std::string lines[] = {
      "Hi.",
      "Do you think the snow will stay until tomorrow morning, or melt away?",
      "I wasn't sure you'd come... but here you are, with cold hands again.",
      "Zo\xC3\xAB s\xC3\xA4gt: \xE2\x80\x9Cja\xE2\x80\x9D \xE2\x80\xA6",
      "Two lines\nof text",
  };
  for (const char* h : {"left", "center", "right"}) {
    label->horizontalAlignment = h;
    label->verticalAlignment = "middle";
    for (const std::string& s : lines) {
      SCOPED_TRACE(std::string(h) + ": " + s);
      engine::TextLayout full = label->Layout(s, label->size);
      auto chars = Characters(s);
      // One glyph is expected per code point, spaces and the newline included. The checks below
      // rely on this when they use a glyph index as a character index.
      ASSERT_EQ(full.glyphs.size(), chars.size());
      std::string shown;
      // Runs one past the last character, so both ends are covered: for "Hi." there are four
      // states, from the tag before the H to the tag after the full stop.
      for (size_t i = 0; i <= chars.size(); ++i) {
        std::string hidden;
        for (size_t k = i; k < chars.size(); ++k) hidden += chars[k];
        std::string state = shown + kTag + hidden;
        engine::TextLayout l = label->Layout(state, label->size);
        ASSERT_EQ(l.glyphs.size(), full.glyphs.size());
        EXPECT_EQ(l.VisibleCount(), static_cast<int>(i));
        for (size_t g = 0; g < l.glyphs.size(); ++g) {
          // Compared exactly, not within a tolerance: even a rounding difference between two
          // reveal states would be a glyph that moves while the text is typed out.
          ASSERT_EQ(l.glyphs[g].x, full.glyphs[g].x) << "glyph " << g << " after " << i;
          ASSERT_EQ(l.glyphs[g].line, full.glyphs[g].line);
          // With i = 2, glyphs 0 and 1 are visible and the rest are laid out but hidden.
          ASSERT_EQ(l.glyphs[g].visible, g < i);
        }
        ASSERT_EQ(l.lines.size(), full.lines.size());
        for (size_t k = 0; k < l.lines.size(); ++k) ASSERT_EQ(l.lines[k].top, full.lines[k].top);
        // Uses the same box as label->size, so the measured size must equal that of the untagged
        // layout, however much is hidden.
        EXPECT_EQ(label->PreferredSize(state, 4.3f, 2.11f), full.size);
        // The last round has everything shown already and no character left to add.
        if (i < chars.size()) shown += chars[i];
      }
    }
  }
}

TEST_F(TextLabels, PreferredSizeInABox) {
  const float lh = LineHeight();
  // At font size 0.3 these bounds are 0.33 and 0.375. They are asserted first because the heights
  // expected below are multiples of lh.
  ASSERT_GT(lh, 0.3f * 1.1f);  // DejaVu Sans: a line is about 1.16 em
  ASSERT_LT(lh, 0.3f * 1.25f);
  // The box is far wider than the text, so this is the natural width. The case with the tag uses
  // it as both minimum and maximum, which pins the hidden text to the width of the shown one.
  float hiWidth = label->PreferredSize("Hi", 100, 100).x;

  // Heights are given as a number of lines and widths as a range, so the cases don't depend on
  // exact glyph widths. Zero lines means a height of zero, and a box width of zero turns wrapping
  // off.
  struct Case {
    const char* name;
    std::string s;
    Vec2 box;
    int lines;
    float minWidth, maxWidth;  // of the widest line
  } cases[] = {
      {"empty", "", {4.3f, 2.11f}, 0, 0, 0},
      {"only the tag", kTag, {4.3f, 2.11f}, 0, 0, 0},
      {"one short line", "Hi", {4.3f, 2.11f}, 1, 0.2f, 0.6f},
      {"one line, hidden by the tag", kTag + "Hi", {4.3f, 2.11f}, 1, hiWidth, hiWidth},
      {"a long line wraps",
       "Do you think the snow will stay until tomorrow morning?",
       {4.3f, 2.11f},
       3,
       3.0f,
       4.3f},
      {"the same in the narrow box",
       "Do you think the snow will stay until tomorrow morning?",
       {2.3f, 1.353f},
       5,
       1.5f,
       2.3f},
      {"an explicit newline", "Yes\nNo", {4.3f, 2.11f}, 2, 0.3f, 0.8f},
      {"a trailing newline", "Yes\n", {4.3f, 2.11f}, 2, 0.3f, 0.8f},
      {"a word wider than the box breaks",
       "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
       {2.3f, 1.353f},
       3,
       1.8f,
       2.3f},
      {"without a width nothing wraps", "Do you think the snow will stay?", {0, 0}, 1, 4.3f, 9},
      {"taller than the box is not clipped", "a\nb\nc\nd\ne\nf\ng", {4.3f, 2.11f}, 7, 0.1f, 0.3f},
      {"spaces at a wrap take no width",
       "aaaa bbbb                                        cccc",
       {1.0f, 2},
       3,
       0.5f,
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec2 p = label->PreferredSize(c.s, c.box.x, c.box.y);
    // Seven lines come to more than 7 * 0.33 = 2.31, above the box height of 2.11, so this also
    // shows that the height isn't cut to the box.
    EXPECT_NEAR(p.y, c.lines * lh, 1e-5);
    EXPECT_GE(p.x, c.minWidth - 1e-5f);
    EXPECT_LE(p.x, c.maxWidth + 1e-5f);
    // A second call with the same arguments must give exactly the same size, which would catch
    // state left behind by the first.
    EXPECT_EQ(label->PreferredSize(c.s, c.box.x, c.box.y), p) << "not deterministic";
  }
}

TEST_F(TextLabels, PreferredSizeScalesWithTheFontSizeOnly) {
  const std::string s = "Shall we go on to the swings?";
  Vec2 small = label->PreferredSize(s, 100, 100);
  label->fontSize *= 2;
  // The box doubles along with the font, so neither call comes near wrapping and the two sizes
  // differ by the font size alone.
  Vec2 big = label->PreferredSize(s, 200, 200);
  EXPECT_NEAR(big.x, small.x * 2, 1e-4);
  EXPECT_NEAR(big.y, small.y * 2, 1e-4);
  // Wrapping at the width: the widest line is the widest that fits.
  label->fontSize = 0.3f;
  // The text gets 60% of the width it needs on one line, so it has to wrap, and two lines are
  // enough. small was measured at font size 0.3, which is why the size is set back before this.
  Vec2 wrapped = label->PreferredSize(s, small.x * 0.6f, 10);
  EXPECT_NEAR(wrapped.y, 2 * LineHeight(), 1e-5);
  EXPECT_LE(wrapped.x, small.x * 0.6f);
  // The box height does not change the size.
  EXPECT_EQ(label->PreferredSize(s, 4.3f, 0.1f), label->PreferredSize(s, 4.3f, 50));
}

TEST_F(TextLabels, WordWrapOffKeepsOneLine) {
  label->wordWrap = false;
  Vec2 p = label->PreferredSize("Do you think the snow will stay until tomorrow?", 2.3f, 1.353f);
  EXPECT_NEAR(p.y, LineHeight(), 1e-5);
  // Wider than the box: with wrapping off the box width neither breaks the line nor caps the
  // reported size.
  EXPECT_GT(p.x, 2.3f);
}

TEST_F(TextLabels, AlignmentPlacesLinesInTheBox) {
  // A centred pivot puts the local origin in the middle of the 4.3 by 2.11 box, so its edges lie
  // at x = -2.15 and 2.15 and at y = -1.055 and 1.055, with y pointing up.
  label->pivot = {0.5f, 0.5f};
  struct Case {
    const char* h;
    const char* v;
    float left;  // expected line left, as a function of the line width below
    float top;
  };
  const std::string s = "Hi";
  float w = label->PreferredSize(s, 4.3f, 2.11f).x;
  float lh = LineHeight();
  // A line is placed by its left and top edges. So right alignment takes the width off the right
  // edge, 2.15 - w, and bottom alignment puts the top one line height above the lower edge, -1.055
  // + lh.
  Case cases[] = {
      {"left", "top", -2.15f, 1.055f},
      {"center", "middle", -w / 2, lh / 2},
      {"right", "bottom", 2.15f - w, -1.055f + lh},
  };
  for (const Case& c : cases) {
    label->horizontalAlignment = c.h;
    label->verticalAlignment = c.v;
    auto l = label->Layout(s, label->size);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.lines[0].x, c.left, 1e-5) << c.h;
    EXPECT_NEAR(l.lines[0].top, c.top, 1e-5) << c.v;
    EXPECT_NEAR(l.glyphs[0].x, c.left, 1e-5) << c.h;
  }
}

TEST_F(TextLabels, SceneDataSetsTheFieldsAndRejectsBadAlignments) {
  t.LoadYaml(R"(
objects:
  - name: bubble
    scale: [20, 20]
    children:
      - name: subtitles1c
        components:
          - type: TextLabel
            text: "Hello there"
            fontSize: 0.3
            size: [4.3, 2.11]
            horizontalAlignment: center
            verticalAlignment: middle
            color: [0, 0, 0, 1]
)");
  auto* l = t.GetScene().FindObject("subtitles1c")->GetComponent<TextLabel>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->text, "Hello there");
  EXPECT_EQ(l->horizontalAlignment, "center");
  // No parent of the label is a canvas, so it counts as a label in the world.
  EXPECT_FALSE(l->OnCanvas());

  // Each entry has one bad value, and the error has to name both the field and the object that
  // holds it.
  struct Bad {
    const char* yaml;
    const char* field;
  } bad[] = {
      {"{type: TextLabel, horizontalAlignment: centre}", "horizontalAlignment"},
      {"{type: TextLabel, verticalAlignment: up}", "verticalAlignment"},
      {"{type: TextLabel, fontSize: 0}", "fontSize"},
      {"{type: TextLabel, font: fonts/missing.ttf}", "font"},
  };
  for (const Bad& b : bad) {
    try {
      // The fragment becomes the only component of an object called label. The search for that
      // name below is case-sensitive, so the type name TextLabel can't satisfy it.
      t.LoadYaml(std::string("objects:\n  - name: label\n    components:\n      - ") + b.yaml +
                 "\n");
      // Reached only when loading didn't throw. ADD_FAILURE doesn't end the test, so the remaining
      // entries are still tried.
      ADD_FAILURE() << "no LoadError for " << b.yaml;
    } catch (const engine::LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(b.field), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("label"), std::string::npos) << e.what();
    }
  }
}

TEST(TextFonts, AMissingDefaultTypefaceNamesTheFileAndThePackage) {
  engine::Assets assets;
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {"/nonexistent/fonts/DejaVuSans.ttf", "fonts-dejavu-core"},
      {TEST_FIXTURES_DIR "/text/not_a_font.ttf", "cannot open the font"},
  };
  for (const Case& c : cases) {
    try {
      // The typeface is opened in the constructor, so a bad path shows up here and not at the
      // first label that needs it.
      engine::TextSystem sys(assets, c.path);
      ADD_FAILURE() << "no LoadError for " << c.path;
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.File(), c.path);
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
  // Without a path the system takes its default typeface, so this part needs that font installed
  // on the machine running the test.
  engine::TextSystem ok(assets);
  EXPECT_EQ(ok.DefaultFont().Path(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
}

TEST(TextFonts, AFontFileFromSceneData) {
  testing_support::TestEngine t({"TextSystem"});
  // Set before loading, since the scenes name their fonts relative to these roots: the serif face
  // comes from the first and the broken file from the fixtures.
  t.GetEngine().GetAssets().SetRoots({"/usr/share/fonts/truetype/dejavu", TEST_FIXTURES_DIR});
  t.LoadYaml(R"(
objects:
  - name: title
    components:
      - {type: TextLabel, font: DejaVuSerif.ttf, fontSize: 40, text: "The Long Way Home"}
  - name: plain
    components:
      - {type: TextLabel, fontSize: 40, text: "The Long Way Home"}
)");
  auto* serif = t.GetScene().FindObject("title")->GetComponent<TextLabel>();
  auto* plain = t.GetScene().FindObject("plain")->GetComponent<TextLabel>();
  ASSERT_NE(serif->font, nullptr);
  // Text and font size are the same and a width of 0 prevents wrapping, so only the typeface can
  // make the widths differ.
  EXPECT_NE(serif->PreferredSize(serif->text, 0, 0).x, plain->PreferredSize(plain->text, 0, 0).x);

  // A file that is not a font is refused with its name.
  try {
    t.LoadYaml(R"(
objects:
  - name: title
    components:
      - {type: TextLabel, font: text/not_a_font.ttf}
)");
    FAIL() << "expected a LoadError";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("not_a_font.ttf"), std::string::npos) << e.what();
  }
}

TEST_F(TextLabels, DrawsOnlyTheRevealedPartOfEachLine) {
  label->color = {0, 0, 0, 0.8f};
  // A duration of 0 applies the fade at once, with no engine step. It multiplies the colour's own
  // alpha: 0.8 * 0.5 gives the 0.4 expected of the quad.
  label->CrossFadeAlpha(0.5f, 0);
  label->text = "Do you think" + kTag + " the snow will stay until tomorrow morning?";
  testing_support::RecordingDrawContext ctx(100);  // 100 window pixels per world unit
  label->Draw(ctx);
  // auto makes a copy, so this layout can still be compared after the text is changed further
  // down.
  auto layout = label->Layout();
  ASSERT_GE(layout.lines.size(), 2u);
  ASSERT_EQ(ctx.quads.size(), 1u) << "the lines after the first are wholly hidden";
  const auto& q = ctx.quads[0];
  EXPECT_NE(q.texture, nullptr);
  EXPECT_FLOAT_EQ(q.color.a, 0.4f);
  // Corner 3 is the top left of the run, corner 0 lies below it and corner 1 is on the right edge.
  EXPECT_NEAR(q.corners[3].x, layout.lines[0].x, 1e-5);
  EXPECT_NEAR(q.corners[3].y, layout.lines[0].top, 1e-5);
  // The drawn run ends where the layout's visible glyphs end (within a pixel or so).
  const auto& last = layout.glyphs[11];
  // "Do you think" has 12 characters with its spaces, so glyph 11 is the last one shown and glyph
  // 12, the space after it, is the first one hidden.
  ASSERT_TRUE(last.visible);
  ASSERT_FALSE(layout.glyphs[12].visible);
  EXPECT_NEAR(q.corners[1].x, last.x + last.advance, 0.02f);
  EXPECT_NEAR(q.corners[3].y - q.corners[0].y, layout.lineHeight, 0.02f);

  // All revealed: both lines drawn; invisible: nothing.
  label->text = TextLabel::StripTags(label->text);
  // The recorder keeps adding to its list, so it is emptied before each new draw to count that
  // draw alone.
  ctx.Clear();
  label->Draw(ctx);
  // One quad per line. The layout taken with the tag still gives the right number, because hiding
  // characters doesn't change the line breaks.
  EXPECT_EQ(ctx.quads.size(), layout.lines.size());
  label->CrossFadeAlpha(0, 0);
  ctx.Clear();
  label->Draw(ctx);
  EXPECT_TRUE(ctx.quads.empty());
}

TEST_F(TextLabels, FollowsTheObjectsTransformInTheWorld) {
  label->text = "Hi";
  label->Object().localPosition = {10, 5, 0};
  label->Object().localScale = {2, 2, 1};
  testing_support::RecordingDrawContext ctx(50);
  label->Draw(ctx);
  ASSERT_EQ(ctx.quads.size(), 1u);
  auto layout = label->Layout();
  // Layout() stays in the label's local units while the quads are in world units, so the object's
  // scale and then its position are applied by hand.
  EXPECT_NEAR(ctx.quads[0].corners[3].x, 10 + 2 * layout.lines[0].x, 1e-4);
  EXPECT_NEAR(ctx.quads[0].corners[3].y, 5 + 2 * layout.lines[0].top, 1e-4);
}

// A label keeps its layout between frames and lays its text out again exactly when
// something the layout depends on changed; what it keeps is what a fresh layout gives.
TEST_F(TextLabels, KeepsItsLayoutUntilTheTextFontOrSizeChange) {
  label->text = "The snow will stay until tomorrow morning, won't it?";
  testing_support::RecordingDrawContext ctx(100);
  // A second Font object for the default typeface's own file. Setting it must cause a new layout
  // although the glyphs look the same, so it is the font object that counts, not the file.
  engine::Font sameFile(engine::Text(t.GetEngine()).DefaultFont().Path());
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool laysOut;
  };
  // The changes add up, so the order matters: each laysOut is relative to what the entry before
  // left behind. Moving the tag within "The snow will stay" costs nothing because the stripped
  // text is the same, while adding "!" costs one layout even though it is hidden.
  const Change changes[] = {
      {"nothing", [] {}, false},
      {"the same text again", [&] { label->text = std::string(label->text); }, false},
      {"colour, fade and position",
       [&] {
         label->color = {1, 0, 0, 1};
         label->CrossFadeAlpha(0.5f, 0);
         label->Object().localPosition = {3, 1, 0};
       },
       false},
      {"a character revealed", [&] { label->text = "The" + kTag + " snow will stay"; }, true},
      {"the tag moved on", [&] { label->text = "The " + kTag + "snow will stay"; }, false},
      {"the tag back to the start", [&] { label->text = kTag + "The snow will stay"; }, false},
      {"the tag gone", [&] { label->text = "The snow will stay"; }, false},
      {"the tag at the end", [&] { label->text = "The snow will stay" + kTag; }, false},
      {"another character behind the tag", [&] { label->text = "The snow will" + kTag + " stay!"; },
       true},
      {"the text", [&] { label->text = "Shall we walk home?"; }, true},
      {"the size", [&] { label->fontSize = 0.45f; }, true},
      {"the font", [&] { label->font = &sameFile; }, true},
      {"back to the default font", [&] { label->font = nullptr; }, true},
      {"the box",
       [&] {
         label->size = {2.0f, 2.11f};
       },
       true},
      {"the alignment", [&] { label->horizontalAlignment = "center"; }, true},
      {"the wrapping", [&] { label->wordWrap = false; }, true},
      {"the same values set again",
       [&] {
         label->fontSize = 0.45f;
         label->size = {2.0f, 2.11f};
       },
       false},
  };
  // Makes the first layout before counting starts; otherwise the "nothing" entry would be charged
  // for it.
  label->Draw(ctx);
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const int before = label->LayoutsMade();
    c.apply();
    // Several frames per change, so a label that laid out again on each draw would count three
    // instead of one.
    for (int frame = 0; frame < 3; ++frame) label->Draw(ctx);
    const engine::TextLayout& kept = label->Layout();
    EXPECT_EQ(label->LayoutsMade(), before + (c.laysOut ? 1 : 0));
    // The two-argument call works from the given text and box, and serves as the reference for the
    // kept layout. It comes after the count is checked, so it can't disturb that check.
    const engine::TextLayout fresh = label->Layout(label->text, label->size);
    ASSERT_EQ(kept.glyphs.size(), fresh.glyphs.size());
    ASSERT_EQ(kept.lines.size(), fresh.lines.size());
    for (size_t k = 0; k < fresh.lines.size(); ++k) {
      EXPECT_EQ(kept.lines[k].x, fresh.lines[k].x);
      EXPECT_EQ(kept.lines[k].width, fresh.lines[k].width);
    }
    EXPECT_EQ(kept.size, fresh.size);
    EXPECT_EQ(kept.VisibleCount(), fresh.VisibleCount());
  }
}

}  // namespace
