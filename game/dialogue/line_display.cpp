// The line display of the dialogue runner: the typewriter in the speaker's bubble, the
// bubble layouts of the two cameras, and the camera switch that picks the set of labels,
// bubbles and answer buttons in use.
//
// Sections: layout · ShowDialogue · SwitchCamera.

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/render/camera.h"
#include "engine/text/text_label.h"
#include "engine/ui/text_size.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/my_camera.h"
#include "game/characters/ridavid.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/line_history.h"
#include "game/story/story_logic.h"
#include "game/story/story_nodes.h"

namespace game {

namespace {

// Everything behind this tag is drawn transparent but still laid out, so revealing a
// character never moves the others.
constexpr const char* kHideTag = "<alpha=#00>";
constexpr size_t kHideTagLength = 11;
constexpr float kShortHold = 0.5f;          // the hold after a line tagged "-1"
constexpr float kPauseBubbleWidth = 0.45f;  // the least text width a "..." bubble is made for
// A character due this close to now counts as due: the clock's sum of frame steps is not exact.
constexpr double kDueSlack = 1e-6;

// Bytes of the UTF-8 character that starts with lead (1 for a stray continuation byte).
size_t CharLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

std::string Number(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

bool IsActive(const engine::SceneObject* o) { return o && o->ActiveSelf(); }

void Shift(engine::SceneObject* o, float dx, float y) {
  if (!o) return;
  o->localPosition = {o->localPosition.x + dx, y, o->localPosition.z};
}

}  // namespace

// --- layout ---

engine::Vec2 Dialogue::LayoutBox(int camera) {
  return camera == 2 ? engine::Vec2{4.3f, 2.11f} : engine::Vec2{2.3f, 1.353f};
}

Dialogue::LineLayout Dialogue::LayOutLine(int camera, int nodeNumber, bool playerNode,
                                          const std::string& s, engine::Vec2 preferred,
                                          bool ridavidHoldHands, bool vizerOnSwing) {
  LineLayout l;
  l.textX = preferred.x;
  l.textY = preferred.y;

  if (camera == 2) {
    // The fixed camera's bubbles grow in steps with the number of text lines.
    l.yPosition = 3.044f;
    l.bubbleSizeX = std::clamp(l.textX, 0.0f, 3.58f);
    if (l.textY <= 0.45f)
      l.bubbleSizeY = 1.17f;
    else if (l.textY <= 0.99f)
      l.bubbleSizeY = 1.95f;
    else if (l.textY <= 1.67f)
      l.bubbleSizeY = 3.58f;
    else if (l.textY <= 2.47f)
      l.bubbleSizeY = 5.37f;
    else
      l.bubbleSizeY = 7.21f;
    if (nodeNumber == nodes::kCapeLine) l.bubbleSizeX = 3.12f;
    return l;
  }

  // The following camera's bubbles sit under a parent twenty times smaller.
  l.bubbleSizeX = std::clamp(l.textX, 0.0f, 2.1f);
  l.bubbleSizeY = l.textY * 2.7f;
  if (s == "...") {
    // A pause gets a small round bubble of one row that holds its dots (a bubble scaled
    // 3.2 x 8.48 would be a tenth of the others and smaller than the dots).
    l.yPosition = 59.7f;
    l.bubbleSizeX = std::max(l.textX, kPauseBubbleWidth) * 18.5f;
    l.bubbleSizeY = l.textY * 2.7f * 20;
  } else if (l.textY <= 0.37f) {
    l.yPosition = 59.7f;
    l.bubbleSizeY = l.textY * 2.7f * 20;
    l.bubbleSizeX *= 18.5f;
  } else if (l.textY <= 0.72f) {
    l.yPosition = 63.4f;
    l.bubbleSizeY = 32.7f;
    l.bubbleSizeX *= 18.5f;
  } else {
    // A line taller than the last row (above 2.0) takes the last row's bubble too, rather
    // than a bubble scaled for the other camera.
    l.yPosition = 67.0f;
    l.bubbleSizeY = 47.5f;
    l.bubbleSizeX *= 18.5f;
  }

  struct FixedWidth {
    int node;
    float width;
  };
  static constexpr FixedWidth kFixedWidths[] = {
      {14, 35.35f}, {59, 34.87f},  {60, 34.5f},   {63, 35.5f},   {64, 30.11f},
      {65, 33.8f},  {128, 30.11f}, {133, 37.14f}, {134, 28.15f},
  };
  for (const FixedWidth& w : kFixedWidths)
    if (w.node == nodeNumber) l.bubbleSizeX = w.width;

  if (!playerNode) {
    l.yPosition += 1.9f;
    if (ridavidHoldHands) l.xOffset = -1.4f;
  } else if (vizerOnSwing) {
    l.xOffset = 6.3f;
  }
  return l;
}

// --- ShowDialogue ---

engine::Sequence Dialogue::ShowDialogue(std::string s) {
  finishedTyping = false;
  // The node stays current while its line is up; its data is copied all the same, since
  // nothing is read back from the runtime after a wait.
  const engine::DialogueNode& node = engine::Dialogues(GetEngine()).Current();
  const int number = node.number;
  const bool player = node.isPlayer;
  const std::string tag = node.tag;

  // A camera switch during the line leaves it on the label and bubble it took here.
  engine::TextLabel* label = player ? subtitles1 : subtitles2;
  engine::SceneObject* bubble = player ? speechBubble1 : speechBubble2;
  if (engine::TextLabel* other = player ? subtitles2 : subtitles1) other->text = "";

  const engine::Vec2 box = LayoutBox(currentCamera);
  const engine::Vec2 preferred = label ? label->PreferredSize(s, box.x, box.y) : engine::Vec2{};
  const bool holdHands = storyLogic && storyLogic->ridavidHoldHands;
  const bool onSwing = storyLogic && IsActive(storyLogic->swings21);
  const LineLayout l = LayOutLine(currentCamera, number, player, s, preferred, holdHands, onSwing);

  if (label) Shift(&label->Object(), l.xOffset, l.yPosition);
  Shift(bubble, l.xOffset, l.yPosition);
  engine::Log(std::to_string(number) + ":" + Number(l.textX) + "," + Number(l.textY) + " " + s);
  // A larger text size grows label and bubble alike around the point they share, so the
  // text fits its bubble as at the normal size.
  const float grow = engine::TextScale(GetEngine().Config().textSize);
  if (label)
    if (auto* g = label->Object().GetComponent<engine::GrowsWithTextSize>()) g->Apply(grow);
  if (bubble) {
    bubble->SetActive(true);
    bubble->localScale = {l.bubbleSizeX * grow, l.bubbleSizeY * grow, 1};
  }
  if (label) label->text = kHideTag + s;
  GetEngine().GetTrace().Write(
      "line", {{"node", number}, {"speaker", player ? "Vizer" : "Ridavid"}, {"text", s}});
  if (auto* history = Find<LineHistory>()) history->Add(player ? "Vizer" : "Ridavid", s);

  // The typewriter: the label reads revealed characters, the tag, then the hidden rest.
  // Each step moves one character (all bytes of it) from behind the tag to before it.
  // Characters fall due every typeWait seconds (times the player's text speed) from the
  // start; a wait that ends inside a frame carries its overshoot to the next character
  // (several may come in one frame), so a line types at the same rate whatever the frame
  // rate. A press (HurryLine) shows the rest at once; the hold and the voice still follow.
  const double charWait = typeWait * engine::TypeWaitScale(GetEngine().Config().textSpeed);
  hurryLine = false;
  double due = Time().Now();
  for (size_t k = 0; k < s.size();) {
    if (hurryLine) {
      if (label) label->text = s + kHideTag;
      GetEngine().GetTrace().Write("line-hurried", {{"node", number}});
      break;
    }
    const size_t n = std::min(CharLength(static_cast<unsigned char>(s[k])), s.size() - k);
    if (label) {
      const size_t c = label->text.find('<');
      if (c != std::string::npos) {
        label->text.insert(c, s, k, n);
        label->text.erase(c + n + kHideTagLength, n);
      }
    }
    k += n;
    due += charWait;
    const double now = Time().Now();
    if (now + kDueSlack < due) co_await engine::Seconds(due - now);
  }

  co_await engine::Seconds(tag != "-1" ? placeholderTime : kShortHold);
  co_await engine::Until([this] { return !(audioSource && audioSource->IsPlaying()); });

  if (bubble) bubble->SetActive(false);
  if (label) label->text = "";
  if (label) Shift(&label->Object(), -l.xOffset, l.yPosition);
  Shift(bubble, -l.xOffset, l.yPosition);
  finishedTyping = true;
}

// --- SwitchCamera ---

void Dialogue::SwitchCamera(int camNum) {
  if (camNum != 1 && camNum != 2) {
    engine::Log("Dialogue: there is no camera " + std::to_string(camNum) + "; staying on camera " +
                std::to_string(currentCamera));
    return;
  }
  Vizer* vizer = Find<Vizer>();
  Ridavid* ridavid = Find<Ridavid>();
  auto* canvas = Find<engine::Canvas>();
  if (camNum == 2) {
    if (camera1) camera1->Object().SetActive(false);
    if (camera2) camera2->Object().SetActive(true);
    if (canvas) canvas->camera = camera2;
    const bool swingsScene = storyLogic && IsActive(storyLogic->swings3);
    if (!swingsScene && ridavid && ridavid->walking) {
      // On the fixed camera both walk in place: Ridavid's walk restarts on this runner.
      StartSequence(ridavid->StartWalking().Named("Ridavid.StartWalking"));
      if (vizer) vizer->ScreenSwitchWalking();
    }
    choice1 = choice1c;
    choice2 = choice2c;
    choice3 = choice3c;
    speechBubble1 = speechBubble1c;
    speechBubble2 = speechBubble2c;
    subtitles1 = subtitles1c;
    subtitles2 = subtitles2c;
  } else {
    if (camera1) camera1->Object().SetActive(true);
    if (camera2) camera2->Object().SetActive(false);
    if (vizer) vizer->RemoveAllSideObjects();
    if (camera1) {
      if (auto* follower = camera1->Object().GetComponent<MyCamera>()) follower->FixMainCamera();
    }
    if (canvas) canvas->camera = camera1;
    if (vizer && vizer->vizerAnimator) vizer->vizerAnimator->SetBool("isWalking", false);
    if (ridavid && ridavid->ridavidAnimator) ridavid->ridavidAnimator->SetBool("isWalking", false);
    if (vizer) vizer->GiveSpeed();
    choice1 = choice1f;
    choice2 = choice2f;
    choice3 = choice3f;
    speechBubble1 = speechBubble1f;
    speechBubble2 = speechBubble2f;
    subtitles1 = subtitles1f;
    subtitles2 = subtitles2f;
  }
  currentCamera = camNum;
}

}  // namespace game
