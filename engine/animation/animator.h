#pragma once
// A sprite state-machine animator: states made of sprite frames with durations, bool
// parameters, transitions on them, a playback speed (0 freezes it) and the current
// state's name. The controller is a plain-text file in assets/.

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Texture;
class SpriteRenderer;

class AnimatorController {
 public:
  static constexpr const char* kAssetKind = "animator";
  struct Frame {
    Texture* texture = nullptr;
    float duration = 0.1f;
    Vec2 offset;  // moves the sprite within the object (local units), for scenery
  };
  struct State {
    std::string name;
    std::vector<Frame> frames;
    bool loop = true;
  };
  struct Transition {
    std::string from;  // "" = any state
    std::string to;
    std::string parameter;
    bool value = true;
  };
  std::string path;
  std::vector<State> states;  // the first is the entry state
  std::vector<Transition> transitions;
  std::map<std::string, bool> parameters;  // declared with their defaults
  const State* FindState(const std::string& name) const;
};

class Animator : public Component {
 public:
  AnimatorController* controller = nullptr;
  // The sprite it drives; the one on the same object when empty.
  SpriteRenderer* target = nullptr;
  float speed = 1;

  void Fields(FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Name of the current state (the game only uses layer 0).
  const std::string& CurrentStateName(int layer = 0) const;

 private:
  std::map<std::string, bool> values_;
  const AnimatorController::State* state_ = nullptr;
  int frame_ = 0;
  float frameTime_ = 0;
};

}  // namespace engine
