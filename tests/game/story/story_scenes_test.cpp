// The director's scenes: their prompts and panel widths, the fill rates they set, the waits
// that hold them, and what they leave switched on and off.
//
// Assertions marked "relies on" need a collaborator's own behaviour; the rest is the
// director's alone.

#include <cmath>
#include <vector>

#include "tests/game/story/story_fixture.h"

namespace story_test {
namespace {

using game::StoryLogic;

// --- prompts ---

struct PromptCase {
  const char* sceneName;
  StoryWorld::Scene scene;
  const char* text;
  float panelScale;  // kPanelStartScale where the prompt leaves the panel as it was
  float panelAlpha;  // a second after the prompt, while the player does nothing
};

// A scene with two prompts has a row for each, and every row runs in its own world. ILoveSnow
// expects a panel alpha of 0 because, started alone, it has no earlier prompt to bring the panel
// up, and the scene itself fades only the label.
const PromptCase kPrompts[] = {
    {"OffBench", &StoryLogic::OffBench, "Touch the screen and hold when you're ready",
     kPanelStartScale, 1},
    {"OffBench", &StoryLogic::OffBench, "Alternate between     and      to step", kPanelStartScale,
     1},
    // The second hint fades the label back in over the panel left from the first.
    {"ILoveSnow", &StoryLogic::ILoveSnow, "Don't rush. Tap the buttons at your own pace.",
     kPanelStartScale, 0},
    {"ThrowASnowball", &StoryLogic::ThrowASnowball, "Touch the screen and hold to make a snowball",
     1.05f, 1},
    {"ThrowASnowball", &StoryLogic::ThrowASnowball, "Throw a snowball by swiping right", 0.82f, 1},
    {"Swings", &StoryLogic::Swings, "Touch the screen and hold to get on the swings",
     kPanelStartScale, 1},
    {"Swings", &StoryLogic::Swings, "Swipe left and right to swing", 0.71f, 1},
    {"GetOffSwings", &StoryLogic::GetOffSwings, "Touch the screen and hold to get off the swings",
     1.06f, 1},
    {"ChillyHands1", &StoryLogic::ChillyHands1, "Get closer to Ridavid", 0.51f, 1},
    {"ChillyHands2", &StoryLogic::ChillyHands2, "Warm your hands by holding the side buttons",
     0.98f, 1},
    {"FromHeadToToe", &StoryLogic::FromHeadToToe, "Hold to hug Ridavid", 0.52f, 1},
    // The hug's second prompt keeps the panel of the first.
    {"FromHeadToToe", &StoryLogic::FromHeadToToe, "Don't let go", 0.52f, 1},
};

TEST(StoryScenePrompts, EachPromptShowsItsTextWithItsPanelWidth) {
  for (const auto& c : kPrompts) {
    // Scenes repeat in the table, so the failure trace needs the prompt's text as well as the
    // scene's name.
    SCOPED_TRACE(std::string(c.sceneName) + ": " + c.text);
    StoryWorld w;
    w.BuildAndStart();
    w.StartScene(c.scene);
    // PlayUntil makes the gestures the scene asks for, which is how a row reaches a second prompt.
    // The ASSERT ends the whole test on failure, since the panel checks below would otherwise
    // measure another prompt's panel.
    ASSERT_TRUE(w.PlayUntil([&] { return w.subs->text == c.text; }));
    EXPECT_NEAR(w.PanelScale(), c.panelScale, 1e-6);
    // Only the width follows the text; the panel's height has to stay at 1 for every prompt.
    EXPECT_FLOAT_EQ(w.subsBackground->Object().localScale.y, 1);
    ASSERT_FALSE(w.Prompts().empty());
    EXPECT_EQ(w.Prompts().back(), c.text);

    // The simulated player must stop here, or its next gesture could move the scene on and replace
    // the text during the wait. The 1.05 seconds let a one-second fade finish with a little to
    // spare.
    w.NoGestures();
    w.te.Run(1.05);
    EXPECT_EQ(w.subs->text, c.text);
    EXPECT_FLOAT_EQ(w.subs->FadeFactor(), 1);
    EXPECT_FLOAT_EQ(w.subsBackground->FadeFactor(), c.panelAlpha);
  }
}

struct RunCase {
  const char* sceneName;
  StoryWorld::Scene scene;
  std::vector<std::string> prompts;  // in the order they are shown
  // Names the one flag the scene must set: kAction stands for actionComplete and kPostAction for
  // postActionComplete. The test also requires the other flag to stay false, so a scene that sets
  // both fails.
  enum Flag { kAction, kPostAction } flag;
};

// Every scene played through with the gestures it asks for: the prompts it showed, in order,
// and the handshake flag it set.
TEST(StoryScenePrompts, EveryScenePlayedThroughShowsItsPromptsInOrderAndSetsItsFlag) {
  // An empty prompt list is an expectation too: such a scene must show no prompt at all from start
  // to end.
  const RunCase cases[] = {
      {"OffBench",
       &StoryLogic::OffBench,
       {"Touch the screen and hold when you're ready", "Alternate between     and      to step"},
       RunCase::kPostAction},
      {"ILoveSnow",
       &StoryLogic::ILoveSnow,
       {"Don't rush. Tap the buttons at your own pace."},
       RunCase::kAction},
      {"ThrowASnowball",
       &StoryLogic::ThrowASnowball,
       {"Touch the screen and hold to make a snowball", "Throw a snowball by swiping right"},
       RunCase::kAction},
      {"BeforeSwings", &StoryLogic::BeforeSwings, {}, RunCase::kAction},
      {"BeforeSwings2", &StoryLogic::BeforeSwings2, {}, RunCase::kPostAction},
      {"Swings",
       &StoryLogic::Swings,
       {"Touch the screen and hold to get on the swings", "Swipe left and right to swing"},
       RunCase::kAction},
      {"FinishingSwingsConversation",
       &StoryLogic::FinishingSwingsConversation,
       {},
       RunCase::kPostAction},
      {"GetOffSwings",
       &StoryLogic::GetOffSwings,
       {"Touch the screen and hold to get off the swings"},
       RunCase::kPostAction},
      {"ChillyHands1", &StoryLogic::ChillyHands1, {"Get closer to Ridavid"}, RunCase::kPostAction},
      {"ChillyHands2",
       &StoryLogic::ChillyHands2,
       {"Warm your hands by holding the side buttons"},
       RunCase::kPostAction},
      {"ChillyHands3", &StoryLogic::ChillyHands3, {}, RunCase::kPostAction},
      {"AskAboutFriends1", &StoryLogic::AskAboutFriends1, {}, RunCase::kPostAction},
      {"AskAboutFriends2", &StoryLogic::AskAboutFriends2, {}, RunCase::kPostAction},
      {"StopByWindow", &StoryLogic::StopByWindow, {}, RunCase::kPostAction},
      {"StopByTheDoor", &StoryLogic::StopByTheDoor, {}, RunCase::kPostAction},
      {"HoldHands",
       &StoryLogic::HoldHands,
       {"Touch the screen with two fingers to take his hands"},
       RunCase::kPostAction},
      {"FromHeadToToe",
       &StoryLogic::FromHeadToToe,
       {"Hold to hug Ridavid", "Don't let go"},
       RunCase::kPostAction},
  };
  // Prompts, started scenes and handshake flags build up in a world, so each row needs a new one;
  // otherwise an earlier scene's flag could satisfy or break a later row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sceneName);
    StoryWorld w;
    w.BuildAndStart();
    w.StartScene(c.scene);
    // Compares the whole list, so it also fails if starting the world had already started a scene,
    // or if this one started another at once.
    EXPECT_EQ(w.StartedScenes(), std::vector<std::string>{c.sceneName});
    ASSERT_TRUE(w.PlayUntil([&] { return w.Ended(c.sceneName); }));
    // Equality of the lists checks order and number together: a prompt shown twice or one too many
    // fails just as a missing one does.
    EXPECT_EQ(w.Prompts(), c.prompts);
    EXPECT_TRUE(c.flag == RunCase::kAction ? w.story->actionComplete : w.story->postActionComplete);
    EXPECT_FALSE(c.flag == RunCase::kAction ? w.story->postActionComplete
                                            : w.story->actionComplete);
  }
}

TEST_F(StoryTest, TheStepTutorialTextLeavesGapsForTheTwoShoePictures) {
  BuildAndStart();
  StartScene(&StoryLogic::OffBench);
  ASSERT_TRUE(PlayUntil([&] { return Prompts().size() == 2; }));
  // The words on both sides of the blanks are part of each search, so the number of blanks has to
  // match exactly. One blank more or fewer would move the text against the pictures laid over the
  // gaps.
  const std::string& t = subs->text;
  // Five blanks after "between", six after "and".
  EXPECT_NE(t.find("between     and"), std::string::npos);
  EXPECT_EQ(t.find("between      and"), std::string::npos);
  EXPECT_NE(t.find("and      to"), std::string::npos);
  EXPECT_EQ(t.find("and       to"), std::string::npos);
}

// --- fill rates ---

struct RateCase {
  const char* sceneName;
  StoryWorld::Scene scene;
  // With 0 the rate must be in place as soon as StartScene returns, before any frame has run. A
  // positive value also makes the test check that the rate is still untouched at the start.
  double secondsFirst;  // until the scene asks for the hold
  float rate;
  // Must not be null, because the test reads its first character to decide whether to add the note
  // to the trace.
  const char* reliesOn;  // a collaborator this row needs, or ""
};

TEST(StorySceneFillRates, EachHoldFillsTheCircleAtItsOwnRate) {
  const RateCase cases[] = {
      {"OffBench", &StoryLogic::OffBench, 0, 1.05f, ""},
      {"ThrowASnowball", &StoryLogic::ThrowASnowball, 1.05, 0.55f, ""},
      {"Swings", &StoryLogic::Swings, 0, 1.5f, ""},
      {"GetOffSwings", &StoryLogic::GetOffSwings, 0, 1.8f, ""},
      {"FromHeadToToe", &StoryLogic::FromHeadToToe, 0, 0.08f, ""},
      // Mode 4 brings its own rate.
      {"ChillyHands2", &StoryLogic::ChillyHands2, 0, 0.5f, "UIController::MouseEnable"},
  };
  // Differs from every rate in the table, so a scene that never sets its rate can't pass by
  // chance.
  const float kUntouched = 0.33f;
  for (const auto& c : cases) {
    // An empty reliesOn leaves just the scene's name. The last row reads "ChillyHands2 (relies on
    // UIController::MouseEnable)".
    SCOPED_TRACE(std::string(c.sceneName) + (*c.reliesOn ? " (relies on " : "") + c.reliesOn +
                 (*c.reliesOn ? ")" : ""));
    StoryWorld w;
    w.BuildAndStart();
    // Has to come after BuildAndStart and before StartScene, so that any change seen later is the
    // scene's doing.
    w.mouse->fillingRate = kUntouched;
    w.StartScene(c.scene);
    // ThrowASnowball alone takes this path: the rate is still 0.33 when the scene starts and 0.55
    // after 1.05 seconds, which shows that it is set with the request for the hold and not
    // earlier.
    if (c.secondsFirst > 0) {
      EXPECT_FLOAT_EQ(w.mouse->fillingRate, kUntouched);
      w.te.Run(c.secondsFirst);
    }
    EXPECT_FLOAT_EQ(w.mouse->fillingRate, c.rate);
  }
}

// --- music ---

struct MusicCase {
  const char* moment;
  // A plain function pointer, so the lambdas in the table can't capture anything and get their
  // world as the argument.
  void (*act)(StoryWorld&);
  std::vector<int> parts;
};

TEST(StorySceneMusic, EachMomentAsksForItsPartOfTheScore) {
  const MusicCase cases[] = {
      {"node 19 begins", [](StoryWorld& w) { w.story->CheckForStoryInteractions1(19); }, {3}},
      {"node 11 ends", [](StoryWorld& w) { w.story->CheckForStoryInteractions2(11); }, {2}},
      {"the swings",
       [](StoryWorld& w) {
         // The result of PlayUntil is not checked here; a scene that doesn't finish shows up as a
         // wrong list of parts.
         w.StartScene(&StoryLogic::Swings);
         w.PlayUntil([&] { return w.Ended("Swings"); });
       },
       {4}},
      {"node 90 ends", [](StoryWorld& w) { w.story->CheckForStoryInteractions2(90); }, {5}},
      {"the door",
       [](StoryWorld& w) {
         // Lets the door scene pass its wait for Vizer at once, since nobody plays gestures in
         // this row.
         w.story->hugCloseToRidavid = true;
         w.ridavid->StartSequence(w.story->StopByTheDoor());
       },
       {6}},
      {"the hug",
       [](StoryWorld& w) {
         w.StartScene(&StoryLogic::FromHeadToToe);
         w.PlayUntil([&] { return w.Ended("FromHeadToToe"); });
       },
       {0, 7}},  // the sting with the hug, part 7 after it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    StoryWorld w;
    w.BuildAndStart();
    c.act(w);
    // The list is read after a delay and compared whole, so a part that starts late is counted and
    // an unwanted extra one fails the row.
    w.te.Run(3.1);
    // Relies on MusicPlayer::PartPlay and FadeOutOn.
    EXPECT_EQ(w.MusicParts(), c.parts);
  }
}

TEST_F(StoryTest, TheMusicTheDoorAsksForBelongsToTheDirector) {
  BuildAndStart();
  // A part is playing: the next one waits for its seam.
  music->audioSource->clip = music->part5;
  music->audioSource->Play();
  story->hugCloseToRidavid = true;
  ridavid->StartSequence(story->StopByTheDoor());
  // Ridavid hosts the door scene, so this stops whatever still runs on him. If the request for
  // part 6 were hosted there too, it would be lost while waiting for the playing part, and the
  // list below would stay empty.
  ridavid->StopAllSequences();
  te.Run(4.5);
  // Relies on MusicPlayer::PartPlay.
  EXPECT_EQ(MusicParts(), std::vector<int>{6});
}

// --- the snow scenes ---

TEST_F(StoryTest, OffBenchGetsVizerUpAndHandsOverToTheStepInput) {
  BuildAndStart();
  StartScene(&StoryLogic::OffBench);
  te.Run(2);
  EXPECT_FALSE(story->postActionComplete);  // no time-out: she waits for the hold
  EXPECT_TRUE(story->introStuff->ActiveSelf());

  // Sets the flag a completed hold would raise. The single frame after it must be enough for the
  // scene to notice and start the sound.
  ui->mouseCircleFull = true;
  te.Step();
  EXPECT_EQ(vizer->audioSourceFootsteps->clip, vizer->benchOff);
  // Relies on AudioSource::Play.
  EXPECT_TRUE(vizer->audioSourceFootsteps->IsPlaying());
  // This wait and the next bracket the delay before the intro objects go: they are still there
  // after 0.45 seconds and gone after 0.55, which pins it to about half a second.
  te.Run(0.45);
  EXPECT_TRUE(story->introStuff->ActiveSelf());

  te.Run(0.1);
  EXPECT_FALSE(story->introStuff->ActiveSelf());
  EXPECT_TRUE(story->alternateButtonsUI->ActiveSelf());
  te.Step(2);
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_TRUE(ridavid->enabled);
  EXPECT_TRUE(Ended("OffBench"));
  // Relies on the runner's SwitchCamera, UIController::ShoesEnable and the UI toolkit's fades.
  EXPECT_EQ(dialogue->currentCamera, 1);
  EXPECT_TRUE(shoes->Object().ActiveSelf());
  te.Run(1);
  // The shoe indicator gives way to the tutorial's shoe pictures here; ILoveSnow later swaps them
  // back.
  EXPECT_FLOAT_EQ(shoeIndicator->FadeFactor(), 0);
  EXPECT_FLOAT_EQ(subs->FadeFactor(), 1);
  for (auto* image : alternateImages) EXPECT_FLOAT_EQ(image->FadeFactor(), 1);
}

TEST_F(StoryTest, TheTutorialShoesFadeInWithThePromptThoughTheirGroupStartsOff) {
  BuildAndStart();
  // Guards the premise. If the group were already on, the test would no longer show that the fade
  // works on pictures whose group was off when the scene began.
  ASSERT_FALSE(story->alternateButtonsUI->ActiveSelf());
  StartScene(&StoryLogic::OffBench);
  ui->mouseCircleFull = true;
  te.Step();
  te.Run(0.5);
  ASSERT_TRUE(story->alternateButtonsUI->ActiveSelf());
  // Looks at the pictures part of the way through their fade. The wide bounds allow for frame
  // timing but still exclude pictures that haven't started to fade in or that appeared at full
  // strength.
  te.Run(0.5);
  for (auto* image : alternateImages) {
    EXPECT_GT(image->FadeFactor(), 0.2f) << "fading in";
    EXPECT_LT(image->FadeFactor(), 0.8f) << "not there at once";
  }
}

TEST_F(StoryTest, ILoveSnowLetsTheLinesRunAndChangesTheHintBesideThem) {
  BuildAndStart();
  // ILoveSnow follows OffBench, which leaves this group on; started alone, the scene needs it set
  // by hand for the fade of the pictures to be seen.
  story->alternateButtonsUI->SetActive(true);
  StartScene(&StoryLogic::ILoveSnow);
  // The flag is up before any time has passed, so the dialogue doesn't wait for the hint. The
  // scene itself goes on for more than ten seconds after this.
  EXPECT_TRUE(story->actionComplete);
  // The waits add up from the start of the scene: no prompt at 5.4 seconds, the hint at 5.6, still
  // running at 10.4 and ended by 10.7. The last 1.1 seconds let the closing fades finish.
  te.Run(5.4);
  EXPECT_TRUE(Prompts().empty());
  te.Run(0.2);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Don't rush. Tap the buttons at your own pace."});
  te.Run(4.8);
  EXPECT_FALSE(Ended("ILoveSnow"));
  te.Run(0.3);
  EXPECT_TRUE(Ended("ILoveSnow"));
  te.Run(1.1);
  // Relies on the fades of the UI toolkit.
  EXPECT_FLOAT_EQ(subs->FadeFactor(), 0);
  EXPECT_FLOAT_EQ(subsBackground->FadeFactor(), 0);
  EXPECT_FLOAT_EQ(shoeIndicator->FadeFactor(), 1);
  for (auto* image : alternateImages) EXPECT_FLOAT_EQ(image->FadeFactor(), 0);
}

TEST_F(StoryTest, ILoveSnowFadesTheLabelAloneAndKeepsThePanelBehindTheSecondHint) {
  BuildAndStart();
  // A duration of 0 sets the fade at once. It stands in for the prompt that OffBench leaves on the
  // screen, so that the scene has a label and a panel to treat differently.
  subs->CrossFadeAlpha(1, 0);
  subsBackground->CrossFadeAlpha(1, 0);
  StartScene(&StoryLogic::ILoveSnow);
  te.Run(5.2);  // the label has faded out, the second hint not yet in
  // Relies on the fades of the UI toolkit.
  EXPECT_FLOAT_EQ(subs->FadeFactor(), 0);
  EXPECT_FLOAT_EQ(subsBackground->FadeFactor(), 1);
}

TEST_F(StoryTest, ThrowASnowballMakesItsSoundOnlyOnceTheCircleHasATenth) {
  BuildAndStart();
  StartScene(&StoryLogic::ThrowASnowball);
  // Relies on Ridavid::ChangeCurrentDistance.
  EXPECT_FLOAT_EQ(ridavid->currentDistance, 3.5f);
  te.Run(1.05);
  // The threshold includes its own value: 0.09 leaves the clip as it was, and 0.1 starts the sound
  // on the next frame.
  mouse->circle->SetFillAmount(0.09f);
  te.Step();
  EXPECT_NE(vizer->audioSourceFootsteps->clip, vizer->snowballMakeSound);
  mouse->circle->SetFillAmount(0.1f);
  te.Step();
  EXPECT_EQ(vizer->audioSourceFootsteps->clip, vizer->snowballMakeSound);

  ui->mouseCircleFull = true;
  te.Step();
  te.Run(1.05);
  EXPECT_EQ(Prompts().back(), "Throw a snowball by swiping right");
  ui->mouseSwangRight = true;
  te.Step();
  // The throw completes about two seconds after the swipe: not yet at 1.9, done by 2.05. Ridavid's
  // distance has changed from 3.5 to 2 by then.
  te.Run(1.9);
  EXPECT_FALSE(story->actionComplete);
  te.Run(0.15);
  EXPECT_TRUE(story->actionComplete);
  EXPECT_FLOAT_EQ(ridavid->currentDistance, 2);
}

TEST_F(StoryTest, ASwipeBeforeTheThrowIsAskedForDoesNotThrow) {
  BuildAndStart();
  StartScene(&StoryLogic::ThrowASnowball);
  ui->mouseSwangRight = true;  // too early
  te.Run(1.05);
  mouse->circle->SetFillAmount(1);
  ui->mouseCircleFull = true;
  te.Step();
  te.Run(1.05);
  // Longer than the roughly two seconds a throw needs to complete, so an early swipe wrongly
  // counted would have set the flag by now.
  te.Run(3);
  // Relies on UIController::MouseEnable, which clears the early swipe when it asks for one.
  EXPECT_FALSE(story->actionComplete);
  EXPECT_FALSE(Ended("ThrowASnowball"));
}

// --- the swings scenes ---

TEST_F(StoryTest, BeforeSwingsHoldsTheNodeForTwoSeconds) {
  BuildAndStart();
  StartScene(&StoryLogic::BeforeSwings);
  // Together with the next wait this brackets the pause: 1.95 seconds is too soon, 2.05 is enough.
  te.Run(1.95);
  EXPECT_FALSE(story->actionComplete);
  te.Run(0.1);
  EXPECT_TRUE(story->actionComplete);
}

TEST_F(StoryTest, SwingsGoesOnOnlyAfterTwoCountedLeftSwipes) {
  BuildAndStart();
  StartScene(&StoryLogic::Swings);
  EXPECT_EQ(subs->horizontalAlignment, "center");
  EXPECT_EQ(subs->verticalAlignment, "middle");
  EXPECT_FALSE(story->swings1->ActiveSelf());
  EXPECT_TRUE(story->swings21->ActiveSelf());
  EXPECT_TRUE(story->swings22->ActiveSelf());
  EXPECT_TRUE(story->swings3->ActiveSelf());

  // A full circle counts only after the circle has passed 0.55.
  ui->mouseCircleFull = true;
  // The full flag is already up, but 0.5 is below the 0.55 the scene waits for first, so three
  // frames bring no new prompt. At 0.6 both waits are met and one frame is enough.
  mouse->circle->SetFillAmount(0.5f);
  te.Step(3);
  EXPECT_EQ(Prompts().size(), 1u);
  mouse->circle->SetFillAmount(0.6f);
  te.Step();
  EXPECT_EQ(Prompts().back(), "Swipe left and right to swing");
  EXPECT_EQ(vizer->audioSourceFootsteps->clip, vizer->swingsOn);
  EXPECT_TRUE(music->fadeOutSwings);

  // The count is set directly instead of swiping. One swipe holds the scene however long it lasts;
  // the second lets it go on in the next frame.
  ui->swingsTutorial = 1;
  te.Run(2);
  EXPECT_FALSE(story->actionComplete);
  ui->swingsTutorial = 2;
  te.Step();
  EXPECT_TRUE(story->actionComplete);
  EXPECT_TRUE(Ended("Swings"));
  // The pair stay on the swings through node 53.
  EXPECT_TRUE(story->swings3->ActiveSelf());
  EXPECT_TRUE(story->swings21->ActiveSelf());
}

TEST_F(StoryTest, SwingsHoldDrainedBetweenItsTwoWaitsKeepsWaitingForAFullCircle) {
  BuildAndStart();
  StartScene(&StoryLogic::Swings);
  // Passes the first wait, for 0.55, while the full flag is still down, so the scene now stands at
  // its second wait.
  mouse->circle->SetFillAmount(0.6f);
  te.Step();
  mouse->circle->SetFillAmount(0.2f);  // let go: it drains
  te.Run(2);
  EXPECT_EQ(Prompts().size(), 1u);
  // The circle still shows 0.2 here. The scene goes on all the same, because the first wait is
  // behind it and isn't tested again once passed.
  ui->mouseCircleFull = true;
  te.Step();
  EXPECT_EQ(Prompts().size(), 2u);
}

TEST_F(StoryTest, FinishingSwingsConversationPausesThreeSeconds) {
  BuildAndStart();
  StartScene(&StoryLogic::FinishingSwingsConversation);
  te.Run(2.95);
  EXPECT_FALSE(story->postActionComplete);
  te.Run(0.1);
  EXPECT_TRUE(story->postActionComplete);
}

TEST_F(StoryTest, GetOffSwingsPutsTheSwingsBackAndRemovesTheBoxForGood) {
  BuildAndStart();
  // These four lines rebuild the state that Swings leaves behind, so the checks after the start
  // show what GetOffSwings itself changes.
  story->swings1->SetActive(false);
  story->swings21->SetActive(true);
  story->swings22->SetActive(true);
  story->swings3->SetActive(true);
  StartScene(&StoryLogic::GetOffSwings);
  EXPECT_TRUE(story->swings1->ActiveSelf());
  EXPECT_FALSE(story->swings21->ActiveSelf());
  EXPECT_FALSE(story->swings22->ActiveSelf());
  EXPECT_TRUE(story->swings3->ActiveSelf());

  ui->mouseCircleFull = true;
  // The comparison is strict: at exactly 0.8 a full circle isn't accepted, at 0.81 it is.
  mouse->circle->SetFillAmount(0.8f);  // not past 0.8 yet
  te.Step(3);
  EXPECT_FALSE(story->postActionComplete);
  mouse->circle->SetFillAmount(0.81f);
  te.Step();
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_FALSE(story->swings3->ActiveSelf());
  EXPECT_EQ(vizer->audioSourceFootsteps->clip, vizer->swingsOff);
  EXPECT_EQ(story->swingsBox, nullptr);
  te.Step();  // removals happen at the frame's end
  EXPECT_EQ(te.GetScene().FindObject("SwingsBox"), nullptr);

  // Getting off once more reaches no box that is gone.
  story->postActionComplete = false;
  StartScene(&StoryLogic::GetOffSwings);
  ASSERT_TRUE(PlayUntil([&] { return story->postActionComplete; }));
  te.Step();
}

// --- the cold hands scenes ---

TEST_F(StoryTest, ChillyHands1CountsOnlyACloseVizerAfterItHasBegun) {
  BuildAndStart();
  story->closeToRidavid = true;
  story->hugCloseToRidavid = true;  // she was close before the branch ended
  StartScene(&StoryLogic::ChillyHands1);
  // Both flags must be cleared at the start. A value left from before would otherwise meet the
  // wait at once and end the scene without the player coming closer.
  EXPECT_FALSE(story->closeToRidavid);
  EXPECT_FALSE(story->hugCloseToRidavid);
  EXPECT_TRUE(story->ridavidHoldHands);
  EXPECT_FLOAT_EQ(ridavid->acceptableDistance, 1.25f);
  te.Run(3);
  EXPECT_FALSE(story->postActionComplete);

  // Only this flag is raised, so it alone ends the wait. The scene then clears it again, leaving
  // nothing for a later wait to mistake for a new approach, and the acceptable distance drops from
  // 1.25 to 0.85.
  story->hugCloseToRidavid = true;
  te.Step();
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_FALSE(story->hugCloseToRidavid);
  EXPECT_FLOAT_EQ(ridavid->acceptableDistance, 0.85f);
  EXPECT_TRUE(story->ridavidHoldHands);
  EXPECT_TRUE(Ended("ChillyHands1"));
}

TEST_F(StoryTest, ChillyHandsTakeHandsAndThirdLetsGo) {
  BuildAndStart();
  StartScene(&StoryLogic::ChillyHands2);
  te.Run(1);
  EXPECT_FALSE(story->postActionComplete);
  ui->bothMouseButtonsHold = true;
  te.Step();
  EXPECT_TRUE(story->postActionComplete);
  te.Run(1.1);
  // Relies on the fades of the UI toolkit.
  for (auto* image : mittenImages) EXPECT_FLOAT_EQ(image->FadeFactor(), 0);

  // The second scene has already set this flag in the same world. It must be lowered, and the
  // hand-holding raised, for the third scene's effect to be visible.
  story->postActionComplete = false;
  story->ridavidHoldHands = true;
  StartScene(&StoryLogic::ChillyHands3);
  EXPECT_FALSE(story->ridavidHoldHands);
  EXPECT_TRUE(story->postActionComplete);
}

// --- the walk home ---

TEST_F(StoryTest, AskAboutFriends2AsksAgainUntilEveryNameIsCalled) {
  BuildAndStart();
  // The baseline for counting nodes. The first asking adds one sequence, node 92 waiting its turn;
  // the second must leave the total at that same number, as all names have been called and the
  // conversation may end.
  size_t sequencesBefore = te.GetScene().Sequences().Count();
  float ridavidX = ridavid->Object().WorldPosition().x;
  story->CheckForStoryInteractions2(92);
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_FLOAT_EQ(ridavid->Object().WorldPosition().x, ridavidX);
  // Relies on the runner's Begin: node 92 waits for the node that is still open.
  EXPECT_EQ(te.GetScene().Sequences().Count(), sequencesBefore + 1);

  story->postActionComplete = false;
  dialogue->allNamesCalled = true;
  story->CheckForStoryInteractions2(92);
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_EQ(te.GetScene().Sequences().Count(), sequencesBefore + 1);  // no new node
  // Relies on Ridavid::Respawn and the runner's SwitchCamera.
  EXPECT_FLOAT_EQ(ridavid->Object().WorldPosition().x, k90X);
  EXPECT_EQ(dialogue->currentCamera, 1);
}

TEST_F(StoryTest, Node92RepeatsThroughTheRunnerUntilAllNamesCalled) {
  // BuildAndStart would leave a node open and node 92 would wait behind it, so this test builds
  // the world and takes one step itself.
  Build();
  te.Step();
  story->StartSequence(dialogue->Begin(92));
  te.Step(5);
  // Relies on the runner's Begin: each asking of node 92 ends and begins the next.
  EXPECT_GE(Count(StartedScenes(), "AskAboutFriends2"), 3);

  dialogue->allNamesCalled = true;
  // Gives an asking already under way time to finish before the count is taken. The five further
  // frames would then raise it if the loop were still running.
  te.Step(3);
  int asked = Count(StartedScenes(), "AskAboutFriends2");
  te.Step(5);
  EXPECT_EQ(Count(StartedScenes(), "AskAboutFriends2"), asked);
  EXPECT_FALSE(dialogue->scriptInProgress);
  EXPECT_FLOAT_EQ(ridavid->Object().WorldPosition().x, k90X);
}

TEST_F(StoryTest, StopByWindowHoldsRidavidForSevenTenths) {
  BuildAndStart();
  ridavid->walking = true;
  StartScene(&StoryLogic::StopByWindow);
  EXPECT_FALSE(ridavid->walking);
  EXPECT_TRUE(ridavid->blockWalking);
  // Brackets the 0.7 seconds: Ridavid is still blocked at 0.65 and free at 0.75, and the flag
  // rises with his release.
  te.Run(0.65);
  EXPECT_TRUE(ridavid->blockWalking);
  EXPECT_FALSE(story->postActionComplete);
  te.Run(0.1);
  EXPECT_FALSE(ridavid->blockWalking);
  EXPECT_TRUE(story->postActionComplete);
}

TEST_F(StoryTest, StopByTheDoorFindsVizerAlreadyCloseAndGoesStraightOn) {
  BuildAndStart();
  story->closeToRidavid = true;
  story->hugCloseToRidavid = true;  // left over from earlier
  ridavid->walking = true;
  ridavid->StartSequence(story->StopByTheDoor());  // Ridavid hosts it
  // No frame has run since the start, so the whole scene passes in one go. That depends on
  // hugCloseToRidavid being left alone: the scene clears only closeToRidavid, unlike ChillyHands1,
  // which clears both.
  EXPECT_TRUE(Ended("StopByTheDoor"));
  EXPECT_FALSE(story->closeToRidavid);
  EXPECT_TRUE(story->hugCloseToRidavid);
  EXPECT_TRUE(story->ridavidHoldHands);
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_FALSE(ridavid->walking);
  EXPECT_FLOAT_EQ(ridavid->acceptableDistance, 1.25f);
  EXPECT_TRUE(music->fadeOutFinal);
  EXPECT_TRUE(myCamera->finalScene1);
}

TEST_F(StoryTest, StopByTheDoorWaitsForVizerWhenSheIsNotClose) {
  BuildAndStart();
  ridavid->StartSequence(story->StopByTheDoor());
  te.Run(2);
  EXPECT_FALSE(story->postActionComplete);
  EXPECT_FALSE(myCamera->finalScene1);
  story->hugCloseToRidavid = true;
  te.Step();
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_TRUE(myCamera->finalScene1);
}

TEST_F(StoryTest, TheNodeStopByTheDoorBeginsBelongsToTheDirector) {
  BuildAndStart();  // a node is still open: node 118 waits its turn
  story->hugCloseToRidavid = true;
  ridavid->StartSequence(story->StopByTheDoor());
  // Node 118 is waiting at this point. Hosted by Ridavid it would be stopped here and never begin;
  // lowering scriptInProgress next lets the surviving node take its turn.
  ridavid->StopAllSequences();
  dialogue->scriptInProgress = false;
  te.Step(2);
  // Relies on the runner's Begin: node 118 went on and its branch end started HoldHands.
  EXPECT_TRUE(Started("HoldHands"));
}

TEST_F(StoryTest, HoldHandsWaitsForBothButtonsAndFramesThePair) {
  BuildAndStart();
  // The door scene leaves this camera flag on. HoldHands must exchange it for finalScene11 and
  // leave finalScene2 to the hug.
  myCamera->finalScene1 = true;
  StartScene(&StoryLogic::HoldHands);
  te.Run(1);
  EXPECT_FALSE(story->postActionComplete);
  ui->bothMouseButtons = true;
  te.Step();
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_FALSE(myCamera->finalScene1);
  EXPECT_TRUE(myCamera->finalScene11);
  EXPECT_FALSE(myCamera->finalScene2);
  // Relies on the fades of the UI toolkit: the gesture picture was hidden at once.
  EXPECT_FLOAT_EQ(mousePicture->FadeFactor(), 0);
}

// Starts the hug and holds both buttons until it has begun ("Don't let go").
// promptSize, if given, receives the prompt's font size before the hug.
void StartHug(StoryWorld& w, float* promptSize = nullptr) {
  w.BuildAndStart();
  if (promptSize) *promptSize = w.subs->fontSize;
  // This flag and finalScene11 are raised beforehand so that the tests can see when the hug lowers
  // them.
  w.music->fadeOutFinal = true;
  w.myCamera->finalScene11 = true;
  w.StartScene(&StoryLogic::FromHeadToToe);
  w.te.Input().PressMouseButton(engine::kPrimaryButton);
  w.te.Input().PressMouseButton(engine::kSecondaryButton);
  w.te.Step();
  // The circle is set by hand, with a frame after each value, and the second prompt has to be up
  // by the frame after 0.08.
  w.mouse->circle->SetFillAmount(0.05f);
  w.te.Step();
  w.mouse->circle->SetFillAmount(0.08f);
  w.te.Step();
  ASSERT_FALSE(w.Prompts().empty());
  ASSERT_EQ(w.Prompts().back(), "Don't let go");
}

TEST_F(StoryTest, HoldingBothButtonsKeepsTheHugOn) {
  float promptSize = 0;
  StartHug(*this, &promptSize);
  EXPECT_FLOAT_EQ(subs->fontSize, promptSize) << "one style for every prompt";
  EXPECT_FALSE(myCamera->finalScene1);
  EXPECT_FALSE(myCamera->finalScene11);
  EXPECT_TRUE(myCamera->finalScene2);
  // With both buttons down, time alone doesn't end the hug.
  te.Run(10);
  EXPECT_FALSE(story->postActionComplete);
  EXPECT_FALSE(story->shade->ActiveSelf());
}

TEST(StoryHug, ReleasingEitherButtonEndsTheHugAndLeadsToTheEnding) {
  for (int button : {engine::kPrimaryButton, engine::kSecondaryButton}) {
    SCOPED_TRACE("released button " + std::to_string(button));
    StoryWorld w;
    StartHug(w);
    // Taken before the release, because the ending moves Vizer 10 back along z from wherever she
    // stands.
    float vizerZ = w.vizer->Object().localPosition.z;
    w.te.Input().ReleaseMouseButton(button);
    w.te.Step();
    EXPECT_TRUE(w.story->postActionComplete);
    EXPECT_TRUE(w.story->shade->ActiveSelf());
    EXPECT_FALSE(w.menu->cog->ActiveSelf());
    EXPECT_FALSE(w.menu->canPressEsc);
    EXPECT_FLOAT_EQ(w.vizer->Object().localPosition.z, vizerZ - 10);
    EXPECT_TRUE(w.music->fadeOutFinal);
    // The handshake flag rises on release, but the scene keeps running for about three more
    // seconds. Only then does it lower fadeOutFinal and end, as the waits of 2.95 and 0.1 seconds
    // show.
    EXPECT_FALSE(w.Ended("FromHeadToToe"));
    // The hug's hands and circle leave at once, its mitten panels fade out.
    EXPECT_FALSE(w.mouse->Object().ActiveSelf());
    EXPECT_FALSE(w.ui->bothMouseButtonsHoldEvent);

    w.te.Run(2.95);
    EXPECT_TRUE(w.music->fadeOutFinal);
    w.te.Run(0.1);
    EXPECT_FALSE(w.music->fadeOutFinal);
    EXPECT_TRUE(w.Ended("FromHeadToToe"));
    EXPECT_NEAR(w.shoes->leftPanel->FadeFactor(), 0, 1e-3);
    EXPECT_NEAR(w.shoes->rightMitten->FadeFactor(), 0, 1e-3);
    // Relies on the runner's SwitchCamera.
    EXPECT_EQ(w.dialogue->currentCamera, 2);
  }
}

TEST_F(StoryTest, TheHugAsksForPrimaryAndSecondaryNotTheMiddleButton) {
  BuildAndStart();
  StartScene(&StoryLogic::FromHeadToToe);
  te.Input().PressMouseButton(engine::kMiddleButton);
  // Far above the 0.08 that is enough in StartHug, so only the buttons can be holding the hug
  // back. Middle alone and middle with primary both fail; primary with secondary succeeds.
  mouse->circle->SetFillAmount(0.5f);
  te.Run(2);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Hold to hug Ridavid"});
  te.Input().PressMouseButton(engine::kPrimaryButton);
  te.Run(1);
  EXPECT_EQ(Prompts(), std::vector<std::string>{"Hold to hug Ridavid"});
  te.Input().PressMouseButton(engine::kSecondaryButton);
  te.Step(2);
  EXPECT_EQ(Prompts().back(), "Don't let go");
}

TEST(StoryHug, HoldFreeOnePressBeginsTheHugWhichEndsWhenItsCircleIsFull) {
  StoryWorld w;
  w.BuildAndStart();
  w.te.GetEngine().Config().holdFree = true;
  w.mouse->enabled = true;  // the gesture indicator's own circle, filling by itself
  w.music->fadeOutFinal = true;
  w.myCamera->finalScene11 = true;
  w.StartScene(&StoryLogic::FromHeadToToe);
  w.te.Step();
  w.te.Input().PressMouseButton(engine::kPrimaryButton);
  w.te.Input().PressMouseButton(engine::kSecondaryButton);
  w.te.Step();
  // Both buttons are up again before the hug begins. In the ordinary mode a release ends the hug,
  // so here the scene must take its hold from the earlier press and its end from the circle.
  w.te.Input().ReleaseMouseButton(engine::kPrimaryButton);
  w.te.Input().ReleaseMouseButton(engine::kSecondaryButton);
  ASSERT_TRUE(w.te.RunUntil(
      [&] { return !w.Prompts().empty() && w.Prompts().back() == "Don't let go"; }, 3))
      << "the press goes on holding for the player";
  EXPECT_FALSE(w.story->postActionComplete);
  ASSERT_TRUE(w.te.RunUntil([&] { return w.story->postActionComplete; }, 14))
      << "nobody lets go, so the full circle ends the hug";
}

}  // namespace
}  // namespace story_test
