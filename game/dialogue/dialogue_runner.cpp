// The dialogue runner: creation, the node sequence that hands each story beat to the
// director, the node walker, answers, and the ends of branches.
//
// Sections: set-up · Begin · the node walker · answers · ends of branches.

#include <charconv>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/required_fields.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/render/camera.h"
#include "engine/text/text_label.h"
#include "game/audio_camera/my_camera.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"
#include "game/story/story_nodes.h"

namespace game {

namespace {

constexpr const char* kStoryDialogue = "Vizer_and_Ridavid";
using nodes::kNamesQuestion;
using nodes::kNearlyHome;

void SetText(engine::TextLabel* label, const std::string& s) {
  if (label) label->text = s;
}

// The button's label: the first text label on the button or below it.
engine::TextLabel* LabelOf(Choice* c) {
  return c ? c->Object().GetComponentInChildren<engine::TextLabel>() : nullptr;
}

bool IsShown(const Choice* c) { return c && c->Object().ActiveSelf(); }

void Hide(Choice* c) {
  if (c) c->Object().SetActive(false);
}

// Shows a button for a new question. A button shown again before its last fade-out has
// ended starts afresh: with both fades on at once it would stay invisible and deaf.
void Show(Choice* c, const std::vector<std::string>& labels, size_t index) {
  if (!c) return;
  c->Object().SetActive(true);
  SetText(LabelOf(c), index < labels.size() ? labels[index] : std::string());
  c->fadeIn = true;
  c->fadeOut = false;
  c->chosen = false;
}

// Marks a shown button as answered. Its fade-in gives way to the fade-out, for the same
// reason as above (no answer can arrive while the buttons are still fading in).
void MarkChosen(Choice* c) {
  if (!IsShown(c)) return;
  c->fadeIn = false;
  c->fadeOut = true;
  c->chosen = true;
}

std::string LineAt(const engine::DialogueNode& node, int index) {
  if (index < 0 || index >= static_cast<int>(node.lines.size())) return {};
  return node.lines[index];
}

engine::AudioClip* ClipAt(const std::vector<engine::AudioClip*>& clips, int index) {
  if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
  return clips[index];
}

// Seconds to wait before a line: the tag as a decimal number; empty, negative or
// unreadable tags wait no time.
double TagSeconds(const std::string& tag) {
  if (tag.empty()) return 0;
  double seconds = 0;
  const char* end = tag.data() + tag.size();
  auto [ptr, ec] = std::from_chars(tag.data(), end, seconds, std::chars_format::fixed);
  if (ec != std::errc() || ptr != end) return 0;
  return seconds > 0 ? seconds : 0;
}

}  // namespace

// --- set-up ---

void Dialogue::Fields(engine::FieldVisitor& f) {
  f("subtitles", subtitles);
  f("placeholderTime", placeholderTime);
  f("choice1c", choice1c);
  f("choice2c", choice2c);
  f("choice3c", choice3c);
  f("choice1f", choice1f);
  f("choice2f", choice2f);
  f("choice3f", choice3f);
  f("audioSource", audioSource);
  f("click", click);
  f("movementObjects", movementObjects);
  f("subtitles1c", subtitles1c);
  f("subtitles2c", subtitles2c);
  f("subtitles1f", subtitles1f);
  f("subtitles2f", subtitles2f);
  f("speechBubble1c", speechBubble1c);
  f("speechBubble2c", speechBubble2c);
  f("speechBubble1f", speechBubble1f);
  f("speechBubble2f", speechBubble2f);
  f("camera1", camera1);
  f("camera2", camera2);
  f("voLines", voLines);
  f("voChoices", voChoices);
  // Without them a question waits for an answer that cannot be given.
  engine::RequireReferences(
      f, *this, {"choice1c", "choice2c", "choice3c", "choice1f", "choice2f", "choice3f"});
}

void Dialogue::Awake() {
  // A bad or missing graph is the writer's fault: the LoadError names file and line and
  // ends the start of the game.
  engine::Dialogues(GetEngine()).LoadDialogue(kStoryDialogue);
  storyLogic = Find<StoryLogic>();
  menuLogic = Find<MenuLogic>();
  if (!storyLogic)
    engine::Log("Dialogue: the scene has no StoryLogic; nodes begin without story actions");
  if (audioSource) audioSource->clip = click;
  if (camera1) {
    if (auto* follower = camera1->Object().GetComponent<MyCamera>()) follower->FixMainCamera();
  }
  SwitchCamera(menuLogic && menuLogic->inDebug ? 1 : 2);
}

void Dialogue::Update() {
  if (menuLogic && menuLogic->inDebug && Input().GetKeyDown(engine::Key::Space)) {
    engine::Log("SPACE");
    ConversationOver();
  }
  if (!finishedTyping && LinePressed()) HurryLine();
}

// --- Begin ---

engine::Sequence Dialogue::Begin(int nodeNumber) {
  if (questionUp) Chosen(-1);
  if (nodeNumber == kNearlyHome) allNamesCalled = true;
  if (nodeNumber == kNamesQuestion && allNamesCalled) co_await engine::NextFrame();
  co_await engine::Until([this] { return !scriptInProgress; });

  // From here to the first wait nothing else runs, so this Begin alone claims the runner.
  const bool jumped = engine::Dialogues(GetEngine()).JumpToNode(nodeNumber);
  currentDialogueNumber = nodeNumber;
  scriptInProgress = true;
  GetEngine().GetTrace().Write("node-begin", {{"node", nodeNumber}});
  // The first half of the node's beat (StoryLogic::Beats); the lines wait until it is done.
  if (storyLogic) storyLogic->CheckForStoryInteractions1(nodeNumber);

  co_await engine::Until([this] { return !storyLogic || storyLogic->actionComplete; });
  if (storyLogic) storyLogic->actionComplete = false;
  if (jumped) {
    currentSequence = StartSequence(Continue().Named("Continue"));
  } else {
    // The graph has no such node (the runtime has said so): walking on from whatever node
    // was current would play another branch's lines. The director still gets its end.
    BranchFinished();
  }

  // The branch's end (BranchFinished) runs the beat's second half; the next Begin waits for it.
  co_await engine::Until([this] { return !storyLogic || storyLogic->postActionComplete; });
  if (storyLogic) storyLogic->postActionComplete = false;
  scriptInProgress = false;
}

// --- the node walker ---

engine::Sequence Dialogue::Continue() {
  engine::DialogueRuntime& runtime = engine::Dialogues(GetEngine());
  for (;;) {
    // Node data is read afresh after every wait: the dialogue may have been closed meanwhile,
    // and the runtime then shows a stand-in end node.
    const engine::DialogueNode& node = runtime.Current();
    if (node.isEnd) {
      BranchFinished();
      co_return;
    }
    const int number = node.number;

    if (node.lines.size() >= 2 && !allNamesCalled) {
      questionUp = true;
      if (auto* shoes = Find<ShoesUI>()) shoes->AutomaticWalk(true);
      Show(choice1, node.extraStrings, 0);
      Show(choice2, node.extraStrings, 1);
      if (node.lines.size() > 3) Show(choice3, node.extraStrings, 2);
      if (number == kNamesQuestion) {
        if (nameChoiceZara) Hide(choice1);
        if (nameChoiceRove) Hide(choice2);
        if (nameChoiceRived) Hide(choice3);
      }
      CentreShownChoices();
      std::vector<std::string> shown;
      for (Choice* c : {choice1, choice2, choice3}) {
        if (!IsShown(c)) continue;
        engine::TextLabel* label = LabelOf(c);
        shown.push_back(label ? label->text : std::string());
      }
      GetEngine().GetTrace().Write("question", {{"node", number}, {"buttons", shown}});
      SetText(subtitles1, "");
      SetText(subtitles2, "");

      co_await engine::Until([this] {
        return choiceMade != -1 || (nameChoiceZara && nameChoiceRove && nameChoiceRived);
      });
      if (number == kNamesQuestion) {
        if (choiceMade == 1) nameChoiceZara = true;
        if (choiceMade == 2) nameChoiceRove = true;
        if (choiceMade == 3) nameChoiceRived = true;
      }
      if (nameChoiceZara && nameChoiceRove && nameChoiceRived) allNamesCalled = true;

      finishedTyping = false;
      StartSequence(ShowDialogue(LineAt(runtime.Current(), choiceMade - 1)).Named("ShowDialogue"));
      PlayVoice(ClipAt(voChoices, AnswerVoiceSlot(number, choiceMade)));
      co_await engine::Until(
          [this] { return !(audioSource && audioSource->IsPlaying()) && finishedTyping; });
      choiceMade = -1;
      runtime.Advance();
      continue;
    }

    finishedTyping = false;
    const std::string line = LineAt(node, 0);
    const double delay = TagSeconds(node.tag);
    if (delay > 0) co_await engine::Seconds(delay);
    StartSequence(ShowDialogue(line).Named("ShowDialogue"));
    PlayVoice(ClipAt(voLines, number));
    co_await engine::Until(
        [this] { return !(audioSource && audioSource->IsPlaying()) && finishedTyping; });
    runtime.Advance();
  }
}

void Dialogue::PlayVoice(engine::AudioClip* voice) {
  if (!audioSource) return;
  audioSource->clip = voice;
  // An empty slot plays nothing; the wait for the voice then ends with the display.
  if (voice)
    audioSource->Play();
  else
    audioSource->Stop();
}

// --- answers ---

int Dialogue::AnswerVoiceSlot(int nodeNumber, int answer) {
  static constexpr int kAfterAnything = 7;
  struct Row {
    int node;
    int slots[4];  // answers 1 to 4
  };
  static constexpr Row kRows[] = {
      {nodes::kWalkHomeQuestion, {0, 1, 7, 7}},
      {nodes::kSnowballQuestion, {2, 3, 7, 7}},
      {kNamesQuestion, {4, 5, 6, 7}},
  };
  if (answer < 1 || answer > 4) return kAfterAnything;
  for (const Row& r : kRows)
    if (r.node == nodeNumber) return r.slots[answer - 1];
  return kAfterAnything;
}

void Dialogue::CentreShownChoices() {
  Choice* slots[] = {choice1, choice2, choice3};
  auto slotX = [this](Choice* c) {
    for (auto& [button, x] : choiceSlotX_)
      if (button == c) return x;
    choiceSlotX_.emplace_back(c, c->Object().localPosition.x);
    return choiceSlotX_.back().second;
  };
  for (Choice* c : slots)
    if (!c) return;
  const float first = slotX(choice1), last = slotX(choice3);
  const float middle = (first + last) / 2, gap = (last - first) / 2;
  std::vector<Choice*> shown;
  for (Choice* c : slots)
    if (IsShown(c)) shown.push_back(c);
  for (size_t k = 0; k < shown.size(); ++k) {
    engine::Vec3& p = shown[k]->Object().localPosition;
    p.x = middle + (static_cast<float>(k) - (static_cast<float>(shown.size()) - 1) / 2) * gap;
  }
}

void Dialogue::Chosen(int i) {
  // An answer with no question up (a stray click on a button left active in the scene)
  // would be taken by the next question before it is even shown.
  if (!questionUp) return;
  answeredFrame = Time().FrameCount();
  MarkChosen(choice1);
  MarkChosen(choice2);
  engine::DialogueNode& node = engine::Dialogues(GetEngine()).Current();
  if (IsShown(choice3)) {
    MarkChosen(choice3);
    // No answer to three buttons: the line after the third answer's line.
    if (i == -1) i = 4;
  } else if (i == -1) {
    if (node.lines.size() > 3) {
      nameChoiceZara = nameChoiceRove = nameChoiceRived = true;
      i = 4;
    } else {
      i = 3;
    }
  }
  if (node.isPlayer && node.lines.size() >= 2) node.selectedLineIndex = i - 1;
  questionUp = false;
  choiceMade = i;
  if (auto* shoes = Find<ShoesUI>()) shoes->AutomaticWalk(false);
  GetEngine().GetTrace().Write("answer", {{"node", node.number}, {"answer", i}});
}

// --- ends of branches ---

void Dialogue::BranchFinished() {
  SetText(subtitles1, "");
  SetText(subtitles2, "");
  GetEngine().GetTrace().Write("branch-finished", {{"node", currentDialogueNumber}});
  if (storyLogic) storyLogic->CheckForStoryInteractions2(currentDialogueNumber);
}

void Dialogue::ConversationOver() {
  // Only a branch being walked can be cut short. Outside one (idle, the director's action
  // before the lines, or after the branch has finished) the director would be told of a
  // branch end a second time and start its after-branch scene again.
  if (!IsSequenceRunning(currentSequence)) return;
  Hide(choice1);
  Hide(choice2);
  Hide(choice3);
  StopAllSequences();
  // The stopped walker can no longer take an answer: close the question it had up, so the
  // next question does not find a stale answer waiting.
  if (questionUp) {
    questionUp = false;
    if (auto* shoes = Find<ShoesUI>()) shoes->AutomaticWalk(false);
  }
  choiceMade = -1;
  BranchFinished();
}

}  // namespace game
