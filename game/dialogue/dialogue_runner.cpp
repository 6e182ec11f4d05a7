// The dialogue runner: creation, the node sequence that hands each story beat to the
// director, the node walker, answers, and the ends of branches.
//
// Sections: set-up · Begin · the node walker · answers · ends of branches.

#include <charconv>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/assert.h"
#include "engine/core/assets.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/render/camera.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"
#include "game/audio_camera/my_camera.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/dialogue/node_director.h"
#include "game/dialogue/story_nodes.h"
#include "game/frontend/line_history.h"
#include "game/frontend/menu_logic.h"
#include "game/input/shoes_ui.h"

namespace game {

namespace {

constexpr const char* kStoryDialogue = "Vizer_and_Ridavid";
using nodes::kNamesQuestion;
using nodes::kNearlyHome;

// The button's label: the first text label on the button or below it (none on a button
// that is a picture alone).
engine::TextLabel* LabelOf(Choice* c) {
  return c->Object().GetComponentInChildren<engine::TextLabel>();
}

bool IsShown(const Choice* c) { return c->Object().ActiveSelf(); }

void Hide(Choice* c) { c->Object().SetActive(false); }

// Shows a button for a new question. A button shown again before its last fade-out has
// ended starts afresh: with both fades on at once it would stay invisible and deaf.
void Show(Choice* c, const std::vector<std::string>& labels, size_t index) {
  c->Object().SetActive(true);
  if (engine::TextLabel* label = LabelOf(c))
    label->text = index < labels.size() ? labels[index] : std::string();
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

std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "NODE: WIDTH" each. The first entry that is not, or a node given twice, is the fault.
std::map<int, float> ParseFixedWidths(const std::vector<std::string>& entries, std::string& fault) {
  std::map<int, float> widths;
  for (const std::string& e : entries) {
    const size_t colon = e.find(':');
    int node = 0;
    float width = 0;
    bool good = colon != std::string::npos;
    if (good) {
      const std::string n = Trimmed(e.substr(0, colon)), w = Trimmed(e.substr(colon + 1));
      auto [np, ne] = std::from_chars(n.data(), n.data() + n.size(), node);
      auto [wp, we] = std::from_chars(w.data(), w.data() + w.size(), width);
      good = !n.empty() && !w.empty() && ne == std::errc() && np == n.data() + n.size() &&
             we == std::errc() && wp == w.data() + w.size() && width > 0;
    }
    if (!good) {
      fault = "\"" + e + "\" is not \"NODE: WIDTH\" (a node number and a width above 0)";
      return {};
    }
    if (!widths.emplace(node, width).second) {
      fault = "node " + std::to_string(node) + " is given a width twice";
      return {};
    }
  }
  return widths;
}

// The line in the language shown now: a change of language shows from the next line on.
std::string LineAt(engine::Engine& engine, const engine::DialogueNode& node, int index) {
  if (index < 0 || index >= static_cast<int>(node.lines.size())) return {};
  const engine::DialogueGraph* graph = engine::Dialogues(engine).Graph();
  if (!graph) return node.lines[index];
  return engine::Translate(engine, engine::LineId(graph->Name(), node, static_cast<size_t>(index)),
                           node.lines[index]);
}

std::vector<std::string> ButtonsOf(engine::Engine& engine, const engine::DialogueNode& node) {
  std::vector<std::string> out = node.extraStrings;
  if (const engine::DialogueGraph* graph = engine::Dialogues(engine).Graph())
    for (size_t k = 0; k < out.size(); ++k)
      out[k] = engine::Translate(engine, engine::ButtonId(graph->Name(), node, k), out[k]);
  return out;
}

// The pattern with its "{node}" and "{answer}" filled in.
std::string VoicePath(std::string pattern, int node, int answer) {
  for (auto [key, value] : {std::pair<std::string, int>{"{node}", node}, {"{answer}", answer}})
    for (size_t p = pattern.find(key); p != std::string::npos; p = pattern.find(key, p))
      pattern.replace(p, key.size(), std::to_string(value));
  return pattern;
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
  f("choice1c", cameraSet2.choices[0]);
  f("choice2c", cameraSet2.choices[1]);
  f("choice3c", cameraSet2.choices[2]);
  f("choice1f", cameraSet1.choices[0]);
  f("choice2f", cameraSet1.choices[1]);
  f("choice3f", cameraSet1.choices[2]);
  f("audioSource", audioSource);
  f("click", click);
  f("movementObjects", movementObjects);
  f("subtitles1c", cameraSet2.vizerLabel);
  f("subtitles2c", cameraSet2.ridavidLabel);
  f("subtitles1f", cameraSet1.vizerLabel);
  f("subtitles2f", cameraSet1.ridavidLabel);
  f("speechBubble1c", cameraSet2.vizerBubble);
  f("speechBubble2c", cameraSet2.ridavidBubble);
  f("speechBubble1f", cameraSet1.vizerBubble);
  f("speechBubble2f", cameraSet1.ridavidBubble);
  f("camera1", cameraSet1.camera);
  f("camera2", cameraSet2.camera);
  f("lineVoices", lineVoices);
  f("answerVoices", answerVoices);
  f("silentNodes", silentNodes);
  f("fixedBubbleWidths1", fixedBubbleWidths1);
  f("fixedBubbleWidths2", fixedBubbleWidths2);
  for (auto [name, entries] : {std::pair{"fixedBubbleWidths1", &fixedBubbleWidths1},
                               std::pair{"fixedBubbleWidths2", &fixedBubbleWidths2}}) {
    std::string fault;
    ParseFixedWidths(*entries, fault);
    if (!fault.empty()) f.Reject(name, fault);
  }
  // A pattern must tell the clips of different nodes (and answers) apart.
  auto lacks = [](const std::string& pattern, const char* key) {
    return !pattern.empty() && pattern.find(key) == std::string::npos;
  };
  if (lacks(lineVoices, "{node}"))
    f.Reject("lineVoices",
             "\"" + lineVoices + "\" does not say where the node number goes ({node})");
  if (lacks(answerVoices, "{node}"))
    f.Reject("answerVoices",
             "\"" + answerVoices + "\" does not say where the node number goes ({node})");
  if (lacks(answerVoices, "{answer}"))
    f.Reject("answerVoices",
             "\"" + answerVoices + "\" does not say where the answer goes ({answer})");
  // Without them a question waits for an answer that cannot be given, a line has nowhere to
  // be shown or is never voiced, and the camera switch has nothing to switch.
  engine::RequireReferences(
      f, *this,
      {"choice1c", "choice2c", "choice3c", "choice1f", "choice2f", "choice3f", "audioSource",
       "subtitles1c", "subtitles2c", "subtitles1f", "subtitles2f", "speechBubble1c",
       "speechBubble2c", "speechBubble1f", "speechBubble2f", "camera1", "camera2"});
}

// Every node is handed to the director before and after its lines; the line display reads
// its hand-holding and swings.
void Dialogue::RequireFound(engine::Collaborators& need) const {
  need.Need(&Dialogue::storyLogic);
  // Without the menu (the dialogue's own tests) the game is not in debug mode.
  need.Maybe(&Dialogue::menuLogic);
}

void Dialogue::Awake() {
  // A bad or missing graph is the writer's fault: the LoadError names file and line and
  // ends the start of the game.
  engine::Dialogues(GetEngine()).LoadDialogue(kStoryDialogue);
  FindVoices();
  std::string fault1, fault2;
  fixedWidths1_ = ParseFixedWidths(fixedBubbleWidths1, fault1);
  fixedWidths2_ = ParseFixedWidths(fixedBubbleWidths2, fault2);
  ENGINE_ASSERT(fault1.empty() && fault2.empty() && "write fixed bubble widths as NODE: WIDTH");
  CheckFixedWidths();
  ENGINE_ASSERT(storyLogic && "the scene of a Dialogue holds its StoryLogic");
  ENGINE_ASSERT(audioSource && "give the Dialogue its voice source (audioSource)");
  audioSource->clip = click;
  ENGINE_ASSERT(cameraSet1.camera && "give the Dialogue camera1");
  if (auto* follower = cameraSet1.camera->Object().GetComponent<MyCamera>())
    follower->FixMainCamera();
  SwitchCamera(menuLogic && menuLogic->inDebug ? 1 : 2);
}

// --- voices ---

void Dialogue::FindVoices() {
  lineVoice.clear();
  answerVoice.clear();
  const engine::DialogueGraph* graph = engine::Dialogues(GetEngine()).Graph();
  if (!graph) return;
  engine::Assets& assets = GetEngine().GetAssets();
  const std::set<int> silent(silentNodes.begin(), silentNodes.end());
  auto fault = [&](int index, const std::string& what) {
    return engine::LoadError(graph->FileName(), graph->SourceLine(index), what);
  };
  for (int n : silent) {
    const int index = graph->IndexOf(n);
    if (index < 0 || graph->Node(index).isEnd)
      throw engine::LoadError(graph->FileName(), 0,
                              "the Dialogue's silentNodes names node " + std::to_string(n) +
                                  ", which is not a line of this graph");
  }
  for (int index = 0; index < graph->NodeCount(); ++index) {
    const engine::DialogueNode& node = graph->Node(index);
    if (node.isEnd || silent.count(node.number)) continue;
    std::vector<std::pair<int, std::string>> wanted;  // (answer or 0, path)
    if (!lineVoices.empty()) wanted.emplace_back(0, VoicePath(lineVoices, node.number, 0));
    if (!answerVoices.empty() && node.IsQuestion())
      for (int a = 1; a <= static_cast<int>(node.lines.size()); ++a)
        wanted.emplace_back(a, VoicePath(answerVoices, node.number, a));
    const std::string who = "node " + std::to_string(node.number);
    for (const auto& [answer, path] : wanted) {
      const std::string what = answer ? who + ", answer " + std::to_string(answer) : who;
      engine::AudioClip* clip = nullptr;
      try {
        clip = assets.Load<engine::AudioClip>(path);
      } catch (const engine::LoadError& e) {
        throw fault(index, what + " has no voice: " + e.what() +
                               " (the build voices every line of the graph; a line meant to have "
                               "none goes in the Dialogue's silentNodes)");
      }
      // The story waits for a voice to end before it goes on.
      if (clip && clip->HeaderLength() > kLongestVoice)
        throw fault(index, what + "'s voice " + path + " lasts " +
                               std::to_string(static_cast<long long>(clip->HeaderLength())) +
                               " s; a voice lasts at most " +
                               std::to_string(static_cast<int>(kLongestVoice)) +
                               " s, since the story waits for it to end");
      if (answer)
        answerVoice[{node.number, answer}] = clip;
      else
        lineVoice[node.number] = clip;
    }
  }
}

engine::AudioClip* Dialogue::LineVoice(int nodeNumber) const {
  auto it = lineVoice.find(nodeNumber);
  return it == lineVoice.end() ? nullptr : it->second;
}

engine::AudioClip* Dialogue::AnswerVoice(int nodeNumber, int answer) const {
  auto it = answerVoice.find({nodeNumber, answer});
  return it == answerVoice.end() ? nullptr : it->second;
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
  // The first half of the node's beat; the lines wait until it is done.
  co_await storyLogic->BeforeLines(nodeNumber);
  if (jumped) {
    currentSequence = StartSequence(Continue().Named("Continue"));
  } else {
    // The graph has no such node (the runtime has said so): walking on from whatever node
    // was current would play another branch's lines. The director still gets its end.
    BranchFinished();
  }

  // The branch's end (BranchFinished) runs the beat's second half; the next Begin waits for it.
  co_await engine::Until([this] { return afterBranch_ && afterBranch_->condition(); });
  afterBranch_.reset();
  scriptInProgress = false;
}

engine::Sequence Dialogue::BeginRemark(RidavidRemark remark) {
  return Begin(remark == RidavidRemark::KeptWaiting ? nodes::kRidavidWaitsA
                                                    : nodes::kRidavidWaitsB);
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
      // Only a scene with the step input walks Vizer on while a question waits.
      if (auto* shoes = Find<ShoesUI>()) shoes->AutomaticWalk(true);
      auto& [choice1, choice2, choice3] = inUse.choices;
      const std::vector<std::string> buttons = ButtonsOf(GetEngine(), node);
      Show(choice1, buttons, 0);
      Show(choice2, buttons, 1);
      if (node.lines.size() > 3) Show(choice3, buttons, 2);
      if (number == kNamesQuestion) {
        if (nameChoiceZara) Hide(choice1);
        if (nameChoiceRove) Hide(choice2);
        if (nameChoiceRived) Hide(choice3);
      }
      CentreShownChoices();
      std::vector<std::string> shown;
      for (Choice* c : inUse.choices) {
        if (!IsShown(c)) continue;
        engine::TextLabel* label = LabelOf(c);
        shown.push_back(label ? label->text : std::string());
      }
      GetEngine().GetTrace().Write("question", {{"node", number}, {"buttons", shown}});
      inUse.vizerLabel->text = "";
      inUse.ridavidLabel->text = "";

      co_await engine::Until([this] {
        return choiceMade != -1 || (nameChoiceZara && nameChoiceRove && nameChoiceRived);
      });
      if (number == kNamesQuestion) {
        if (choiceMade == 1) nameChoiceZara = true;
        if (choiceMade == 2) nameChoiceRove = true;
        if (choiceMade == 3) nameChoiceRived = true;
      }
      if (nameChoiceZara && nameChoiceRove && nameChoiceRived) allNamesCalled = true;

      co_await engine::Until([this, number] { return VoiceHere(AnswerVoice(number, choiceMade)); });
      finishedTyping = false;
      StartSequence(ShowDialogue(LineAt(GetEngine(), runtime.Current(), choiceMade - 1))
                        .Named("ShowDialogue"));
      PlayVoice(AnswerVoice(number, choiceMade));
      co_await engine::Until([this] { return !audioSource->IsPlaying() && finishedTyping; });
      choiceMade = -1;
      runtime.Advance();
      continue;
    }

    if (!VoiceHere(LineVoice(number))) {
      co_await engine::Until([this, number] { return VoiceHere(LineVoice(number)); });
      continue;  // the node is read afresh after the wait
    }
    finishedTyping = false;
    const std::string line = LineAt(GetEngine(), node, 0);
    const double delay = TagSeconds(node.tag);
    if (delay > 0) co_await engine::Seconds(delay);
    StartSequence(ShowDialogue(line).Named("ShowDialogue"));
    PlayVoice(LineVoice(number));
    co_await engine::Until([this] { return !audioSource->IsPlaying() && finishedTyping; });
    runtime.Advance();
  }
}

bool Dialogue::VoiceHere(const engine::AudioClip* voice) const {
  if (!voice || voice->Here()) return true;
  GetEngine().GetAssets().Awaiting(voice->Path());
  return false;
}

void Dialogue::PlayVoice(engine::AudioClip* voice) {
  audioSource->clip = voice;
  // An empty slot plays nothing; the wait for the voice then ends with the display.
  if (voice)
    audioSource->Play();
  else
    audioSource->Stop();
}

// --- answers ---

void Dialogue::CentreShownChoices() {
  auto& [choice1, choice2, choice3] = inUse.choices;
  auto slotX = [this](Choice* c) {
    for (auto& [button, x] : choiceSlotX_)
      if (button == c) return x;
    choiceSlotX_.emplace_back(c, c->Object().localPosition.x);
    return choiceSlotX_.back().second;
  };
  const float first = slotX(choice1), last = slotX(choice3);
  const float middle = (first + last) / 2, gap = (last - first) / 2;
  std::vector<Choice*> shown;
  for (Choice* c : inUse.choices)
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
  auto& [choice1, choice2, choice3] = inUse.choices;
  // The history keeps the player's own words beside the lines (no answer has none).
  if (i >= 1 && i <= 3 && inUse.choices[i - 1] && inUse.choices[i - 1]->choiceText)
    if (auto* history = Find<LineHistory>())
      history->AddAnswer(inUse.choices[i - 1]->choiceText->text);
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
  // Before the runner has woken (a begin that found no graph) no camera set is in use.
  if (inUse.Complete()) inUse.vizerLabel->text = inUse.ridavidLabel->text = "";
  GetEngine().GetTrace().Write("branch-finished", {{"node", currentDialogueNumber}});
  afterBranch_.emplace(storyLogic->AfterBranch(currentDialogueNumber));
}

void Dialogue::ConversationOver() {
  // Only a branch being walked can be cut short. Outside one (idle, the director's action
  // before the lines, or after the branch has finished) the director would be told of a
  // branch end a second time and start its after-branch scene again.
  if (!IsSequenceRunning(currentSequence)) return;
  for (Choice* c : inUse.choices) Hide(c);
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
