#include "engine/skeleton/skeleton_data.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/core/assets.h"
#include "engine/core/files.h"
#include "engine/core/load_error.h"
#include "engine/core/yaml_ahead.h"
#include "engine/core/yaml_load.h"
#include "engine/core/yaml_reader.h"
#include "engine/render/texture.h"

namespace engine {

int SkeletonData::FindBone(std::string_view n) const { return IndexByName(bones, n); }

int SkeletonData::FindSlot(std::string_view n) const { return IndexByName(slots, n); }

int SkeletonData::FindAnimation(std::string_view n) const { return IndexByName(animations, n); }

namespace {

// Far above the game's rigs (some 20 bones and slots, 3 animations, tens of keys): each name
// is looked for among the others, so a rig of tens of thousands would take minutes to read.
constexpr size_t kMostBones = 1000;
constexpr size_t kMostSlots = 1000;
constexpr size_t kMostAttachments = 100;
constexpr size_t kMostAnimations = 200;
constexpr size_t kMostKeys = 10000;

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Reads one rig file into SkeletonData; every fault throws LoadError at its line.
class RigParser : YamlReader {
 public:
  RigParser(std::string file, Assets* assets, float designHeight)
      : YamlReader(std::move(file)), assets_(assets), designHeight_(designHeight) {}

  std::unique_ptr<SkeletonData> Parse(const YAML::Node& root) {
    auto data = std::make_unique<SkeletonData>();
    data_ = data.get();
    data_->path = File();
    std::string base = Utf8(FsPath(File()).filename());
    if (auto dot = base.find('.'); dot != std::string::npos) base.resize(dot);
    data_->name = base;

    if (!root.IsMap()) Fail(root, "a rig file is a mapping with bones, slots and animations");
    CheckKeys(root, {"bones", "slots", "animations"}, "the rig");
    ParseBones(root["bones"], root);
    if (auto slots = root["slots"]) ParseSlots(slots);
    if (auto anims = root["animations"]) ParseAnimations(anims);
    return data;
  }

 private:
  // A missing node has no position in the file, so the error then points at lastParent_, the bone
  // or slot being read. Callers must set that before asking for a name.
  std::string Name(const YAML::Node& n, const std::string& what) const {
    if (!n || !n.IsScalar() || n.Scalar().empty())
      Fail(n ? n : lastParent_, what + " needs a name");
    return n.Scalar();
  }

  // The fallback stands in only for an absent key; a value that is present goes through Number.
  float NumberOr(const YAML::Node& map, const char* key, float fallback,
                 const std::string& what) const {
    YAML::Node n = map[key];
    return n ? Number(n, what + " " + key) : fallback;
  }

  Color ParseColor(const YAML::Node& n, const std::string& what) const {
    // In YAML an unquoted # after a space starts a comment, so a hex colour must be quoted in the
    // rig file. Unquoted, the value arrives as null and fails the sequence check below.
    if (n.IsScalar() && !n.Scalar().empty() && n.Scalar()[0] == '#') {
      const std::string& s = n.Scalar();
      if (s.size() != 7 && s.size() != 9) Fail(n, what + ": expected #rrggbb or #rrggbbaa");
      // Reads the two digits at position i: "#ff8000" gives 1, about 0.502 and 0, with alpha 1.
      // The digits are checked first because stoi would accept "+f" and would stop quietly after
      // the first digit of "fg".
      auto hex = [&](size_t i) {
        const std::string part = s.substr(i, 2);
        if (!std::isxdigit(static_cast<unsigned char>(part[0])) ||
            !std::isxdigit(static_cast<unsigned char>(part[1])))
          Fail(n, what + ": bad colour \"" + s + "\"");
        return std::stoi(part, nullptr, 16) / 255.0f;
      };
      return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (!n.IsSequence() || n.size() < 3 || n.size() > 4)
      Fail(n, what + ": expected #rrggbb, #rrggbbaa or a list of 3 or 4 numbers");
    // List values are taken as written, not divided by 255, so full red is [1, 0, 0].
    return {Number(n[0], what), Number(n[1], what), Number(n[2], what),
            n.size() > 3 ? Number(n[3], what) : 1.0f};
  }

  // --- bones ---
  void ParseBones(const YAML::Node& bones, const YAML::Node& root) {
    if (!bones) Fail(root, "the rig has no bones");
    if (!bones.IsSequence() || bones.size() == 0)
      Fail(bones, "bones must be a list of at least one bone");
    AtMost(bones, kMostBones, "the rig", "bones", "a rig");
    for (const auto& b : bones) {
      if (!b.IsMap()) Fail(b, "a bone is a mapping with a name");
      lastParent_.reset(static_cast<const YAML::Node&>(b));
      CheckKeys(b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, "a bone");
      SkeletonData::Bone bone;
      bone.name = Name(b["name"], "a bone");
      if (data_->FindBone(bone.name) >= 0)
        Fail(b["name"], "bone " + Quote(bone.name) + " is defined twice");
      if (auto p = b["parent"]) {
        std::string parent = Name(p, "a bone's parent");
        bone.parent = data_->FindBone(parent);
        if (bone.parent < 0) {
          bool later = false;
          for (const auto& other : bones)
            if (other.IsMap() && other["name"] && other["name"].Scalar() == parent) later = true;
          Fail(p, later ? "bone " + Quote(bone.name) + " names parent " + Quote(parent) +
                              ", which is defined after it; list parents first"
                        : "bone " + Quote(bone.name) + " names an unknown parent bone " +
                              Quote(parent));
        }
      }
      std::string what = "bone " + Quote(bone.name);
      bone.x = NumberOr(b, "x", 0, what);
      bone.y = NumberOr(b, "y", 0, what);
      bone.rotation = NumberOr(b, "rotation", 0, what);
      bone.scaleX = NumberOr(b, "scaleX", 1, what);
      bone.scaleY = NumberOr(b, "scaleY", 1, what);
      data_->bones.push_back(std::move(bone));
    }
  }

  // --- slots ---
  SkeletonData::Attachment ParseAttachment(const YAML::Node& a, const std::string& name,
                                           const std::string& what) {
    SkeletonData::Attachment att;
    att.name = name;
    YAML::Node image = a["image"];
    if (!image || !image.IsScalar() || image.Scalar().empty()) Fail(a, what + " has no image");
    att.image = image.Scalar();
    YAML::Node size = a["size"];
    if (!size) Fail(a, what + " has no size [width, height]");
    att.size = Pair(size, what + " size");
    if (att.size.x <= 0 || att.size.y <= 0) Fail(size, what + " size must be above 0");
    if (auto off = a["offset"]) att.offset = Pair(off, what + " offset");
    att.rotation = NumberOr(a, "rotation", 0, what);
    att.local = Affine2::Trs(att.offset, att.rotation, att.size);
    if (assets_) {
      if (assets_->Resolve(att.image).empty()) {
        const std::string notPlain = assets_->NotPlainFault(att.image);
        Fail(image, "image " + Quote(att.image) + " of " + what +
                        (notPlain.empty() ? " is not in the asset folders" : ": " + notPlain));
      }
      if (assets_->HasLoader(typeid(Texture))) {
        try {
          att.texture = assets_->Load<Texture>(att.image, designHeight_);
        } catch (const std::exception& e) {
          Fail(image,
               "image " + Quote(att.image) + " of " + what + " could not be loaded: " + e.what());
        }
      }
    }
    return att;
  }

  void ParseSlots(const YAML::Node& slots) {
    if (!slots.IsSequence()) Fail(slots, "slots must be a list");
    AtMost(slots, kMostSlots, "the rig", "slots", "a rig");
    for (const auto& s : slots) {
      if (!s.IsMap()) Fail(s, "a slot is a mapping with a name and a bone");
      lastParent_.reset(static_cast<const YAML::Node&>(s));
      CheckKeys(s,
                {"name", "bone", "image", "size", "offset", "rotation", "color", "attachments",
                 "attachment"},
                "a slot");
      SkeletonData::Slot slot;
      slot.name = Name(s["name"], "a slot");
      if (data_->FindSlot(slot.name) >= 0)
        Fail(s["name"], "slot " + Quote(slot.name) + " is defined twice");
      std::string what = "slot " + Quote(slot.name);
      YAML::Node bone = s["bone"];
      if (!bone) Fail(s, what + " names no bone");
      slot.bone = data_->FindBone(Name(bone, what + "'s bone"));
      if (slot.bone < 0) Fail(bone, what + " names an unknown bone " + Quote(bone.Scalar()));
      if (auto c = s["color"]) slot.color = ParseColor(c, what + " color");

      YAML::Node many = s["attachments"];
      if (many && s["image"])
        Fail(s["image"], what + " has both an image and a list of attachments");
      if (many) {
        if (!many.IsMap() || many.size() == 0)
          Fail(many, what + " attachments must be a mapping of names to pictures");
        AtMost(many, kMostAttachments, what, "attachments", "a slot");
        for (const auto& kv : many) {
          std::string name = kv.first.Scalar();
          if (!kv.second.IsMap())
            Fail(kv.second, "attachment " + Quote(name) + " of " + what + " must be a mapping");
          CheckKeys(kv.second, {"image", "size", "offset", "rotation"},
                    "attachment " + Quote(name));
          slot.attachments.push_back(
              ParseAttachment(kv.second, name, "attachment " + Quote(name) + " of " + what));
        }
        if (!s["attachment"]) slot.setupAttachment = 0;
      } else if (s["image"]) {
        slot.attachments.push_back(ParseAttachment(s, slot.name, what));
        slot.setupAttachment = 0;
      } else if (s["size"] || s["offset"] || s["rotation"]) {
        Fail(s, what + " places a picture but names no image");
      }
      if (auto chosen = s["attachment"]) {
        if (chosen.IsNull()) {
          slot.setupAttachment = -1;
        } else {
          slot.setupAttachment = FindAttachment(slot, chosen, what);
        }
      }
      data_->slots.push_back(std::move(slot));
    }
  }

  // Turns an attachment name into its index within this slot, or -1 for null, which hides the
  // slot. It serves both the rest pose and animation keys, and an unknown name fails with the list
  // of names the slot does have.
  int FindAttachment(const SkeletonData::Slot& slot, const YAML::Node& n,
                     const std::string& what) const {
    if (n.IsNull()) return -1;
    if (!n.IsScalar()) Fail(n, what + ": an attachment is named by a text, or null for none");
    for (size_t i = 0; i < slot.attachments.size(); ++i)
      if (slot.attachments[i].name == n.Scalar()) return static_cast<int>(i);
    std::string known;
    for (const auto& a : slot.attachments) known += (known.empty() ? "" : ", ") + a.name;
    Fail(n, what + " has no attachment " + Quote(n.Scalar()) +
                (known.empty() ? " (it has none)" : " (it has " + known + ")"));
  }

  // --- animations ---
  SkeletonData::Curve ParseCurve(const YAML::Node& n) const {
    if (n.IsScalar()) {
      const std::string& c = n.Scalar();
      if (c == "linear") return SkeletonData::Curve::Linear;
      if (c == "smooth") return SkeletonData::Curve::Smooth;
      if (c == "stepped") return SkeletonData::Curve::Stepped;
    }
    Fail(n, "unknown curve \"" + (n.IsScalar() ? n.Scalar() : std::string("?")) +
                "\" (expected linear, smooth or stepped)");
  }

  // Checks a key's time against the one before it and the duration.
  float KeyTime(const YAML::Node& n, float previous, bool first, const std::string& what) const {
    // The caller passes 0 as the previous time for a first key, so the first flag is needed:
    // without it, a key at 0 would count as out of order.
    float t = Number(n, what + " key time");
    if (t < 0) Fail(n, what + ": key time " + Format(t) + " s is below 0");
    // Equal times are refused too, because Sample divides by the difference between neighbouring
    // keys.
    if (!first && t <= previous)
      Fail(n, what + ": key at " + Format(t) + " s is out of order (it follows a key at " +
                  Format(previous) + " s; times must rise)");
    // The small margin forgives rounding: with a duration of 2, a key at 2.000005 passes and one
    // at 2.1 fails. With no duration given there is nothing to check against, as the keys then set
    // it.
    if (durationGiven_ && t > duration_ + 1e-5f)
      Fail(n, what + ": key at " + Format(t) + " s lies past the animation's duration of " +
                  Format(duration_) + " s");
    return t;
  }

  static std::string Format(float v) {
    std::ostringstream o;
    // A stream drops trailing zeros, so messages say 0.5 where std::to_string would say 0.500000.
    o << v;
    return o.str();
  }

  // values: 1 for rotate, 2 for translate and scale.
  std::vector<SkeletonData::Key> ParseKeys(const YAML::Node& list, int values,
                                           const std::string& what) {
    if (!list.IsSequence() || list.size() == 0) Fail(list, what + " must be a list of keys");
    AtMost(list, kMostKeys, what, "keys", "a timeline");
    std::vector<SkeletonData::Key> keys;
    const std::string shape = values == 1 ? "[time, degrees] or [time, degrees, curve]"
                                          : "[time, x, y] or [time, x, y, curve]";
    for (const auto& k : list) {
      if (!k.IsSequence() || k.size() < size_t(values + 1) || k.size() > size_t(values + 2))
        Fail(k, what + ": a key is " + shape);
      SkeletonData::Key key;
      key.time = KeyTime(k[0], keys.empty() ? 0 : keys.back().time, keys.empty(), what);
      key.a = Number(k[1], what + " value");
      if (values == 2) key.b = Number(k[2], what + " value");
      if (k.size() == size_t(values + 2)) key.curve = ParseCurve(k[values + 1]);
      keys.push_back(key);
    }
    lastKeyTime_ = std::max(lastKeyTime_, keys.back().time);
    return keys;
  }

  void ParseAnimations(const YAML::Node& anims) {
    if (!anims.IsMap()) Fail(anims, "animations must be a mapping of names to animations");
    AtMost(anims, kMostAnimations, "the rig", "animations", "a rig");
    for (const auto& kv : anims) {
      SkeletonData::Animation anim;
      anim.name = kv.first.Scalar();
      if (anim.name.empty()) Fail(kv.first, "an animation needs a name");
      if (data_->FindAnimation(anim.name) >= 0)
        Fail(kv.first, "animation \"" + anim.name + "\" is defined twice");
      const YAML::Node& a = kv.second;
      std::string what = "animation \"" + anim.name + "\"";
      if (!a.IsMap()) Fail(a, what + " must be a mapping with duration, bones and slots");
      CheckKeys(a, {"duration", "bones", "slots"}, what);
      durationGiven_ = bool(a["duration"]);
      duration_ = durationGiven_ ? Number(a["duration"], what + " duration") : 0;
      if (durationGiven_ && duration_ < 0)
        Fail(a["duration"], what + " duration must not be below 0");
      lastKeyTime_ = 0;

      if (auto bones = a["bones"]) {
        if (!bones.IsMap()) Fail(bones, what + " bones must map bone names to timelines");
        AtMost(bones, kMostBones, what, "bone timelines", "an animation");
        for (const auto& b : bones) {
          std::string boneName = b.first.Scalar();
          SkeletonData::BoneTimeline tl;
          tl.bone = data_->FindBone(boneName);
          if (tl.bone < 0) Fail(b.first, what + " keys an unknown bone " + Quote(boneName));
          std::string where = what + ", bone " + Quote(boneName);
          if (!b.second.IsMap())
            Fail(b.second, where + " must map rotate, translate or scale to keys");
          CheckKeys(b.second, {"rotate", "translate", "scale"}, where);
          if (auto r = b.second["rotate"]) tl.rotate = ParseKeys(r, 1, where + " rotate");
          if (auto t = b.second["translate"]) tl.translate = ParseKeys(t, 2, where + " translate");
          if (auto s = b.second["scale"]) tl.scale = ParseKeys(s, 2, where + " scale");
          anim.bones.push_back(std::move(tl));
        }
      }
      if (auto slots = a["slots"]) {
        if (!slots.IsMap()) Fail(slots, what + " slots must map slot names to timelines");
        for (const auto& s : slots) {
          std::string slotName = s.first.Scalar();
          SkeletonData::SlotTimeline tl;
          tl.slot = data_->FindSlot(slotName);
          if (tl.slot < 0) Fail(s.first, what + " keys an unknown slot " + Quote(slotName));
          const auto& slot = data_->slots[tl.slot];
          std::string where = what + ", slot " + Quote(slotName);
          if (!s.second.IsMap()) Fail(s.second, where + " must map attachment to keys");
          CheckKeys(s.second, {"attachment"}, where);
          YAML::Node list = s.second["attachment"];
          if (!list) Fail(s.second, where + " has no attachment keys");
          if (!list.IsSequence() || list.size() == 0)
            Fail(list, where + " attachment must be a list of keys");
          for (const auto& k : list) {
            if (!k.IsSequence() || k.size() != 2)
              Fail(k, where + ": a key is [time, attachment name or null]");
            SkeletonData::AttachmentKey key;
            key.time =
                KeyTime(k[0], tl.keys.empty() ? 0 : tl.keys.back().time, tl.keys.empty(), where);
            key.attachment = FindAttachment(slot, k[1], where);
            tl.keys.push_back(key);
          }
          lastKeyTime_ = std::max(lastKeyTime_, tl.keys.back().time);
          anim.slots.push_back(std::move(tl));
        }
      }
      anim.duration = durationGiven_ ? duration_ : lastKeyTime_;
      data_->animations.push_back(std::move(anim));
    }
  }

  Assets* assets_;
  float designHeight_;
  SkeletonData* data_ = nullptr;
  // The bone or slot being read, used as the error position when its name is missing.
  YAML::Node lastParent_;
  bool durationGiven_ = false;
  float duration_ = 0;
  float lastKeyTime_ = 0;
};

std::unique_ptr<SkeletonData> ParseNode(const std::string& fileName, Assets* assets,
                                        float designHeight,
                                        const std::function<YAML::Node()>& read) {
  return RigParser(fileName, assets, designHeight).Parse(ReadYaml(fileName, read));
}

}  // namespace

std::unique_ptr<SkeletonData> LoadSkeletonData(const std::string& fullPath, Assets* assets,
                                               float designHeight) {
  if (auto ahead = assets ? assets->TakeAhead(fullPath) : nullptr) {
    YAML::Node root;
    if (ahead->Take(root)) return ParseNode(fullPath, assets, designHeight, [&] { return root; });
  }
  return ParseNode(fullPath, assets, designHeight, [&] { return LoadYamlFile(fullPath); });
}

std::unique_ptr<SkeletonData> ParseSkeletonData(const std::string& yaml,
                                                const std::string& fileName, Assets* assets,
                                                float designHeight) {
  return ParseNode(fileName, assets, designHeight, [&] { return LoadYaml(yaml, fileName); });
}

void RegisterSkeletonLoader(Assets& assets) {
  // The loader calls back into the same Assets to fetch textures, so it keeps a pointer that must
  // stay valid for as long as the loader can run.
  Assets* a = &assets;
  // Its attachments hold pictures made for the scene's design height.
  assets.RegisterLoaderPerDesignHeight<SkeletonData>(
      [a](const std::string& fullPath, float designHeight) {
        return LoadSkeletonData(fullPath, a, designHeight);
      },
      /*threadSafe=*/true);
}

// --- Skeleton ---

namespace {

// The value pair a timeline gives at time t.
inline void Sample(const std::vector<SkeletonData::Key>& keys, float t, float& a, float& b) {
  // A timeline has a few dozen keys at most: walking them is as quick as a search.
  size_t n = keys.size();
  // Needs at least one key, which Apply checks before calling. Times up to the first key hold its
  // value; nothing is extrapolated at either end.
  if (t <= keys[0].time || n == 1) {
    a = keys[0].a;
    b = keys[0].b;
    return;
  }
  if (t >= keys[n - 1].time) {
    a = keys[n - 1].a;
    b = keys[n - 1].b;
    return;
  }
  // The two returns above leave t strictly between the first and last key, so this walk stops
  // inside the list with k0.time <= t < k1.time.
  size_t i = 1;
  while (keys[i].time <= t) ++i;
  const auto& k0 = keys[i - 1];
  const auto& k1 = keys[i];
  // With keys at 1 and 3 and t = 1.5, u is 0.25. Going from 0 to 40, linear then gives 10, smooth
  // gives 6.25 (u becomes 0.15625) and stepped stays at 0.
  float u = (t - k0.time) / (k1.time - k0.time);
  switch (k0.curve) {
    case SkeletonData::Curve::Stepped:
      u = 0;
      break;
    case SkeletonData::Curve::Smooth:
      u = u * u * (3 - 2 * u);
      break;
    case SkeletonData::Curve::Linear:
      break;
  }
  // Angles are blended as plain numbers, not by the shortest turn: from 350 to 10 degrees the
  // midpoint is 180.
  a = k0.a + (k1.a - k0.a) * u;
  b = k0.b + (k1.b - k0.b) * u;
}

}  // namespace

Skeleton::Skeleton(const SkeletonData* data) : data_(data) {
  // Without data the arrays stay empty, and the posing methods below return early.
  if (!data_) return;
  local_.resize(data_->bones.size());
  world_.resize(data_->bones.size());
  attachment_.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorldTransforms();
}

// Changes local values and attachments only; world transforms are stale until
// UpdateWorldTransforms runs.
void Skeleton::SetToSetupPose() {
  if (!data_) return;
  for (size_t i = 0; i < local_.size(); ++i) {
    const auto& b = data_->bones[i];
    local_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  for (size_t i = 0; i < attachment_.size(); ++i) attachment_[i] = data_->slots[i].setupAttachment;
}

void Skeleton::Apply(int animation, float time) {
  if (!data_ || animation < 0 || animation >= static_cast<int>(data_->animations.size())) return;
  const auto& anim = data_->animations[animation];
  float a, b;
  for (const auto& tl : anim.bones) {
    const auto& setup = data_->bones[tl.bone];
    BonePose& p = local_[tl.bone];
    if (!tl.rotate.empty()) {
      Sample(tl.rotate, time, a, b);
      // Keys are offsets from the rest pose and overwrite what is there: rest 30 with key 15 gives
      // 45, however often it is applied. When several animations key the same channel, the last
      // one applied wins.
      p.rotation = setup.rotation + a;
    }
    if (!tl.translate.empty()) {
      Sample(tl.translate, time, a, b);
      p.x = setup.x + a;
      p.y = setup.y + b;
    }
    if (!tl.scale.empty()) {
      Sample(tl.scale, time, a, b);
      // Scale keys multiply the rest scale, so 1 means unchanged: rest 2 with key 0.5 gives 1.
      p.scaleX = setup.scaleX * a;
      p.scaleY = setup.scaleY * b;
    }
  }
  for (const auto& tl : anim.slots) {
    // Finds the last key at or before time, without blending. With keys at 0.2 and 0.6, time 0.6
    // takes the second, and 0.1 takes the first although its time has not come.
    size_t i = 0;
    while (i + 1 < tl.keys.size() && tl.keys[i + 1].time <= time) ++i;
    attachment_[tl.slot] = tl.keys[i].attachment;
  }
}

void Skeleton::UpdateWorldTransforms() {
  if (!data_) return;
  // One forward pass is enough because each parent comes before its children, so world_[parent]
  // already holds this pose's value.
  for (size_t i = 0; i < local_.size(); ++i) {
    const BonePose& p = local_[i];
    Affine2 m = Affine2::Trs({p.x, p.y}, p.rotation, {p.scaleX, p.scaleY});
    int parent = data_->bones[i].parent;
    world_[i] = parent >= 0 ? world_[parent] * m : m;
  }
}

}  // namespace engine
