// The answer buttons: invisible at first, fading in and out with unclamped alphas, cyan under
// the pointer, and deaf while they fade in or after an answer.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/focus.h"
#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

// Drives the fixture's answer buttons frame by frame and checks their colours, flags and the story
// trace. Most tests open the question at node 1 with Begin(1), wait for fadeIn to clear, since
// input before that is ignored, and then send pointer, touch or key input. The first and last
// tests switch a button on by hand instead, so no question is involved.
class ChoiceButton : public DialogueFixture {
 protected:
  // Swaps in a given alpha, so that two colours taken in different frames of a fade compare by hue
  // alone.
  static engine::Color Rgb(engine::Color c, float a) { return {c.r, c.g, c.b, a}; }
};

TEST_F(ChoiceButton, OnItsFirstFrameItIsInvisible) {
  Build();
  Button& b = buttonsC[1];
  // Opaque greys that the button itself would not show: the checks below pass when its first frame
  // has overwritten both colours.
  b.sprite->color = {0.5f, 0.5f, 0.5f, 1};
  b.label->color = {0.2f, 0.2f, 0.2f, 1};
  b.choice->Object().SetActive(true);
  Step();
  EXPECT_EQ(b.choice->dialogue, dialogue);
  EXPECT_EQ(b.choice->spriteRenderer, b.sprite);
  EXPECT_EQ(b.choice->choiceText, b.label);
  EXPECT_EQ(b.sprite->color, (engine::Color{1, 1, 1, 0}));
  EXPECT_EQ(b.label->color, (engine::Color{1, 1, 1, 0}));
  EXPECT_EQ(b.choice->selectedColor, (engine::Color{0, 1, 1, 0}));
}

TEST_F(ChoiceButton, FadesInAndOutByTheFrameDurationWithoutClamping) {
  Build();
  Begin(1);
  Button& b = InUse(1);
  // Fading in: the alpha grows by one frame's duration each frame, label with it.
  Step(10);
  // Ten frames of 0.01 s give an alpha of about 0.1.
  EXPECT_NEAR(b.sprite->color.a, 10 * kDt, 1e-4);
  EXPECT_FLOAT_EQ(b.label->color.a, b.sprite->color.a);
  ASSERT_TRUE(RunUntil([&] { return b.sprite->color.a >= 1; }, 2));
  // Unclamped, the last step may overshoot 1, but by less than one frame's 0.01.
  EXPECT_LT(b.sprite->color.a, 1 + kDt + 1e-4);
  EXPECT_TRUE(b.choice->fadeIn) << "the fade-in ends on the frame after the alpha reaches 1";
  const float top = b.sprite->color.a;
  // The frame that clears fadeIn adds no alpha, so the overshoot stays as it was.
  Step();
  EXPECT_FALSE(b.choice->fadeIn);
  EXPECT_EQ(b.sprite->color.a, top);

  // After an answer every shown button fades out in about a second and switches itself off.
  Click(b);
  ASSERT_TRUE(b.choice->fadeOut);
  float lastLabelAlpha = b.label->color.a;
  // Click has already run two frames by now, so the time left falls slightly short of the full
  // fade; the 0.05 s tolerance covers it.
  const double answered = t.Now();
  while (b.choice->Object().ActiveSelf() && t.Now() - answered < 2) {
    // Sampled before each step, so after the loop it holds the label's alpha from just before the
    // frame that switched the button off.
    lastLabelAlpha = b.label->color.a;
    Step();
  }
  EXPECT_NEAR(t.Now() - answered, 1.0, 0.05);
  EXPECT_FALSE(b.choice->Object().ActiveSelf());
  // Button 2 was not clicked, yet it leaves along with the answer that was.
  EXPECT_FALSE(InUse(2).choice->Object().ActiveSelf());
  EXPECT_FALSE(b.choice->chosen);
  EXPECT_FALSE(b.choice->fadeOut);
  EXPECT_EQ(b.sprite->color, (engine::Color{1, 1, 1, 0}));
  // The label keeps the alpha the fade left it.
  EXPECT_EQ(b.label->color.a, lastLabelAlpha);
  // The last alpha seen is at most one frame's worth of fade.
  EXPECT_LE(lastLabelAlpha, 0.01f + 1e-4);
}

TEST_F(ChoiceButton, TurnsCyanUnderThePointerAndWhiteWhenItLeaves) {
  Build();
  Begin(1);
  Button& b = InUse(2);
  ASSERT_TRUE(RunUntil([&] { return !b.choice->fadeIn; }, 2));
  const float alpha = b.sprite->color.a;
  const engine::Color label = b.label->color;

  PointAt(b);
  Step();
  // Hovering keeps the alpha the fade-in ended on, which may lie just above 1; leaving sets it to
  // exactly 1.
  EXPECT_EQ(b.sprite->color, (engine::Color{0, 1, 1, alpha}));
  EXPECT_EQ(b.label->color, label);
  PointAway();
  Step();
  EXPECT_EQ(b.sprite->color, (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(b.label->color, label);
}

TEST_F(ChoiceButton, IgnoresThePointerWhileFadingIn) {
  Build();
  Begin(1);
  Button& b = InUse(1);
  Step(20);
  ASSERT_TRUE(b.choice->fadeIn);
  const engine::Color before = b.sprite->color;
  PointAt(b);
  Step();
  // The alpha keeps growing during this frame, so just the hue can be compared.
  EXPECT_EQ(Rgb(b.sprite->color, 0), Rgb(before, 0)) << "no hover colour while fading in";
  Click(b);
  EXPECT_TRUE(dialogue->questionUp) << "a click while fading in answers nothing";
  EXPECT_EQ(CountEvents("answer"), 0u);

  ASSERT_TRUE(RunUntil([&] { return !b.choice->fadeIn; }, 2));
  Click(b);
  EXPECT_FALSE(dialogue->questionUp);
  // One more story entry follows the answer within the two frames of the click, which makes the
  // answer the last but one.
  EXPECT_EQ(Story()[Story().size() - 2], "answer 1 1");
  // The pointer still rests on the button, and cyan has no red.
  EXPECT_EQ(b.sprite->color.r, 0) << "the click leaves it cyan";
}

TEST_F(ChoiceButton, IgnoresThePointerAfterAnAnswer) {
  Build();
  Begin(1);
  Answer(1);
  Button& other = InUse(2);
  // Answering with button 1 marks button 2 as chosen too, and that is what makes it deaf.
  ASSERT_TRUE(other.choice->chosen);
  const engine::Color before = other.sprite->color;
  PointAt(other);
  Step();
  EXPECT_EQ(Rgb(other.sprite->color, 0), Rgb(before, 0));
  Click(other);
  EXPECT_EQ(CountEvents("answer"), 1u);
}

TEST_F(ChoiceButton, ATapOnAnAnswerIsThatAnswerAloneAndNoStep) {
  Build();
  Begin(1);
  ASSERT_TRUE(RunUntil([&] { return !InUse(1).choice->fadeIn; }, 3));
  Button& b = InUse(1);
  engine::Camera* cam = engine::Camera::Active(S());
  ASSERT_NE(cam, nullptr);
  engine::Vec3 w = b.choice->Object().WorldPosition();
  t.Input().TouchDown(4, cam->WorldToScreen({w.x, w.y}, E().ScreenSize()));
  Step();
  // Checked while the finger is still down: the answer comes from the touch landing, not from its
  // release.
  EXPECT_EQ(CountEvents("answer"), 1u);
  EXPECT_TRUE(E().Actions().PointerPressClaimed());
  EXPECT_FALSE(E().Actions().StepLeft() || E().Actions().StepRight());
  t.Input().TouchUp(4);
  Step();
}

TEST_F(ChoiceButton, TheKeyboardsFocusAndNumberKeysAnswerInScreenOrder) {
  // The fixture's engine runs just physics and audio, so keyboard focus has to be added here.
  E().AddSystem(std::make_unique<engine::FocusSystem>());
  Build();
  Begin(1);
  ASSERT_TRUE(RunUntil([&] { return !InUse(1).choice->fadeIn && !InUse(2).choice->fadeIn; }, 3));
  // The focus mark (gold words) shows once a key is used; 2 answers with the second shown.
  t.Input().PressKey(engine::Key::Down);
  Step();
  t.Input().ReleaseKey(engine::Key::Down);
  int focused = 0;
  for (int k : {1, 2})
    if (InUse(k).label->color.b < 0.5f) focused = k;
  EXPECT_NE(focused, 0) << "no answer shows the focus";
  t.Input().PressKey(engine::Key::Alpha2);
  Step();
  EXPECT_EQ(CountEvents("answer"), 1u);
  engine::Vec2 p1 = InUse(1).choice->FocusPosition(), p2 = InUse(2).choice->FocusPosition();
  // Works out the expected order from the positions: with more than 4 between their heights the
  // higher button comes first, otherwise the left one does. The fixture builds its buttons in a
  // row at one height, the left-to-right case.
  bool oneFirst = std::abs(p1.y - p2.y) > 4 ? p1.y > p2.y : p1.x < p2.x;
  EXPECT_TRUE((oneFirst ? InUse(2) : InUse(1)).choice->chosen);
}

TEST_F(ChoiceButton, WithoutASpriteAnAnsweredButtonStillGoesAway) {
  Build();
  Button& b = buttonsC[0];
  b.choice->Object().SetActive(true);
  Step();
  // Cleared after the first frame, because that frame is when the button looks up its sprite.
  b.choice->spriteRenderer = nullptr;
  b.choice->fadeIn = true;
  Step();
  EXPECT_FALSE(b.choice->fadeIn);
  // With no alpha to count down, one frame is enough to end either fade.
  b.choice->fadeOut = true;
  b.choice->chosen = true;
  Step();
  EXPECT_FALSE(b.choice->Object().ActiveSelf());
  EXPECT_FALSE(b.choice->chosen);
}

}  // namespace
}  // namespace dialogue_test
