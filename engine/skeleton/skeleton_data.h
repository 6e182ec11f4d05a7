#pragma once
// Rig files (*.rig.yaml, asset kind "skeleton") and the pose of one skeleton.
//
// A rig file, in rig-local units (our characters use about 20 to a world unit, stand with
// their feet at y 0 and face +x):
//
//   bones:                       # parents before children; rotation in degrees, CCW
//     - {name: root}
//     - {name: hip, parent: root, x: 0, y: 11.5, rotation: 0, scaleX: 1, scaleY: 1}
//   slots:                       # in draw order, back to front
//     - name: torso
//       bone: hip
//       image: art/characters/vizer/torso.svg  # one attachment, named like the slot
//       size: [10, 12]                          # the picture's width and height in bone space
//       offset: [0, 6]                          # where its centre sits in bone space
//       rotation: 0                             # degrees, CCW
//       color: "#ffffff"                        # tint (#rrggbb, #rrggbbaa or [r, g, b, a])
//     - name: eyes
//       bone: head
//       attachments:                            # several pictures to switch between
//         open: {image: ..., size: [3, 2], offset: [2, 0]}
//         shut: {image: ..., size: [3, 1], offset: [2, 0]}
//       attachment: open                        # the set-up one; null shows nothing
//   animations:
//     Walk:
//       duration: 1.6                           # seconds; the last key's time if left out
//       bones:
//         thigh:
//           rotate: [[0, -20], [0.8, 20, smooth], [1.6, -20]]  # degrees added to set-up
//           translate: [[0, 0, 0], [0.4, 0, 1]]                # added to set-up x and y
//           scale: [[0, 1, 1], [0.4, 1, 0.96, stepped]]        # times set-up scale
//       slots:
//         eyes: {attachment: [[0, open], [2.1, shut], [2.25, open]]}
//
// A key's curve shapes the way to the next key: linear when left out, smooth (eases in and
// out) or stepped (holds until the next key). Before the first key the first value holds,
// after the last the last. Key times rise strictly and lie within the duration.
//
// Everything named is resolved to indices at load, so posing does no string work.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Assets;
class Texture;

class SkeletonData {
 public:
  static constexpr const char* kAssetKind = "skeleton";

  enum class Curve : std::uint8_t { Linear, Smooth, Stepped };

  struct Bone {
    std::string name;
    int parent = -1;  // always lower than the bone's own index
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  };
  struct Attachment {
    std::string name;
    std::string image;           // asset path
    Texture* texture = nullptr;  // null until a texture loader exists (headless tests)
    Vec2 size{1, 1};
    Vec2 offset;
    float rotation = 0;
    // Maps the unit square centred on 0 onto the picture in bone space.
    Affine2 local;
  };
  struct Slot {
    std::string name;
    int bone = 0;
    Color color;
    std::vector<Attachment> attachments;
    int setupAttachment = -1;  // -1: nothing shown
  };
  // One key: `a` is the angle, or x; `b` is y.
  struct Key {
    float time = 0;
    float a = 0, b = 0;
    Curve curve = Curve::Linear;
  };
  struct BoneTimeline {
    int bone = 0;
    std::vector<Key> rotate, translate, scale;
  };
  struct AttachmentKey {
    float time = 0;
    int attachment = -1;  // index into the slot's attachments; -1 hides it
  };
  struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
  };
  struct Animation {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
  };

  std::string name;  // the file's name without ".rig.yaml", for messages
  std::string path;  // as loaded
  std::vector<Bone> bones;
  std::vector<Slot> slots;  // draw order
  std::vector<Animation> animations;

  // -1 when there is none of that name.
  int FindBone(std::string_view n) const;
  int FindSlot(std::string_view n) const;
  int FindAnimation(std::string_view n) const;
};

// Reads a rig. Bad content throws LoadError naming the file, the line and what is wrong.
// With assets, every image must exist in its roots and is loaded as a texture when a
// texture loader is registered, for a scene of designHeight (as for Assets::Load); without,
// image paths are taken as written.
std::unique_ptr<SkeletonData> LoadSkeletonData(const std::string& fullPath, Assets* assets,
                                               float designHeight = 0);
// The same from text; fileName only names the source in messages.
std::unique_ptr<SkeletonData> ParseSkeletonData(const std::string& yaml,
                                                const std::string& fileName, Assets* assets,
                                                float designHeight = 0);
// Lets assets.Load<SkeletonData>(path) read rig files.
void RegisterSkeletonLoader(Assets& assets);

// The pose of one skeleton: every bone's local values and its transform in rig space, and
// every slot's current attachment.
class Skeleton {
 public:
  struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  };

  explicit Skeleton(const SkeletonData* data = nullptr);

  const SkeletonData* Data() const { return data_; }
  // Every bone's local values and every slot's attachment back to the rest pose.
  void SetToSetupPose();
  // Writes the values the animation (an index into Data()->animations) keys at `time`
  // seconds into it over the current ones; bones and slots it does not key keep theirs.
  void Apply(int animation, float time);
  // Recomputes the rig-space transforms from the local values; call it after posing.
  void UpdateWorldTransforms();

  std::vector<BonePose>& Bones() { return local_; }
  const std::vector<BonePose>& Bones() const { return local_; }
  const Affine2& BoneWorld(int bone) const { return world_[bone]; }
  int SlotAttachment(int slot) const { return attachment_[slot]; }

 private:
  const SkeletonData* data_;
  std::vector<BonePose> local_;
  std::vector<Affine2> world_;
  std::vector<int> attachment_;
};

}  // namespace engine
