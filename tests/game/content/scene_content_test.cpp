// The game's own data: scenes "1" and "Promo" load with every reference resolved, and the
// names the code relies on (tags, rig animations, animator parameters and states) exist.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/load_error.h"
#include "engine/core/scene_loader.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue_box.h"
#include "game/dialogue/story_nodes.h"
#include "tests/support/test_engine.h"

namespace {

// Unlike a fixture that loads in its constructor, this one leaves the choice of scene to each test
// through Load, since they do not all use the same one. A reference that cannot be resolved
// surfaces there as a LoadError.
class SceneContent : public ::testing::Test {
 protected:
  SceneContent() : t({"all"}) {}
  engine::Scene& Load(const std::string& name) {
    try {
      t.GetEngine().LoadSceneNow(name);
    } catch (const engine::LoadError& e) {
      ADD_FAILURE() << e.what();
      // Rethrown after its message is reported, because the caller would otherwise get a scene
      // that did not finish loading.
      throw;
    }
    return t.GetScene();
  }
  testing_support::TestEngine t;
};

TEST_F(SceneContent, SceneOneHasTheTagsTheCodeLooksFor) {
  auto& s = Load("1");
  // Tags are gathered from all objects first, so a tag counts as present whichever object carries
  // it.
  std::set<std::string> tags;
  for (auto* o : s.AllObjects()) tags.insert(o->tag);
  for (const char* tag : {"Vizer", "House", "Snowball", "Pavement"})
    EXPECT_TRUE(tags.count(tag)) << tag;
  auto* vizer = s.Find<game::Vizer>();
  ASSERT_NE(vizer, nullptr);
  EXPECT_EQ(vizer->Object().tag, "Vizer");
  // Index 5 is the highest one used, so the list needs at least six entries.
  EXPECT_GE(vizer->sideAnimators.size(), 6u) << "the story switches on side objects 0 and 5";
}

// The director's switch answers the script areas' nodes by name; an area the scene gives a
// node the table does not know would begin a branch the director has no scene for.
TEST_F(SceneContent, ScriptAreasBeginExactlyTheNodesTheStoryTableGivesThem) {
  auto& s = Load("1");
  // Comparing whole sets catches a mismatch in both directions: an area with no node in the table,
  // and a table node that no area begins. Several boxes with the same number count once.
  std::set<int> inScene, inTable;
  for (auto* box : s.FindAll<game::DialogueBox>()) inScene.insert(box->scriptArea);
  for (const auto& node : game::nodes::kStoryNodes)
    if (node.begunBy == game::nodes::BegunBy::ScriptArea) inTable.insert(node.number);
  EXPECT_EQ(inScene, inTable);
}

// Each rig is listed with the animation names asked of it, spelled exactly as in its data. An
// empty list, as for vizerBack, still requires the object to have a skeleton with its data loaded.
TEST_F(SceneContent, EveryRigHasTheAnimationsItIsAskedFor) {
  auto& s = Load("1");
  auto* sc = s.Find<game::SkeletonControl>();
  ASSERT_NE(sc, nullptr);
  std::map<engine::SceneObject*, std::set<std::string>> wanted = {
      {sc->vizerNormalObject, {"Idle", "Walk"}},
      {sc->vizerSnowball, {"Throw Snowball 1"}},
      {sc->vizerHoldHandsObject, {"animation"}},
      {sc->vizerHoldHandsObject2, {"animation"}},
      {sc->vizerSwingsObject, {"Swing higher", "Back Swing to Stop", "animation"}},
      {sc->vizerHugObject, {"animation"}},
      {sc->ridavidNormalObject, {"Idle", "Walk", "Snowball hit"}},
      {sc->ridavidHoldHandsObject, {"animation", "Idle"}},
      {sc->ridavidHoldHandsObject2, {"animation", "Idle"}},
      {sc->ridavidHugObject1, {"animation"}},
      {sc->ridavidHugObject2, {"animation"}},
      {sc->vizerBack, {}},
  };
  for (auto& [rig, names] : wanted) {
    ASSERT_NE(rig, nullptr);
    auto* anim = rig->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(anim, nullptr) << rig->name;
    ASSERT_NE(anim->skeletonData, nullptr) << rig->name;
    // FindAnimation gives an index, negative when the name is missing. This only records a
    // failure, so one run lists every missing name of every rig.
    for (const auto& n : names)
      EXPECT_GE(anim->skeletonData->FindAnimation(n), 0) << rig->name << " lacks \"" << n << "\"";
  }
  auto* walk = sc->ridavidNormalObject->GetComponent<engine::SkeletonAnimation>()->skeletonData;
  // The last footprint window closes 1.3 s into the walk, so a clip of, say, 1.2 s would end
  // before that footprint could fall.
  float length = walk->animations[walk->FindAnimation("Walk")].duration;
  EXPECT_GT(length, 1.3f) << "Ridavid's footprints fall at 0.3-0.4 s and 1.2-1.3 s of his walk";
}

// The names differ between the two kinds of animator: the pair's own use "isWalking" and also need
// an "Idle" state, while the side ones use "Walking".
TEST_F(SceneContent, AnimatorsHaveTheParametersAndStatesTheCodeUses) {
  auto& s = Load("1");
  auto* vizer = s.Find<game::Vizer>();
  auto* ridavid = s.Find<game::Ridavid>();
  for (engine::Animator* a : {vizer->vizerAnimator, ridavid->ridavidAnimator}) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller, nullptr);
    EXPECT_GE(a->controller->ParameterIndex("isWalking"), 0) << a->Object().name;
    EXPECT_NE(a->controller->FindState("Idle"), nullptr) << a->Object().name;
  }
  for (engine::Animator* a : vizer->sideAnimators) {
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->controller, nullptr);
    EXPECT_GE(a->controller->ParameterIndex("Walking"), 0) << a->Object().name;
  }
}

// Load already fails on any unresolved reference; the object looked up here shows that it is the
// promo scene that came up.
TEST_F(SceneContent, PromoLoads) {
  auto& s = Load("Promo");
  EXPECT_NE(s.FindObject("PromoOverlays"), nullptr);
}

}  // namespace
