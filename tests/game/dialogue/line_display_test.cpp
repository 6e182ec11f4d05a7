// The line display: bubble layouts of both cameras, the typewriter, the hold after a line,
// the wait for the voice, and the camera switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

using Layout = game::Dialogue::LineLayout;

// --- layout tables (no font involved) ---

TEST(LineLayout, BothCamerasFollowTheirTables) {
  struct Case {
    const char* what;
    int camera, node;
    bool player;
    std::string s;
    engine::Vec2 preferred;
    bool holdHands, onSwing;
    Layout want;  // textX, textY, bubbleSizeX, bubbleSizeY, yPosition, xOffset
  } cases[] = {
      // Camera 2: width clamped to 3.58, height in steps, node 105 fixed, no speaker offsets.
      {"c2 one line",
       2,
       80,
       true,
       "abc",
       {2.0f, 0.3f},
       false,
       false,
       {2.0f, 0.3f, 2.0f, 1.17f, 3.044f, 0}},
      {"c2 wide",
       2,
       80,
       true,
       "abc",
       {5.0f, 0.45f},
       false,
       false,
       {5.0f, 0.45f, 3.58f, 1.17f, 3.044f, 0}},
      {"c2 0.46", 2, 80, true, "abc", {1, 0.46f}, false, false, {1, 0.46f, 1, 1.95f, 3.044f, 0}},
      {"c2 0.99", 2, 80, true, "abc", {1, 0.99f}, false, false, {1, 0.99f, 1, 1.95f, 3.044f, 0}},
      {"c2 1.0", 2, 80, true, "abc", {1, 1.0f}, false, false, {1, 1.0f, 1, 3.58f, 3.044f, 0}},
      {"c2 1.67", 2, 80, true, "abc", {1, 1.67f}, false, false, {1, 1.67f, 1, 3.58f, 3.044f, 0}},
      {"c2 2.0", 2, 80, true, "abc", {1, 2.0f}, false, false, {1, 2.0f, 1, 5.37f, 3.044f, 0}},
      {"c2 2.47", 2, 80, true, "abc", {1, 2.47f}, false, false, {1, 2.47f, 1, 5.37f, 3.044f, 0}},
      {"c2 2.5", 2, 80, true, "abc", {1, 2.5f}, false, false, {1, 2.5f, 1, 7.21f, 3.044f, 0}},
      {"c2 node 105",
       2,
       105,
       false,
       "abc",
       {1, 0.3f},
       false,
       false,
       {1, 0.3f, 3.12f, 1.17f, 3.044f, 0}},
      {"c2 Ridavid holding hands",
       2,
       80,
       false,
       "abc",
       {1, 0.3f},
       true,
       true,
       {1, 0.3f, 1, 1.17f, 3.044f, 0}},
      {"c2 ...",
       2,
       84,
       false,
       "...",
       {0.3f, 0.3f},
       false,
       false,
       {0.3f, 0.3f, 0.3f, 1.17f, 3.044f, 0}},
      {"c2 node 14", 2, 14, false, "abc", {1, 0.3f}, false, false, {1, 0.3f, 1, 1.17f, 3.044f, 0}},
      // Camera 1: width clamped to 2.1, then by rows of the height.
      {"c1 one line",
       1,
       80,
       true,
       "abc",
       {1, 0.3f},
       false,
       false,
       {1, 0.3f, 18.5f, 16.2f, 59.7f, 0}},
      {"c1 0.37 wide",
       1,
       80,
       true,
       "abc",
       {3, 0.37f},
       false,
       false,
       {3, 0.37f, 38.85f, 19.98f, 59.7f, 0}},
      {"c1 0.5", 1, 80, true, "abc", {1, 0.5f}, false, false, {1, 0.5f, 18.5f, 32.7f, 63.4f, 0}},
      {"c1 0.72", 1, 80, true, "abc", {1, 0.72f}, false, false, {1, 0.72f, 18.5f, 32.7f, 63.4f, 0}},
      {"c1 1.0", 1, 80, true, "abc", {1, 1.0f}, false, false, {1, 1.0f, 18.5f, 47.5f, 67.0f, 0}},
      {"c1 2.0", 1, 80, true, "abc", {1, 2.0f}, false, false, {1, 2.0f, 18.5f, 47.5f, 67.0f, 0}},
      {"c1 above 2.0 takes the last row",
       1,
       80,
       true,
       "abc",
       {1, 2.6f},
       false,
       false,
       {1, 2.6f, 18.5f, 47.5f, 67.0f, 0}},
      // A pause: a one-row bubble at least 0.45 text units wide, which holds its dots.
      {"c1 ...",
       1,
       84,
       true,
       "...",
       {0.27f, 0.3f},
       false,
       false,
       {0.27f, 0.3f, 0.45f * 18.5f, 16.2f, 59.7f, 0}},
      {"c1 ... wider",
       1,
       84,
       true,
       "...",
       {0.5f, 0.3f},
       false,
       false,
       {0.5f, 0.3f, 9.25f, 16.2f, 59.7f, 0}},
      {"c1 ... Ridavid",
       1,
       84,
       false,
       "...",
       {0.27f, 0.3f},
       false,
       false,
       {0.27f, 0.3f, 0.45f * 18.5f, 16.2f, 61.6f, 0}},
      {"c1 ... fixed width",
       1,
       14,
       false,
       "...",
       {0.27f, 0.3f},
       false,
       false,
       {0.27f, 0.3f, 35.35f, 16.2f, 61.6f, 0}},
      // Speaker offsets.
      {"c1 Ridavid",
       1,
       80,
       false,
       "abc",
       {1, 0.5f},
       false,
       false,
       {1, 0.5f, 18.5f, 32.7f, 65.3f, 0}},
      {"c1 Ridavid holding hands",
       1,
       80,
       false,
       "abc",
       {1, 0.3f},
       true,
       false,
       {1, 0.3f, 18.5f, 16.2f, 61.6f, -1.4f}},
      {"c1 Ridavid while Vizer swings",
       1,
       80,
       false,
       "abc",
       {1, 0.3f},
       false,
       true,
       {1, 0.3f, 18.5f, 16.2f, 61.6f, 0}},
      {"c1 Vizer on the swing",
       1,
       80,
       true,
       "abc",
       {1, 0.3f},
       false,
       true,
       {1, 0.3f, 18.5f, 16.2f, 59.7f, 6.3f}},
      {"c1 Vizer holding hands",
       1,
       80,
       true,
       "abc",
       {1, 0.3f},
       true,
       false,
       {1, 0.3f, 18.5f, 16.2f, 59.7f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Layout l = game::Dialogue::LayOutLine(c.camera, c.node, c.player, c.s, c.preferred, c.holdHands,
                                          c.onSwing);
    EXPECT_NEAR(l.textX, c.want.textX, 1e-4);
    EXPECT_NEAR(l.textY, c.want.textY, 1e-4);
    EXPECT_NEAR(l.bubbleSizeX, c.want.bubbleSizeX, 1e-4);
    EXPECT_NEAR(l.bubbleSizeY, c.want.bubbleSizeY, 1e-4);
    EXPECT_NEAR(l.yPosition, c.want.yPosition, 1e-4);
    EXPECT_NEAR(l.xOffset, c.want.xOffset, 1e-4);
  }
}

TEST(LineLayout, SomeNodesHaveAFixedBubbleWidthOnCameraOne) {
  const struct {
    int node;
    float width;
  } fixed[] = {{14, 35.35f}, {59, 34.87f},  {60, 34.5f},   {63, 35.5f},  {64, 30.11f},
               {65, 33.8f},  {128, 30.11f}, {133, 37.14f}, {134, 28.15f}};
  for (const auto& f : fixed) {
    for (float height : {0.3f, 0.5f, 1.5f}) {
      Layout l = game::Dialogue::LayOutLine(1, f.node, false, "abc", {1.9f, height}, false, false);
      EXPECT_FLOAT_EQ(l.bubbleSizeX, f.width) << "node " << f.node << ", height " << height;
    }
  }
  EXPECT_FLOAT_EQ(
      game::Dialogue::LayOutLine(1, 61, false, "abc", {1, 0.3f}, false, false).bubbleSizeX, 18.5f);
}

TEST(LineLayout, EachCameraMeasuresInItsOwnBox) {
  EXPECT_EQ(game::Dialogue::LayoutBox(2), (engine::Vec2{4.3f, 2.11f}));
  EXPECT_EQ(game::Dialogue::LayoutBox(1), (engine::Vec2{2.3f, 1.353f}));
}

// --- the display in the scene ---

class LineDisplay : public DialogueFixture {
 protected:
  explicit LineDisplay(float dt = kDt) : DialogueFixture(dt) {}
  // Makes node n current and starts its line on the runner, as the walker does.
  std::string Show(int n) {
    EXPECT_TRUE(engine::Dialogues(E()).JumpToNode(n));
    const std::string s = engine::Dialogues(E()).Current().lines.at(0);
    dialogue->finishedTyping = false;
    dialogue->StartSequence(dialogue->ShowDialogue(s));
    return s;
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
  }
  static float Parse(const std::string& s) {
    float v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
  }
};

TEST_F(LineDisplay, ALinePlacesAndSizesItsBubbleAndPutsItBackAfterwards) {
  struct Case {
    const char* what;
    int camera, node;
    bool holdHands, onSwing;
  } cases[] = {
      {"camera 2, Vizer", 2, 80, false, false},
      {"camera 2, node 105", 2, 105, true, false},
      {"camera 1, Vizer", 1, 80, false, false},
      {"camera 1, Vizer on the swing", 1, 80, false, true},
      {"camera 1, ... by Ridavid", 1, 84, false, false},
      {"camera 1, Ridavid holding hands", 1, 82, true, false},
      {"camera 1, node 14", 1, 14, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    dialogue->SwitchCamera(c.camera);
    story->ridavidHoldHands = c.holdHands;
    story->swings21->SetActive(c.onSwing);
    const bool player = c.node == 80;
    engine::TextLabel* label = player ? dialogue->subtitles1 : dialogue->subtitles2;
    engine::SceneObject* bubble = player ? dialogue->speechBubble1 : dialogue->speechBubble2;
    engine::TextLabel* other = player ? dialogue->subtitles2 : dialogue->subtitles1;
    other->text = "left over";
    const engine::Vec3 labelAt = label->Object().localPosition;
    const engine::Vec3 bubbleAt = bubble->localPosition;

    testing_support::LogCapture log;
    const std::string s = Show(c.node);
    const engine::Vec2 box = game::Dialogue::LayoutBox(c.camera);
    const engine::Vec2 preferred = label->PreferredSize(s, box.x, box.y);
    const Layout want =
        game::Dialogue::LayOutLine(c.camera, c.node, player, s, preferred, c.holdHands, c.onSwing);

    EXPECT_EQ(other->text, "");
    EXPECT_TRUE(bubble->ActiveSelf());
    EXPECT_EQ(bubble->localScale, (engine::Vec3{want.bubbleSizeX, want.bubbleSizeY, 1}));
    EXPECT_EQ(label->Object().localPosition,
              (engine::Vec3{labelAt.x + want.xOffset, want.yPosition, labelAt.z}));
    EXPECT_EQ(bubble->localPosition,
              (engine::Vec3{bubbleAt.x + want.xOffset, want.yPosition, bubbleAt.z}));

    // The layout line: node, ":", textX, ",", textY, " " and the line.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0];
    const std::string head = std::to_string(c.node) + ":";
    ASSERT_EQ(line.rfind(head, 0), 0u) << line;
    ASSERT_GE(line.size(), s.size() + 1);
    EXPECT_EQ(line.substr(line.size() - s.size() - 1), " " + s) << line;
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
    EXPECT_EQ(label->Object().localPosition.y, want.yPosition);
    EXPECT_NEAR(bubble->localPosition.x, bubbleAt.x, 1e-5);
  }
}

TEST_F(LineDisplay, TheTypewriterRevealsOneCharacterEveryTypeWait) {
  struct Case {
    int node;
    std::vector<std::string> chars;  // the line, one character (code point) each
  } cases[] = {
      {80, {"S", "n", "o", "w", "!"}},
      {82, {"C", "a", "f", "é", "…"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.node);
    Build();
    engine::TextLabel* label = c.node == 80 ? dialogue->subtitles1 : dialogue->subtitles2;
    const std::string s = Show(c.node);
    const double start = t.Now();
    std::string revealed;
    for (size_t k = 0; k < c.chars.size(); ++k) {
      // Halfway between two characters: k + 1 revealed (the first goes at once).
      revealed += c.chars[k];
      if (k > 0) Run(start + (k + 0.5) * dialogue->typeWait - t.Now());
      const std::string hidden = s.substr(revealed.size());
      EXPECT_EQ(label->text, revealed + kHideTag + hidden) << "after " << k + 1 << " characters";
      EXPECT_EQ(Count(label->text, "<"), 1u);
    }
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

TEST_F(LineDisplayAt60, TheTypewriterKeepsItsRateBetweenFrames) {
  Build();
  engine::TextLabel* label = dialogue->subtitles2;
  const std::string s = Show(14);
  const double start = t.Now();
  const size_t n = s.size();  // plain ASCII: one character a byte
  size_t shown = 0;
  while (shown < n) {
    shown = label->text.find('<');
    ASSERT_NE(shown, std::string::npos);
    const double elapsed = t.Now() - start;
    const size_t due = std::min(n, static_cast<size_t>(elapsed / dialogue->typeWait + 1e-6) + 1);
    ASSERT_EQ(shown, due) << "at " << elapsed << " s";
    if (shown < n) Step();
    ASSERT_LT(t.Now() - start, 5) << "the line never finished typing";
  }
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
      voice->clip = Clip(c.voice);
      voice->Play();
    }
    const bool player = c.node != 42;
    engine::SceneObject* bubble = player ? dialogue->speechBubble1 : dialogue->speechBubble2;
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
  dialogue->voLines[80] = Clip(4.0f);
  Begin(80);
  Run(3.9);
  EXPECT_TRUE(dialogue->speechBubble1->ActiveSelf());
  EXPECT_EQ(dialogue->subtitles1->text, std::string("Snow!") + kHideTag);
  ASSERT_TRUE(RunUntil([&] { return !dialogue->speechBubble1->ActiveSelf(); }, 0.3));
  EXPECT_NEAR(t.Now(), 4.0 + 0.01, 0.05);
  ASSERT_TRUE(RunUntilStory("end 80", 0.1));
}

// --- the camera switch ---

TEST_F(LineDisplay, SwitchingToCameraOneUsesTheFollowingSetAndStopsTheScenery) {
  Build({.characters = true});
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
  EXPECT_EQ(dialogue->choice1, dialogue->choice1f);
  EXPECT_EQ(dialogue->choice2, dialogue->choice2f);
  EXPECT_EQ(dialogue->choice3, dialogue->choice3f);
  EXPECT_EQ(dialogue->speechBubble1, dialogue->speechBubble1f);
  EXPECT_EQ(dialogue->speechBubble2, dialogue->speechBubble2f);
  EXPECT_EQ(dialogue->subtitles1, dialogue->subtitles1f);
  EXPECT_EQ(dialogue->subtitles2, dialogue->subtitles2f);
  EXPECT_FALSE(vizer->sideAnimators[3]->Object().ActiveSelf());
  EXPECT_FALSE(vizer->vizerAnimator->GetBool("isWalking"));
  EXPECT_FALSE(ridavid->ridavidAnimator->GetBool("isWalking"));
  EXPECT_FLOAT_EQ(vizer->currentSpeed, vizer->walkingSpeedX);
  const engine::Vec3 cam = camera1->Object().WorldPosition();
  EXPECT_FLOAT_EQ(cam.x, vizer->Object().WorldPosition().x + 0.5f);
}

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
    dialogue->SwitchCamera(1);
    story->swings3->SetActive(c.swings);
    ridavid->walking = c.ridavidWalking;
    vizer->isWalking = false;
    const size_t before = S().Sequences().Count();

    dialogue->SwitchCamera(2);
    EXPECT_FALSE(camera1->Object().ActiveSelf());
    EXPECT_TRUE(camera2->Object().ActiveSelf());
    EXPECT_EQ(canvas->camera, camera2);
    EXPECT_EQ(dialogue->currentCamera, 2);
    EXPECT_EQ(dialogue->choice1, dialogue->choice1c);
    EXPECT_EQ(dialogue->choice3, dialogue->choice3c);
    EXPECT_EQ(dialogue->speechBubble1, dialogue->speechBubble1c);
    EXPECT_EQ(dialogue->subtitles2, dialogue->subtitles2c);
    EXPECT_EQ(vizer->isWalking, c.walkStarts);
    // Ridavid's start of walking runs on the runner: the runner's debug stop ends it too.
    EXPECT_EQ(S().Sequences().Count() > before, c.walkStarts);
    dialogue->StopAllSequences();
    vizer->StopAllSequences();
  }
}

TEST_F(LineDisplay, ALineBeingShownStaysWhereItWasWhenTheCameraChanges) {
  Build();
  const std::string s = Show(80);
  Step(4);
  dialogue->SwitchCamera(1);
  ASSERT_TRUE(RunUntil([&] { return dialogue->subtitles1c->text == s + kHideTag; }, 1));
  EXPECT_EQ(dialogue->subtitles1f->text, "");
  EXPECT_TRUE(dialogue->speechBubble1c->ActiveSelf());
  EXPECT_FALSE(dialogue->speechBubble1f->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }, 5));
  EXPECT_FALSE(dialogue->speechBubble1c->ActiveSelf());
  EXPECT_EQ(dialogue->subtitles1c->text, "");
}

TEST_F(LineDisplay, ACameraThatDoesNotExistIsRefused) {
  Build();
  testing_support::LogCapture log;
  dialogue->SwitchCamera(3);
  EXPECT_EQ(dialogue->currentCamera, 2);
  EXPECT_EQ(dialogue->subtitles1, dialogue->subtitles1c);
  EXPECT_TRUE(camera2->Object().ActiveSelf());
  EXPECT_TRUE(log.Contains("camera 3"));
}

}  // namespace
}  // namespace dialogue_test
