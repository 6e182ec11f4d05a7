// The skeletal runtime on a three-bone test rig: what the track plays, its times and
// completion, the pose it gives, and how the rig is drawn.

#include "engine/skeleton/skeleton.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_data.h"
#include "tests/support/test_engine.h"

namespace {

using engine::SkeletonAnimation;
using engine::SkeletonData;
using testing_support::LogCapture;
using testing_support::TestEngine;

// Plays the animations of a small test rig and checks the track, the bones and the drawn quads. A
// fixture builds an engine with one rig object; the table of cases acts on a fresh one each time
// and compares the state afterwards. Time moves in two ways: stepping the engine, which the time
// scales affect, and AdvanceState, which moves the track directly. The drawing test swaps the
// renderer for a context that records quads. The two indices here name the arm bone and the hand's
// slot in the fixture file.
constexpr int kArm = 1;
constexpr int kHandSlot = 1;

// An engine whose assets find the fixtures, with one rig object.
struct Rig {
  Rig() : t({"SkeletonSystem"}) {
    t.GetEngine().GetAssets().SetRoots(
        {TEST_FIXTURES_DIR, GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
    t.NewScene();
    data = t.GetEngine().GetAssets().Load<SkeletonData>("rigs/test.rig.yaml");
    auto* o = t.GetScene().CreateObject("rig");
    // The object stays inactive until the component has its skeleton data, so that it wakes with a
    // rig to play.
    o->SetActive(false);
    anim = t.GetScene().AddComponent<SkeletonAnimation>(o);
    anim->skeletonData = data;
    o->SetActive(true);
  }
  // The arm's own pose, with rotation in degrees, before any parent transform is applied.
  const engine::Skeleton::BonePose& Arm() const { return anim->GetSkeleton()->Bones()[kArm]; }
  float Time() const {
    auto* e = anim->State().GetCurrent(0);
    return e ? e->AnimationTime() : -1;
  }

  // Declared first and so destroyed last. The two pointers below are borrowed from this engine's
  // assets and scene and must not outlive it.
  TestEngine t;
  SkeletonData* data = nullptr;
  SkeletonAnimation* anim = nullptr;
};

struct Case {
  const char* name;
  // Runs on a newly built rig, so a case starts with an empty track and the set-up pose.
  std::function<void(Rig&)> act;
  const char* animation;  // "" = the track is empty
  float time;             // animation time (ignored for an empty track)
  bool complete;
  float armRotation, armX;
  int handAttachment;  // 0 open, 1 fist
};

// The expected numbers follow from the fixture's animations. A step is 1/60 s, so 15 steps make
// 0.25 s. Wave lasts 1 s and raises the arm to 90 degrees by 0.5 s, which gives 45 at 0.25 s.
// Reach lasts 2 s and moves the arm 10 along x, so 5 per second, with the fist shown towards its
// end.
const Case kCases[] = {
    {"set plays from its start",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Wave", true);
       r.t.Step(15);
     },
     "Wave", 0.25f, false, 45, 0, 0},
    {"setting the same animation again restarts it",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Wave", true);
       r.t.Step(15);
       // Time starts again from 0, so only the 6 steps after this count: 0.1 s, where the arm is
       // at 90 * 0.1 / 0.5 = 18 degrees.
       r.anim->State().SetAnimation(0, "Wave", true);
       r.t.Step(6);
     },
     "Wave", 0.1f, false, 18, 0, 0},
    {"set empty clears the track and the pose stays where it was",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Wave", true);
       r.t.Step(15);
       // Takes the entry off the track but leaves the bones alone, so the arm stays at the 45
       // degrees it had reached.
       r.anim->State().SetEmptyAnimation(0, 0);
       r.t.Step(30);
     },
     "", 0, false, 45, 0, 0},
    {"set empty then set-up pose rests every bone and slot",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Reach", false);
       r.t.Run(1.5);
       r.anim->State().SetEmptyAnimation(0, 0);
       // Needed as well as the empty track, which by itself keeps the last pose. The track is
       // emptied first so that no entry is left to pose the bones again in the steps that follow.
       r.anim->SetToSetupPose();
       r.t.Step(3);
     },
     "", 0, false, 0, 0, 0},
    {"advance 0.7 s then time scale 0 holds that pose",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Reach", false);
       // Moves the track at once, without a frame: 0.7 s at 5 per second puts the arm at 3.5.
       r.anim->AdvanceState(0.7f);
       r.anim->timeScale = 0;
       r.t.Run(2.0);
     },
     "Reach", 0.7f, false, 0, 3.5f, 0},
    {"a non-looping entry completes and holds its end",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Reach", false);
       // Half a second more than Reach lasts, so the time must stop at 2.0 and not run on to 2.5.
       r.t.Run(2.5);
     },
     "Reach", 2.0f, true, 0, 10, 1},
    {"a non-looping entry is not complete just before its end",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Reach", false);
       r.t.Run(1.9);
     },
     "Reach", 1.9f, false, 0, 9.5f, 1},
    {"a looping entry completes after one pass and its time wraps",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Wave", true);
       // One pass of 1 s and a quarter of the next. The time wraps to 0.25, while the entry counts
       // as complete from its first pass on.
       r.t.Run(1.25);
     },
     "Wave", 0.25f, true, 45, 0, 0},
    {"the component's time scale slows the track",
     [](Rig& r) {
       r.anim->timeScale = 0.5f;
       r.anim->State().SetAnimation(0, "Wave", true);
       // Half a second at half speed is 0.25 s of animation.
       r.t.Run(0.5);
     },
     "Wave", 0.25f, false, 45, 0, 0},
    {"the state's time scale slows the track",
     [](Rig& r) {
       r.anim->State().timeScale = 0.5f;
       r.anim->State().SetAnimation(0, "Wave", true);
       r.t.Run(0.5);
     },
     "Wave", 0.25f, false, 45, 0, 0},
    {"an unknown animation keeps the track as it was",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Wave", true);
       r.t.Step(15);
       // The failed call returns null and Wave runs on: 30 steps in all make 0.5 s, where the arm
       // is at 90 degrees.
       EXPECT_EQ(r.anim->State().SetAnimation(0, "Wavy", false), nullptr);
       r.t.Step(15);
     },
     "Wave", 0.5f, false, 90, 0, 0},
    {"stepped keys hold until the next key; the duration is the last key",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Snap", false);
       // The first rotation key is stepped, so at 0.9 s the arm is still at 0; blending towards
       // the 45 of the last key would give about 40.
       r.t.Run(0.9);
     },
     "Snap", 0.9f, false, 0, 0, 0},
    {"after the last key its value holds",
     [](Rig& r) {
       r.anim->State().SetAnimation(0, "Snap", false);
       r.t.Run(1.2);
     },
     "Snap", 1.0f, true, 45, 0, 0},
};

TEST(SkeletonAnimation, TrackTimesCompletionAndPose) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rig r;
    c.act(r);
    EXPECT_EQ(r.anim->CurrentAnimationName(), c.animation);
    auto* entry = r.anim->State().GetCurrent(0);
    // Compares as std::string because comparing the two char pointers would compare addresses, not
    // text. An entry must exist exactly when the case names an animation.
    ASSERT_EQ(entry != nullptr, std::string(c.animation) != "");
    if (entry) {
      EXPECT_NEAR(entry->AnimationTime(), c.time, 1e-3);
      EXPECT_EQ(entry->IsComplete(), c.complete);
    }
    EXPECT_NEAR(r.Arm().rotation, c.armRotation, 0.05);
    EXPECT_NEAR(r.Arm().x, c.armX, 0.01);
    EXPECT_EQ(r.anim->GetSkeleton()->SlotAttachment(kHandSlot), c.handAttachment);
  }
}

TEST(SkeletonAnimation, UnknownAnimationLogsOneLineNamingRigAndAnimation) {
  Rig r;
  // Created after the rig, so that only what SetAnimation logs is counted.
  LogCapture log;
  r.anim->State().SetAnimation(0, "Wavy", true);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("test"), std::string::npos);
  EXPECT_NE(log.Lines()[0].find("\"Wavy\""), std::string::npos);
  EXPECT_EQ(r.anim->State().GetCurrent(0), nullptr);
}

TEST(SkeletonAnimation, StartsWithItsAnimationNameAndLoopFlag) {
  TestEngine t({"SkeletonSystem"});
  t.GetEngine().GetAssets().SetRoots(
      {TEST_FIXTURES_DIR, GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
  t.LoadYaml(R"(
objects:
  - name: rig
    components:
      - type: SkeletonAnimation
        skeletonData: rigs/test.rig.yaml
        animationName: Wave
        loop: false
        timeScale: 2
)");
  auto* anim = t.GetScene().Find<SkeletonAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->CurrentAnimationName(), "Wave");
  EXPECT_FALSE(anim->State().GetCurrent(0)->Loop());
  t.Run(1.0);  // two seconds of rig time: a one-shot holds its end
  EXPECT_TRUE(anim->State().GetCurrent(0)->IsComplete());
  // Completion alone would not tell a one-shot from a loop, since a loop is complete after one
  // pass too. A loop's time would have wrapped back, while this one holds at 1.
  EXPECT_NEAR(anim->State().GetCurrent(0)->AnimationTime(), 1.0f, 1e-4);
}

TEST(SkeletonAnimation, AnimationSetBeforeTheObjectWakesIsKept) {
  TestEngine t({"SkeletonSystem"});
  t.GetEngine().GetAssets().SetRoots(
      {TEST_FIXTURES_DIR, GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
  t.NewScene();
  auto* o = t.GetScene().CreateObject("rig");
  o->SetActive(false);
  auto* anim = t.GetScene().AddComponent<SkeletonAnimation>(o);
  anim->skeletonData = t.GetEngine().GetAssets().Load<SkeletonData>("rigs/test.rig.yaml");
  // Competes with the call on the next line: waking must not start Wave over the Reach that is
  // already on the track.
  anim->animationName = "Wave";
  anim->State().SetAnimation(0, "Reach", false);
  o->SetActive(true);
  EXPECT_EQ(anim->CurrentAnimationName(), "Reach");
}

TEST(SkeletonAnimation, AdvancedStateShowsAtTheNextUpdateWhileFrozen) {
  Rig r;
  r.anim->timeScale = 0;
  r.anim->State().SetAnimation(0, "Wave", false);
  r.t.Step();
  EXPECT_NEAR(r.Arm().rotation, 0, 1e-4);
  // The time scale of 0 stops only the time that frames add. This call still moves the track, and
  // the next step shows it: 0.25 s of Wave is 45 degrees, which then holds for the second that
  // follows.
  r.anim->AdvanceState(0.25f);
  r.t.Step();
  EXPECT_NEAR(r.Arm().rotation, 45, 1e-3);
  r.t.Run(1.0);
  EXPECT_NEAR(r.Arm().rotation, 45, 1e-3);
}

TEST(Skeleton, WorldTransformsFollowTheParents) {
  Rig r;
  r.anim->State().SetAnimation(0, "Wave", false);
  // Without this the step below would add 1/60 s to the 0.5 s set by hand.
  r.anim->timeScale = 0;
  r.anim->AdvanceState(0.5f);  // arm at 90 degrees: the hand points up
  r.t.Step();
  const auto& hand = r.anim->GetSkeleton()->BoneWorld(2);
  EXPECT_NEAR(hand.tx, 0, 1e-4);
  // The arm starts 10 above the root and the hand sits 5 along it. Turned by 90 degrees, that 5
  // points up: 10 + 5 = 15, with nothing left along x.
  EXPECT_NEAR(hand.ty, 15, 1e-4);
}

// Records what a rig draws.
class RecordingContext : public engine::DrawContext {
 public:
  struct Drawn {
    engine::Texture* texture;
    engine::Vec2 corners[4];
    engine::Color color;
  };
  SDL_Renderer* Renderer() override { return nullptr; }
  // Passing points through unchanged, with one pixel per unit, makes the recorded corners world
  // positions that the tests can work out by hand.
  engine::Vec2 ToPixels(engine::Vec2 p) const override { return p; }
  float PixelsPerUnit() const override { return 1; }
  void Quad(engine::Texture* texture, const engine::Vec2 corners[4], engine::Color color,
            engine::Vec2, engine::Vec2) override {
    // The corners are copied one by one because the parameter is only a pointer to the caller's
    // array, which may be gone once the call returns.
    quads.push_back({texture, {corners[0], corners[1], corners[2], corners[3]}, color});
  }
  void Mesh(engine::Texture*, const std::vector<engine::Vertex>&,
            const std::vector<int>&) override {}
  std::vector<Drawn> quads;
};

TEST(SkeletonAnimation, DrawsEachSlotThroughItsBoneAndTheMirroredObjectInDrawOrder) {
  TestEngine t({"SkeletonSystem"});
  engine::Assets& assets = t.GetEngine().GetAssets();
  assets.SetRoots({TEST_FIXTURES_DIR, GAME_ASSETS_DIR, GAME_GENERATED_ASSETS_DIR});
  // Has to come before the rig is loaded, so that the rig's images can become textures; the null
  // check on the first quad's texture depends on it.
  engine::RegisterTextureLoader(assets);
  t.NewScene();
  auto* parent = t.GetScene().CreateObject("character");
  parent->localPosition = {100, 50, 0};
  parent->localScale = {0.5f, 0.5f, 1};
  auto* o = t.GetScene().CreateObject("rig", parent);
  // Together with the parent's scale of 0.5 and its position, this sends a rig point (x, y) to
  // (100 - 0.5x, 50 + 0.5y). The positions expected below come from that.
  o->localScale = {-1, 1, 1};  // mirrored: faces -x
  o->SetActive(false);
  auto* anim = t.GetScene().AddComponent<SkeletonAnimation>(o);
  anim->skeletonData = assets.Load<SkeletonData>("rigs/test.rig.yaml");
  anim->color = {1, 1, 1, 0.5f};
  o->SetActive(true);
  t.Step();

  RecordingContext ctx;
  anim->Draw(ctx);
  ASSERT_EQ(ctx.quads.size(), 2u);
  ASSERT_NE(ctx.quads[0].texture, nullptr);
  // The body (4 x 10, centred 5 above the root) comes first, mirrored about x 100.
  const auto& body = ctx.quads[0].corners;
  EXPECT_NEAR(body[0].x, 101, 1e-4);  // bottom-left of the picture lands at +1 after mirroring
  EXPECT_NEAR(body[0].y, 50, 1e-4);
  // The opposite corner, (2, 10) in the rig, lands at (100 - 1, 50 + 5).
  EXPECT_NEAR(body[2].x, 99, 1e-4);
  EXPECT_NEAR(body[2].y, 55, 1e-4);
  // The hand (2 x 2 at (5, 10) in the rig) goes to x 100 - 2.5.
  const auto& hand = ctx.quads[1].corners;
  EXPECT_NEAR((hand[0].x + hand[2].x) / 2, 97.5f, 1e-4);
  EXPECT_NEAR((hand[0].y + hand[2].y) / 2, 55, 1e-4);
  // Tints multiply: the slot's half-transparent red by the component's half alpha.
  EXPECT_NEAR(ctx.quads[1].color.r, 1, 1e-3);
  EXPECT_NEAR(ctx.quads[1].color.g, 0, 1e-3);
  // 0.5 * 128 / 255 is about 0.251.
  EXPECT_NEAR(ctx.quads[1].color.a, 0.5f * 128 / 255.0f, 1e-3);

  // A change after the frame's update shows in the same frame's drawing.
  anim->State().SetAnimation(0, "Wave", false);
  // No step follows, so Draw itself has to bring the pose up to date.
  anim->AdvanceState(0.5f);
  // The recorder only ever appends, so without this quads[1] would still be the hand from the
  // first drawing.
  ctx.quads.clear();
  anim->Draw(ctx);
  const auto& raised = ctx.quads[1].corners;
  EXPECT_NEAR((raised[0].x + raised[2].x) / 2, 100, 1e-3);
  // The raised hand is at (0, 15) in the rig, which lands at x 100 and y 50 + 7.5.
  EXPECT_NEAR((raised[0].y + raised[2].y) / 2, 57.5f, 1e-3);
}

}  // namespace
