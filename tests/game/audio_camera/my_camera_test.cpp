// The camera follower: the extents of the first frame, the follow point and its bounds, the
// glide, the three final framings with their zooms, and the film grain.

#include "game/audio_camera/my_camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/film_grain.h"
#include "game/characters/vizer.h"
#include "tests/support/test_engine.h"

namespace audio_camera_test {
namespace {

using engine::Vec3;
using game::MyCamera;

// A power of two is exact in a float, so 64 frames add up to one second without rounding; tests
// that step 64 frames rely on this as "after a second".
constexpr float kDt = 1.0f / 64;
constexpr float kCameraZ = -10;

// The three final modes stand for one flag each on the follower; kFollowing stands for none of
// them set.
enum Mode { kFollowing, kFinal1, kFinal11, kFinal2 };

const char* Name(Mode m) {
  switch (m) {
    case kFollowing:
      return "following";
    case kFinal1:
      return "finalScene1";
    case kFinal11:
      return "finalScene11";
    case kFinal2:
      return "finalScene2";
  }
  return "?";
}

// Vizer and camera 1 with its camera, grain and follower, alone in a scene.
class CameraWorld {
 public:
  // The hero is wired by hand here, so FixMainCamera can be called before the first frame has run.
  // The camera starts at x 0, y 0, which the glide checks use as their starting point.
  explicit CameraWorld(float dt = kDt, float size = 5.0f) : te({}, dt) {
    te.NewScene();
    hero = te.Make<game::Vizer>("Vizer");
    camera = te.Make<engine::Camera>("Camera1");
    camera->orthographicSize = size;
    grain = te.GetScene().AddComponent<engine::FilmGrain>(&camera->Object());
    follower = te.GetScene().AddComponent<MyCamera>(&camera->Object());
    follower->hero = hero;
    camera->Object().localPosition = {0, 0, kCameraZ};
  }
  void PutVizer(float x, float y) { hero->Object().localPosition = {x, y, 0}; }
  // Writes all three flags, so switching modes leaves no earlier flag behind. Tests that need two
  // flags at once set the fields directly.
  void SetMode(Mode m) {
    follower->finalScene1 = m == kFinal1;
    follower->finalScene11 = m == kFinal11;
    follower->finalScene2 = m == kFinal2;
  }
  Vec3 At() const { return camera->Object().WorldPosition(); }

  // Holds the scene in which the objects below were made. The pointers only refer to them and are
  // valid no longer than this engine.
  testing_support::TestEngine te;
  game::Vizer* hero = nullptr;
  engine::Camera* camera = nullptr;
  engine::FilmGrain* grain = nullptr;
  MyCamera* follower = nullptr;
};

// --- the first frame ---

TEST(MyCameraStart, TheExtentsComeFromTheSizeAndTheScreenOnTheFirstFrame) {
  for (float size : {5.0f, 2.9f, 0.5f}) {
    SCOPED_TRACE("size " + std::to_string(size));
    CameraWorld w(kDt, size);
    w.follower->vertExtent = 99;  // a stored value is replaced
    w.follower->horzExtent = 99;
    w.te.Step();
    // The expected half width is the size times the aspect of a 1280 by 720 screen: size 5 gives
    // about 8.89.
    const float horz = size * 1280.0f / 720.0f;
    EXPECT_FLOAT_EQ(w.follower->vertExtentOriginal, size);
    EXPECT_FLOAT_EQ(w.follower->horzExtentOriginal, horz);
    EXPECT_FLOAT_EQ(w.follower->vertExtent, size);
    EXPECT_FLOAT_EQ(w.follower->horzExtent, horz);
    EXPECT_EQ(w.follower->grainEffect, w.grain);
    // Taken once: a later zoom leaves them.
    w.SetMode(kFinal2);
    w.te.Run(2.0);
    // Guards the two checks that follow: they would prove nothing if the zoom had not moved the
    // size. None of the three starting sizes is 1.5, the value this mode zooms towards.
    ASSERT_NE(w.camera->orthographicSize, size);
    EXPECT_FLOAT_EQ(w.follower->vertExtent, size);
    EXPECT_FLOAT_EQ(w.follower->horzExtentOriginal, horz);
  }
}

// --- following ---

TEST(MyCameraFollow, TheFollowPointIsKeptInsideTheTownsBounds) {
  // The expected point is Vizer's position plus (0.5, 3.2), held to x from -4.6 to 149.8 and y
  // from -5 to 40. For example, Vizer at (149.3, 36.8) lands exactly on the upper corner (149.8,
  // 40), while x 200 would give 200.5 and is cut to 149.8.
  struct Case {
    float x, y;  // Vizer
    float wantX, wantY;
  } cases[] = {
      {10, 0, 10.5f, 3.2f},      {200, 0, 149.8f, 3.2f}, {-10, 0, -4.6f, 3.2f},
      {10, -20, 10.5f, -5},      {10, 50, 10.5f, 40},    {149.3f, 36.8f, 149.8f, 40},
      {-5.1f, -8.2f, -4.6f, -5}, {-30, 100, -4.6f, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("Vizer at " + std::to_string(c.x) + ", " + std::to_string(c.y));
    CameraWorld w;
    w.PutVizer(c.x, c.y);
    // Called before any frame has run, so the position can only come from this call's jump and not
    // from the glide.
    w.follower->FixMainCamera();
    EXPECT_FLOAT_EQ(w.At().x, c.wantX);
    EXPECT_FLOAT_EQ(w.At().y, c.wantY);
    EXPECT_EQ(w.At().z, kCameraZ);

    // From far away the glide converges on the same point.
    w.camera->Object().localPosition = {70, 20, kCameraZ};
    // At 3 per second a frame closes 3/64 of the gap, so after 768 frames practically nothing is
    // left of even the longest gap, about 80 units, and the tolerance only has to cover float
    // rounding.
    w.te.Run(12.0);
    EXPECT_NEAR(w.At().x, c.wantX, 1e-3);
    EXPECT_NEAR(w.At().y, c.wantY, 1e-3);
    EXPECT_EQ(w.At().z, kCameraZ);
  }
}

TEST(MyCameraFollow, AFixedCameraStaysPutWhileVizerStandsStill) {
  CameraWorld w;
  w.PutVizer(37.3f, 1.1f);
  w.te.Step();
  w.follower->FixMainCamera();
  // Compared exactly below. The jump and the glide must arrive at the same float values for the
  // point, or the camera would creep although Vizer stands still.
  const Vec3 fixed = w.At();
  for (int i = 0; i < 10; ++i) {
    w.te.Step();
    ASSERT_EQ(w.At(), fixed) << "moved in frame " << i + 1;
  }
}

TEST(MyCameraFollow, EachModeGlidesByItsFactorOfTheFrame) {
  struct Case {
    Mode mode;
    float dt;
    float k;  // glide factor per second of the frame
    float targetX, targetY;
  } cases[] = {
      // Vizer stands at (10, 1).
      {kFollowing, kDt, 3, 10.5f, 4.2f},
      {kFollowing, 0.25f, 3, 10.5f, 4.2f},
      {kFollowing, 0.5f, 3, 10.5f, 4.2f},  // 1.5, held at 1: lands on the point
      {kFinal1, kDt, 0.035f, 10.7f, 6.34f},
      {kFinal1, 1.0f, 0.035f, 10.7f, 6.34f},
      {kFinal11, kDt, 0.035f, 10.7f, 6.23f},
      {kFinal2, kDt, 0.055f, 12.0f, 5.7f},
      {kFinal2, 1.0f, 0.055f, 12.0f, 5.7f},
      {kFinal2, 32.0f, 0.055f, 12.0f, 5.7f},  // 1.76, held at 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.mode)) + ", dt " + std::to_string(c.dt));
    CameraWorld w(c.dt);
    w.PutVizer(10, 1);
    w.SetMode(c.mode);
    // Must be read before the step, since the expected position is measured from where the frame
    // began.
    const Vec3 from = w.At();
    w.te.Step();
    // The share of the gap closed in one frame, held at 1 so that a long frame cannot overshoot.
    // Following with a frame of 0.25 s gives 0.75, so x goes from 0 to 7.875 on the way to 10.5.
    const float f = std::min(c.k * c.dt, 1.0f);
    EXPECT_NEAR(w.At().x, from.x + (c.targetX - from.x) * f, 1e-5);
    EXPECT_NEAR(w.At().y, from.y + (c.targetY - from.y) * f, 1e-5);
    EXPECT_EQ(w.At().z, kCameraZ);
  }
}

// --- the final framings ---

TEST(MyCameraFinal, TheFramingsHaveTheirOwnPointsAndBounds) {
  // In the final framings only x follows Vizer: 0.7 ahead for the first two, 2 ahead for
  // finalScene2, each with its own limits. The height is fixed, which the rows with y at 50 and
  // -20 show. Vizer at -5 would give -4.3 in finalScene1 and is held at -1.26.
  struct Case {
    Mode mode;
    float x, y;  // Vizer
    float wantX, wantY;
  } cases[] = {
      {kFinal1, 10, 50, 10.7f, 6.34f},  {kFinal1, -5, 0, -1.26f, 6.34f},
      {kFinal1, 200, 0, 149.8f, 6.34f}, {kFinal11, 10, -20, 10.7f, 6.23f},
      {kFinal11, -5, 0, -1.26f, 6.23f}, {kFinal11, 200, 0, 149.8f, 6.23f},
      {kFinal2, 100, -20, 102, 5.7f},   {kFinal2, -5, 0, -1.5f, 5.7f},
      {kFinal2, 200, 0, 150.2f, 5.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.mode)) + ", Vizer at " + std::to_string(c.x));
    // A frame of 32 s holds every final glide factor at 1: one frame lands on the point.
    CameraWorld w(32.0f);
    w.PutVizer(c.x, c.y);
    w.SetMode(c.mode);
    w.te.Step();
    EXPECT_NEAR(w.At().x, c.wantX, 1e-4);
    EXPECT_NEAR(w.At().y, c.wantY, 1e-4);
  }
}

TEST(MyCameraFinal, OfTwoFlagsTheOneEarlierInTheTableWins) {
  struct Case {
    bool f1, f11, f2;
    Mode winner;
  } cases[] = {
      {true, true, false, kFinal1},
      {true, false, true, kFinal1},
      {false, true, true, kFinal11},
      {true, true, true, kFinal1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("flags ") + (c.f1 ? "1" : "-") + (c.f11 ? "11" : "-") +
                 (c.f2 ? "2" : "-"));
    // Two worlds with the same start and frame length, one with several flags and one with only
    // the expected winner's. If the losing flags have no influence, both runs do the same
    // arithmetic and can be compared exactly.
    CameraWorld both, alone;
    for (CameraWorld* w : {&both, &alone}) w->PutVizer(10, 1);
    both.follower->finalScene1 = c.f1;
    both.follower->finalScene11 = c.f11;
    both.follower->finalScene2 = c.f2;
    alone.SetMode(c.winner);
    both.te.Run(2.0);
    alone.te.Run(2.0);
    EXPECT_EQ(both.At(), alone.At());
    // The size tells close framings apart too: after two seconds finalScene1 has come down from 5
    // to about 4.96, finalScene11 to about 4.964.
    EXPECT_EQ(both.camera->orthographicSize, alone.camera->orthographicSize);
  }
}

TEST(MyCameraFinal, EachFramingZoomsAtItsOwnPace) {
  // Each frame keeps 1 - 0.05/64 of the gap, so about 0.951 of it is left after 64 frames: a size
  // of 5 ends near 4.83 and a size of 1 near 1.02.
  const double shrink = std::pow(1 - 0.05 * kDt, 64);  // the gap to 1.5 after a second
  struct Case {
    const char* what;
    Mode mode;
    float from;
    float dt;
    int frames;
    // The linear zooms may pass their limit by at most one frame's step, so the "stops at" rows
    // allow that much below it. From 3.0 at 0.02 per second the limit of 2.9 is reached after five
    // of the ten seconds, leaving the rest to show that the size stays there.
    double lo, hi;  // where the size ends up
  } cases[] = {
      {"linear 0.02 per second", kFinal1, 3.0f, kDt, 64, 2.98 - 1e-5, 2.98 + 1e-5},
      {"stops at 2.9", kFinal1, 3.0f, kDt, 64 * 10, 2.9 - 0.02 * kDt, 2.9},
      {"never zooms out", kFinal1, 2.5f, kDt, 64, 2.5, 2.5},
      {"linear 0.018 per second", kFinal11, 5.0f, kDt, 64, 4.982 - 1e-5, 4.982 + 1e-5},
      {"stops at 2.1", kFinal11, 2.2f, kDt, 64 * 10, 2.1 - 0.018 * kDt, 2.1},
      {"towards 1.5 from above", kFinal2, 5.0f, kDt, 64, 1.5 + 3.5 * shrink - 1e-4,
       1.5 + 3.5 * shrink + 1e-4},
      {"towards 1.5 from below", kFinal2, 1.0f, kDt, 64, 1.5 - 0.5 * shrink - 1e-4,
       1.5 - 0.5 * shrink + 1e-4},
      {"a long frame lands on 1.5, not past it", kFinal2, 5.0f, 32.0f, 1, 1.5, 1.5},
      {"following does not zoom", kFollowing, 5.0f, kDt, 64, 5.0, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CameraWorld w(c.dt, c.from);
    w.SetMode(c.mode);
    w.te.Step(c.frames);
    // The size is a float and the bounds are doubles, so rows whose two bounds are equal need this
    // small margin.
    EXPECT_GE(w.camera->orthographicSize, c.lo - 1e-6);
    EXPECT_LE(w.camera->orthographicSize, c.hi + 1e-6);
  }
}

// --- the grain ---

TEST(MyCameraGrain, GrowsWhileOnAndReadsZeroEveryFrameOnceOff) {
  CameraWorld w;
  // The follower picks up the grain effect in its first frame, so one has to pass before the grain
  // is switched.
  w.te.Step();
  // Switched off first, so that finding it on afterwards is the work of TurnGrainOn.
  w.grain->enabled = false;
  w.follower->TurnGrainOn(true);
  EXPECT_TRUE(w.grain->enabled);
  EXPECT_EQ(w.follower->grainOn, game::MyCamera::Grain::Growing);
  w.te.Step(64);
  EXPECT_NEAR(w.grain->grainSize, 0.2f, 1e-5);
  // Nine more seconds make ten in all; at 0.2 per second the size reaches 2.0.
  w.te.Step(64 * 9);
  EXPECT_NEAR(w.grain->grainSize, 2.0f, 1e-4);  // no upper bound

  w.follower->TurnGrainOn(false);
  EXPECT_EQ(w.follower->grainOn, game::MyCamera::Grain::Off);
  EXPECT_FALSE(w.grain->enabled);
  for (int i = 0; i < 10; ++i) {
    // Whatever switches it back on between frames, the follower holds it off.
    w.grain->grainSize = 0.7f;
    w.grain->enabled = true;
    w.te.Step();
    ASSERT_EQ(w.grain->grainSize, 0) << "frame " << i + 1;
    ASSERT_FALSE(w.grain->enabled);
  }
}

TEST(MyCameraGrain, EachGrainStateActsOnTheEffectEveryFrame) {
  struct Case {
    int grainOn;  // as stored in the scene
    float size;   // after one second from 0.4
    // True if the effect's enabled switch must come through the second as it was set; false if it
    // must end up off whichever way it started.
    bool keepsSwitch;
  } cases[] = {
      {-1, 0.4f, true},
      {2, 0.4f, true},  // no state of its own: nothing happens
      {1, 0.6f, true},  // grows, but only TurnGrainOn switches it on
      {0, 0.0f, false},
  };
  for (const Case& c : cases) {
    for (bool enabled : {false, true}) {
      SCOPED_TRACE("grainOn " + std::to_string(c.grainOn) + (enabled ? ", on" : ", off"));
      CameraWorld w;
      // The cast lets the rows store numbers such as -1 and 2 as a scene could, without going
      // through TurnGrainOn, which would also change the effect's switch.
      w.follower->grainOn = static_cast<game::MyCamera::Grain>(c.grainOn);
      w.grain->grainSize = 0.4f;
      w.grain->enabled = enabled;
      w.te.Step(64);
      EXPECT_NEAR(w.grain->grainSize, c.size, 1e-5);
      EXPECT_EQ(w.grain->enabled, c.keepsSwitch ? enabled : false);
    }
  }
}

// --- scene data ---

TEST(MyCameraScene, StoredFieldsLoadWithTheGrainStateAsItsNumber) {
  testing_support::TestEngine te({}, kDt);
  te.LoadYaml(R"(objects:
  - name: Vizer
    position: [20, 1, 0]
    components:
      - type: Vizer
        vizerAnimator: Vizer
        audioSourceFootsteps: Vizer
        stepL: Print
        stepR: Print
      - type: Animator
      - type: AudioSource
  - name: Print
    active: false
  - name: Camera1
    position: [0, 0, -10]
    components:
      - type: Camera
        orthographicSize: 4
      - type: MyCamera
        hero: Vizer
        vertExtent: 7
        horzExtent: 8
        finalScene2: true
        grainOn: 0
)");
  auto* f = te.GetScene().Find<MyCamera>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->hero, te.GetScene().Find<game::Vizer>());
  // Read before the first frame, while the stored extents are still in place; after the step the
  // vertical one is replaced by the camera's size of 4.
  EXPECT_FLOAT_EQ(f->vertExtent, 7);
  EXPECT_FLOAT_EQ(f->horzExtent, 8);
  EXPECT_TRUE(f->finalScene2);
  EXPECT_FALSE(f->finalScene1);
  EXPECT_EQ(f->grainOn, game::MyCamera::Grain::Off);
  te.Step();  // no grain effect on this camera: the state has nothing to act on
  EXPECT_EQ(f->grainEffect, nullptr);
  EXPECT_FLOAT_EQ(f->vertExtent, 4);
}

}  // namespace
}  // namespace audio_camera_test
