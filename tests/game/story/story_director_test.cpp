// The story director itself: its scene fields, its set-up, the start of the script, both
// dispatchers, the handshake with the runner and the debug keys.
//
// Assertions marked "relies on" need a collaborator's own behaviour (the runner's Begin and
// camera switch, Ridavid's Respawn, Vizer's side objects, the overlay controller's switches);
// the rest is the director's alone.

#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "tests/game/story/story_fixture.h"

namespace story_test {
namespace {

// --- scene fields ---

class FieldNames : public engine::FieldVisitor {
 public:
  std::vector<std::string> names;
  void Value(const char* n, bool&) override { names.push_back(n); }
  void Value(const char* n, int&) override { names.push_back(n); }
  void Value(const char* n, float&) override { names.push_back(n); }
  void Value(const char* n, std::string&) override { names.push_back(n); }
  void Value(const char* n, engine::Vec2&) override { names.push_back(n); }
  void Value(const char* n, engine::Vec3&) override { names.push_back(n); }
  void Value(const char* n, engine::Color&) override { names.push_back(n); }
  void Value(const char* n, std::vector<int>&) override { names.push_back(n); }
  void Value(const char* n, std::vector<float>&) override { names.push_back(n); }
  void Value(const char* n, std::vector<std::string>&) override { names.push_back(n); }
  void Object(const char* n, SceneObject*&) override { names.push_back(n); }
  void Objects(const char* n, std::vector<SceneObject*>&) override { names.push_back(n); }
  void ComponentRef(const char* n, void*, ComponentAssign, engine::Component*,
                    const std::type_info&) override {
    names.push_back(n);
  }
  void ComponentRefs(const char* n, void*, size_t, void (*)(void*, size_t),
                     void* (*)(void*, size_t), ComponentAssign,
                     engine::Component* (*)(void*, size_t), const std::type_info&) override {
    names.push_back(n);
  }
  void AssetRef(const char* n, const std::type_info&, void*&) override { names.push_back(n); }
  void AssetRefs(const char* n, const std::type_info&, std::vector<void*>&) override {
    names.push_back(n);
  }
};

TEST(StoryDirectorFields, ListsTheSceneFieldsInDeclarationOrderAndNothingElse) {
  game::StoryLogic story;
  FieldNames f;
  story.Fields(f);
  // Found references and runtime flags are not stored with the scene.
  const std::vector<std::string> expected = {
      "subs",         "subsBackground",     "shade",
      "introStuff",   "spawnPointCloseUp",  "spawnPoint19",
      "spawnPoint52", "spawnPoint90",       "spawnPointF",
      "swingsBox",    "spawnPointDoor",     "spawnPointClock",
      "swings1",      "swings21",           "swings22",
      "swings3",      "snowSet1",           "snowSet2",
      "snowSet3",     "alternateButtonsUI", "mittensButtonsUI"};
  EXPECT_EQ(f.names, expected);
}

TEST(StoryDirectorFields, EveryFlagStartsFalseAndEveryReferenceEmpty) {
  game::StoryLogic s;
  for (bool flag : {s.closeToRidavid, s.hugCloseToRidavid, s.actionComplete, s.postActionComplete,
                    s.classmatesOff, s.ridavidHoldHands})
    EXPECT_FALSE(flag);
  EXPECT_EQ(s.dialogue, nullptr);
  EXPECT_EQ(s.uiController, nullptr);
  EXPECT_EQ(s.menuLogic, nullptr);
  EXPECT_EQ(s.subs, nullptr);
}

// --- set-up ---

// Its scenes may be asked for before its first frame: everything it keeps is there once it
// has woken.
TEST_F(StoryTest, HasEveryCollaboratorItKeepsOnceAwake) {
  Build();
  EXPECT_EQ(story->menuLogic, menu);
  EXPECT_EQ(story->shoesUI, shoes);
  EXPECT_EQ(story->dialogue, dialogue);
  EXPECT_EQ(story->uiController, ui);
  EXPECT_EQ(story->ridavid, ridavid);
  EXPECT_EQ(story->skeletonControl, rigs);
  EXPECT_EQ(story->musicPlayer, music);
}

TEST_F(StoryTest, HidesThePromptAndItsPanelAtOnceOnItsFirstFrame) {
  Build();
  te.Step();
  EXPECT_FLOAT_EQ(subs->FadeFactor(), 0);
  EXPECT_FLOAT_EQ(subsBackground->FadeFactor(), 0);
}

TEST_F(StoryTest, SaysOnceWhichSceneReferencesAreMissing) {
  Build();
  story->swings3 = nullptr;
  story->shade = nullptr;
  testing_support::LogCapture log;
  te.Step();
  ASSERT_TRUE(log.Contains("StoryLogic on World/Story is missing"));
  EXPECT_TRUE(log.Contains("shade, "));
  EXPECT_TRUE(log.Contains("swings3"));
  EXPECT_FALSE(log.Contains("swings21"));
  EXPECT_FALSE(log.Contains("the scene's"));
}

TEST(StoryDirectorSetUp, NamesTheCollaboratorsTheSceneLacks) {
  testing_support::TestEngine te;
  te.NewScene();
  te.Make<game::MenuLogic>("Menu")->enabled = false;
  auto* story = te.Make<game::StoryLogic>("Story");
  story->subs = te.Make<engine::TextLabel>("Subs");
  story->subsBackground = te.Make<engine::Image>("Panel");
  testing_support::LogCapture log;
  te.Step();
  EXPECT_TRUE(log.Contains("the scene's Dialogue"));
  EXPECT_TRUE(log.Contains("the scene's ShoesUI"));
  EXPECT_FALSE(log.Contains("the scene's MenuLogic"));
}

// A scene built without the prompt stops at the director's first frame with what to give it,
// instead of failing at the first prompt.
TEST(StoryDirectorSetUp, WithoutItsPromptLabelSaysWhatToGiveIt) {
  struct Broken : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  const engine::AssertHandler previous = engine::SetAssertHandler(
      [](const char* condition, const char*, int) { throw Broken(condition); });
  testing_support::TestEngine te;
  te.NewScene();
  te.Make<game::StoryLogic>("Story")->subsBackground = te.Make<engine::Image>("Panel");
  testing_support::LogCapture log;
  te.Step();
  engine::SetAssertHandler(previous);
  EXPECT_TRUE(log.Contains("give StoryLogic its prompt label (subs)"));
}

// --- BeginTheScript ---

TEST_F(StoryTest, BeginTheScriptWaitsTwoSecondsThenBeginsNodeZeroOnTheDirector) {
  Build(false);
  te.Step();
  // The menu's begin button hosts the script, as MenuLogic::BeginStory does.
  menu->StartSequence(story->BeginTheScript());
  EXPECT_TRUE(Started("BeginTheScript"));
  te.Run(1.9);
  EXPECT_FALSE(Ended("BeginTheScript"));
  EXPECT_FALSE(ridavid->enabled);

  // Keep node 0 waiting for its turn, then take the menu's sequences away: the node
  // sequence belongs to the director and goes on.
  dialogue->scriptInProgress = true;
  te.Run(0.2);
  EXPECT_TRUE(Ended("BeginTheScript"));
  menu->StopAllSequences();
  dialogue->scriptInProgress = false;
  te.Step(2);
  // Relies on the runner's Begin: node 0 is an end node in the test graph, so its branch
  // ends at once and the director gets Vizer off the bench.
  EXPECT_EQ(dialogue->currentDialogueNumber, 0);
  EXPECT_TRUE(Started("OffBench"));
}

TEST_F(StoryTest, BeginTheScriptInDebugStartsNoNodeButSwitchesStepsAndRidavidOn) {
  Build(true);
  te.Step();
  menu->StartSequence(story->BeginTheScript());
  EXPECT_TRUE(Ended("BeginTheScript"));
  EXPECT_TRUE(ridavid->enabled);
  ridavid->enabled = false;  // his walking is not under test here
  te.Run(3);
  EXPECT_EQ(StartedScenes(), std::vector<std::string>{"BeginTheScript"});
  EXPECT_FALSE(dialogue->scriptInProgress);
  // Relies on UIController::ShoesEnable.
  EXPECT_TRUE(shoes->Object().ActiveSelf());
}

// --- the dispatch tables ---

struct DispatchCase {
  int dispatcher;  // 1: a node begins; 2: its branch has finished
  int node;
  const char* scene;  // the scene it starts, or "" for none
  bool flagAtOnce;    // its handshake flag is set before the call returns
};

const DispatchCase kDispatch[] = {
    // A node begins.
    {1, 3, "ILoveSnow", true},  // the scene sets it in its first step
    {1, 7, "ThrowASnowball", false},
    {1, 19, "", true},
    {1, 45, "BeforeSwings", false},
    {1, 53, "Swings", false},
    {1, 90, "", true},
    {1, 110, "", true},
    {1, 0, "", true},
    {1, 12, "", true},
    {1, 92, "", true},
    {1, 118, "", true},
    {1, -1, "", true},
    // A branch has finished.
    {2, 0, "OffBench", false},
    {2, 11, "ChillyHands1", false},
    {2, 14, "ChillyHands2", false},
    {2, 17, "ChillyHands3", true},  // its only step
    {2, 19, "", true},
    {2, 45, "BeforeSwings2", true},
    {2, 53, "FinishingSwingsConversation", false},
    {2, 88, "GetOffSwings", false},
    {2, 90, "AskAboutFriends1", true},
    {2, 92, "AskAboutFriends2", true},
    {2, 112, "StopByWindow", false},
    {2, 118, "HoldHands", false},
    {2, 125, "FromHeadToToe", false},
    // Between the listed numbers, and numbers that act only when they begin.
    {2, 12, "", true},
    {2, 13, "", true},
    {2, 18, "", true},
    {2, 89, "", true},
    {2, 91, "", true},
    {2, 3, "", true},
    {2, 7, "", true},
    {2, 110, "", true},
    {2, 135, "", true},
};

TEST(StoryDirectorDispatch, EachNodeStartsItsSceneOrSetsItsFlagAtOnce) {
  for (const auto& c : kDispatch) {
    SCOPED_TRACE("dispatcher " + std::to_string(c.dispatcher) + ", node " + std::to_string(c.node));
    StoryWorld w;
    w.BuildAndStart();
    if (c.dispatcher == 1)
      w.story->CheckForStoryInteractions1(c.node);
    else
      w.story->CheckForStoryInteractions2(c.node);

    std::vector<std::string> expected;
    if (*c.scene) expected.push_back(c.scene);
    EXPECT_EQ(w.StartedScenes(), expected);
    bool& flag = c.dispatcher == 1 ? w.story->actionComplete : w.story->postActionComplete;
    bool& other = c.dispatcher == 1 ? w.story->postActionComplete : w.story->actionComplete;
    EXPECT_EQ(flag, c.flagAtOnce);
    EXPECT_FALSE(other);
  }
}

TEST_F(StoryTest, NodeElevenEndingLowersTheMusicBeforeTheColdHands) {
  BuildAndStart();
  music->audioSource->SetVolume(1);
  story->CheckForStoryInteractions2(11);
  EXPECT_TRUE(Started("ChillyHands1"));
  // Relies on MusicPlayer::FirstVolumeDown.
  EXPECT_FLOAT_EQ(music->audioSource->Volume(), 0.45f);
}

TEST_F(StoryTest, NodeNineteenActsWhenItBeginsAndAgainWhenItsBranchEnds) {
  BuildAndStart();
  story->CheckForStoryInteractions1(19);
  EXPECT_TRUE(story->actionComplete);
  EXPECT_FALSE(story->snowSet1->ActiveSelf());
  EXPECT_TRUE(story->snowSet2->ActiveSelf());
  EXPECT_FALSE(story->snowSet3->ActiveSelf());
  EXPECT_TRUE(StartedScenes().empty());
  // Relies on Vizer::ActivateSideObject and the runner's SwitchCamera.
  EXPECT_TRUE(sideObjects[0]->ActiveSelf());
  EXPECT_EQ(dialogue->currentCamera, 2);
  // Relies on MusicPlayer::PartPlay.
  EXPECT_EQ(MusicParts(), std::vector<int>{3});

  float gap = ridavid->Object().WorldPosition().x - vizer->Object().WorldPosition().x;
  story->CheckForStoryInteractions2(19);
  EXPECT_TRUE(story->postActionComplete);
  // Relies on Ridavid::Respawn and the runner's SwitchCamera.
  EXPECT_FLOAT_EQ(ridavid->Object().WorldPosition().x, k19X);
  EXPECT_FLOAT_EQ(vizer->Object().WorldPosition().x, k19X - gap);
  EXPECT_EQ(dialogue->currentCamera, 1);
}

TEST_F(StoryTest, NodeNinetyBeginningBringsTheThirdSnowAndSideObjectFive) {
  BuildAndStart();
  story->snowSet2->SetActive(true);
  story->snowSet1->SetActive(false);
  story->CheckForStoryInteractions1(90);
  EXPECT_TRUE(story->actionComplete);
  EXPECT_FALSE(story->snowSet2->ActiveSelf());
  EXPECT_TRUE(story->snowSet3->ActiveSelf());
  // Relies on Vizer::ActivateSideObject and the runner's SwitchCamera.
  EXPECT_TRUE(sideObjects[5]->ActiveSelf());
  EXPECT_EQ(dialogue->currentCamera, 2);
}

TEST_F(StoryTest, OnceNode110HasBegunTheEndOfNode92AsksNoMore) {
  BuildAndStart();
  story->CheckForStoryInteractions1(110);
  EXPECT_TRUE(story->classmatesOff);
  story->actionComplete = false;

  story->CheckForStoryInteractions2(92);
  EXPECT_TRUE(StartedScenes().empty());
  // The runner still waits for this flag at every branch end: it must not stall here.
  EXPECT_TRUE(story->postActionComplete);
}

// Whatever a beat's scene is, it sets the flag of the half it stands in, or the runner would
// wait for the other flag for ever.
TEST(StoryDirectorBeats, EveryScenePlayedFromItsBeatSetsThatHalfsFlag) {
  using Beat = game::StoryLogic::Beat;
  using Half = game::StoryLogic::BeatHalf;
  for (const Beat& beat : game::StoryLogic::Beats()) {
    for (const Half Beat::*half : {&Beat::beforeLines, &Beat::afterLines}) {
      if (!((beat.*half).scene)) continue;
      const bool before = half == &Beat::beforeLines;
      SCOPED_TRACE("node " + std::to_string(beat.node) + (before ? " begins" : " ends"));
      StoryWorld w;
      w.BuildAndStart();
      if (before)
        w.story->CheckForStoryInteractions1(beat.node);
      else
        w.story->CheckForStoryInteractions2(beat.node);
      bool& flag = before ? w.story->actionComplete : w.story->postActionComplete;
      bool& other = before ? w.story->postActionComplete : w.story->actionComplete;
      EXPECT_EQ(w.StartedScenes().size(), 1u);
      EXPECT_TRUE(w.PlayUntil([&] { return flag || other; }));
      EXPECT_TRUE(flag);
      EXPECT_FALSE(other);
    }
  }
}

// --- the handshake with the runner ---

TEST_F(StoryTest, ANodeWithoutARowPassesStraightThroughTheRunner) {
  Build();
  te.Step();
  story->StartSequence(dialogue->Begin(12));
  te.Step(2);
  // Relies on the runner's Begin: it cleared both flags that the director set at once.
  EXPECT_EQ(dialogue->currentDialogueNumber, 12);
  EXPECT_FALSE(dialogue->scriptInProgress);
  EXPECT_FALSE(story->actionComplete);
  EXPECT_FALSE(story->postActionComplete);
  EXPECT_TRUE(StartedScenes().empty());
}

// --- debug keys ---

struct KeyCase {
  bool debug;
  std::vector<engine::Key> keys;  // pressed in this order, all in one frame
  float ridavidX;
};

TEST(StoryDirectorDebugKeys, NumberKeysMoveRidavidToTheirPointsInKeyOrder) {
  using K = engine::Key;
  const float kStartX = 5;
  const KeyCase cases[] = {
      {false, {K::Alpha1}, kStartX},
      {false, {K::Alpha6}, kStartX},
      {true, {K::Alpha1}, kCloseUpX},
      {true, {K::Alpha2}, k19X},
      {true, {K::Alpha3}, kClockX},
      {true, {K::Alpha4}, k52X},
      {true, {K::Alpha5}, kFX},
      {true, {K::Alpha6}, kDoorX},
      // Two in one frame: both move him, in key order, so the higher key's point wins.
      {true, {K::Alpha2, K::Alpha5}, kFX},
      {true, {K::Alpha6, K::Alpha1}, kDoorX},
      // Keys outside the six do nothing.
      {true, {K::Alpha7}, kStartX},
      {true, {K::Alpha0}, kStartX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.debug ? "debug" : "no debug") + ", first key " +
                 std::to_string(static_cast<int>(c.keys.front())));
    StoryWorld w;
    w.Build(c.debug);
    w.te.Step();
    w.ridavid->Object().localPosition.x = kStartX;
    for (auto k : c.keys) w.te.Input().PressKey(k);
    w.te.Step();
    // Relies on Ridavid::Respawn for the keys that move him.
    EXPECT_FLOAT_EQ(w.ridavid->Object().WorldPosition().x, c.ridavidX);
    // They start nothing and change no flag.
    EXPECT_TRUE(w.StartedScenes().empty());
    EXPECT_FALSE(w.story->actionComplete);
    EXPECT_FALSE(w.story->postActionComplete);
  }
}

TEST_F(StoryTest, AHeldNumberKeyMovesRidavidOnlyOnTheFrameItGoesDown) {
  Build(true);
  te.Step();
  te.Input().PressKey(engine::Key::Alpha3);
  te.Step();
  ridavid->Object().localPosition.x = 1;
  te.Step(5);  // still held
  EXPECT_FLOAT_EQ(ridavid->Object().WorldPosition().x, 1);
}

}  // namespace
}  // namespace story_test
