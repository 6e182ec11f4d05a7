#include "game/characters/ridavid.h"

#include "engine/animation/animator.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
#include "engine/skeleton/skeleton.h"
#include "game/characters/footprint.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/talk_view.h"
#include "game/characters/vizer.h"
#include "game/characters/walk_director.h"

// Sections: set-up · the per-frame step · walking and stopping · moves · trigger contacts.

namespace game {

namespace {

constexpr double kStartDelay = 0.8;
constexpr double kPictureDelay = 0.2;  // camera 2: his walking picture follows the rig
constexpr double kRigStopDelay = 0.5;  // the rig walks on a little after he decides to stop
constexpr double kTurnDelay = 2.55;    // how long he waits before he turns to face her
constexpr float kWaitedLongEnough = 2.5f;
constexpr double kPictureStopDelay = 1.0;

// His footprints: the walk animation sets each foot down within these windows (seconds).
constexpr float kRightFootFrom = 0.3f, kRightFootTo = 0.4f;
constexpr float kLeftFootFrom = 1.2f, kLeftFootTo = 1.3f;
constexpr float kFootprintX = -4.7f;
constexpr float kLeftFootHeight = 2.4f;
constexpr float kRightFootHeight = -1;

}  // namespace

// --- set-up ---

void Ridavid::Fields(engine::FieldVisitor& f) {
  f("acceptableDistance", acceptableDistance);
  f("ridavidAnimator", ridavidAnimator);
  f("walking", walking);
  f("turned", turned);
  f("sp", sp);
  f("timesStopped", timesStopped);
  f("vizerStopTimer", vizerStopTimer);
  f("vizerStopTimer2", vizerStopTimer2);
  f("blockWalking", blockWalking);
  f("stepL", stepL);
  f("stepR", stepR);
  f("particles", particles);
  engine::RequireReferences(f, *this, {"ridavidAnimator", "particles", "stepL", "stepR"});
}

// He walks ahead of Vizer on her rig control's walk, tells the director when she is close,
// and begins the dialogue's nodes when she keeps him waiting.
void Ridavid::RequireFound(engine::Collaborators& need) const {
  need.Need(&Ridavid::hero);
  need.Need(&Ridavid::skeletonControl);
  need.Need(&Ridavid::storyLogic);
  need.Need(&Ridavid::dialogue);
}

namespace {

// Animation time of the current entry on track 0 of a rig; -1 when it plays nothing.
float TrackTime(engine::SceneObject* rig) {
  auto* anim = rig ? rig->GetComponent<engine::SkeletonAnimation>() : nullptr;
  const engine::TrackEntry* e = anim ? anim->State().GetCurrent(0) : nullptr;
  return e ? e->AnimationTime() : -1;
}

bool Within(float t, float from, float to) { return from < t && t < to; }

}  // namespace

// --- the per-frame step ---

void Ridavid::Update() {
  const float dt = Time().DeltaTime();
  const CameraView camera = dialogue->CameraInUse();
  // Positive while he is ahead of her in the walking direction.
  auto gap = [this] { return Object().WorldPosition().x - hero->Object().WorldPosition().x; };

  if (!hero->isWalking && !turned && camera == CameraView::Following) vizerStopTimer += dt;
  if (!hero->isWalking && !dialogue->TalkUnderway()) vizerStopTimer2 += dt;

  if (storyLogic->VizerHasComeClose()) storyLogic->VizerWithinHug(gap() < acceptableDistance);

  // He moves only while his rig plays its walk: faster while she is too close behind.
  if (camera == CameraView::Following && skeletonControl->ridavidType == RigVariant::Normal &&
      skeletonControl->IsRidavidWalking()) {
    const float v = gap() < currentDistance ? speed : slowerSpeed;
    Object().Translate({v * dt, 0, 0});
  }

  const bool shouldWalk = !blockWalking && ((gap() < currentDistance &&
                                             skeletonControl->ridavidType == RigVariant::Normal &&
                                             camera == CameraView::Following) ||
                                            (camera == CameraView::Fixed && hero->isWalking));
  if (shouldWalk) {
    // A start that was stopped from outside no longer holds the slot.
    const bool starting = currentSequence && IsSequenceRunning(currentSequence);
    if (!walking && !starting) currentSequence = StartSequence(StartWalking());
  } else if (walking && (!hero->isWalking || blockWalking)) {
    walking = false;
    if (camera == CameraView::Following) {
      StartSequence(StopHelper());
      StartSequence(StopWalking());
    } else {
      skeletonControl->RidavidWalk(false);
      StartSequence(StopWalkingFront());
    }
  }

  if (!walking) return;
  // Footprints: one per pass of each foot's window; a frame that jumps over a window leaves
  // none, and the feet keep alternating.
  if (leftRight) {
    if (!Within(TrackTime(skeletonControl->ridavid), kRightFootFrom, kRightFootTo)) return;
    if (!pavement) LeaveFootprint(GetScene(), Object(), stepR, kFootprintX, kRightFootHeight);
    leftRight = false;
  }
  if (Within(TrackTime(skeletonControl->ridavid), kLeftFootFrom, kLeftFootTo)) {
    if (!pavement) LeaveFootprint(GetScene(), Object(), stepL, kFootprintX, kLeftFootHeight);
    leftRight = true;
  }
}

// --- walking and stopping ---

engine::Sequence Ridavid::StartWalking() {
  co_await engine::Seconds(kStartDelay);
  if (turned) skeletonControl->RidavidTurn2();
  walking = true;
  skeletonControl->RidavidWalk(true);
  if (dialogue->CameraInUse() == CameraView::Following || storyLogic->InSwingsScene()) {
    currentSequence = {};
    co_return;
  }
  co_await engine::Seconds(kPictureDelay);
  ridavidAnimator->SetBool("isWalking", true);
  currentSequence = {};
}

// The rig walks on for a moment: unless he has set off again meanwhile, it then stands.
engine::Sequence Ridavid::StopHelper() {
  co_await engine::Seconds(kRigStopDelay);
  skeletonControl->RidavidWalk(walking);
}

// Turns round to face Vizer when she has kept him waiting, and now and then remarks on it.
engine::Sequence Ridavid::StopWalking() {
  co_await engine::Seconds(kTurnDelay);
  co_await engine::Until([this] { return !walking; });
  if (turned || skeletonControl->ridavidType != RigVariant::Normal || hero->isWalking ||
      !(vizerStopTimer > kWaitedLongEnough))
    co_return;
  co_await engine::Until([this] { return !skeletonControl->IsRidavidWalking(); });
  // Another turn may have come first while the rig was still walking (a second stop, or the
  // hold-hands preparation); turning again would mirror him back.
  if (turned) co_return;
  skeletonControl->RidavidTurn1();
  if (vizerStopTimer2 > kWaitedLongEnough && !dialogue->TalkUnderway()) {
    ++timesTurned;
    if (timesTurned == 2 || timesTurned == 7) {
      StartSequence(dialogue->BeginRemark(RidavidRemark::KeptWaiting));
    } else if (timesTurned == 4) {
      StartSequence(dialogue->BeginRemark(RidavidRemark::KeptWaitingAgain));
    }
  }
}

engine::Sequence Ridavid::StopWalkingFront() {
  co_await engine::Seconds(kPictureStopDelay);
  ridavidAnimator->SetBool("isWalking", false);
}

// --- moves ---

void Ridavid::Respawn(engine::SceneObject* spawnPoint) {
  if (!spawnPoint) return;
  const engine::Vec3 q0 = Object().WorldPosition();
  const float b0 = hero->Object().WorldPosition().x;
  Object().SetWorldPosition({spawnPoint->WorldPosition().x, q0.y, q0.z});
  const engine::Vec3 q = Object().WorldPosition();
  hero->Object().SetWorldPosition({q.x - (q0.x - b0), q.y, q.z});
}

void Ridavid::ChangeCurrentDistance(float d) { currentDistance = d; }

void Ridavid::StopWalkingImmediately() { skeletonControl->RidavidWalk(false); }

// --- trigger contacts ---

void Ridavid::OnTriggerEnter2D(engine::SceneObject& other) {
  if (other.tag == "Vizer") storyLogic->VizerCameClose();
  if (other.tag == "House") StartSequence(storyLogic->StopByTheDoor());
  if (other.tag == "Snowball") {
    GetScene().Destroy(&other);
    // The rig control would otherwise keep a reference to a removed object.
    if (skeletonControl->snowball == &other) skeletonControl->snowball = nullptr;
    skeletonControl->HitBySnowball();
    hero->VizerSound(hero->snowball_hit_sound);
    particles->SetActive(true);
  }
  if (other.tag == "Pavement") pavement = true;
}

}  // namespace game
