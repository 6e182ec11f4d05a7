// Every character rig drawn by the renderer in one headless frame: each one's pictures
// must land where its bones say. Set RIG_SCREENSHOT_DIR to keep the frame as a PNG.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Vec2;

struct Shown {
  const char* rig;
  const char* animation;
  float time;
  const char* bone;  // a bone whose picture must be drawn
  Vec2 along;        // a point in that bone's space inside its picture
};

const Shown kShown[] = {
    {"vizer_normal", "Walk", 0.3f, "torso", {0, 4}},
    {"vizer_back", "animation", 0.2f, "body", {0, 1}},
    {"vizer_snowball", "Throw Snowball 1", 0.03f, "torso", {0, 4}},
    {"vizer_hold_hands", "animation", 0.7f, "torso", {0, 4}},
    {"vizer_hold_hands2", "animation", 1.2f, "torso", {0, 4}},
    {"vizer_swings", "Swing higher", 0.4f, "torso", {0, 4}},
    {"vizer_hug", "animation", 2.0f, "torso", {0, 4}},
    {"ridavid_normal", "Snowball hit", 0.3f, "torso", {0, 5}},
    {"ridavid_hold_hands", "animation", 0.7f, "torso", {0, 5}},
    {"ridavid_hold_hands2", "animation", 0.7f, "torso", {0, 5}},
    {"ridavid_swings", "animation", 0.5f, "torso", {0, 5}},
    {"ridavid_hug1", "animation", 2.0f, "torso", {0, 5}},
    {"ridavid_hug2", "animation", 2.0f, "hand_near", {0, -1.2f}},
};

TEST(CharacterRender, EveryRigDrawsItsPicturesThroughItsBones) {
  testing_support::TestEngine t({"RenderSystem", "SkeletonSystem"});
  auto* render = t.GetEngine().GetSystem<engine::RenderSystem>();
  ASSERT_NE(render, nullptr);
  auto& scene = t.NewScene();
  // Seven rigs a row, 2.4 world units apart, as the characters' objects scale them (0.05).
  const float size = 4.4f;
  auto* camera = t.Make<engine::Camera>("camera");
  camera->orthographicSize = size;
  camera->backgroundColor = {0.11f, 0.15f, 0.31f, 1};
  camera->Object().localPosition = {7.2f, 1.6f, 0};

  struct Placed {
    engine::SkeletonAnimation* anim;
    const Shown* shown;
  };
  std::vector<Placed> placed;
  for (size_t i = 0; i < std::size(kShown); ++i) {
    const Shown& s = kShown[i];
    auto* o = scene.CreateObject(s.rig);
    o->localPosition = {(i % 7) * 2.4f, i < 7 ? 1.9f : -2.9f, 0};
    o->localScale = {0.05f, 0.05f, 1};
    o->SetActive(false);
    auto* anim = scene.AddComponent<engine::SkeletonAnimation>(o);
    anim->skeletonData = t.GetEngine().GetAssets().Load<engine::SkeletonData>(std::string("rigs/") +
                                                                              s.rig + ".rig.yaml");
    o->SetActive(true);
    ASSERT_NE(anim->State().SetAnimation(0, s.animation, false), nullptr) << s.rig;
    anim->AdvanceState(s.time);
    anim->timeScale = 0;
    placed.push_back({anim, &s});
  }
  t.Step();
  if (const char* dir = std::getenv("RIG_SCREENSHOT_DIR"))
    render->SaveScreenshot(std::string(dir) + "/rigs.png");

  auto pixels = render->ReadPixels();
  const Vec2 out = render->OutputSize();
  const float perUnit = out.y / (2 * size);
  for (const auto& p : placed) {
    SCOPED_TRACE(p.shown->rig);
    const auto* data = p.anim->skeletonData;
    int bone = data->FindBone(p.shown->bone);
    ASSERT_GE(bone, 0);
    const engine::Affine2 world =
        p.anim->Object().WorldMatrix() * p.anim->GetSkeleton()->BoneWorld(bone);
    Vec2 at = world.Apply(p.shown->along);
    int x = static_cast<int>(out.x / 2 + (at.x - 7.2f) * perUnit);
    int y = static_cast<int>(out.y / 2 - (at.y - 1.6f) * perUnit);
    auto c = pixels.At(x, y);
    // The camera's night blue is (28, 38, 79); any picture of the rigs differs from it.
    EXPECT_GT(std::abs(c.r - 28) + std::abs(c.g - 38) + std::abs(c.b - 79), 40)
        << "nothing drawn at pixel " << x << ", " << y;
  }
}

}  // namespace
