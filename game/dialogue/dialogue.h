#pragma once
// The dialogue runner: plays the graph one branch at a time, hands each story beat to the
// director by node number, shows lines with the typewriter in the speaker's bubble with
// their voice, and offers answer buttons at questions. Also the line display and the
// camera switch.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "game/characters/talk_view.h"

namespace engine {
struct Registries;
class TextLabel;
class AudioSource;
class AudioClip;
class Camera;
}  // namespace engine

namespace game {

class NodeDirector;
class Choice;
class MenuLogic;

// What one camera shows of the dialogue: its answer buttons, Vizer's and Ridavid's labels
// and speech bubbles, and the camera itself. The runner uses one set at a time.
struct DialogueCameraSet {
  engine::Camera* camera = nullptr;
  std::array<Choice*, 3> choices{};  // answers 1 to 3
  engine::TextLabel* vizerLabel = nullptr;
  engine::TextLabel* ridavidLabel = nullptr;
  engine::SceneObject* vizerBubble = nullptr;
  engine::SceneObject* ridavidBubble = nullptr;

  engine::TextLabel* Label(bool vizer) const { return vizer ? vizerLabel : ridavidLabel; }
  engine::SceneObject* Bubble(bool vizer) const { return vizer ? vizerBubble : ridavidBubble; }
  // Every member is there; the scene must give all of them.
  bool Complete() const {
    for (const Choice* c : choices)
      if (!c) return false;
    return camera && vizerLabel && ridavidLabel && vizerBubble && ridavidBubble;
  }
};

class Dialogue : public engine::Component, public TalkView {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  // The longest voice a line may have, in seconds; the game's last some five.
  static constexpr double kLongestVoice = 60;
  bool scriptInProgress = false;
  bool questionUp = false;
  int choiceMade = -1;
  NodeDirector* storyLogic = nullptr;      // the scene's StoryLogic
  engine::TextLabel* subtitles = nullptr;  // not read
  float placeholderTime = 2.0f;
  engine::AudioSource* audioSource = nullptr;
  engine::AudioClip* click = nullptr;
  int currentDialogueNumber = 0;
  const float typeWait = 0.04f;
  bool finishedTyping = true;
  engine::SceneObject* movementObjects = nullptr;  // not read
  engine::SequenceHandle currentSequence;
  bool nameChoiceZara = false;
  bool nameChoiceRove = false;
  bool nameChoiceRived = false;
  bool allNamesCalled = false;
  // The scene's ...f fields and camera1 (the following camera), and its ...c fields and
  // camera2 (the fixed scene camera).
  DialogueCameraSet cameraSet1;
  DialogueCameraSet cameraSet2;
  // The set of the camera in use, swapped whole by SwitchCamera; empty before the first
  // (the runner switches as it wakes), complete after it.
  DialogueCameraSet inUse;
  int currentCamera = 2;
  // Where each node's voice is: the line's clip by node number, and at a question the clip
  // of what is said after each answer (1 to 3, and the no-answer line after the last).
  // "{node}" and "{answer}" stand for the numbers; an empty pattern voices nothing.
  std::string lineVoices;
  std::string answerVoices;
  // Nodes that speak without a voice: every other line's clip must be there.
  std::vector<int> silentNodes;
  // Bubbles of one width whatever their text, by node and camera: "NODE: WIDTH" each.
  std::vector<std::string> fixedBubbleWidths1;
  std::vector<std::string> fixedBubbleWidths2;
  // Runtime: the clips the patterns found, by node, and by (node, answer).
  std::map<int, engine::AudioClip*> lineVoice;
  std::map<std::pair<int, int>, engine::AudioClip*> answerVoice;
  MenuLogic* menuLogic = nullptr;
  const int lineSize = 26;
  // Runtime: a press asked for the line being typed to show at once.
  bool hurryLine = false;
  // Runtime: the frame of the last answer, whose click must not hurry the answer's line.
  long long answeredFrame = -1;

  void Fields(engine::FieldVisitor& f) override;
  void RequireFound(engine::Collaborators& need) const override;
  void Awake() override;
  void Update() override;

  // Begins the branch at nodeNumber; a sequence that the caller starts and hosts.
  engine::Sequence Begin(int nodeNumber);
  // What the characters see of the talk (TalkView).
  CameraView CameraInUse() const override { return static_cast<CameraView>(currentCamera); }
  bool TalkUnderway() const override { return scriptInProgress || questionUp; }
  engine::Sequence BeginRemark(RidavidRemark remark) override;
  // An answer: a button's number, or -1 for no answer.
  void Chosen(int i);
  // Ends the current branch at once (debug Space).
  void ConversationOver();
  void SwitchCamera(int camNum);
  // Shows the whole of the line being typed (a press); the line then holds and waits for
  // its voice as usual. Nothing while no line is typed.
  void HurryLine();
  // A press that hurries a line this frame: click, tap or Return, not on a button or an
  // answer, and not while a panel is over the story.
  bool LinePressed() const;

  // --- internal steps, public for tests ---
  void BranchFinished();
  engine::Sequence Continue();
  engine::Sequence ShowDialogue(std::string s);

  // Where a line goes for one camera: the label's preferred size of the text, the bubble's
  // scale and the height and sideways shift of label and bubble (local units of their
  // parents). Kept apart from ShowDialogue so the tables can be checked without a font.
  struct LineLayout {
    float textX = 0, textY = 0;
    float bubbleSizeX = 0, bubbleSizeY = 0;
    float yPosition = 0, xOffset = 0;
    // The bubble's scale at the player's text size: the sizes above times the text scale.
    engine::Vec2 bubbleScale;
  };
  // What a line is laid out from, beside its camera.
  struct LineToLay {
    bool vizer = true;  // the node's player flag
    std::string text;
    engine::Vec2 preferred;           // the label's PreferredSize of text in LayoutBox
    std::optional<float> fixedWidth;  // the node's fixed bubble width on this camera
    bool ridavidHoldHands = false;    // the director's ridavidHoldHands
    bool vizerOnSwing = false;        // the director's swings21 is active
    float textScale = 1;              // the player's text size (engine::TextScale)
  };
  // The box the label measures a line in, for the camera in use.
  static engine::Vec2 LayoutBox(int camera);
  static LineLayout LayOutLine(int camera, const LineToLay& line);
  // The node's fixed bubble width on the camera, from the scene's fixedBubbleWidths.
  std::optional<float> FixedBubbleWidth(int camera, int nodeNumber) const;
  // The clip said after answer (1 to 3, or 3/4 for no answer) at a question, or nullptr.
  engine::AudioClip* AnswerVoice(int nodeNumber, int answer) const;
  // The clip of the node's line, or nullptr for a silent node.
  engine::AudioClip* LineVoice(int nodeNumber) const;
  // Places the shown answer buttons of the set in use side by side about the middle of
  // the three slots the scene gives them, so that two or one stand centred too.
  void CentreShownChoices();

 private:
  // Puts voice on the voice source and plays it, or stops the source for an empty slot.
  void PlayVoice(engine::AudioClip* voice);
  // Whether voice can be played now (an empty slot can); where its file is still on its way,
  // the line waits, and the host hears that the game waits for it.
  bool VoiceHere(const engine::AudioClip* voice) const;
  // Finds every node's voices by the patterns; throws LoadError naming the node and the
  // file for one that is missing.
  void FindVoices();
  // Checks that the fixed bubble widths name nodes of the graph that speak.
  void CheckFixedWidths() const;
  std::map<int, float> fixedWidths1_, fixedWidths2_;
  // Each button's slot as the scene placed it, remembered the first time it is centred.
  std::vector<std::pair<Choice*, float>> choiceSlotX_;
  // What the director gave back for the branch that has ended; the next node waits for it.
  std::optional<engine::Until> afterBranch_;
};

// Registers the dialogue runner, its speech bubbles and answer buttons.
void RegisterDialogue(engine::Registries& r);

}  // namespace game
