#pragma once
// A 2D skeletal-animation runtime: bones, slots with image attachments, keyed animations;
// an animation state with tracks (the game uses track 0) and a skeleton drawn as textured
// meshes. Rig files live in assets/rigs/.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/drawable.h"

namespace engine {

class SkeletonData;  // the parsed rig file (asset kind "skeleton"), see skeleton_data.h

// One animation playing on a track.
class TrackEntry {
 public:
  const std::string& AnimationName() const { return name_; }
  bool Loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  // Seconds since the entry was set (scaled by the state's time scale).
  float TrackTime() const { return trackTime_; }
  // Time within the animation: wrapped when looping, held at the end otherwise.
  float AnimationTime() const;
  float AnimationDuration() const { return duration_; }
  // Index into the rig's animations.
  int AnimationIndex() const { return animationIndex_; }
  // Played to its end at least once since it was set.
  bool IsComplete() const { return trackTime_ >= duration_; }

 private:
  friend class AnimationState;
  std::string name_;
  int animationIndex_ = -1;
  bool loop_ = false;
  float trackTime_ = 0;
  float duration_ = 0;
};

class AnimationState {
 public:
  explicit AnimationState(const SkeletonData* data = nullptr) : data_(data) {}
  // Makes the named animation the current entry of the track (replacing what it played).
  // An unknown name logs one line naming the rig and the animation and leaves the track
  // as it was; it then returns nullptr.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Clears the track (mix time accepted, the game uses 0).
  void SetEmptyAnimation(int track, float mixDuration);
  // Moves every track forward by seconds × timeScale.
  void Update(float seconds);
  TrackEntry* GetCurrent(int track);
  const TrackEntry* GetCurrent(int track) const;
  int TrackCount() const { return static_cast<int>(tracks_.size()); }
  // Grows whenever an entry is set, cleared or moved on; the skeleton re-poses when it
  // differs from the value it last posed at.
  unsigned Version() const { return version_; }
  const SkeletonData* Data() const { return data_; }
  float timeScale = 1;

 private:
  const SkeletonData* data_;
  std::vector<std::unique_ptr<TrackEntry>> tracks_;
  unsigned version_ = 0;
};

class Skeleton;

// The component of one rig object. It draws each slot's picture through its bone and the
// object's world transform (a negative x scale mirrors the rig), in the rig's draw order.
class SkeletonAnimation : public Drawable {
 public:
  SkeletonData* skeletonData = nullptr;
  // Set on track 0 when the object wakes, if any, with `loop`; later writes to these two
  // fields do not change what plays (set animations through State()).
  std::string animationName;
  bool loop = true;
  // Multiplies the frame's time; 0 freezes the rig on its pose.
  float timeScale = 1;
  Color color{1, 1, 1, 1};

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Update() override;
  void Draw(DrawContext& ctx) override;

  AnimationState& State() {
    Prepare();
    return state_;
  }
  const AnimationState& State() const { return state_; }
  // Name of the animation of track 0's current entry ("" when empty).
  std::string CurrentAnimationName() const;
  // Moves the state forward at once; the pose follows from the next update, also with
  // timeScale 0.
  void AdvanceState(float seconds);
  // Puts every bone and slot back to its rest pose.
  void SetToSetupPose();
  // The current pose (null without skeletonData).
  const Skeleton* GetSkeleton() const;

 private:
  struct Pose;
  // Binds the state and the pose to skeletonData; safe to call before Awake.
  void Prepare();
  void ApplyPose();
  AnimationState state_;
  std::shared_ptr<Pose> pose_;
};

struct Registries;
// SkeletonAnimation and its system.
void RegisterSkeleton(Registries& r);

}  // namespace engine
