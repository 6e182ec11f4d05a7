#include "game/story/idle_cues.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/load_error.h"
#include "engine/core/required_fields.h"
#include "engine/core/scene.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/ui_controller.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"

namespace game {

namespace {
engine::Device ShownDevice(engine::Device d) {
  return d == engine::Device::None ? engine::Device::Touch : d;
}
// Room around the cue's words on its panel, in canvas pixels.
constexpr float kPanelMargin = 56;
}  // namespace

std::vector<IdleCue> LoadIdleCues(const std::string& path) {
  const YAML::Node root = ReadPromptFile(path);
  auto line = [](const YAML::Node& n) { return n.Mark().line + 1; };
  std::vector<IdleCue> out;
  YAML::Node list = root["cues"];
  if (!list) return out;
  if (!list.IsSequence()) throw engine::LoadError(path, line(list), "\"cues\" needs a list");
  for (const YAML::Node& item : list) {
    IdleCue cue;
    bool named = false;
    std::shared_ptr<const PromptEntry> assisted;
    auto readOwn = [&](const std::string& key, const YAML::Node& value) {
      if (key == "wait") {
        auto w = value.IsScalar() ? PlayerWaitNamed(value.Scalar()) : std::nullopt;
        if (!w)
          throw engine::LoadError(path, line(value),
                                  "\"wait\" needs one of " + std::string(PlayerWaitNames()));
        cue.wait = *w;
        named = true;
        return true;
      }
      if (key == "after") {
        double s = -1;
        if (value.IsScalar()) {
          try {
            s = value.as<double>();
          } catch (const YAML::Exception&) {
            s = -1;
          }
        }
        if (!(s >= 0 && s <= 60))
          throw engine::LoadError(path, line(value),
                                  "\"after\" needs a number of seconds from 0 to 60");
        cue.after = static_cast<float>(s);
        return true;
      }
      if (key == "assisted") {
        assisted = std::make_shared<const PromptEntry>(ReadDeviceWords(
            value, path, [](const std::string&, const YAML::Node&) { return false; },
            "nothing else"));
        return true;
      }
      return false;
    };
    cue.words = ReadDeviceWords(item, path, readOwn, "wait, after, assisted");
    cue.words.assisted = std::move(assisted);
    if (!named) throw engine::LoadError(path, line(item), "the cue has no \"wait\"");
    for (const IdleCue& other : out)
      if (other.wait == cue.wait)
        throw engine::LoadError(
            path, line(item),
            "a second cue for the wait \"" + std::string(PlayerWaitName(cue.wait)) + "\"");
    out.push_back(std::move(cue));
  }
  return out;
}

void IdleCues::Fields(engine::FieldVisitor& f) {
  f("texts", texts);
  f("label", label);
  f("panel", panel);
  engine::RequireReferences(f, *this, {"label"});
}

void IdleCues::Awake() {
  if (texts.empty()) return;
  std::string full = GetEngine().GetAssets().Resolve(texts);
  if (full.empty()) throw engine::LoadError(texts, 0, "the prompt table is missing");
  cues_ = LoadIdleCues(full);
}

void IdleCues::Start() {
  story_ = Find<StoryLogic>();
  ui_ = Find<UIController>();
  dialogue_ = Find<Dialogue>();
  if (label) label->CrossFadeAlpha(0, 0);
  if (panel) panel->CrossFadeAlpha(0, 0);
}

PlayerWait IdleCues::WaitNow() const {
  if (!story_) return PlayerWait::None;
  if (story_->playerWait != PlayerWait::None) return story_->playerWait;
  // Between scenes: walking on is what is asked, while the steps are open and no question
  // is up (Vizer walks by herself through a question).
  if (!ui_ || !ui_->shoes || !ui_->shoes->Object().ActiveInHierarchy() || ui_->shoes->blockSteps)
    return PlayerWait::None;
  if (dialogue_ && dialogue_->questionUp) return PlayerWait::None;
  // The step prompts of the tutorial already say how to walk.
  if (story_->subs && story_->subs->VisibleAlpha() > 0.05f) return PlayerWait::None;
  return PlayerWait::Walk;
}

bool IdleCues::PlayerActs(PlayerWait w) const {
  switch (w) {
    case PlayerWait::Walk:
    case PlayerWait::GetCloser:
    case PlayerWait::WalkUpToRidavid:
      // A step, or a wrong press that locked the steps: she is trying.
      return ui_->shoes->walkingTimer > 0 || ui_->shoes->stopWalkingTimer > 0;
    case PlayerWait::Hug:
      return Actions().BothHeld(/*middleCounts=*/false);
    case PlayerWait::HugHeld:
      // Holding on is the hug itself; the cue comes after a while of it.
      return false;
    case PlayerWait::None:
      break;
  }
  return false;
}

const IdleCue* IdleCues::CueFor(PlayerWait w) const {
  for (const IdleCue& c : cues_)
    if (c.wait == w) return &c;
  return nullptr;
}

void IdleCues::Update() {
  const PlayerWait now = WaitNow();
  if (now != wait_) {
    wait_ = now;
    idle_ = 0;
    Hide();
  }
  if (wait_ == PlayerWait::None) return;
  if (PlayerActs(wait_)) {
    idle_ = 0;
    Hide();
    return;
  }
  idle_ += Time().DeltaTime();
  const IdleCue* cue = CueFor(wait_);
  if (cue && !shown_ && idle_ >= cue->after) Show(*cue);
  if (shown_ && ShownDevice(Actions().LastDevice()) != shownFor_) ApplyWords();
}

void IdleCues::Show(const IdleCue& cue) {
  shown_ = &cue;
  ApplyWords();
  GetEngine().GetTrace().Write(
      "cue", {{"wait", std::string(PlayerWaitName(cue.wait))}, {"text", cue.words.touch}});
  label->CrossFadeAlpha(1, 1);
  if (panel) panel->CrossFadeAlpha(1, 1);
}

void IdleCues::Hide() {
  if (!shown_) return;
  shown_ = nullptr;
  label->CrossFadeAlpha(0, 0.5f);
  if (panel) panel->CrossFadeAlpha(0, 0.5f);
}

void IdleCues::ApplyWords() {
  shownFor_ = ShownDevice(Actions().LastDevice());
  // A player on the walk assist holds one input rather than pressing in turn.
  const PromptEntry& words = shown_->words.assisted && GetEngine().Config().walkAssist
                                 ? *shown_->words.assisted
                                 : shown_->words;
  label->text = engine::Translate(GetEngine(), words.For(shownFor_));
  if (panel) {
    const float wide = label->PreferredSize(label->text, 1e5f, 1e5f).x;
    panel->size.x = std::min(wide, label->size.x) + kPanelMargin;
  }
}

}  // namespace game
