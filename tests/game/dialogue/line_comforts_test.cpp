// What the player may do about a line: hurry it with a press, have it typed slower or
// faster, and read it larger. The line still holds and waits for its voice.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/sprite_renderer.h"
#include "engine/ui/text_size.h"
#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

class LineComforts : public DialogueFixture {
 protected:
  std::string Show(int n) {
    EXPECT_TRUE(engine::Dialogues(E()).JumpToNode(n));
    const std::string s = engine::Dialogues(E()).Current().lines.at(0);
    dialogue->finishedTyping = false;
    dialogue->StartSequence(dialogue->ShowDialogue(s));
    return s;
  }
  void PressReturn() {
    t.Input().PressKey(engine::Key::Return);
    Step();
    t.Input().ReleaseKey(engine::Key::Return);
  }
};

TEST_F(LineComforts, APressShowsTheWholeLineAndKeepsTheHoldAndTheVoice) {
  struct Case {
    const char* what;
    engine::TextSpeed speed;
    int pressAfterFrames;  // -1: no press
    float voice;           // seconds of voice, 0 for none
    double total;          // from the start of the line to finishedTyping
  } cases[] = {
      {"normal speed, typed out", engine::TextSpeed::Normal, -1, 0, 5 * 0.04 + 2.0},
      {"slow speed, typed out", engine::TextSpeed::Slow, -1, 0, 5 * 0.06 + 2.0},
      {"fast speed, typed out", engine::TextSpeed::Fast, -1, 0, 5 * 0.02 + 2.0},
      // Pressed on the third frame: shown on the next step of the typewriter.
      {"slow speed, hurried", engine::TextSpeed::Slow, 2, 0, 0.06 + 2.0},
      {"hurried, a long voice still ends the line", engine::TextSpeed::Normal, 2, 4.0f, 4.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build();
    E().Config().textSpeed = c.speed;
    if (c.voice > 0) {
      voice->clip = Clip(c.voice);
      voice->Play();
    }
    const size_t hurriedBefore = CountEvents("line-hurried");
    const double start = t.Now();
    const std::string s = Show(80);
    if (c.pressAfterFrames >= 0) {
      Step(c.pressAfterFrames);
      PressReturn();
      ASSERT_TRUE(RunUntil([&] { return dialogue->inUse.vizerLabel->text == s + kHideTag; }, 0.1))
          << "the whole line shows at once";
      EXPECT_TRUE(dialogue->inUse.vizerBubble->ActiveSelf());
      EXPECT_EQ(CountEvents("line-hurried"), hurriedBefore + 1);
    }
    ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }, 10));
    EXPECT_NEAR(t.Now() - start, c.total, (c.voice > 0 ? 2 : 1) * kDt + 1e-6);
    E().Config().textSpeed = engine::TextSpeed::Normal;
  }
}

TEST_F(LineComforts, APressOutsideATypedLineOrOnAnAnswerHurriesNothing) {
  Build();
  // During the hold: the line is already whole and holds its time.
  const double start = t.Now();
  Show(80);
  Run(0.5);
  PressReturn();
  ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }, 10));
  EXPECT_NEAR(t.Now() - start, 5 * 0.04 + 2.0, kDt + 1e-6);
  EXPECT_EQ(CountEvents("line-hurried"), 0u);

  // The click on an answer answers; the answer's line is typed as usual.
  Build();
  Begin(1);
  ASSERT_TRUE(dialogue->questionUp);
  Answer(1);
  EXPECT_FALSE(dialogue->questionUp);
  EXPECT_EQ(CountEvents("line-hurried"), 0u);
  EXPECT_NE(dialogue->inUse.vizerLabel->text, std::string("Yes.") + kHideTag)
      << "not shown at once";
}

TEST_F(LineComforts, ALargerTextSizeGrowsLabelAndBubbleAlike) {
  struct Case {
    engine::TextSize size;
    float factor;
  } cases[] = {{engine::TextSize::Normal, 1.0f},
               {engine::TextSize::Large, 1.2f},
               {engine::TextSize::Largest, 1.4f}};
  Build();
  auto* grow = Add<engine::GrowsWithTextSize>(&dialogue->inUse.vizerLabel->Object());
  grow->everyFrame = false;
  const engine::Vec3 labelScale = dialogue->inUse.vizerLabel->Object().localScale;
  engine::Vec3 normalBubble;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "factor " << c.factor);
    E().Config().textSize = c.size;
    Show(80);
    Step();
    const engine::Vec3 bubble = dialogue->inUse.vizerBubble->localScale;
    if (c.factor == 1.0f) normalBubble = bubble;
    EXPECT_FLOAT_EQ(dialogue->inUse.vizerLabel->Object().localScale.x, labelScale.x * c.factor);
    EXPECT_FLOAT_EQ(dialogue->inUse.vizerLabel->Object().localScale.y, labelScale.y * c.factor);
    EXPECT_FLOAT_EQ(bubble.x, normalBubble.x * c.factor);
    EXPECT_FLOAT_EQ(bubble.y, normalBubble.y * c.factor);
    // Both grow around the same point, so a text that fits at the normal size still fits.
    EXPECT_EQ(dialogue->inUse.vizerLabel->Object().localPosition.y,
              dialogue->inUse.vizerBubble->localPosition.y);
    ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }, 10));
  }
}

}  // namespace
}  // namespace dialogue_test
