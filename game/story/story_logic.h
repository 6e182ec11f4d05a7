#pragma once
// The story director: decides what happens at each story beat. The dialogue runner tells it
// every node it begins and every branch that ends; it answers at once or by starting one of
// its scenes (scripted sequences). What each node does is one row of its table of beats
// (story_beats.cpp). It owns the handshake flags, the prompt label and the closeness flags
// that Ridavid sets.

#include <span>
#include <string>

#include "engine/core/component.h"
#include "game/characters/walk_director.h"
#include "game/dialogue/node_director.h"
#include "game/story/player_wait.h"

namespace engine {
class TextLabel;
class Image;
class AudioClip;
}  // namespace engine

namespace game {

class ShoesUI;
class Dialogue;
class UIController;
class SkeletonControl;
class MusicPlayer;
class MenuLogic;
class Ridavid;
class Vizer;

class StoryLogic : public engine::Component, public NodeDirector, public WalkDirector {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  ShoesUI* shoesUI = nullptr;
  Dialogue* dialogue = nullptr;
  UIController* uiController = nullptr;
  SkeletonControl* skeletonControl = nullptr;
  MusicPlayer* musicPlayer = nullptr;
  MenuLogic* menuLogic = nullptr;
  engine::TextLabel* subs = nullptr;        // the prompt label
  engine::Image* subsBackground = nullptr;  // the panel behind the prompt
  bool closeToRidavid = false;
  bool hugCloseToRidavid = false;
  bool actionComplete = false;
  bool postActionComplete = false;
  engine::SceneObject* shade = nullptr;
  engine::SceneObject* introStuff = nullptr;
  Ridavid* ridavid = nullptr;
  bool classmatesOff = false;
  engine::SceneObject* spawnPointCloseUp = nullptr;
  engine::SceneObject* spawnPoint19 = nullptr;
  engine::SceneObject* spawnPoint52 = nullptr;
  engine::SceneObject* spawnPoint90 = nullptr;
  engine::SceneObject* spawnPointF = nullptr;
  engine::SceneObject* swingsBox = nullptr;
  engine::SceneObject* spawnPointDoor = nullptr;
  engine::SceneObject* spawnPointClock = nullptr;
  engine::SceneObject* swings1 = nullptr;
  engine::SceneObject* swings21 = nullptr;
  engine::SceneObject* swings22 = nullptr;
  engine::SceneObject* swings3 = nullptr;
  engine::SceneObject* snowSet1 = nullptr;
  engine::SceneObject* snowSet2 = nullptr;
  engine::SceneObject* snowSet3 = nullptr;
  engine::SceneObject* alternateButtonsUI = nullptr;
  engine::SceneObject* mittensButtonsUI = nullptr;
  bool ridavidHoldHands = false;
  // What the running scene waits for the player to do, where its prompt leaves it unsaid;
  // the idle cues read it. None between scenes.
  PlayerWait playerWait = PlayerWait::None;

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // Started by the menu's begin action (hosted by the menu logic).
  engine::Sequence BeginTheScript();
  // A node begins (before any of its lines): its beat's first half; actionComplete follows.
  void CheckForStoryInteractions1(int i);
  // A branch has finished; i is the node that began it: its beat's second half;
  // postActionComplete follows.
  void CheckForStoryInteractions2(int i);

  // --- what the dialogue runner asks of the director (NodeDirector) ---
  // Each half of the beat, and the wait for its handshake flag, which the wait lowers again
  // as it ends.
  engine::Until BeforeLines(int node) override;
  engine::Until AfterBranch(int node) override;
  bool RidavidHoldsHands() const override { return ridavidHoldHands; }
  bool VizerOnSwing() const override;
  bool InSwingsScene() const override;

  // --- what Ridavid tells the director (WalkDirector) ---
  void VizerCameClose() override { closeToRidavid = true; }
  bool VizerHasComeClose() const override { return closeToRidavid; }
  void VizerWithinHug(bool within) override { hugCloseToRidavid = within; }

  // One half of a beat, in this order: an action done at once, then a scene started (unless
  // the flag named by `unless` is up). A half that starts no scene sets its handshake flag
  // when the action is done; a scene sets it itself, where its story says.
  struct BeatHalf {
    void (StoryLogic::*act)() = nullptr;
    engine::Sequence (StoryLogic::*scene)() = nullptr;
    bool StoryLogic::*unless = nullptr;
  };
  // A story beat: what the director does when the node begins, before its lines, and when
  // the branch it began has finished. A node without a row does nothing in either half.
  struct Beat {
    int node;
    BeatHalf beforeLines;
    BeatHalf afterLines;
  };
  static std::span<const Beat> Beats();

  // Started by Ridavid when he reaches the house (hosted by Ridavid).
  engine::Sequence StopByTheDoor() override;

  // --- the scenes ---
  engine::Sequence OffBench();
  engine::Sequence ILoveSnow();
  engine::Sequence ThrowASnowball();
  engine::Sequence BeforeSwings();
  engine::Sequence BeforeSwings2();
  engine::Sequence Swings();
  engine::Sequence FinishingSwingsConversation();
  engine::Sequence GetOffSwings();
  engine::Sequence ChillyHands1();
  engine::Sequence ChillyHands2();
  engine::Sequence ChillyHands3();
  engine::Sequence AskAboutFriends1();
  engine::Sequence AskAboutFriends2();
  engine::Sequence StopByWindow();
  engine::Sequence HoldHands();
  engine::Sequence FromHeadToToe();

 private:
  // --- the beats' actions at once (story_beats.cpp) ---
  void ColdHandsEnd();
  void FootprintsBegin();
  void FootprintsEnd();
  void WhoToTellBegin();
  void NearlyHomeBegin();
  // Does one half of node i's beat; done is the half's handshake flag.
  void RunBeatHalf(BeatHalf StoryLogic::Beat::*half, int i, bool& done);

  // --- building blocks the scenes share ---
  // (Each scene's first line, co_await TraceAs("Name"), marks its start and end in the
  // trace, so a stalled story shows where.)

  // Begins node n of the dialogue; the director hosts the node sequence.
  void BeginNode(int n);
  // Asks the music player for the next part; the director hosts the music sequence.
  void PlayPart(engine::AudioClip* part);

  // The prompt: its text (written to the trace), the panel's width, and fading both.
  void SetPromptText(const std::string& text);
  void SetPanelScale(float w);
  void FadeBoth(float alpha, float duration);
  // Fades every image of an active group (images below switched-off objects are left alone).
  static void FadeImages(engine::SceneObject* group, float alpha, float duration);

  // Plays one of Vizer's one-off clips where she plays them (Vizer::PlayEffect).
  void PlayVizerClip(engine::AudioClip* Vizer::*clip);
  // Fades the shoe indicator (the raw image on the step input's object) and the picture of
  // the gesture indicator (the image on its object).
  void FadeShoeIndicator(float alpha, float duration);
  void FadeHoldInputImage(float alpha, float duration);
  float CircleFill() const;
  bool BothButtonsHeld() const;
};

}  // namespace game
