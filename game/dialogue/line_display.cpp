// The line display of the dialogue runner: the typewriter in the speaker's bubble, the
// bubble layouts of the two cameras, and the camera switch that picks the set of labels,
// bubbles and answer buttons in use.
//
// Sections: layout · ShowDialogue · SwitchCamera.

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/assert.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/render/camera.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"
#include "engine/ui/text_size.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/my_camera.h"
#include "game/characters/ridavid.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/dialogue/node_director.h"
#include "game/frontend/line_history.h"

namespace game {

namespace {

// Everything behind this tag is drawn transparent but still laid out, so revealing a
// character never moves the others.
constexpr const char* kHideTag = "<alpha=#00>";
constexpr size_t kHideTagLength = 11;
constexpr float kShortHold = 0.5f;  // the hold after a line tagged "-1"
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

void Shift(engine::SceneObject* o, float dx, float y) {
  o->localPosition = {o->localPosition.x + dx, y, o->localPosition.z};
}

}  // namespace

// --- layout ---

namespace {

// How one camera lays out a line. Its bubbles grow in rows with the height of the text:
// each row gives the height the label and bubble stand at and the bubble's height, either
// as it stands or (fromHeight) as the text's height times heightScale.
struct LayoutRow {
  float upTo;  // the text's preferred height, at most
  float yPosition;
  float bubbleSizeY;
  bool fromHeight = false;
};

struct CameraLayout {
  engine::Vec2 box;             // what the label measures a line in
  float widest;                 // the text width a bubble is made for, at most
  float widthScale;             // bubble scale per text unit across
  float heightScale[2];         // bubble scale per text unit up, as two factors
  std::vector<LayoutRow> rows;  // by height; a taller line takes the last row
  // A line that is only a pause ("..."), if this camera gives it a bubble of its own: a
  // round bubble of one row at least pauseWidth text units wide.
  bool pauseBubble;
  float pauseWidth;
  float ridavidRaise;    // Ridavid's lines stand this much higher
  float holdHandsShift;  // and this far sideways while he holds Vizer's hands
  float swingShift;      // Vizer's lines while she is on the swing
};

// Camera 2, the fixed scene camera: label and bubble at world scale.
const CameraLayout kFixedCamera{
    .box = {4.3f, 2.11f},
    .widest = 3.58f,
    .widthScale = 1,
    .heightScale = {1, 1},
    .rows = {{0.45f, 3.044f, 1.17f},
             {0.99f, 3.044f, 1.95f},
             {1.67f, 3.044f, 3.58f},
             {2.47f, 3.044f, 5.37f},
             {std::numeric_limits<float>::infinity(), 3.044f, 7.21f}},
    .pauseBubble = false,
    .pauseWidth = 0,
    .ridavidRaise = 0,
    .holdHandsShift = 0,
    .swingShift = 0,
};

// Camera 1, the following camera: label and bubble under a parent twenty times smaller.
const CameraLayout kFollowingCamera{
    .box = {2.3f, 1.353f},
    .widest = 2.1f,
    .widthScale = 18.5f,
    .heightScale = {2.7f, 20},
    .rows = {{0.37f, 59.7f, 0, true},
             {0.72f, 63.4f, 32.7f},
             {1.4f, 67.0f, 47.5f},
             // Five lines, which longer words than English's can need: a taller bubble whose
             // lower edge stays where the four lines' has it. A line taller still takes its
             // bubble too, rather than a bubble scaled for the other camera.
             {std::numeric_limits<float>::infinity(), 69.4f, 55.0f}},
    // A pause gets a small round bubble of one row that holds its dots (a bubble scaled
    // 3.2 x 8.48 would be a tenth of the others and smaller than the dots).
    .pauseBubble = true,
    .pauseWidth = 0.45f,
    .ridavidRaise = 1.9f,
    .holdHandsShift = -1.4f,
    .swingShift = 6.3f,
};

const CameraLayout& LayoutOf(int camera) { return camera == 2 ? kFixedCamera : kFollowingCamera; }

}  // namespace

engine::Vec2 Dialogue::LayoutBox(int camera) { return LayoutOf(camera).box; }

Dialogue::LineLayout Dialogue::LayOutLine(int camera, const LineToLay& line) {
  const CameraLayout& c = LayoutOf(camera);
  LineLayout l;
  l.textX = line.preferred.x;
  l.textY = line.preferred.y;
  const float byHeight = l.textY * c.heightScale[0] * c.heightScale[1];

  if (c.pauseBubble && line.text == "...") {
    l.yPosition = c.rows.front().yPosition;
    l.bubbleSizeX = std::max(l.textX, c.pauseWidth) * c.widthScale;
    l.bubbleSizeY = byHeight;
  } else {
    const LayoutRow* row = &c.rows.back();
    for (const LayoutRow& r : c.rows) {
      if (l.textY <= r.upTo) {
        row = &r;
        break;
      }
    }
    l.yPosition = row->yPosition;
    l.bubbleSizeX = std::clamp(l.textX, 0.0f, c.widest) * c.widthScale;
    l.bubbleSizeY = row->fromHeight ? byHeight : row->bubbleSizeY;
  }
  if (line.fixedWidth) l.bubbleSizeX = *line.fixedWidth;

  if (!line.vizer) {
    l.yPosition += c.ridavidRaise;
    if (line.ridavidHoldHands) l.xOffset = c.holdHandsShift;
  } else if (line.vizerOnSwing) {
    l.xOffset = c.swingShift;
  }
  // A larger text size grows label and bubble alike around the point they share, so the
  // text fits its bubble as at the normal size.
  l.bubbleScale = {l.bubbleSizeX * line.textScale, l.bubbleSizeY * line.textScale};
  return l;
}

std::optional<float> Dialogue::FixedBubbleWidth(int camera, int nodeNumber) const {
  const std::map<int, float>& widths = camera == 2 ? fixedWidths2_ : fixedWidths1_;
  auto it = widths.find(nodeNumber);
  if (it == widths.end()) return std::nullopt;
  return it->second;
}

void Dialogue::CheckFixedWidths() const {
  const engine::DialogueGraph* graph = engine::Dialogues(GetEngine()).Graph();
  if (!graph) return;
  for (auto [field, widths] : {std::pair{"fixedBubbleWidths1", &fixedWidths1_},
                               std::pair{"fixedBubbleWidths2", &fixedWidths2_}}) {
    for (const auto& [node, width] : *widths) {
      const int index = graph->IndexOf(node);
      if (index < 0 || graph->Node(index).isEnd)
        throw engine::LoadError(graph->FileName(), 0,
                                std::string("the Dialogue's ") + field + " names node " +
                                    std::to_string(node) + ", which is not a line of this graph");
    }
  }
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
  engine::TextLabel* label = inUse.Label(player);
  engine::SceneObject* bubble = inUse.Bubble(player);
  engine::TextLabel* other = inUse.Label(!player);
  other->text = "";
  // The line keeps the typeface of its language when the language changes while it is up.
  label->font = engine::LanguageFont(GetEngine());

  LineToLay lay;
  lay.vizer = player;
  lay.text = s;
  const engine::Vec2 box = LayoutBox(currentCamera);
  lay.preferred = label->PreferredSize(s, box.x, box.y);
  lay.fixedWidth = FixedBubbleWidth(currentCamera, number);
  lay.ridavidHoldHands = storyLogic->RidavidHoldsHands();
  lay.vizerOnSwing = storyLogic->VizerOnSwing();
  lay.textScale = engine::TextScale(GetEngine().Config().textSize);
  const LineLayout l = LayOutLine(currentCamera, lay);

  Shift(&label->Object(), l.xOffset, l.yPosition);
  Shift(bubble, l.xOffset, l.yPosition);
  engine::Log(std::to_string(number) + ":" + Number(l.textX) + "," + Number(l.textY) + " " + s);
  if (auto* g = label->Object().GetComponent<engine::GrowsWithTextSize>()) g->Apply(lay.textScale);
  bubble->SetActive(true);
  bubble->localScale = {l.bubbleScale.x, l.bubbleScale.y, 1};
  label->text = kHideTag + s;
  GetEngine().GetTrace().Write(
      "line", {{"node", number}, {"speaker", player ? "Vizer" : "Ridavid"}, {"text", s}});
  // The history is a comfort the scene may leave out.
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
      label->text = s + kHideTag;
      GetEngine().GetTrace().Write("line-hurried", {{"node", number}});
      break;
    }
    const size_t n = std::min(CharLength(static_cast<unsigned char>(s[k])), s.size() - k);
    const size_t c = label->text.find('<');
    if (c != std::string::npos) {
      label->text.insert(c, s, k, n);
      label->text.erase(c + n + kHideTagLength, n);
    }
    k += n;
    due += charWait;
    const double now = Time().Now();
    if (now + kDueSlack < due) co_await engine::Seconds(due - now);
  }

  co_await engine::Seconds(tag != "-1" ? placeholderTime : kShortHold);
  co_await engine::Until([this] { return !audioSource->IsPlaying(); });

  bubble->SetActive(false);
  label->text = "";
  Shift(&label->Object(), -l.xOffset, l.yPosition);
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
  engine::Camera* camera1 = cameraSet1.camera;
  engine::Camera* camera2 = cameraSet2.camera;
  ENGINE_ASSERT(camera1 && camera2 && "give the Dialogue camera1 and camera2");
  // Looked up at each switch. A scene without the pair or the canvas (the dialogue's own
  // tests) switches only the cameras and the dialogue's set.
  Vizer* vizer = Find<Vizer>();
  Ridavid* ridavid = Find<Ridavid>();
  auto* canvas = Find<engine::Canvas>();
  if (camNum == 2) {
    camera1->Object().SetActive(false);
    camera2->Object().SetActive(true);
    if (canvas) canvas->camera = camera2;
    const bool swingsScene = storyLogic->InSwingsScene();
    if (!swingsScene && ridavid && ridavid->walking) {
      // On the fixed camera both walk in place: Ridavid's walk restarts on this runner.
      StartSequence(ridavid->StartWalking().Named("Ridavid.StartWalking"));
      if (vizer) vizer->ScreenSwitchWalking();
    }
    inUse = cameraSet2;
  } else {
    camera1->Object().SetActive(true);
    camera2->Object().SetActive(false);
    if (vizer) vizer->RemoveAllSideObjects();
    if (auto* follower = camera1->Object().GetComponent<MyCamera>()) follower->FixMainCamera();
    if (canvas) canvas->camera = camera1;
    if (vizer && vizer->vizerAnimator) vizer->vizerAnimator->SetBool("isWalking", false);
    if (ridavid && ridavid->ridavidAnimator) ridavid->ridavidAnimator->SetBool("isWalking", false);
    if (vizer) vizer->GiveSpeed();
    inUse = cameraSet1;
  }
  ENGINE_ASSERT(
      inUse.Complete() &&
      "give the Dialogue both cameras' answer buttons, labels and bubbles (choice1c ...)");
  currentCamera = camNum;
}

}  // namespace game
