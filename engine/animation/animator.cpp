#include "engine/animation/animator.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/core/registries.h"
#include "engine/core/system_registry.h"
#include "engine/core/yaml_load.h"
#include "engine/core/yaml_reader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {

// The pointer goes into the states vector, so it holds only until that vector grows or the
// controller goes away.
const AnimatorController::State* AnimatorController::FindState(std::string_view name) const {
  const int i = StateIndex(name);
  return i < 0 ? nullptr : &states[i];
}

int AnimatorController::StateIndex(std::string_view name) const {
  return IndexByName(states, name);
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  return IndexByName(parameters, name);
}

// --- the file ---

namespace {

// Far above the game's animators (3 states, 8 frames, 4 transitions): states and
// parameters are looked for by name among the others, and a frame is a picture to load.
constexpr size_t kMostParameters = 100;
constexpr size_t kMostStates = 200;
constexpr size_t kMostTransitions = 1000;
constexpr size_t kMostFrames = 1000;

class AnimatorParser : YamlReader {
 public:
  AnimatorParser(std::string file, Assets* assets, float designHeight)
      : YamlReader(std::move(file)), assets_(assets), designHeight_(designHeight) {}

  std::unique_ptr<AnimatorController> Parse(const YAML::Node& root) {
    auto c = std::make_unique<AnimatorController>();
    c->path = File();
    if (!root.IsMap())
      Fail(root, "an animator file is a mapping with parameters, states and transitions");
    CheckKeys(root, {"parameters", "states", "transitions"}, "the animator");
    if (auto params = root["parameters"]) {
      if (!params.IsMap()) Fail(params, "parameters must map names to true or false");
      AtMost(params, kMostParameters, "the animator", "parameters", "an animator");
      for (const auto& kv : params) {
        const std::string name = kv.first.Scalar();
        if (c->ParameterIndex(name) >= 0)
          Fail(kv.first, "parameter \"" + name + "\" is declared twice");
        c->parameters.push_back({name, Bool(kv.second, "parameter " + name)});
      }
    }
    YAML::Node states = root["states"];
    if (!states) Fail(root, "the animator has no states");
    if (!states.IsSequence() || states.size() == 0)
      Fail(states, "states must be a list of at least one state");
    AtMost(states, kMostStates, "the animator", "states", "an animator");
    for (const auto& s : states) c->states.push_back(ParseState(s, *c));
    if (auto trs = root["transitions"]) {
      if (!trs.IsSequence()) Fail(trs, "transitions must be a list");
      AtMost(trs, kMostTransitions, "the animator", "transitions", "an animator");
      for (const auto& t : trs) c->transitions.push_back(ParseTransition(t, *c));
    }
    return c;
  }

 private:
  std::string Text(const YAML::Node& parent, const char* key, const std::string& what) const {
    YAML::Node n = parent[key];
    if (!n) Fail(parent, what + " has no " + key);
    if (!n.IsScalar() || n.Scalar().empty()) Fail(n, what + " " + key + " must be a name");
    return n.Scalar();
  }

  AnimatorController::State ParseState(const YAML::Node& s, AnimatorController& c) {
    if (!s.IsMap()) Fail(s, "a state is a mapping with a name and frames");
    CheckKeys(s, {"name", "loop", "frames", "tween", "loopOffset", "loopUv"}, "a state");
    AnimatorController::State state;
    state.name = Text(s, "name", "a state");
    if (c.FindState(state.name)) Fail(s["name"], "state \"" + state.name + "\" is defined twice");
    std::string what = "state \"" + state.name + "\"";
    if (auto l = s["loop"]) state.loop = Bool(l, what + " loop");
    if (auto t = s["tween"]) state.tween = Bool(t, what + " tween");
    YAML::Node frames = s["frames"];
    if (!frames) Fail(s, what + " has no frames");
    if (!frames.IsSequence() || frames.size() == 0)
      Fail(frames, what + " frames must be a list of at least one frame");
    AtMost(frames, kMostFrames, what, "frames", "a state");
    for (const auto& f : frames) {
      if (!f.IsMap()) Fail(f, what + ": a frame is a mapping with a texture and a duration");
      CheckKeys(f, {"texture", "duration", "offset", "uv"}, "a frame of " + what);
      AnimatorController::Frame frame;
      frame.image = Text(f, "texture", "a frame of " + what);
      if (auto d = f["duration"]) {
        frame.duration = Number(d, what + " frame duration");
        if (frame.duration <= 0) Fail(d, what + ": a frame's duration must be above 0 seconds");
      }
      if (auto o = f["offset"]) {
        frame.offset = Pair(o, what + " frame offset");
        c.usesOffsets = true;
      }
      if (auto uv = f["uv"]) {
        frame.uv = Pair(uv, what + " frame uv");
        c.usesUv = true;
      }
      if (assets_) {
        YAML::Node at = f["texture"];
        if (assets_->Resolve(frame.image).empty()) {
          const std::string notPlain = assets_->NotPlainFault(frame.image);
          Fail(at, "texture '" + frame.image + "' of " + what +
                       (notPlain.empty() ? " is not in the asset folders" : ": " + notPlain));
        }
        if (assets_->HasLoader(typeid(Texture))) {
          try {
            frame.texture = assets_->Load<Texture>(frame.image, designHeight_);
          } catch (const std::exception& e) {
            Fail(at,
                 "texture '" + frame.image + "' of " + what + " could not be loaded: " + e.what());
          }
        }
      }
      state.frames.push_back(std::move(frame));
    }
    state.loopOffset = state.frames.front().offset;
    if (auto lo = s["loopOffset"]) {
      state.loopOffset = Pair(lo, what + " loopOffset");
      c.usesOffsets = true;
    }
    state.loopUv = state.frames.front().uv;
    if (auto lu = s["loopUv"]) {
      state.loopUv = Pair(lu, what + " loopUv");
      c.usesUv = true;
    }
    return state;
  }

  int StateIndex(const AnimatorController& c, const YAML::Node& at, const std::string& name) const {
    const int i = c.StateIndex(name);
    if (i < 0) Fail(at, "transition names an unknown state \"" + name + "\"");
    return i;
  }

  AnimatorController::Transition ParseTransition(const YAML::Node& t, const AnimatorController& c) {
    if (!t.IsMap()) Fail(t, "a transition is a mapping with from, to, parameter and value");
    CheckKeys(t, {"from", "to", "parameter", "value", "set"}, "a transition");
    AnimatorController::Transition tr;
    std::string from = Text(t, "from", "a transition");
    // "any" leaves fromState at -1, which Update reads as every state but the target. A state that
    // is itself called "any" therefore cannot be singled out as a source.
    if (from != "any") {
      tr.from = from;
      tr.fromState = StateIndex(c, t["from"], from);
    }
    tr.to = Text(t, "to", "a transition");
    tr.toState = StateIndex(c, t["to"], tr.to);
    tr.parameter = Text(t, "parameter", "a transition");
    tr.parameterIndex = c.ParameterIndex(tr.parameter);
    if (tr.parameterIndex < 0)
      Fail(t["parameter"], "transition tests an undeclared parameter \"" + tr.parameter + "\"");
    if (auto v = t["value"]) tr.value = Bool(v, "a transition's value");
    if (auto v = t["set"]) {
      tr.onSet = Bool(v, "a transition's set");
      // Only "set: true" excludes a value; "set: false" beside a value is accepted and leaves an
      // ordinary value test.
      if (tr.onSet && t["value"])
        Fail(v, "a transition waits for a value or for the parameter being set, not both");
    }
    return tr;
  }

  Assets* assets_;
  float designHeight_;
};

// Shared by the file and text entry points, which differ only in the callback that produces the
// YAML tree.
std::unique_ptr<AnimatorController> ParseWith(const std::string& fileName, Assets* assets,
                                              float designHeight,
                                              const std::function<YAML::Node()>& read) {
  return AnimatorParser(fileName, assets, designHeight).Parse(ReadYaml(fileName, read));
}

}  // namespace

std::unique_ptr<AnimatorController> LoadAnimatorController(const std::string& fullPath,
                                                           Assets* assets, float designHeight) {
  return ParseWith(fullPath, assets, designHeight, [&] { return LoadYamlFile(fullPath); });
}

std::unique_ptr<AnimatorController> ParseAnimatorController(const std::string& yaml,
                                                            const std::string& fileName,
                                                            Assets* assets, float designHeight) {
  return ParseWith(fileName, assets, designHeight, [&] { return LoadYaml(yaml, fileName); });
}

void RegisterAnimatorLoader(Assets& assets) {
  // The loader keeps this pointer because reading an animator calls back into the same Assets for
  // its textures.
  Assets* a = &assets;
  // Its frames hold pictures made for the scene's design height.
  assets.RegisterLoaderPerDesignHeight<AnimatorController>(
      [a](const std::string& fullPath, float designHeight) {
        return LoadAnimatorController(fullPath, a, designHeight);
      },
      /*threadSafe=*/true);
}

// --- the component ---

void Animator::Fields(FieldVisitor& f) {
  f("controller", controller);
  f("target", target);
  f("speed", speed);
}

// Brings the instance in step with its controller: start values, cleared set marks, entry state.
// It compares pointers only, so calling it repeatedly is cheap and keeps the running state, but a
// controller edited in place is not noticed.
void Animator::Prepare() {
  if (prepared_ == controller) return;
  prepared_ = controller;
  values_.clear();
  if (controller)
    for (const auto& p : controller->parameters) values_.push_back(p.value);
  setSince_.assign(values_.size(), 0);
  state_ = nullptr;
  if (controller) Enter(0);
}

void Animator::Awake() {
  Prepare();
  ShowFrame();
}

// Shows the picture again without moving time, so a target assigned after Awake has it before the
// first Update.
void Animator::Start() { ShowFrame(); }

// Always starts at the first frame with no time spent, also when the state is the current one. It
// relies on the parser's guarantee that a state has at least one frame.
void Animator::Enter(int state) {
  state_ = &controller->states[state];
  frame_ = 0;
  frameTime_ = 0;
}

void Animator::Update() {
  Prepare();
  if (!controller) return;
  // What the other components set while the scene started is where the animator starts,
  // not a change to wait for.
  if (!updated_) std::fill(setSince_.begin(), setSince_.end(), 0);
  updated_ = true;
  // The state is held as a pointer into the controller's vector, so its distance from the start is
  // its index.
  int current = static_cast<int>(state_ - controller->states.data());
  for (const auto& tr : controller->transitions) {
    // An "any" transition is skipped while its target is already playing; otherwise a value that
    // stays true would restart that state every frame and hold it on its first picture. A
    // transition that names the same state as from and to is not skipped, and restarts it.
    if (tr.fromState >= 0 ? tr.fromState != current : tr.toState == current) continue;
    if (tr.onSet ? !setSince_[tr.parameterIndex]
                 : static_cast<bool>(values_[tr.parameterIndex]) != tr.value)
      continue;
    // Only one transition is taken per update, so a chain such as A to B to C needs two updates
    // even if both conditions hold now.
    Enter(tr.toState);
    break;
  }
  // All marks are dropped, including those no transition used, so a set counts for one update
  // only. A set made later in this frame is seen by the next update.
  std::fill(setSince_.begin(), setSince_.end(), 0);
  Advance(Time().DeltaTime() * std::max(speed, 0.0f));
  ShowFrame();
}

void Animator::Advance(float seconds) {
  // A speed set by code may be anything; time that is not a finite amount moves nothing.
  if (!(seconds > 0) || !std::isfinite(seconds) || !state_) return;
  const auto& frames = state_->frames;
  const int n = static_cast<int>(frames.size());
  frameTime_ += seconds;
  // However fast the animator runs or however short its frames, one frame of the game
  // walks each frame of the state at most once: a looping state first drops its whole
  // rounds, and a state that does not loop stops at its last frame.
  if (state_->loop && frameTime_ >= frames[frame_].duration) {
    double round = 0;
    for (const auto& f : frames) round += f.duration;
    double left = 0;
    for (int i = frame_; i < n; ++i) left += frames[i].duration;
    // left is the time to the end of this round, counted from the start of the current frame.
    // Example: two frames of 0.15 s, on the second with 0.5 s: left is 0.15 and round 0.3, so 0.5
    // reaches 0.45, and the remainder of 0.35 by 0.3 puts it 0.05 s into the first frame.
    if (frameTime_ >= left + round) {
      double over = std::fmod(static_cast<double>(frameTime_) - left, round);
      frame_ = 0;
      frameTime_ = static_cast<float>(over);
    }
  }
  // Less than left plus one round remains here for a looping state, which is fewer than 2 * n
  // frame changes; the step limit ends the walk even if rounding upsets that.
  for (int steps = 0; steps <= 2 * n && frameTime_ >= frames[frame_].duration; ++steps) {
    if (frame_ + 1 < n) {
      frameTime_ -= frames[frame_].duration;
      ++frame_;
    } else if (state_->loop) {
      frameTime_ -= frames[frame_].duration;
      frame_ = 0;
    } else {
      // Time is pinned to the last frame's duration, so a finished state does not pile up time
      // while it waits for a transition.
      frameTime_ = frames[frame_].duration;
      break;
    }
  }
  // Rounding can leave the time a little past the frame it stopped on.
  if (frameTime_ > frames[frame_].duration) frameTime_ = frames[frame_].duration;
}

// The member pointer picks offset or uv, so both glide by the same rule. Example with loopTo 1:
// the last frame has uv x 0.5 and lasts 0.5 s; after 0.25 s u is 0.5 and the result 0.75. A state
// that does not loop has nothing to glide to from its last frame and keeps that frame's value.
Vec2 Animator::Tweened(Vec2 AnimatorController::Frame::*value, Vec2 loopTo) const {
  if (!state_) return {};
  const auto& frames = state_->frames;
  const auto& f = frames[frame_];
  if (!state_->tween) return f.*value;
  Vec2 next;
  if (frame_ + 1 < static_cast<int>(frames.size()))
    next = frames[frame_ + 1].*value;
  else if (state_->loop)
    next = loopTo;
  else
    return f.*value;
  float u = std::clamp(frameTime_ / f.duration, 0.0f, 1.0f);
  return f.*value + (next - f.*value) * u;
}

Vec2 Animator::CurrentOffset() const {
  // The check cannot be left to Tweened, since state_->loopOffset is read before the call.
  return state_ ? Tweened(&AnimatorController::Frame::offset, state_->loopOffset) : Vec2{};
}

Vec2 Animator::CurrentUv() const {
  return state_ ? Tweened(&AnimatorController::Frame::uv, state_->loopUv) : Vec2{};
}

void Animator::ShowFrame() {
  if (!state_) return;
  // Looked up on each call, so a changed target takes effect at the next shown frame.
  SpriteRenderer* sprite = target ? target : Object().GetComponent<SpriteRenderer>();
  if (!sprite) return;
  sprite->sprite = state_->frames[frame_].texture;
  if (controller->usesUv) {
    Vec2 uv = CurrentUv();
    // Keeps only the fractional part: 1.25 becomes 0.25 and -0.25 becomes 0.75. A scroll that ends
    // at 1 thus meets its start at 0 without a jump.
    sprite->uvOffset = {uv.x - std::floor(uv.x), uv.y - std::floor(uv.y)};
  }
  if (!controller->usesOffsets) return;
  // Offsets move the sprite by shifting its pivot from the one the scene gave it.
  if (pivotOwner_ != sprite) {
    // The pivot is saved once per sprite, before the first shift. Taking it from the sprite each
    // frame would add the offsets up. While offsets are in use, a pivot set on the sprite by other
    // code is overwritten here.
    pivotOwner_ = sprite;
    basePivot_ = sprite->pivot;
  }
  Vec2 o = CurrentOffset();
  // The pivot is a fraction of the size and moves against the offset: an offset of 0.1 on a sprite
  // 2 high takes a pivot y of 0.5 to 0.45. A size of 0 leaves that axis at its base pivot.
  sprite->pivot = {basePivot_.x - (sprite->size.x != 0 ? o.x / sprite->size.x : 0),
                   basePivot_.y - (sprite->size.y != 0 ? o.y / sprite->size.y : 0)};
}

void Animator::SetBool(const std::string& name, bool value) {
  const int i = controller ? controller->ParameterIndex(name) : -1;
  if (i < 0) {
    Log("animator " + (controller ? controller->path : std::string("without a controller")) +
        " on " + Object().name + " has no parameter \"" + name + "\"");
    return;
  }
  SetBool(i, value);
}

void Animator::SetBool(int parameter, bool value) {
  // Makes a set before Awake, or right after a controller swap, land in the new arrays; Awake's
  // own Prepare then finds the controller unchanged and keeps the value.
  Prepare();
  if (parameter < 0 || parameter >= static_cast<int>(values_.size())) {
    Log("animator " + (controller ? controller->path : std::string("without a controller")) +
        " on " + Object().name + " has no parameter number " + std::to_string(parameter));
    return;
  }
  values_[parameter] = value;
  // Marked even when the value stays the same, because a transition with "set" waits for the call
  // and not for a change.
  setSince_[parameter] = 1;
}

bool Animator::GetBool(const std::string& name) const {
  // An unknown name becomes index -1, which the overload answers with false; unlike SetBool,
  // nothing is logged.
  return controller && GetBool(controller->ParameterIndex(name));
}

bool Animator::GetBool(int parameter) const {
  if (!controller || parameter < 0 || parameter >= static_cast<int>(controller->parameters.size()))
    return false;
  // A const getter cannot call Prepare, so for a controller not yet taken up it reports the start
  // value that Prepare would copy.
  if (prepared_ != controller) return controller->parameters[parameter].value;
  return values_[parameter] != 0;
}

int Animator::CurrentState() const {
  if (prepared_ == controller && state_)
    return static_cast<int>(state_ - controller->states.data());
  return 0;
}

const std::string& Animator::CurrentStateName(int /*layer*/) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string kNone;
  if (prepared_ == controller && state_) return state_->name;
  // Before Prepare has run for this controller, the entry state is named, as that is where it will
  // start.
  if (controller && !controller->states.empty()) return controller->states.front().name;
  return kNone;
}

// The animator loader is there before any scene file names an animator.
class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(Engine& engine) { RegisterAnimatorLoader(engine.GetAssets()); }
};

void RegisterAnimation(Registries& r) {
  r.components.Register<Animator>("Animator", 200);
  r.systems.Add({"AnimationSystem", 50, [](Engine& e, const EngineConfig&) {
                   return std::make_unique<AnimationSystem>(e);
                 }});
}

}  // namespace engine
