/*
 * Advances animation tracks, turns their current entries into a skeleton pose and draws that pose
 * as textured quads. Each frame the component's Update moves the state forward and ApplyPose
 * rebuilds the pose from rest; Draw then places every visible slot through its bone. The state's
 * version number links these steps: setting, clearing or advancing raises it, and Draw re-poses
 * when it differs from the version last posed. Prepare has to run before the pose is used, because
 * skeletonData can be changed between calls.
 */
#include "engine/skeleton/skeleton.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registries.h"
#include "engine/core/system_registry.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

// --- TrackEntry ---

float TrackEntry::AnimationTime() const {
  // Also keeps fmod below from dividing by zero, which would give NaN.
  if (duration_ <= 0) return 0;
  if (loop_) {
    // fmod keeps the sign of trackTime_, which goes negative under a negative time scale. With a
    // duration of 2, time 4.5 gives 0.5, and -0.5 is lifted to 1.5.
    float t = std::fmod(trackTime_, duration_);
    return t < 0 ? t + duration_ : t;
  }
  return std::clamp(trackTime_, 0.0f, duration_);
}

// --- AnimationState ---

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  int index = data_ ? data_->FindAnimation(name) : -1;
  if (index < 0 || track < 0) {
    std::string rig = data_ ? "rig " + data_->name : "a skeleton without a rig";
    if (track < 0)
      Log(rig + ": no track " + std::to_string(track) + " to set \"" + name + "\" on");
    else
      Log(rig + " has no animation \"" + name + "\"; track " + std::to_string(track) +
          " keeps what it plays");
    return nullptr;
  }
  // Tracks skipped over stay null: setting track 2 on an empty state makes three, with 0 and 1
  // empty.
  if (tracks_.size() <= static_cast<size_t>(track)) tracks_.resize(track + 1);
  auto entry = std::make_unique<TrackEntry>();
  const auto& anim = data_->animations[index];
  entry->name_ = anim.name;
  entry->animationIndex_ = index;
  entry->loop_ = loop;
  entry->duration_ = anim.duration;
  // Destroys the previous entry, so pointers to it from SetAnimation or GetCurrent dangle from
  // here on.
  tracks_[track] = std::move(entry);
  ++version_;
  return tracks_[track].get();
}

void AnimationState::SetEmptyAnimation(int track, float /*mixDuration*/) {
  // Cross-fades are not used by the game; with no mix the track empties at once.
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
  tracks_[track].reset();
  ++version_;
}

void AnimationState::Update(float seconds) {
  float delta = seconds * timeScale;
  if (delta == 0) return;
  for (auto& e : tracks_)
    if (e) e->trackTime_ += delta;
  ++version_;
}

TrackEntry* AnimationState::GetCurrent(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[track].get();
}

const TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[track].get();
}

// --- SkeletonAnimation ---

struct SkeletonAnimation::Pose {
  explicit Pose(const SkeletonData* d) : data(d), skeleton(d) {}
  const SkeletonData* data;
  Skeleton skeleton;
  // Differs from a new state's version 0, so Draw poses even if no update came first.
  unsigned posedVersion = ~0u;
};

void SkeletonAnimation::Fields(FieldVisitor& f) {
  f("skeletonData", skeletonData);
  f("animationName", animationName);
  f("loop", loop);
  f("timeScale", timeScale);
  f("color", color);
  f("sortingOrder", sortingOrder);
}

void SkeletonAnimation::Prepare() {
  if (pose_ && pose_->data == skeletonData) return;
  // Entries hold indexes into the old rig's animations, so a new rig starts with no tracks. The
  // state's own timeScale returns to 1 as well.
  state_ = AnimationState(skeletonData);
  pose_ = skeletonData ? std::make_shared<Pose>(skeletonData) : nullptr;
}

void SkeletonAnimation::Awake() {
  Prepare();
  // Something may have chosen an animation before the object first woke; that wins.
  if (!animationName.empty() && !state_.GetCurrent(0)) state_.SetAnimation(0, animationName, loop);
  ApplyPose();
}

void SkeletonAnimation::Update() {
  Prepare();
  // The state multiplies by its own timeScale too: 0.5 here and 2 there cancel out.
  state_.Update(Time().DeltaTime() * timeScale);
  ApplyPose();
}

void SkeletonAnimation::ApplyPose() {
  if (!pose_) return;
  // Recorded before the empty check, so Draw does not retry an empty state.
  pose_->posedVersion = state_.Version();
  bool any = false;
  for (int t = 0; t < state_.TrackCount(); ++t)
    if (state_.GetCurrent(t)) any = true;
  // An empty state leaves the pose as it stands (set-up pose puts it back to rest).
  if (!any) return;
  Skeleton& s = pose_->skeleton;
  // Apply writes only the channels an animation keys; without this reset, the others would keep
  // values from whatever played before.
  s.SetToSetupPose();
  for (int t = 0; t < state_.TrackCount(); ++t)
    if (const TrackEntry* e = state_.GetCurrent(t))
      s.Apply(e->AnimationIndex(), e->AnimationTime());
  s.UpdateWorldTransforms();
}

std::string SkeletonAnimation::CurrentAnimationName() const {
  const TrackEntry* e = state_.GetCurrent(0);
  return e ? e->AnimationName() : std::string();
}

void SkeletonAnimation::AdvanceState(float seconds) {
  Prepare();
  // The component's timeScale is left out here, but the state's own still applies.
  state_.Update(seconds);
}

void SkeletonAnimation::SetToSetupPose() {
  Prepare();
  if (!pose_) return;
  // Tracks and version stay untouched, so an entry still playing takes over again at the next
  // update.
  pose_->skeleton.SetToSetupPose();
  pose_->skeleton.UpdateWorldTransforms();
}

const Skeleton* SkeletonAnimation::GetSkeleton() const {
  return pose_ ? &pose_->skeleton : nullptr;
}

void SkeletonAnimation::Draw(DrawContext& ctx) {
  Prepare();
  if (!pose_) return;
  // A change made after this frame's update (a sequence, a switch) shows at once.
  if (pose_->posedVersion != state_.Version()) ApplyPose();
  const Skeleton& s = pose_->skeleton;
  const SkeletonData& data = *pose_->data;
  const Affine2 object = Object().WorldMatrix();
  static const Vec2 kUnit[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  for (size_t i = 0; i < data.slots.size(); ++i) {
    int a = s.SlotAttachment(static_cast<int>(i));
    if (a < 0) continue;
    const auto& slot = data.slots[i];
    const auto& att = slot.attachments[a];
    if (!att.texture) continue;
    // Read right to left: unit square to picture in bone space, then to rig space, then to the
    // world.
    const Affine2 m = object * s.BoneWorld(slot.bone) * att.local;
    Vec2 corners[4];
    for (int c = 0; c < 4; ++c) corners[c] = m.Apply(kUnit[c]);
    Color tint{color.r * slot.color.r, color.g * slot.color.g, color.b * slot.color.b,
               color.a * slot.color.a};
    ctx.Quad(att.texture, corners, tint);
  }
}

// The rig loader is there before any scene file names a rig.
class SkeletonSystem : public EngineSystem {
 public:
  explicit SkeletonSystem(Engine& engine) { RegisterSkeletonLoader(engine.GetAssets()); }
};

void RegisterSkeleton(Registries& r) {
  r.components.Register<SkeletonAnimation>("SkeletonAnimation", 200);
  r.systems.Add({"SkeletonSystem", 50, [](Engine& e, const EngineConfig&) {
                   return std::make_unique<SkeletonSystem>(e);
                 }});
}

}  // namespace engine
