#pragma once
// The dialogue runner: plays the graph one branch at a time, hands each story beat to the
// director by node number, shows lines with the typewriter in the speaker's bubble with
// their voice, and offers answer buttons at questions. Also the line display and the
// camera switch.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {
struct Registries;
class TextLabel;
class AudioSource;
class AudioClip;
class Camera;
}  // namespace engine

namespace game {

class StoryLogic;
class Choice;
class MenuLogic;

class Dialogue : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  bool scriptInProgress = false;
  bool questionUp = false;
  int choiceMade = -1;
  StoryLogic* storyLogic = nullptr;
  engine::TextLabel* subtitles = nullptr;  // not read
  float placeholderTime = 2.0f;
  Choice* choice1 = nullptr;
  Choice* choice2 = nullptr;
  Choice* choice3 = nullptr;
  Choice* choice1c = nullptr;
  Choice* choice2c = nullptr;
  Choice* choice3c = nullptr;
  Choice* choice1f = nullptr;
  Choice* choice2f = nullptr;
  Choice* choice3f = nullptr;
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
  engine::TextLabel* subtitles1 = nullptr;
  engine::TextLabel* subtitles2 = nullptr;
  engine::TextLabel* subtitles1c = nullptr;
  engine::TextLabel* subtitles2c = nullptr;
  engine::TextLabel* subtitles1f = nullptr;
  engine::TextLabel* subtitles2f = nullptr;
  engine::SceneObject* speechBubble1 = nullptr;
  engine::SceneObject* speechBubble2 = nullptr;
  engine::SceneObject* speechBubble1c = nullptr;
  engine::SceneObject* speechBubble2c = nullptr;
  engine::SceneObject* speechBubble1f = nullptr;
  engine::SceneObject* speechBubble2f = nullptr;
  engine::Camera* camera1 = nullptr;
  engine::Camera* camera2 = nullptr;
  int currentCamera = 2;
  std::vector<engine::AudioClip*> voLines = std::vector<engine::AudioClip*>(180, nullptr);
  std::vector<engine::AudioClip*> voChoices = std::vector<engine::AudioClip*>(30, nullptr);
  MenuLogic* menuLogic = nullptr;
  const int lineSize = 26;
  // Runtime: a press asked for the line being typed to show at once.
  bool hurryLine = false;
  // Runtime: the frame of the last answer, whose click must not hurry the answer's line.
  long long answeredFrame = -1;

  void Fields(engine::FieldVisitor& f) override;
  void Awake() override;
  void Update() override;

  // Begins the branch at nodeNumber; a sequence that the caller starts and hosts.
  engine::Sequence Begin(int nodeNumber);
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
  };
  // The box the label measures a line in, for the camera in use.
  static engine::Vec2 LayoutBox(int camera);
  // preferred: the label's PreferredSize of s in LayoutBox(camera).
  static LineLayout LayOutLine(int camera, int nodeNumber, bool playerNode, const std::string& s,
                               engine::Vec2 preferred, bool ridavidHoldHands, bool vizerOnSwing);
  // The slot of voChoices voiced after answer (1 to 3, or 3/4 for no answer) at a question.
  static int AnswerVoiceSlot(int nodeNumber, int answer);
  // Places the shown answer buttons of the set in use side by side about the middle of
  // the three slots the scene gives them, so that two or one stand centred too.
  void CentreShownChoices();

 private:
  // Puts voice on the voice source and plays it, or stops the source for an empty slot.
  void PlayVoice(engine::AudioClip* voice);
  // Each button's slot as the scene placed it, remembered the first time it is centred.
  std::vector<std::pair<Choice*, float>> choiceSlotX_;
};

// Registers the dialogue runner, its speech bubbles and answer buttons.
void RegisterDialogue(engine::Registries& r);

}  // namespace game
