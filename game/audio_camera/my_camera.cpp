/*
 * Moves its own object towards a point near the hero and adjusts the zoom of the Camera on the
 * same object. Each Update advances the grain, picks a framing from the scene flags, then closes a
 * fraction of the remaining distance to that framing's target, leaving z alone. Start must run
 * first with a hero set, since it also looks up the grain effect that the later steps use.
 */
#include "game/audio_camera/my_camera.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/required_fields.h"
#include "engine/render/camera.h"
#include "engine/render/film_grain.h"
#include "game/characters/vizer.h"

namespace game {

namespace {

// The follow point, beside and above Vizer, within the town's bounds.
constexpr float kFollowDx = 0.5f, kFollowDy = 3.2f;
constexpr float kFollowMinX = -4.6f, kFollowMaxX = 149.8f;
constexpr float kFollowMinY = -5.0f, kFollowMaxY = 40.0f;
// How fast the grain grows, in grain size per second.
constexpr float kGrainGrowth = 0.2f;

// The scene's main camera is the one this follower sits on.
engine::Camera* MainCamera(const engine::SceneObject& o) {
  engine::Camera* cam = o.GetComponent<engine::Camera>();
  ENGINE_ASSERT(cam && "put MyCamera on the Camera it moves and zooms");
  return cam;
}

// The trace names a framing by the flag that chose it.
const char* FlagName(MyCamera::Framing framing) {
  switch (framing) {
    case MyCamera::Framing::ByTheDoor:
      return "finalScene1";
    case MyCamera::Framing::HoldingHands:
      return "finalScene11";
    case MyCamera::Framing::Hug:
      return "finalScene2";
    case MyCamera::Framing::Following:
      break;
  }
  return "";
}

}  // namespace

void MyCamera::Fields(engine::FieldVisitor& f) {
  f("hero", hero);
  f("vertExtent", vertExtent);
  f("horzExtent", horzExtent);
  f("finalScene1", finalScene1);
  f("finalScene11", finalScene11);
  f("finalScene2", finalScene2);
  f("grainOn", grainOn);
  engine::RequireReferences(f, *this, {"hero"});
}

void MyCamera::Start() {
  ENGINE_ASSERT(hero && "give MyCamera its hero, the Vizer it follows");
  engine::Camera* cam = MainCamera(Object());
  engine::Vec2 screen = GetEngine().ScreenSize();
  float size = cam->orthographicSize;
  vertExtentOriginal = size;
  // A size of 5 on a 1920 by 1080 screen gives about 8.89; a screen of zero height gives 0 instead
  // of a division by zero. Later zooms don't update these extents.
  horzExtentOriginal = screen.y > 0 ? size * screen.x / screen.y : 0;
  vertExtent = vertExtentOriginal;
  horzExtent = horzExtentOriginal;
  grainEffect = Object().GetComponent<engine::FilmGrain>();
}

MyCamera::Framing MyCamera::CurrentFraming() const {
  // Priority follows the order of these tests, not the order in which flags were set: with
  // finalScene1 and finalScene2 both true, the result is ByTheDoor until finalScene1 is cleared.
  if (finalScene1) return Framing::ByTheDoor;
  if (finalScene11) return Framing::HoldingHands;
  if (finalScene2) return Framing::Hug;
  return Framing::Following;
}

// Uses the same target as the Following framing, so keep the two in step. With Vizer at x = -10,
// the offset gives -9.5 and the bounds make it -4.6.
void MyCamera::FixMainCamera() {
  engine::Vec3 h = hero->Object().WorldPosition();
  engine::Vec3 p = Object().WorldPosition();
  Object().SetWorldPosition({std::clamp(h.x + kFollowDx, kFollowMinX, kFollowMaxX),
                             std::clamp(h.y + kFollowDy, kFollowMinY, kFollowMaxY), p.z});
}

// A camera without the grain effect (the scene gives it none) keeps only the state.
void MyCamera::TurnGrainOn(bool t) {
  if (t) {
    if (grainEffect) grainEffect->enabled = true;
    grainOn = Grain::Growing;
  } else {
    // The effect goes off at once, but its size returns to 0 in the next Update.
    grainOn = Grain::Off;
    if (grainEffect) grainEffect->enabled = false;
  }
}

void MyCamera::CameraGrainWork(Grain grainStatus) {
  if (!grainEffect) return;
  if (grainStatus == Grain::Off) {
    grainEffect->grainSize = 0;
    grainEffect->enabled = false;
  } else if (grainStatus == Grain::Growing) {
    // Scaled by frame time, so five seconds add 1.0 at any frame rate.
    grainEffect->grainSize += kGrainGrowth * Time().DeltaTime();
  }
}

void MyCamera::Update() {
  if (grainOn != Grain::Untouched) CameraGrainWork(grainOn);
  const Framing framing = CurrentFraming();
  // Traces a change of framing once, not every frame. A return to Following is stored but not
  // written, so entering the same framing later is traced again.
  if (tracedFraming_ != FlagName(framing)) {
    tracedFraming_ = FlagName(framing);
    if (framing != Framing::Following)
      GetEngine().GetTrace().Write("camera", {{"framing", FlagName(framing)}});
  }
  float dt = Time().DeltaTime();
  engine::Camera* cam = MainCamera(Object());
  engine::Vec3 h = hero->Object().WorldPosition();
  float tx, ty, factor;
  switch (framing) {
    case Framing::ByTheDoor:
      // A steady zoom: from 5 to 2.9 takes about 105 s, and a size already at or below the limit
      // is left alone.
      if (cam->orthographicSize > 2.9f) cam->orthographicSize -= 0.02f * dt;
      tx = std::clamp(h.x + 0.7f, -1.26f, 149.8f);
      // The height is fixed here, so only Vizer's x moves the target.
      ty = 6.34f;
      factor = 0.035f * dt;
      break;
    case Framing::HoldingHands:
      if (cam->orthographicSize > 2.1f) cam->orthographicSize -= 0.018f * dt;
      tx = std::clamp(h.x + 0.7f, -1.26f, 149.8f);
      ty = 6.23f;
      factor = 0.035f * dt;
      break;
    // This zoom eases instead of running steadily: at size 2.5 and a frame of 0.02 s it changes by
    // -0.001, and the steps shrink as the size nears 1.5.
    case Framing::Hug:
      // A fraction above 1 (a very long frame) would carry the size past 1.5, even below 0.
      cam->orthographicSize += (1.5f - cam->orthographicSize) * std::clamp(0.05f * dt, 0.0f, 1.0f);
      tx = std::clamp(h.x + 2.0f, -1.5f, 150.2f);
      ty = 5.7f;
      factor = 0.055f * dt;
      break;
    case Framing::Following:
    // Sharing this branch gives tx, ty and factor a value even for a number outside the enum.
    default:
      tx = std::clamp(h.x + kFollowDx, kFollowMinX, kFollowMaxX);
      ty = std::clamp(h.y + kFollowDy, kFollowMinY, kFollowMaxY);
      factor = 3 * dt;
      break;
  }
  // Caps the step at the target. A 0.5 s frame while following gives 1.5, which would carry the
  // camera from 10 past a target of 20 to 25; capped, it lands on 20.
  factor = std::clamp(factor, 0.0f, 1.0f);
  engine::Vec3 p = Object().WorldPosition();
  Object().SetWorldPosition({p.x + (tx - p.x) * factor, p.y + (ty - p.y) * factor, p.z});
}

}  // namespace game
