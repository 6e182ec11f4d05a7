// The line display: bubble layouts of both cameras, the typewriter, the hold after a line,
// the wait for the voice, and the camera switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

using Layout = game::Dialogue::LineLayout;

// --- layout tables (no font involved) ---

constexpr std::optional<float> kNoFixedWidth = std::nullopt;

// Builds a line from plain numbers, so the layout tables need no scene. `preferred` stands for the
// size a label would measure; the defaults give a line with no fixed width, no hand holding, no
// swing and the normal text size.
game::Dialogue::LineToLay Line(bool vizer, std::string s, engine::Vec2 preferred,
                               std::optional<float> fixedWidth = kNoFixedWidth,
                               bool holdHands = false, bool onSwing = false, float textScale = 1) {
  game::Dialogue::LineToLay l;
  l.vizer = vizer;
  l.text = std::move(s);
  l.preferred = preferred;
  l.fixedWidth = fixedWidth;
  l.ridavidHoldHands = holdHands;
  l.vizerOnSwing = onSwing;
  l.textScale = textScale;
  return l;
}

// Compares the six fields a table row spells out and leaves `bubbleScale` alone. Each caller
// checks that one itself, because it is the only field the text size may change.
void ExpectLayout(const Layout& l, const Layout& want) {
  EXPECT_NEAR(l.textX, want.textX, 1e-4);
  EXPECT_NEAR(l.textY, want.textY, 1e-4);
  EXPECT_NEAR(l.bubbleSizeX, want.bubbleSizeX, 1e-4);
  EXPECT_NEAR(l.bubbleSizeY, want.bubbleSizeY, 1e-4);
  EXPECT_NEAR(l.yPosition, want.yPosition, 1e-4);
  EXPECT_NEAR(l.xOffset, want.xOffset, 1e-4);
}

// Names for the first argument of `Line`, so a table row shows its speaker instead of a bare true
// or false.
constexpr bool kVizer = true, kRidavid = false;

TEST(LineLayout, BothCamerasFollowTheirTables) {
  struct Case {
    const char* what;
    int camera;
    game::Dialogue::LineToLay line;
    Layout want;  // textX, textY, bubbleSizeX, bubbleSizeY, yPosition, xOffset
  } cases[] = {
      // Camera 2: width clamped to 3.58, height in steps, no speaker offsets.
      {"c2 one line", 2, Line(kVizer, "abc", {2.0f, 0.3f}), {2.0f, 0.3f, 2.0f, 1.17f, 3.044f, 0}},
      {"c2 wide", 2, Line(kVizer, "abc", {5.0f, 0.45f}), {5.0f, 0.45f, 3.58f, 1.17f, 3.044f, 0}},
      {"c2 0.46", 2, Line(kVizer, "abc", {1, 0.46f}), {1, 0.46f, 1, 1.95f, 3.044f, 0}},
      {"c2 0.99", 2, Line(kVizer, "abc", {1, 0.99f}), {1, 0.99f, 1, 1.95f, 3.044f, 0}},
      {"c2 1.0", 2, Line(kVizer, "abc", {1, 1.0f}), {1, 1.0f, 1, 3.58f, 3.044f, 0}},
      {"c2 1.67", 2, Line(kVizer, "abc", {1, 1.67f}), {1, 1.67f, 1, 3.58f, 3.044f, 0}},
      {"c2 2.0", 2, Line(kVizer, "abc", {1, 2.0f}), {1, 2.0f, 1, 5.37f, 3.044f, 0}},
      {"c2 2.47", 2, Line(kVizer, "abc", {1, 2.47f}), {1, 2.47f, 1, 5.37f, 3.044f, 0}},
      {"c2 2.5", 2, Line(kVizer, "abc", {1, 2.5f}), {1, 2.5f, 1, 7.21f, 3.044f, 0}},
      {"c2 fixed width",
       2,
       Line(kRidavid, "abc", {1, 0.3f}, 3.12f),
       {1, 0.3f, 3.12f, 1.17f, 3.044f, 0}},
      {"c2 Ridavid holding hands",
       2,
       Line(kRidavid, "abc", {1, 0.3f}, kNoFixedWidth, true, true),
       {1, 0.3f, 1, 1.17f, 3.044f, 0}},
      {"c2 ...", 2, Line(kRidavid, "...", {0.3f, 0.3f}), {0.3f, 0.3f, 0.3f, 1.17f, 3.044f, 0}},
      // Camera 1: width clamped to 2.1, then by rows of the height.
      {"c1 one line", 1, Line(kVizer, "abc", {1, 0.3f}), {1, 0.3f, 18.5f, 16.2f, 59.7f, 0}},
      {"c1 0.37 wide", 1, Line(kVizer, "abc", {3, 0.37f}), {3, 0.37f, 38.85f, 19.98f, 59.7f, 0}},
      {"c1 0.5", 1, Line(kVizer, "abc", {1, 0.5f}), {1, 0.5f, 18.5f, 32.7f, 63.4f, 0}},
      {"c1 0.72", 1, Line(kVizer, "abc", {1, 0.72f}), {1, 0.72f, 18.5f, 32.7f, 63.4f, 0}},
      {"c1 1.0", 1, Line(kVizer, "abc", {1, 1.0f}), {1, 1.0f, 18.5f, 47.5f, 67.0f, 0}},
      {"c1 four lines", 1, Line(kVizer, "abc", {1, 1.4f}), {1, 1.4f, 18.5f, 47.5f, 67.0f, 0}},
      {"c1 five lines", 1, Line(kVizer, "abc", {1, 1.63f}), {1, 1.63f, 18.5f, 55.0f, 69.4f, 0}},
      {"c1 2.0", 1, Line(kVizer, "abc", {1, 2.0f}), {1, 2.0f, 18.5f, 55.0f, 69.4f, 0}},
      {"c1 above 2.0 takes the last row",
       1,
       Line(kVizer, "abc", {1, 2.6f}),
       {1, 2.6f, 18.5f, 55.0f, 69.4f, 0}},
      {"c1 fixed width",
       1,
       Line(kRidavid, "abc", {1.9f, 1.3f}, 35.35f),
       {1.9f, 1.3f, 35.35f, 47.5f, 68.9f, 0}},
      // A pause: a one-row bubble at least 0.45 text units wide, which holds its dots.
      {"c1 ...",
       1,
       Line(kVizer, "...", {0.27f, 0.3f}),
       {0.27f, 0.3f, 0.45f * 18.5f, 16.2f, 59.7f, 0}},
      {"c1 ... wider", 1, Line(kVizer, "...", {0.5f, 0.3f}), {0.5f, 0.3f, 9.25f, 16.2f, 59.7f, 0}},
      {"c1 ... Ridavid",
       1,
       Line(kRidavid, "...", {0.27f, 0.3f}),
       {0.27f, 0.3f, 0.45f * 18.5f, 16.2f, 61.6f, 0}},
      {"c1 ... fixed width",
       1,
       Line(kRidavid, "...", {0.27f, 0.3f}, 35.35f),
       {0.27f, 0.3f, 35.35f, 16.2f, 61.6f, 0}},
      // Speaker offsets.
      {"c1 Ridavid", 1, Line(kRidavid, "abc", {1, 0.5f}), {1, 0.5f, 18.5f, 32.7f, 65.3f, 0}},
      {"c1 Ridavid holding hands",
       1,
       Line(kRidavid, "abc", {1, 0.3f}, kNoFixedWidth, true),
       {1, 0.3f, 18.5f, 16.2f, 61.6f, -1.4f}},
      {"c1 Ridavid while Vizer swings",
       1,
       Line(kRidavid, "abc", {1, 0.3f}, kNoFixedWidth, false, true),
       {1, 0.3f, 18.5f, 16.2f, 61.6f, 0}},
      {"c1 Vizer on the swing",
       1,
       Line(kVizer, "abc", {1, 0.3f}, kNoFixedWidth, false, true),
       {1, 0.3f, 18.5f, 16.2f, 59.7f, 6.3f}},
      {"c1 Vizer holding hands",
       1,
       Line(kVizer, "abc", {1, 0.3f}, kNoFixedWidth, true),
       {1, 0.3f, 18.5f, 16.2f, 59.7f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Layout l = game::Dialogue::LayOutLine(c.camera, c.line);
    ExpectLayout(l, c.want);
    EXPECT_EQ(l.bubbleScale, (engine::Vec2{l.bubbleSizeX, l.bubbleSizeY}))
        << "at the normal text size the bubble's scale is its size";
  }
}

// Camera x kind of line x text size: a larger text grows the bubble by the text's factor
// and nothing else, so label and bubble still meet where they do at the normal size.
TEST(LineLayout, TheTextSizeGrowsEveryKindOfBubbleAndMovesNone) {
  // The lines are built at text scale 1 and serve as the baseline; the loops below set the larger
  // scale on a copy.
  struct Kind {
    const char* what;
    game::Dialogue::LineToLay line;
  } kinds[] = {
      {"Vizer, one row", Line(kVizer, "abc", {1.2f, 0.3f})},
      {"Ridavid, two rows", Line(kRidavid, "abc", {2.0f, 0.6f})},
      {"three rows", Line(kVizer, "abc", {2.2f, 1.2f})},
      {"a pause", Line(kRidavid, "...", {0.27f, 0.3f})},
      {"a fixed width", Line(kVizer, "abc", {1.0f, 0.3f}, 30.11f)},
      {"holding hands", Line(kRidavid, "abc", {1.0f, 0.3f}, kNoFixedWidth, true)},
      {"on the swing", Line(kVizer, "abc", {1.0f, 0.3f}, kNoFixedWidth, false, true)},
  };
  // Two cameras, seven kinds and two scales make 28 combinations, each named in the trace so that
  // a failure can be placed.
  for (int camera : {1, 2}) {
    for (const Kind& k : kinds) {
      const Layout normal = game::Dialogue::LayOutLine(camera, k.line);
      for (float scale : {1.25f, 1.5f}) {
        SCOPED_TRACE(testing::Message() << "camera " << camera << ", " << k.what << ", x" << scale);
        // A copy, so the second scale starts from the unchanged line and `k.line` stays valid for
        // the other camera.
        game::Dialogue::LineToLay line = k.line;
        line.textScale = scale;
        const Layout l = game::Dialogue::LayOutLine(camera, line);
        // The text scale must not leak into the measured size, the choice of row or the position.
        // If it did, a text could jump to a taller row merely because it is shown larger.
        ExpectLayout(l, normal);
        // On camera 1 the one-row line by Vizer is 1.2 * 18.5 = 22.2 wide and 16.2 high; at 1.25
        // its scale must be 27.75 by 20.25. A fixed width grows by the same factor, 30.11 to
        // 45.165 at 1.5.
        EXPECT_FLOAT_EQ(l.bubbleScale.x, normal.bubbleSizeX * scale);
        EXPECT_FLOAT_EQ(l.bubbleScale.y, normal.bubbleSizeY * scale);
      }
    }
  }
}

// The boxes limit the text while it is measured. Both are wider than the limit on the bubble's
// width (4.3 against 3.58, 2.3 against 2.1), so a measured width can exceed what the bubble takes.
TEST(LineLayout, EachCameraMeasuresInItsOwnBox) {
  EXPECT_EQ(game::Dialogue::LayoutBox(2), (engine::Vec2{4.3f, 2.11f}));
  EXPECT_EQ(game::Dialogue::LayoutBox(1), (engine::Vec2{2.3f, 1.353f}));
}

// --- the display in the scene ---

class LineDisplay : public DialogueFixture {
 protected:
  // The default gives TEST_F the constructor without arguments it needs, while a derived fixture
  // can still pass a frame time of its own.
  explicit LineDisplay(float dt = kDt) : DialogueFixture(dt) {}
  // Makes node n current and starts its line on the runner, as the walker does.
  std::string Show(int n) {
    // This goes around Begin: the director is not asked and no clip is chosen, so a test that
    // wants a voice puts it on the source itself. `at(0)` throws if the node has no line.
    EXPECT_TRUE(engine::Dialogues(E()).JumpToNode(n));
    const std::string s = engine::Dialogues(E()).Current().lines.at(0);
    // Cleared before the start, so that a true left by an earlier line cannot end a caller's wait
    // at once.
    dialogue->finishedTyping = false;
    // The sequence runs up to its first wait inside this call. Callers can therefore check the
    // bubble, the label and the log right after Show, without a Step.
    dialogue->StartSequence(dialogue->ShowDialogue(s));
    return s;
  }
  // The search moves on by one character after a hit, so overlapping hits count too: "aa" is found
  // twice in "aaa".
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
  }
  // Reads the number at the start of the text with a point as decimal sign, whatever the locale.
  // Text that does not start with a number gives 0.
  static float Parse(const std::string& s) {
    float v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
  }
};

// The expected layout comes from LayOutLine fed with the label's own measurement, so the test
// holds for any font; the tables above check LayOutLine itself. What is tested here is that the
// display passes the right facts in and applies the result.
TEST_F(LineDisplay, ALinePlacesAndSizesItsBubbleAndPutsItBackAfterwards) {
  struct Case {
    const char* what;
    int camera, node;
    bool holdHands, onSwing;
    // The fixture's fixed widths: each holds on its own camera only.
    std::optional<float> fixedWidth = kNoFixedWidth;
  } cases[] = {
      {"camera 2, Vizer", 2, 80, false, false},
      {"camera 2, node 105", 2, 105, true, false, 3.12f},
      {"camera 2, node 14", 2, 14, false, false},
      {"camera 1, Vizer", 1, 80, false, false},
      {"camera 1, Vizer on the swing", 1, 80, false, true},
      {"camera 1, ... by Ridavid", 1, 84, false, false},
      {"camera 1, Ridavid holding hands", 1, 82, true, false},
      {"camera 1, node 14", 1, 14, false, false, 35.35f},
      {"camera 1, node 105", 1, 105, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs a new scene: a line leaves its height behind, and the starting positions
    // must not come from the case before.
    Build();
    // Must come before the labels and bubbles are picked below, since `inUse` changes with the
    // camera.
    dialogue->SwitchCamera(c.camera);
    story->ridavidHoldHands = c.holdHands;
    story->swings21->SetActive(c.onSwing);
    // Among these cases only node 80 is spoken by Vizer.
    const bool player = c.node == 80;
    engine::TextLabel* label = player ? dialogue->inUse.vizerLabel : dialogue->inUse.ridavidLabel;
    engine::SceneObject* bubble =
        player ? dialogue->inUse.vizerBubble : dialogue->inUse.ridavidBubble;
    engine::TextLabel* other = player ? dialogue->inUse.ridavidLabel : dialogue->inUse.vizerLabel;
    // Text planted in the silent speaker's label, to prove that a new line clears it.
    other->text = "left over";
    // Taken before Show, because the sideways shift is relative to this place and must lead back
    // to it.
    const engine::Vec3 labelAt = label->Object().localPosition;
    const engine::Vec3 bubbleAt = bubble->localPosition;

    // Starts after Build and SwitchCamera, so that only the line's own log output is counted.
    testing_support::LogCapture log;
    const std::string s = Show(c.node);
    const engine::Vec2 box = game::Dialogue::LayoutBox(c.camera);
    // Measures the bare line passed in, not the label's present text, which already contains the
    // hiding tag.
    const engine::Vec2 preferred = label->PreferredSize(s, box.x, box.y);
    game::Dialogue::LineToLay lay;
    lay.vizer = player;
    lay.text = s;
    lay.preferred = preferred;
    lay.fixedWidth = c.fixedWidth;
    lay.ridavidHoldHands = c.holdHands;
    lay.vizerOnSwing = c.onSwing;
    const Layout want = game::Dialogue::LayOutLine(c.camera, lay);

    EXPECT_EQ(other->text, "");
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_EQ(bubble->localScale, (engine::Vec3{want.bubbleSizeX, want.bubbleSizeY, 1}));
    if (c.fixedWidth) {
      EXPECT_FLOAT_EQ(bubble->localScale.x, *c.fixedWidth);
    }
    // The two axes work differently: x is the old place plus the offset (6.3 to the right for
    // Vizer on the swing), while y is replaced by the layout's height. Label and bubble get the
    // same shift, so they stay together.
    EXPECT_EQ(label->Object().localPosition,
              (engine::Vec3{labelAt.x + want.xOffset, want.yPosition, labelAt.z}));
    EXPECT_EQ(bubble->localPosition,
              (engine::Vec3{bubbleAt.x + want.xOffset, want.yPosition, bubbleAt.z}));

    // The layout line: node, ":", textX, ",", textY, " " and the line.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    const std::string head = std::to_string(c.node) + ":";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    // Keeps the subtractions below from wrapping round, as the sizes are unsigned.
    ASSERT_GE(line.size(), s.size() + 1);
    EXPECT_EQ(line.substr(line.size() - s.size() - 1), " " + s) << line;
    // Cuts from both ends, so commas or spaces in the spoken line do no harm. With "80:0.6,0.3
    // Snow!" the length 16 less 5 for the line, 1 for the space and 3 for the head leaves 7
    // characters, "0.6,0.3".
    const std::string numbers = line.substr(head.size(), line.size() - s.size() - 1 - head.size());
    const size_t comma = numbers.find(',');
    ASSERT_NE(comma, std::string::npos) << line;
    EXPECT_FLOAT_EQ(Parse(numbers.substr(0, comma)), preferred.x) << line;
    EXPECT_FLOAT_EQ(Parse(numbers.substr(comma + 1)), preferred.y) << line;

    ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }, 5));
    EXPECT_FALSE(bubble->ActiveSelf());
    EXPECT_EQ(label->text, "");
    // The sideways shift is undone; the height stays where the line put it.
    EXPECT_NEAR(label->Object().localPosition.x, labelAt.x, 1e-5);
    // Compared exactly, as nothing may touch y after the line placed it; x was shifted and shifted
    // back, which can leave a rounding error.
    EXPECT_EQ(label->Object().localPosition.y, want.yPosition);
    EXPECT_NEAR(bubble->localPosition.x, bubbleAt.x, 1e-5);
  }
}

// The label holds the whole line from the first frame on, with the hiding tag moving through it.
// Revealing a character moves the tag and adds no text.
TEST_F(LineDisplay, TheTypewriterRevealsOneCharacterEveryTypeWait) {
  struct Case {
    int node;
    // Split by hand because a character may take several bytes: "é" has two in UTF-8 and "…"
    // three. A typewriter that counted bytes would put the tag inside a character.
    std::vector<std::string> chars;  // the line, one character (code point) each
  } cases[] = {
      {80, {"S", "n", "o", "w", "!"}},
      {82, {"C", "a", "f", "é", "…"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.node);
    Build();
    engine::TextLabel* label =
        c.node == 80 ? dialogue->inUse.vizerLabel : dialogue->inUse.ridavidLabel;
    const std::string s = Show(c.node);
    const double start = t.Now();
    std::string revealed;
    for (size_t k = 0; k < c.chars.size(); ++k) {
      // Halfway between two characters: k + 1 revealed (the first goes at once).
      revealed += c.chars[k];
      // Runs to a moment counted from the start, so rounding to whole frames does not add up. For
      // k = 2 that is 2.5 * 0.04 = 0.1 s: the third character came at 0.08 and the fourth is due
      // at 0.12.
      if (k > 0) Run(start + (k + 0.5) * dialogue->typeWait - t.Now());
      const std::string hidden = s.substr(revealed.size());
      EXPECT_EQ(label->text, revealed + kHideTag + hidden) << "after " << k + 1 << " characters";
      // A tag left behind at an earlier position would show up as a second "<".
      EXPECT_EQ(Count(label->text, "<"), 1u);
    }
    // One more wait leads into the hold, where the full text keeps its tag until the line is taken
    // down.
    Run(dialogue->typeWait);
    EXPECT_EQ(label->text, s + kHideTag) << "the tag stands at the end";
  }
}

// At 60 frames a second a character's wait ends between two frames; the time it runs over
// must count towards the next character, or every character takes three frames (0.05 s).
class LineDisplayAt60 : public LineDisplay {
 protected:
  LineDisplayAt60() : LineDisplay(1.0f / 60.0f) {}
};

// A wait of 0.04 s is 2.4 frames here. With the overrun carried along, characters appear on frames
// 3, 5, 8, 10 and 12, so the gaps alternate between three and two frames and the average stays
// right.
TEST_F(LineDisplayAt60, TheTypewriterKeepsItsRateBetweenFrames) {
  Build();
  engine::TextLabel* label = dialogue->inUse.ridavidLabel;
  const std::string s = Show(14);
  const double start = t.Now();
  const size_t n = s.size();  // plain ASCII: one character a byte
  size_t shown = 0;
  while (shown < n) {
    // The tag stands right behind the revealed text, so its position is the number of characters
    // shown.
    shown = label->text.find('<');
    ASSERT_NE(shown, std::string::npos);
    const double elapsed = t.Now() - start;
    // The first character is due at once, hence the + 1: at 0.05 s, 0.05 / 0.04 = 1.25 gives 1 + 1
    // = 2. The small addition keeps a quotient such as 2.9999999 from being cut to 2, and `min`
    // stops the count at the line's length.
    const size_t due = std::min(n, static_cast<size_t>(elapsed / dialogue->typeWait + 1e-6) + 1);
    ASSERT_EQ(shown, due) << "at " << elapsed << " s";
    // No step after the last character, so the clock still shows the moment it appeared when the
    // total is checked below.
    if (shown < n) Step();
    // Ends the loop with a failure if the typewriter gets stuck.
    ASSERT_LT(t.Now() - start, 5) << "the line never finished typing";
  }
  // n characters need only n - 1 waits, and the last may come up to one frame late.
  EXPECT_NEAR(t.Now() - start, (n - 1) * dialogue->typeWait, 1.0 / 60 + 1e-6);
}

TEST_F(LineDisplay, ALineIsTypedThenHeldThenWaitsForTheVoice) {
  struct Case {
    const char* what;
    int node;
    float placeholderTime;
    float voice;   // seconds of voice, 0 for none
    double total;  // from the start of the line to finishedTyping
  } cases[] = {
      {"five characters and the hold", 80, 2.0f, 0, 5 * 0.04 + 2.0},
      {"the scene's hold", 80, 1.2f, 0, 5 * 0.04 + 1.2},
      {"tag -1 holds half a second", 41, 2.0f, 0, 4 * 0.04 + 0.5},
      {"an empty line is only held", 42, 2.0f, 0, 2.0},
      {"a short voice ends first", 80, 2.0f, 1.0f, 5 * 0.04 + 2.0},
      {"a longer voice keeps the line up", 80, 2.0f, 4.0f, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    dialogue->placeholderTime = c.placeholderTime;
    if (c.voice > 0) {
      // The voice starts before the line but at the same clock time, so both are measured from
      // `start`.
      voice->clip = Clip(c.voice);
      voice->Play();
    }
    // Node 42, the empty line, belongs to Ridavid; the other nodes here are Vizer's.
    const bool player = c.node != 42;
    engine::SceneObject* bubble =
        player ? dialogue->inUse.vizerBubble : dialogue->inUse.ridavidBubble;
    const double start = t.Now();
    Show(c.node);
    ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }, 10));
    // The voice source reports its end a frame after the audio system has played it out.
    EXPECT_NEAR(t.Now() - start, c.total, (c.voice > 0 ? 2 : 1) * kDt + 1e-6);
    EXPECT_FALSE(bubble->ActiveSelf());
  }
}

TEST_F(LineDisplay, ALongVoiceLineKeepsTheBubbleUpUntilItEnds) {
  Build();
  // Set before Begin, which takes the clip from here when the node's line starts; the tests using
  // Show put it on the source directly.
  dialogue->lineVoice[80] = Clip(4.0f);
  Begin(80);
  // Typing and hold are over at 2.2 s, so at 3.9 s only the voice can be keeping the bubble up.
  Run(3.9);
  EXPECT_TRUE(dialogue->inUse.vizerBubble->ActiveSelf());
  EXPECT_EQ(dialogue->inUse.vizerLabel->text, std::string("Snow!") + kHideTag);
  ASSERT_TRUE(RunUntil([&] { return !dialogue->inUse.vizerBubble->ActiveSelf(); }, 0.3));
  // Compares the clock itself, which works because the branch begins right after the single Build,
  // before any time has run.
  EXPECT_NEAR(t.Now(), 4.0 + 0.01, 0.05);
  ASSERT_TRUE(RunUntilStory("end 80", 0.1));
}

// --- the camera switch ---

TEST_F(LineDisplay, SwitchingToCameraOneUsesTheFollowingSetAndStopsTheScenery) {
  Build({.characters = true});
  // These lines set the opposite of what the switch must leave behind: a side object on, both
  // walking animations running and a speed of 0. Otherwise the checks could pass without the
  // switch doing anything.
  vizer->sideAnimators[3]->Object().SetActive(true);
  vizer->vizerAnimator->SetBool("isWalking", true);
  ridavid->ridavidAnimator->SetBool("isWalking", true);
  vizer->isWalking = true;
  vizer->currentSpeed = 0;

  dialogue->SwitchCamera(1);
  EXPECT_TRUE(camera1->Object().ActiveSelf());
  EXPECT_FALSE(camera2->Object().ActiveSelf());
  EXPECT_EQ(canvas->camera, camera1);
  EXPECT_EQ(dialogue->currentCamera, 1);
  EXPECT_EQ(dialogue->inUse.choices[0], dialogue->cameraSet1.choices[0]);
  EXPECT_EQ(dialogue->inUse.choices[1], dialogue->cameraSet1.choices[1]);
  EXPECT_EQ(dialogue->inUse.choices[2], dialogue->cameraSet1.choices[2]);
  EXPECT_EQ(dialogue->inUse.vizerBubble, dialogue->cameraSet1.vizerBubble);
  EXPECT_EQ(dialogue->inUse.ridavidBubble, dialogue->cameraSet1.ridavidBubble);
  EXPECT_EQ(dialogue->inUse.vizerLabel, dialogue->cameraSet1.vizerLabel);
  EXPECT_EQ(dialogue->inUse.ridavidLabel, dialogue->cameraSet1.ridavidLabel);
  EXPECT_FALSE(vizer->sideAnimators[3]->Object().ActiveSelf());
  EXPECT_FALSE(vizer->vizerAnimator->GetBool("isWalking"));
  EXPECT_FALSE(ridavid->ridavidAnimator->GetBool("isWalking"));
  EXPECT_FLOAT_EQ(vizer->currentSpeed, vizer->walkingSpeedX);
  // Read without a Step in between: the camera must be at its follow point as soon as the switch
  // returns, not glide there over later frames.
  const engine::Vec3 cam = camera1->Object().WorldPosition();
  EXPECT_FLOAT_EQ(cam.x, vizer->Object().WorldPosition().x + 0.5f);
}

// The walk starts only if Ridavid is walking and the swings are off; each of the other two rows
// breaks one of these conditions.
TEST_F(LineDisplay, SwitchingToCameraTwoWalksBothInPlaceOutsideTheSwingsScene) {
  struct Case {
    bool swings, ridavidWalking, walkStarts;
  } cases[] = {
      {false, true, true},
      {true, true, false},
      {false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "swings " << c.swings << ", Ridavid walking " << c.ridavidWalking);
    Build({.characters = true});
    // Build opens on camera 2, so the test leaves it first to make the later switch a real change.
    // The walking flags are set after this call because switching to camera 1 affects the walk
    // itself.
    dialogue->SwitchCamera(1);
    story->swings3->SetActive(c.swings);
    ridavid->walking = c.ridavidWalking;
    vizer->isWalking = false;
    // Counted just before the switch, so that only a sequence it starts can raise the number.
    const size_t before = S().Sequences().Count();

    dialogue->SwitchCamera(2);
    EXPECT_FALSE(camera1->Object().ActiveSelf());
    EXPECT_TRUE(camera2->Object().ActiveSelf());
    EXPECT_EQ(canvas->camera, camera2);
    EXPECT_EQ(dialogue->currentCamera, 2);
    EXPECT_EQ(dialogue->inUse.choices[0], dialogue->cameraSet2.choices[0]);
    EXPECT_EQ(dialogue->inUse.choices[2], dialogue->cameraSet2.choices[2]);
    EXPECT_EQ(dialogue->inUse.vizerBubble, dialogue->cameraSet2.vizerBubble);
    EXPECT_EQ(dialogue->inUse.ridavidLabel, dialogue->cameraSet2.ridavidLabel);
    EXPECT_EQ(vizer->isWalking, c.walkStarts);
    // Ridavid's start of walking runs on the runner: the runner's debug stop ends it too.
    EXPECT_EQ(S().Sequences().Count() > before, c.walkStarts);
    dialogue->StopAllSequences();
    vizer->StopAllSequences();
  }
}

// A running line keeps the label and bubble it started with, although `inUse` already points to
// the other set. If it looked them up again, its text would jump to camera 1 and the old bubble
// would never be closed.
TEST_F(LineDisplay, ALineBeingShownStaysWhereItWasWhenTheCameraChanges) {
  Build();
  const std::string s = Show(80);
  // Far enough for the line to be under way, but before its last character is due at 0.16 s, so
  // the switch falls into the typing.
  Step(4);
  dialogue->SwitchCamera(1);
  // Names camera set 2 directly, since `inUse` means set 1 after the switch.
  ASSERT_TRUE(RunUntil([&] { return dialogue->cameraSet2.vizerLabel->text == s + kHideTag; }, 1));
  EXPECT_EQ(dialogue->cameraSet1.vizerLabel->text, "");
  EXPECT_TRUE(dialogue->cameraSet2.vizerBubble->ActiveSelf());
  EXPECT_FALSE(dialogue->cameraSet1.vizerBubble->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }, 5));
  EXPECT_FALSE(dialogue->cameraSet2.vizerBubble->ActiveSelf());
  EXPECT_EQ(dialogue->cameraSet2.vizerLabel->text, "");
}

// An unknown number must leave everything as it was, here camera 2 from Build, and put the refused
// number in the log.
TEST_F(LineDisplay, ACameraThatDoesNotExistIsRefused) {
  Build();
  testing_support::LogCapture log;
  dialogue->SwitchCamera(3);
  EXPECT_EQ(dialogue->currentCamera, 2);
  EXPECT_EQ(dialogue->inUse.vizerLabel, dialogue->cameraSet2.vizerLabel);
  EXPECT_TRUE(camera2->Object().ActiveSelf());
  EXPECT_TRUE(log.Contains("camera 3"));
}

}  // namespace
}  // namespace dialogue_test
