#pragma once
// A sprite state-machine animator: states made of sprite frames with durations, bool
// parameters, transitions on them, a playback speed (0 freezes it) and the current
// state's name. The controller is a plain-text file in assets/animators/ (*.anim.yaml):
//
//   parameters:                  # bool parameters with their start values
//     isWalking: false
//   states:                      # the first is the entry state
//     - name: Idle
//       frames:
//         - {texture: art/characters/vizer/walk2_idle.svg, duration: 1}
//     - name: Walk
//       loop: true               # default; a state that does not loop holds its last frame
//       frames:
//         - {texture: art/characters/vizer/walk2_1.svg, duration: 0.15}
//         - {texture: art/characters/vizer/walk2_2.svg, duration: 0.15, offset: [0, 0.1]}
//     - name: Scroll
//       tween: true
//       loopUv: [1, 0]
//       frames:
//         - {texture: art/side/side_fence.svg, duration: 0.5, uv: [0, 0]}
//         - {texture: art/side/side_fence.svg, duration: 0.5, uv: [0.5, 0]}
//   transitions:                 # tried in order each frame; the first that holds is taken
//     - {from: Idle, to: Walk, parameter: isWalking, value: true}
//     - {from: any, to: Idle, parameter: isWalking, value: false}
//     - {from: Sitting, to: Idle, parameter: isWalking, set: true}   # set since the last
//                                  # frame, to either value (sets before the first frame do
//                                  # not count): a state that waits for the game to speak to
//                                  # the animator at all
//
// A frame's offset moves the sprite within its object, in the sprite's own units; its uv
// shifts the picture within the sprite, in picture widths and heights, wrapping round (a
// tileable strip scrolls by it without a seam). With `tween: true` a state glides from one
// frame's offset and uv to the next one's; a looping state glides from its last frame to
// `loopOffset` and `loopUv` (the first frame's if left out) before it starts over.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Assets;
class Texture;
class SpriteRenderer;

class AnimatorController {
 public:
  static constexpr const char* kAssetKind = "animator";
  struct Frame {
    Texture* texture = nullptr;  // null until a texture loader exists (headless tests)
    float duration = 0.1f;
    Vec2 offset;        // moves the sprite within the object (local units), for scenery
    Vec2 uv;            // shifts the picture within the sprite (picture sizes, wrapping)
    std::string image;  // the texture's asset path
  };
  struct State {
    std::string name;
    std::vector<Frame> frames;
    bool loop = true;
    bool tween = false;  // glide between the frames' offsets and uvs
    Vec2 loopOffset;     // where a tweened loop glides to from its last frame
    Vec2 loopUv;
  };
  struct Transition {
    std::string from;  // "" = any state
    std::string to;
    std::string parameter;
    bool value = true;
    bool onSet =
        false;  // holds when the parameter was set since the last frame, whatever its value
    int fromState = -1;      // index of `from`; -1 = any
    int toState = 0;         // index of `to`
    int parameterIndex = 0;  // index of `parameter` in parameters
  };
  struct Parameter {
    std::string name;
    bool value = false;  // the start value
  };
  std::string path;
  std::vector<State> states;  // the first is the entry state
  std::vector<Transition> transitions;
  std::vector<Parameter> parameters;  // in the file's order
  bool usesOffsets = false;           // some frame moves the sprite
  bool usesUv = false;                // some frame shifts the picture
  const State* FindState(std::string_view name) const;
  // Names are looked up once, where the game speaks to an animator; from there on the
  // animator works with these indices. -1 for a name the file does not have.
  int ParameterIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;
};

// Reads an animator file; bad content throws LoadError naming the file, the line and what
// is wrong. With assets, every texture must exist in its roots and is loaded when a
// texture loader is registered, for a scene of designHeight (as for Assets::Load).
std::unique_ptr<AnimatorController> LoadAnimatorController(const std::string& fullPath,
                                                           Assets* assets, float designHeight = 0);
// The same from text; fileName only names the source in messages.
std::unique_ptr<AnimatorController> ParseAnimatorController(const std::string& yaml,
                                                            const std::string& fileName,
                                                            Assets* assets, float designHeight = 0);
// Lets assets.Load<AnimatorController>(path) read animator files.
void RegisterAnimatorLoader(Assets& assets);

class Animator : public Component {
 public:
  AnimatorController* controller = nullptr;
  // The sprite it drives; the one on the same object when empty.
  SpriteRenderer* target = nullptr;
  // Playback speed: multiplies the frame's time; 0 freezes the picture (a negative speed
  // counts as 0). Transitions are taken at any speed.
  float speed = 1;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // An unknown parameter logs one line naming the controller and is ignored.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // The same by the controller's parameter index (AnimatorController::ParameterIndex); an
  // index out of range logs one line and is ignored.
  void SetBool(int parameter, bool value);
  bool GetBool(int parameter) const;
  // Name of the current state (the game only uses layer 0).
  const std::string& CurrentStateName(int layer = 0) const;
  // Index of the current state in the controller's states (0 without a controller).
  int CurrentState() const;
  // Index of the shown frame within the current state.
  int CurrentFrame() const { return frame_; }
  // The sprite's current offset and picture shift (tweened when the state says so).
  Vec2 CurrentOffset() const;
  Vec2 CurrentUv() const;

 private:
  void Prepare();
  void Enter(int state);
  void Advance(float seconds);
  void ShowFrame();
  Vec2 Tweened(Vec2 AnimatorController::Frame::*value, Vec2 loopTo) const;

  // By parameter index: the values, and whether each was set since the last frame's
  // transitions.
  std::vector<char> values_;
  std::vector<char> setSince_;
  bool updated_ = false;  // the first frame has been stepped
  const AnimatorController::State* state_ = nullptr;
  int frame_ = 0;
  float frameTime_ = 0;
  const AnimatorController* prepared_ = nullptr;
  SpriteRenderer* pivotOwner_ = nullptr;  // whose authored pivot basePivot_ holds
  Vec2 basePivot_;
};

struct Registries;
// Animator and its system.
void RegisterAnimation(Registries& r);

}  // namespace engine
