#include "game/audio_camera/my_camera.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/film_grain.h"
#include "game/characters/vizer.h"

namespace game {

void MyCamera::Fields(engine::FieldVisitor& f) {
  f("hero", hero);
  f("vertExtent", vertExtent);
  f("horzExtent", horzExtent);
  f("finalScene1", finalScene1);
  f("finalScene11", finalScene11);
  f("finalScene2", finalScene2);
  f("grainOn", grainOn);
}

namespace {
// The scene's main camera is the one this follower sits on.
engine::Camera* MainCamera(const engine::SceneObject& o) {
  return o.GetComponent<engine::Camera>();
}
}  // namespace

void MyCamera::Start() {
  engine::Camera* cam = MainCamera(Object());
  engine::Vec2 screen = GetEngine().ScreenSize();
  float size = cam ? cam->orthographicSize : 0;
  vertExtentOriginal = size;
  horzExtentOriginal = screen.y > 0 ? size * screen.x / screen.y : 0;
  vertExtent = vertExtentOriginal;
  horzExtent = horzExtentOriginal;
  grainEffect = Object().GetComponent<engine::FilmGrain>();
  if (!hero)
    engine::Log("MyCamera on " + Object().Path() + " has no hero; the camera stays where it is");
  if (!cam)
    engine::Log("MyCamera on " + Object().Path() + " has no Camera beside it; nothing zooms");
}

void MyCamera::FixMainCamera() {
  if (!hero) return;
  engine::Vec3 h = hero->Object().WorldPosition();
  engine::Vec3 p = Object().WorldPosition();
  Object().SetWorldPosition(
      {std::clamp(h.x + 0.5f, -4.6f, 149.8f), std::clamp(h.y + 3.2f, -5.0f, 40.0f), p.z});
}

void MyCamera::TurnGrainOn(bool t) {
  if (t) {
    if (grainEffect) grainEffect->enabled = true;
    grainOn = 1;
  } else {
    grainOn = 0;
    if (grainEffect) grainEffect->enabled = false;
  }
}

void MyCamera::CameraGrainWork(int grainStatus) {
  if (!grainEffect) return;
  if (grainStatus == 0) {
    grainEffect->grainSize = 0;
    grainEffect->enabled = false;
  } else if (grainStatus == 1) {
    grainEffect->grainSize += 0.2f * Time().DeltaTime();
  }
}

void MyCamera::Update() {
  if (grainOn != -1) CameraGrainWork(grainOn);
  if (!hero) return;
  const char* framing = finalScene1    ? "finalScene1"
                        : finalScene11 ? "finalScene11"
                        : finalScene2  ? "finalScene2"
                                       : "";
  if (tracedFraming_ != framing) {
    tracedFraming_ = framing;
    if (*framing) GetEngine().GetTrace().Write("camera", {{"framing", framing}});
  }
  float dt = Time().DeltaTime();
  engine::Camera* cam = MainCamera(Object());
  engine::Vec3 h = hero->Object().WorldPosition();
  float tx, ty, factor;
  if (finalScene1) {
    if (cam && cam->orthographicSize > 2.9f) cam->orthographicSize -= 0.02f * dt;
    tx = std::clamp(h.x + 0.7f, -1.26f, 149.8f);
    ty = 6.34f;
    factor = 0.035f * dt;
  } else if (finalScene11) {
    if (cam && cam->orthographicSize > 2.1f) cam->orthographicSize -= 0.018f * dt;
    tx = std::clamp(h.x + 0.7f, -1.26f, 149.8f);
    ty = 6.23f;
    factor = 0.035f * dt;
  } else if (finalScene2) {
    // A fraction above 1 (a very long frame) would carry the size past 1.5, even below 0.
    if (cam)
      cam->orthographicSize += (1.5f - cam->orthographicSize) * std::clamp(0.05f * dt, 0.0f, 1.0f);
    tx = std::clamp(h.x + 2.0f, -1.5f, 150.2f);
    ty = 5.7f;
    factor = 0.055f * dt;
  } else {
    tx = std::clamp(h.x + 0.5f, -4.6f, 149.8f);
    ty = std::clamp(h.y + 3.2f, -5.0f, 40.0f);
    factor = 3 * dt;
  }
  factor = std::clamp(factor, 0.0f, 1.0f);
  engine::Vec3 p = Object().WorldPosition();
  Object().SetWorldPosition({p.x + (tx - p.x) * factor, p.y + (ty - p.y) * factor, p.z});
}

}  // namespace game
