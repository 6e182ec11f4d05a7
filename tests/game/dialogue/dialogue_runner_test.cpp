// The dialogue runner: creation, the handshake with the director, branches, questions and
// answers, the name rule, and the debug cut-short.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "tests/game/dialogue/dialogue_fixture.h"

namespace dialogue_test {
namespace {

using ::testing::ElementsAre;

class DialogueRunner : public DialogueFixture {
 protected:
  engine::DialogueNode& Current() { return engine::Dialogues(E()).Current(); }
  // Runs until the runner is idle again after the branch it is in.
  bool RunToIdle(double maxSeconds = 30) {
    return RunUntil([&] { return Idle(); }, maxSeconds);
  }
  // A clip of its own for every answer of the test story's questions.
  void GiveAnswersVoices() {
    for (int node : {1, 9, 30, 70, 71, 92, 110})
      for (int answer = 1; answer <= 4; ++answer)
        dialogue->answerVoice[{node, answer}] = Clip(0.05f * answer);
  }
  engine::AudioClip* AnswerClip(int node, int answer) {
    engine::AudioClip* clip = dialogue->AnswerVoice(node, answer);
    EXPECT_NE(clip, nullptr) << "node " << node << ", answer " << answer;
    return clip;
  }
};

// --- creation ---

TEST_F(DialogueRunner, AtCreationLoadsTheStoryAndOpensOnCameraTwo) {
  Build();
  EXPECT_TRUE(engine::Dialogues(E()).HasDialogue());
  EXPECT_EQ(engine::Dialogues(E()).Graph()->Name(), "Vizer_and_Ridavid");
  EXPECT_EQ(dialogue->storyLogic, story);
  EXPECT_EQ(dialogue->currentCamera, 2);
  EXPECT_FALSE(camera1->Object().ActiveSelf());
  EXPECT_TRUE(camera2->Object().ActiveSelf());
  EXPECT_EQ(dialogue->inUse.vizerLabel, dialogue->cameraSet2.vizerLabel);
  EXPECT_EQ(dialogue->inUse.choices[2], dialogue->cameraSet2.choices[2]);
}

TEST_F(DialogueRunner, AtCreationInDebugOpensOnCameraOneOverVizer) {
  Build({.debug = true, .characters = true});
  EXPECT_EQ(dialogue->menuLogic, menu);
  EXPECT_EQ(dialogue->currentCamera, 1);
  EXPECT_TRUE(camera1->Object().ActiveSelf());
  EXPECT_FALSE(camera2->Object().ActiveSelf());
  EXPECT_EQ(dialogue->inUse.ridavidBubble, dialogue->cameraSet1.ridavidBubble);
  // Vizer stands at (4, 1): the follow point is half a unit right of her and 3.2 above.
  engine::Vec3 p = camera1->Object().WorldPosition();
  EXPECT_FLOAT_EQ(p.x, 4.5f);
  EXPECT_FLOAT_EQ(p.y, 4.2f);
}

TEST_F(DialogueRunner, AtCreationPutsTheClickOnTheVoiceSourceWithoutPlayingIt) {
  engine::AudioClip* click = Clip(0.1f);
  Build({.beforeWake = [&] { dialogue->click = click; }});
  EXPECT_EQ(voice->clip, click);
  EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(DialogueRunner, ABrokenStoryGraphStopsTheStartWithItsFileAndLine) {
  try {
    Build({.root = TEST_FIXTURES_DIR "/dialogue/broken_story"});
    FAIL() << "the scene woke with a broken story graph";
  } catch (const engine::LoadError& e) {
    EXPECT_NE(e.File().find("Vizer_and_Ridavid.graph"), std::string::npos) << e.what();
    EXPECT_EQ(e.Line(), 6) << e.what();
  }
}

// --- the handshake with the director ---

TEST_F(DialogueRunner, ANodeWithoutARowPassesStraightThroughTheHandshake) {
  Build();
  Begin(12);
  // Steps 2 and 3 in one go: the director answers at once and the runner has taken the flag.
  EXPECT_TRUE(dialogue->scriptInProgress);
  EXPECT_EQ(dialogue->currentDialogueNumber, 12);
  EXPECT_FALSE(story->actionComplete);
  EXPECT_TRUE(dialogue->IsSequenceRunning(dialogue->currentSequence));
  EXPECT_THAT(Story(), ElementsAre("begin 12", "line 12 Ridavid: Cold?"));

  ASSERT_TRUE(RunUntilStory("end"));
  // Step 4: the director has answered the branch end at once; step 5 takes it next frame.
  EXPECT_TRUE(story->postActionComplete);
  EXPECT_TRUE(dialogue->scriptInProgress);
  Step();
  EXPECT_FALSE(story->postActionComplete);
  EXPECT_FALSE(dialogue->scriptInProgress);
  EXPECT_THAT(Story(),
              ElementsAre("begin 12", "line 12 Ridavid: Cold?", "line 13 Vizer: A bit.", "end 12"));
}

TEST_F(DialogueRunner, NodeNineteenActsWhenItBeginsAndWhenItsBranchEnds) {
  Build({.characters = true});
  dialogue->SwitchCamera(1);
  Begin(19);
  // When it begins: side object 0, camera 2, snow set 2 for set 1.
  EXPECT_TRUE(vizer->sideAnimators[0]->Object().ActiveSelf());
  EXPECT_EQ(dialogue->currentCamera, 2);
  EXPECT_FALSE(story->snowSet1->ActiveSelf());
  EXPECT_TRUE(story->snowSet2->ActiveSelf());
  EXPECT_FALSE(story->actionComplete);
  EXPECT_THAT(Story(), ElementsAre("begin 19", "line 19 Ridavid: Look, footprints."));

  ASSERT_TRUE(RunUntilStory("end"));
  // When its branch ends: Ridavid at the spawn point, camera 1 again.
  EXPECT_FLOAT_EQ(ridavid->Object().WorldPosition().x, story->spawnPoint19->WorldPosition().x);
  EXPECT_EQ(dialogue->currentCamera, 1);
  EXPECT_TRUE(dialogue->scriptInProgress);
  Step();
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(story->postActionComplete);
}

TEST_F(DialogueRunner, ABeginAtAnEndNodeShowsNoLineAndStillTellsTheDirectorBothTimes) {
  Build();
  Begin(20);
  EXPECT_THAT(Story(), ElementsAre("begin 20", "end 20"));
  Step();
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(story->actionComplete);
  EXPECT_FALSE(story->postActionComplete);
}

TEST_F(DialogueRunner, ANodeMissingFromTheGraphPlaysNoOtherBranch) {
  Build();
  Begin(12);
  ASSERT_TRUE(RunToIdle());
  Begin(777);
  Step();
  EXPECT_TRUE(Idle());
  std::vector<std::string> story = Story();
  EXPECT_THAT(std::vector<std::string>(story.end() - 2, story.end()),
              ElementsAre("begin 777", "end 777"));
}

TEST_F(DialogueRunner, BeginsThatArriveDuringABranchWaitAndNeverOverlap) {
  Build();
  Host* second = AnotherHost("SecondHost");
  Host* third = AnotherHost("ThirdHost");
  Begin(50);
  Begin(55, second);
  Begin(57, third);
  EXPECT_EQ(dialogue->currentDialogueNumber, 50);
  ASSERT_TRUE(RunUntil([&] { return CountEvents("branch-finished") == 3 && Idle(); }));

  // Each branch ends before the next begins; which waiting Begin goes first is not ordered.
  std::vector<std::string> order;
  for (const std::string& e : Story())
    if (e.rfind("begin", 0) == 0 || e.rfind("end", 0) == 0) order.push_back(e);
  ASSERT_EQ(order.size(), 6u);
  for (size_t k = 0; k < order.size(); k += 2) {
    EXPECT_EQ(order[k].substr(6), order[k + 1].substr(4)) << "branch " << order[k] << " overlapped";
  }
  EXPECT_EQ(order[0], "begin 50");
  std::vector<std::string> later{order[2], order[4]};
  std::sort(later.begin(), later.end());
  EXPECT_THAT(later, ElementsAre("begin 55", "begin 57"));
}

// --- questions ---

TEST_F(DialogueRunner, AQuestionIsAnsweredByAClickOnItsButton) {
  struct Case {
    int node;
    int button;
    int buttonsShown;
    std::string line;       // said after the answer
    std::string next;       // the next line of the branch
    int selectedLineIndex;  // written at player nodes only
  } cases[] = {
      {1, 1, 2, "Yes.", "line 2 Ridavid: Good.", 0},
      {1, 2, 2, "No.", "line 3 Ridavid: Pity.", 1},
      {9, 1, 2, "Sorry!", "end 9", 0},
      {9, 2, 2, "Never!", "end 9", 1},
      {30, 1, 3, "Left.", "line 31 Vizer: Off we go.", 0},
      {30, 3, 3, "Straight.", "line 31 Vizer: Off we go.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "node " << c.node << ", button " << c.button);
    Build();
    GiveAnswersVoices();
    Begin(c.node);
    ASSERT_TRUE(dialogue->questionUp);
    EXPECT_EQ(InUse(3).choice->Object().ActiveSelf(), c.buttonsShown == 3);
    Answer(c.button);

    EXPECT_FALSE(dialogue->questionUp);
    EXPECT_FALSE(shoes->automaticWalk);
    EXPECT_EQ(Current().number, c.node);
    EXPECT_EQ(Current().selectedLineIndex, c.selectedLineIndex);
    EXPECT_EQ(voice->clip, AnswerClip(c.node, c.button)) << "the voice of the answer's line";
    std::vector<std::string> story = Story();
    ASSERT_GE(story.size(), 2u);
    EXPECT_EQ(story[story.size() - 2],
              "answer " + std::to_string(c.node) + " " + std::to_string(c.button));
    EXPECT_EQ(story.back().rfind("line " + std::to_string(c.node) + " ", 0), 0u) << story.back();
    EXPECT_NE(story.back().find(": " + c.line), std::string::npos) << story.back();
    // Every shown button fades out and switches itself off.
    ASSERT_TRUE(RunUntil([&] { return !InUse(1).choice->Object().ActiveSelf(); }, 2));
    EXPECT_FALSE(InUse(2).choice->Object().ActiveSelf());
    EXPECT_FALSE(InUse(3).choice->Object().ActiveSelf());

    ASSERT_TRUE(RunUntilStory(c.next.substr(0, c.next.find(' ')) + " "));
    story = Story();
    EXPECT_EQ(story.back(), c.next);
  }
}

TEST_F(DialogueRunner, AQuestionShowsItsLabelsAndLetsVizerWalkByHerself) {
  Build();
  Begin(30);
  EXPECT_THAT(Story(), ElementsAre("begin 30", "question 30 [\"Left\",\"Right\",\"Straight\"]"));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_TRUE(InUse(k).choice->Object().ActiveSelf());
    EXPECT_TRUE(InUse(k).choice->fadeIn);
  }
  EXPECT_EQ(InUse(2).label->text, "Right");
  EXPECT_TRUE(shoes->automaticWalk);
  EXPECT_EQ(dialogue->inUse.vizerLabel->text, "");
  EXPECT_EQ(dialogue->inUse.ridavidLabel->text, "");
  EXPECT_EQ(dialogue->choiceMade, -1);
}

TEST_F(DialogueRunner, ANewBeginAnswersATwoButtonQuestionWithNoAnswer) {
  Build();
  GiveAnswersVoices();
  Begin(1);
  Run(1.5);
  ASSERT_TRUE(dialogue->questionUp);
  Host* area = AnotherHost("ScriptArea");
  Begin(50, area);
  // At once, before the new Begin waits: answer 3, the no-answer line, line index 2.
  EXPECT_FALSE(dialogue->questionUp);
  EXPECT_EQ(dialogue->choiceMade, 3);
  EXPECT_EQ(Current().selectedLineIndex, 2);
  ASSERT_TRUE(RunUntil([&] { return CountEvents("branch-finished") == 2; }));
  std::vector<std::string> story = Story();
  EXPECT_THAT(story, ElementsAre("begin 1", "question 1 [\"Yes\",\"No\"]", "answer 1 3",
                                 "line 1 Vizer: Hmm.", "line 4 Ridavid: Take your time.", "end 1",
                                 "begin 50", "line 50 Ridavid: First.", "end 50"));
}

TEST_F(DialogueRunner, ANewBeginAnswersAThreeButtonQuestionWithItsNoAnswerLine) {
  // Left open by the rules as written (no answer while button 3 is shown would leave both
  // branches waiting): it is taken as answer 4, the line after the third answer's.
  Build();
  GiveAnswersVoices();
  Begin(30);
  Begin(50, AnotherHost("ScriptArea"));
  EXPECT_EQ(dialogue->choiceMade, 4);
  EXPECT_FALSE(dialogue->nameChoiceZara || dialogue->nameChoiceRove || dialogue->nameChoiceRived);
  Step();
  EXPECT_EQ(voice->clip, AnswerClip(30, 4));
  ASSERT_TRUE(RunUntil([&] { return CountEvents("branch-finished") == 2; }));
  EXPECT_THAT(Story(), ElementsAre("begin 30", "question 30 [\"Left\",\"Right\",\"Straight\"]",
                                   "answer 30 4", "line 30 Ridavid: Here, then.",
                                   "line 31 Vizer: Off we go.", "end 30", "begin 50",
                                   "line 50 Ridavid: First.", "end 50"));
}

TEST_F(DialogueRunner, AnAnswerWithNoQuestionUpIsIgnored) {
  Build();
  dialogue->Chosen(2);
  EXPECT_EQ(dialogue->choiceMade, -1);
  Begin(1);
  Step(5);
  EXPECT_TRUE(dialogue->questionUp);
  EXPECT_EQ(CountEvents("answer"), 0u);
}

// --- the name rule ---

TEST_F(DialogueRunner, ThreeAskingsOfTheNamesQuestionHideTheNamesAlreadyGiven) {
  Build();
  // With classmatesOff the director leaves node 92 to the runner; this test asks it itself.
  story->classmatesOff = true;
  GiveAnswersVoices();
  struct Asking {
    int button;
    std::string buttons;
    std::vector<float> shownX;  // the shown buttons stand centred, left to right
  } askings[] = {
      {1, "[\"Zara\",\"Rove\",\"Rived\"]", {-3, 0, 3}},
      {2, "[\"Rove\",\"Rived\"]", {-1.5f, 1.5f}},
      {3, "[\"Rived\"]", {0}},
  };
  for (const Asking& a : askings) {
    SCOPED_TRACE(testing::Message() << "answer " << a.button);
    EXPECT_FALSE(dialogue->allNamesCalled);
    Begin(92);
    ASSERT_TRUE(dialogue->questionUp);
    EXPECT_EQ(Story().back(), "question 92 " + a.buttons);
    std::vector<float> shownX;
    for (game::Choice* c :
         {dialogue->inUse.choices[0], dialogue->inUse.choices[1], dialogue->inUse.choices[2]})
      if (c->Object().ActiveSelf()) shownX.push_back(c->Object().localPosition.x);
    EXPECT_EQ(shownX, a.shownX);
    Answer(a.button);
    EXPECT_EQ(voice->clip, AnswerClip(92, a.button));
    ASSERT_TRUE(RunToIdle());
  }
  EXPECT_TRUE(dialogue->nameChoiceZara && dialogue->nameChoiceRove && dialogue->nameChoiceRived);
  EXPECT_TRUE(dialogue->allNamesCalled);

  // From now on node 92 is a plain line.
  Begin(92);
  EXPECT_FALSE(dialogue->scriptInProgress)
      << "a names question begun after the last name waits a frame";
  ASSERT_TRUE(RunUntilStory("line"));
  EXPECT_EQ(Story().back(), "line 92 Vizer: Zara.");
  EXPECT_FALSE(dialogue->questionUp);
}

TEST_F(DialogueRunner, NoAnswerToTheNamesQuestionWithRivedHiddenSetsEveryName) {
  Build();
  story->classmatesOff = true;
  GiveAnswersVoices();
  Begin(92);
  Answer(3);
  ASSERT_TRUE(RunToIdle());
  ASSERT_TRUE(dialogue->nameChoiceRived);

  Begin(92);
  EXPECT_FALSE(InUse(3).choice->Object().ActiveSelf());
  Begin(50, AnotherHost("ScriptArea"));
  EXPECT_EQ(dialogue->choiceMade, 4);
  EXPECT_TRUE(dialogue->nameChoiceZara && dialogue->nameChoiceRove && dialogue->nameChoiceRived);
  Step();
  EXPECT_TRUE(dialogue->allNamesCalled);
  EXPECT_EQ(Story().back(), "line 92 Vizer: Nobody.");
  EXPECT_EQ(voice->clip, AnswerClip(92, 4));

  ASSERT_TRUE(RunUntilStory("begin 50"));
  Begin(1, AnotherHost("Later"));
  ASSERT_TRUE(RunUntilStory("begin 1"));
  EXPECT_EQ(Story().back(), "line 1 Vizer: Yes.") << "no question is asked any more";
}

TEST_F(DialogueRunner, AButtonHiddenByTheNameRuleComesBackAnswerable) {
  // Left open by the rules as written: marking a hidden button as chosen left it invisible
  // and deaf the next time it was shown. Only shown buttons are marked.
  Build();
  story->classmatesOff = true;
  Begin(92);
  Answer(1);  // Zara
  ASSERT_TRUE(RunToIdle());
  Begin(92);
  ASSERT_FALSE(InUse(1).choice->Object().ActiveSelf());
  Answer(2);  // Rove
  EXPECT_FALSE(InUse(1).choice->chosen);
  EXPECT_FALSE(InUse(1).choice->fadeOut);
  ASSERT_TRUE(RunToIdle());

  Begin(1);
  Answer(1);
  EXPECT_EQ(Story()[Story().size() - 2], "answer 1 1");
}

TEST_F(DialogueRunner, ANoAnswerDuringTheFadeInStillFadesTheButtonsOut) {
  Build();
  Begin(1);
  Step(10);  // the buttons are still fading in
  ASSERT_TRUE(InUse(1).choice->fadeIn);
  Begin(50, AnotherHost("ScriptArea"));
  ASSERT_TRUE(RunUntil([&] { return !InUse(1).choice->Object().ActiveSelf(); }, 2));
  EXPECT_FALSE(InUse(1).choice->chosen);
  ASSERT_TRUE(RunUntilStory("begin 50"));
  Begin(9, AnotherHost("Later"));
  ASSERT_TRUE(RunUntilStory("question 9"));
  Answer(2);
  EXPECT_EQ(Story()[Story().size() - 2], "answer 9 2");
}

TEST_F(DialogueRunner, AButtonAskedAgainWhileItFadesOutFadesBackIn) {
  // With a short hold the next question comes before the last answer's buttons are gone;
  // a button shown again starts a fresh fade-in instead of fighting its fade-out.
  Build({.beforeWake = [&] { dialogue->placeholderTime = 0.1f; }});
  Begin(70);
  Answer(1);
  ASSERT_TRUE(RunUntilStory("question 71", 2));
  Button& b = InUse(1);
  ASSERT_GT(b.sprite->color.a, 0.01f) << "the fade-out should still be running";
  EXPECT_TRUE(b.choice->fadeIn);
  EXPECT_FALSE(b.choice->fadeOut);
  EXPECT_FALSE(b.choice->chosen);
  Answer(2);
  EXPECT_EQ(Story()[Story().size() - 2], "answer 71 2");
}

TEST_F(DialogueRunner, AfterNodeOneHundredTenQuestionsArePlainLines) {
  Build();
  Begin(110);
  EXPECT_TRUE(dialogue->allNamesCalled);
  EXPECT_TRUE(story->classmatesOff);
  EXPECT_FALSE(dialogue->questionUp);
  EXPECT_THAT(Story(), ElementsAre("begin 110", "line 110 Vizer: Home soon."));
  ASSERT_TRUE(RunToIdle());
  Begin(9);
  EXPECT_EQ(Story().back(), "line 9 Vizer: Sorry!");
}

// --- voices and tags ---

TEST_F(DialogueRunner, APlainLineIsVoicedByTheClipOfItsNodeNumber) {
  Build();
  engine::AudioClip* line50 = Clip(0.2f);
  dialogue->lineVoice[50] = line50;
  Begin(50);
  EXPECT_EQ(voice->clip, line50);
  EXPECT_TRUE(voice->IsPlaying());
  ASSERT_TRUE(RunToIdle());
  Begin(55);  // a silent node
  EXPECT_EQ(voice->clip, nullptr);
  EXPECT_FALSE(voice->IsPlaying());
  ASSERT_TRUE(RunToIdle());
}

TEST_F(DialogueRunner, ATagDelaysItsLineByItsSeconds) {
  Build();
  Begin(40);
  const double begun = t.Now();
  EXPECT_THAT(Story(), ElementsAre("begin 40"));
  ASSERT_TRUE(RunUntilStory("line 40"));
  EXPECT_NEAR(t.Now() - begun, 2.5, kDt + 1e-6);

  // "-1" and an empty tag do not delay: each line starts in the frame the last one ended.
  for (const char* next : {"line 41", "line 42"}) {
    SCOPED_TRACE(next);
    ASSERT_TRUE(RunUntil([&] { return !dialogue->finishedTyping; }, 0.1));
    ASSERT_TRUE(RunUntil([&] { return dialogue->finishedTyping; }));
    const double ended = t.Now();
    ASSERT_TRUE(RunUntilStory(next, 1));
    EXPECT_LE(t.Now() - ended, kDt + 1e-6);
  }
}

// --- the debug cut-short ---

TEST_F(DialogueRunner, SpaceInDebugEndsTheBranchWhileALineIsTyping) {
  Build({.debug = true});
  testing_support::LogCapture log;
  Begin(12);
  Step(3);
  ASSERT_FALSE(dialogue->finishedTyping);
  t.Input().PressKey(engine::Key::Space);
  Step();
  t.Input().ReleaseKey(engine::Key::Space);
  EXPECT_TRUE(log.Contains("SPACE"));
  EXPECT_EQ(Story().back(), "end 12");
  EXPECT_EQ(dialogue->inUse.ridavidLabel->text, "");
  EXPECT_FALSE(dialogue->IsSequenceRunning(dialogue->currentSequence));
  Step();
  EXPECT_TRUE(Idle());
  Run(3);
  EXPECT_EQ(Story().back(), "end 12") << "the cut branch said no more";
}

TEST_F(DialogueRunner, SpaceInDebugClosesAQuestionForGood) {
  Build({.debug = true});
  Begin(1);
  Run(1.5);
  t.Input().PressKey(engine::Key::Space);
  Step();
  t.Input().ReleaseKey(engine::Key::Space);
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(InUse(k).choice->Object().ActiveSelf());
  EXPECT_FALSE(dialogue->questionUp);
  EXPECT_EQ(dialogue->choiceMade, -1);
  ASSERT_TRUE(RunToIdle(1));

  // The next question waits for its own answer.
  Begin(9);
  Run(1.5);
  EXPECT_TRUE(dialogue->questionUp);
  EXPECT_EQ(Story().back(), "question 9 [\"Sorry\",\"Never\"]");
}

TEST_F(DialogueRunner, SpaceOutsideABranchTellsTheDirectorNothing) {
  Build({.debug = true});
  Begin(12);
  ASSERT_TRUE(RunToIdle());
  const size_t ends = CountEvents("branch-finished");
  t.Input().PressKey(engine::Key::Space);
  Step();
  t.Input().ReleaseKey(engine::Key::Space);
  EXPECT_EQ(CountEvents("branch-finished"), ends);
  EXPECT_FALSE(story->postActionComplete);
}

TEST_F(DialogueRunner, SpaceDoesNothingOutsideDebug) {
  Build();
  Begin(12);
  t.Input().PressKey(engine::Key::Space);
  Step();
  EXPECT_EQ(CountEvents("branch-finished"), 0u);
}

}  // namespace
}  // namespace dialogue_test
