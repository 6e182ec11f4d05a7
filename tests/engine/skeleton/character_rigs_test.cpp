// The characters' rigs and the walking pictures' animators as the game ships them: each
// loads with every image in place and has the animations the scenes ask for.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/assets.h"
#include "engine/core/load_error.h"
#include "engine/skeleton/skeleton_data.h"

namespace {

using engine::SkeletonData;

// Loads the game's rig and animator files through one shared asset lookup and checks what comes
// out. A table pairs each rig's file name with its animations; one test loads every row, and
// another walks the generated rigs folder to catch a file the table leaves out. The walk tests go
// further: one poses a skeleton at chosen times and compares the heights of the two feet, the
// other only compares a duration. The last test does for animator controllers what the table does
// for rigs.
struct RigCase {
  const char* file;
  std::vector<std::string> animations;
};

// A new file in the generated rigs folder needs a row here, under its name without ".rig.yaml", or
// the folder test below fails.
const RigCase kRigs[] = {
    {"vizer_normal", {"Idle", "Walk"}},
    {"vizer_back", {"Idle", "animation"}},
    {"vizer_snowball", {"Throw Snowball 1"}},
    {"vizer_hold_hands", {"animation"}},
    {"vizer_hold_hands2", {"animation"}},
    {"vizer_swings", {"Swing higher", "Back Swing to Stop", "animation"}},
    {"vizer_hug", {"animation"}},
    {"ridavid_normal", {"Idle", "Walk", "Snowball hit"}},
    {"ridavid_hold_hands", {"animation", "Idle"}},
    {"ridavid_hold_hands2", {"animation", "Idle"}},
    {"ridavid_swings", {"Idle", "animation"}},
    {"ridavid_hug1", {"animation"}},
    {"ridavid_hug2", {"animation"}},
};

engine::Assets& GameAssets() {
  // Built on the first call and kept until the program ends, so the tests share one lookup over
  // both asset folders.
  static engine::Assets assets({GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
  return assets;
}

std::unique_ptr<SkeletonData> LoadRig(const std::string& name) {
  std::string path = GameAssets().Resolve("rigs/" + name + ".rig.yaml");
  // An empty path means that no asset folder holds the file. Throwing here gives the callers'
  // no-throw checks an error that names the rig.
  if (path.empty()) throw engine::LoadError("rigs/" + name + ".rig.yaml", 0, "missing");
  return engine::LoadSkeletonData(path, &GameAssets());
}

TEST(CharacterRigs, EveryRigLoadsWithTheAnimationsTheScenesAskFor) {
  for (const auto& c : kRigs) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<SkeletonData> rig;
    ASSERT_NO_THROW(rig = LoadRig(c.file));
    for (const auto& a : c.animations) {
      int i = rig->FindAnimation(a);
      // Stops the test on -1, because the next line uses the index on the vector.
      ASSERT_GE(i, 0) << "no animation \"" << a << "\"";
      EXPECT_GT(rig->animations[i].duration, 0) << a;
    }
    EXPECT_FALSE(rig->slots.empty());
  }
}

TEST(CharacterRigs, EveryRigFileUnderRigsIsListed) {
  std::set<std::string> listed;
  for (const auto& c : kRigs) listed.insert(c.file);
  for (const auto& e :
       std::filesystem::directory_iterator(std::string(GAME_GENERATED_ASSETS_DIR) + "/rigs")) {
    std::string name = e.path().filename().string();
    // ".rig.yaml" is 9 characters long. The length is tested first because on a shorter name
    // size() - 9 would wrap round to a huge position and substr would throw. "vizer_hug.rig.yaml"
    // has 18 characters and leaves the stem "vizer_hug".
    if (name.size() < 9 || name.substr(name.size() - 9) != ".rig.yaml") continue;
    std::string stem = name.substr(0, name.size() - 9);
    EXPECT_TRUE(listed.count(stem)) << name << " loads untested";
    EXPECT_NO_THROW(LoadRig(stem)) << name;
  }
}

// Ridavid's footprints are laid while his walk is 0.3-0.4 s and 1.2-1.3 s in: those must
// be the two foot plants of a walk of about 1.6 s.
TEST(CharacterRigs, RidavidsWalkPlantsAFootInEachFootprintWindow) {
  auto rig = LoadRig("ridavid_normal");
  int walk = rig->FindAnimation("Walk");
  ASSERT_GE(walk, 0);
  EXPECT_NEAR(rig->animations[walk].duration, 1.6f, 0.05f);
  engine::Skeleton skeleton(rig.get());
  int nearFoot = rig->FindBone("foot_near"), farFoot = rig->FindBone("foot_far");
  ASSERT_GE(nearFoot, 0);
  ASSERT_GE(farFoot, 0);
  auto ankleHeight = [&](float t, int foot) {
    // Each sample starts from the set-up pose, so nothing carries over from the time sampled
    // before. World transforms come last because BoneWorld reads what they compute from the pose.
    skeleton.SetToSetupPose();
    skeleton.Apply(walk, t);
    skeleton.UpdateWorldTransforms();
    return skeleton.BoneWorld(foot).ty;
  };
  // The lower of the two ankles at time 0 stands for the height of a foot on the ground.
  const float rest = ankleHeight(0, nearFoot) < ankleHeight(0, farFoot) ? ankleHeight(0, nearFoot)
                                                                        : ankleHeight(0, farFoot);
  struct Window {
    float from, to;
    int planted, lifted;
  } windows[] = {{0.3f, 0.4f, nearFoot, farFoot}, {1.2f, 1.3f, farFoot, nearFoot}};
  for (const auto& w : windows) {
    // Samples 0.3, 0.325, 0.35, 0.375 and 0.4 in the first window. The small margin keeps the last
    // sample in when the repeated float additions land just above the end.
    for (float t = w.from; t <= w.to + 1e-4f; t += 0.025f) {
      SCOPED_TRACE(t);
      float planted = ankleHeight(t, w.planted);
      EXPECT_LT(planted, rest + 0.3f) << "the planted foot is off the ground";
      EXPECT_GT(ankleHeight(t, w.lifted), planted) << "the other foot is not the one in the air";
    }
  }
}

TEST(CharacterRigs, VizersWalkIsAboutAsLongAsRidavids) {
  auto rig = LoadRig("vizer_normal");
  // Allows 1.35 to 1.65 s.
  EXPECT_NEAR(rig->animations[rig->FindAnimation("Walk")].duration, 1.5f, 0.15f);
}

TEST(CharacterAnimators, WalkingPicturesAndSceneryStripsLoadWithTheirPictures) {
  struct Case {
    const char* file;
    const char* parameter;
    std::vector<std::string> states;
  } cases[] = {
      {"vizer_walk", "isWalking", {"Sitting", "Idle", "Walk"}},
      {"ridavid_walk", "isWalking", {"Sitting", "Idle", "Walk"}},
      {"side_houses", "Walking", {"Still", "Walking"}},
      {"side_trees", "Walking", {"Still", "Walking"}},
      {"side_lamps", "Walking", {"Still", "Walking"}},
      {"side_fence", "Walking", {"Still", "Walking"}},
      {"side_park", "Walking", {"Still", "Walking"}},
      {"side_shops", "Walking", {"Still", "Walking"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string path = GameAssets().Resolve(std::string("animators/") + c.file + ".anim.yaml");
    ASSERT_FALSE(path.empty());
    std::unique_ptr<engine::AnimatorController> ctl;
    ASSERT_NO_THROW(ctl = engine::LoadAnimatorController(path, &GameAssets()));
    EXPECT_GE(ctl->ParameterIndex(c.parameter), 0);
    // Only the first state's position matters here; the others may come in any order.
    EXPECT_EQ(ctl->states.front().name, c.states.front());
    for (const auto& s : c.states) EXPECT_NE(ctl->FindState(s), nullptr) << s;
  }
}

}  // namespace
