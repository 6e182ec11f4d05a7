#include "game/characters/vizer.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
#include "engine/render/particle_system.h"
#include "game/characters/footprint.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/talk_view.h"

namespace game {

namespace {

// Where a footprint lands in Vizer's space: behind her, at the height of the foot.
constexpr float kFootprintX = -5;
constexpr float kLeftFootHeight = 2.4f;
constexpr float kRightFootHeight = -1;
constexpr float kPavementVolume = 0.8f;
// The scenery beside the path starts moving a little after her first step, at a slow pace.
constexpr double kSceneryStartDelay = 0.7;
constexpr double kSceneryStopDelay = 0.3;
constexpr float kScenerySpeed = 0.2f;

}  // namespace

void Vizer::Fields(engine::FieldVisitor& f) {
  f("vizerAnimator", vizerAnimator);
  f("treeAnimator", treeAnimator);
  f("isWalking", isWalking);
  f("currentSpeed", currentSpeed);
  f("pavement", pavement);
  f("goingBack", goingBack);
  f("sideAnimators", sideAnimators);
  f("audioSourceFootsteps", audioSourceFootsteps);
  f("audioSourceEffects", audioSourceEffects);
  f("leftStep", leftStep);
  f("rightStep", rightStep);
  f("leftStepC", leftStepC);
  f("rightStepC", rightStepC);
  f("swings1", swings1);
  f("swings2", swings2);
  f("snowballMakeSound", snowballMakeSound);
  f("snowball_hit_sound", snowball_hit_sound);
  f("benchOff", benchOff);
  f("swingsOn", swingsOn);
  f("swingsOff", swingsOff);
  f("stepL", stepL);
  f("stepR", stepR);
  engine::RequireReferences(f, *this, {"vizerAnimator", "audioSourceFootsteps", "stepL", "stepR"});
}

// The collaborators found here are the game scene's; a scene built for one part of the game
// may leave some out, and Vizer then does without them (no rig control: she keeps her
// picture; no dialogue: she counts as on the fixed camera; no Ridavid: nobody waits). The
// snow is only kept at hand: nothing here reads it.
void Vizer::RequireFound(engine::Collaborators& need) const {
  need.Maybe(&Vizer::snow);
  need.Maybe(&Vizer::skeletonControl);
  need.Maybe(&Vizer::ridavid);
  need.Maybe(&Vizer::dialogue);
}

namespace {
// Camera 1 is the following camera; every other value counts as the fixed scene camera.
bool OnCamera1(const TalkView* d) { return d && d->CameraInUse() == CameraView::Following; }
}  // namespace

void Vizer::Update() {
  goingBack = currentSpeed < 0;
  const bool camera1 = OnCamera1(dialogue);
  if (currentSpeed != 0) {
    isWalking = true;
  } else if (camera1 && isWalking) {
    isWalking = false;
  }
  // Only the normal rig walks along the path; the others are posed in place.
  if (!skeletonControl || skeletonControl->vizerType != RigVariant::Normal || !camera1) return;
  Object().Translate({currentSpeed * walkingSpeedX * Time().DeltaTime(), 0, 0});
}

void Vizer::OnTriggerEnter2D(engine::SceneObject& other) {
  if (other.tag == "Pavement") SwitchToPavement();
}

void Vizer::StartWalking(int f) {
  const bool camera1 = OnCamera1(dialogue);
  if (skeletonControl) skeletonControl->VizerWalk(true);
  if (!camera1) {
    isWalking = true;
    vizerAnimator->SetBool("isWalking", true);
    StartSequence(TreeMovement(true));
  }
  if (ridavid) {
    ridavid->vizerStopTimer = 0;
    ridavid->vizerStopTimer2 = 0;
  }
  if (camera1) currentSpeed = walkingSpeedX;

  const bool left = f == 0;
  engine::AudioClip* clip =
      pavement ? (left ? leftStepC : rightStepC) : (left ? leftStep : rightStep);
  audioSourceFootsteps->clip = clip;
  // Pavement takes no prints.
  if (!pavement)
    LeaveFootprint(GetScene(), Object(), left ? stepL : stepR, kFootprintX,
                   left ? kLeftFootHeight : kRightFootHeight);
  audioSourceFootsteps->Play();
}

void Vizer::StopWalking() {
  const bool camera1 = OnCamera1(dialogue);
  if (skeletonControl) skeletonControl->VizerWalk(false);
  if (!camera1) {
    isWalking = false;
    vizerAnimator->SetBool("isWalking", false);
    StartSequence(TreeMovement(false));
  }
  // On camera 1 the next per-frame step notices the stop.
  currentSpeed = 0;
}

void Vizer::GiveSpeed() {
  if (isWalking) currentSpeed = walkingSpeedX;
}

void Vizer::ScreenSwitchWalking() {
  isWalking = true;
  vizerAnimator->SetBool("isWalking", true);
  StartSequence(TreeMovement(true));
}

void Vizer::RemoveAllSideObjects() {
  for (engine::Animator* a : sideAnimators)
    if (a) a->Object().SetActive(false);
}

void Vizer::ActivateSideObject(int i) {
  if (i < 0 || i >= static_cast<int>(sideAnimators.size()) || !sideAnimators[i]) return;
  sideAnimators[i]->Object().SetActive(true);
}

void Vizer::VizerSound(engine::AudioClip* a) {
  audioSourceFootsteps->clip = a;
  audioSourceFootsteps->Play();
}

void Vizer::PlayEffect(engine::AudioClip* a) {
  engine::AudioSource* source = audioSourceEffects ? audioSourceEffects : audioSourceFootsteps;
  source->clip = a;
  source->Play();
}

void Vizer::SwitchToPavement() {
  pavement = true;
  audioSourceFootsteps->SetVolume(kPavementVolume);
}

// Several of these may run at once (one per start or stop); none is cut short, and each
// acts on the side objects that are switched on when it gets there.
engine::Sequence Vizer::TreeMovement(bool t) {
  if (t) {
    co_await engine::Seconds(kSceneryStartDelay);
    for (engine::Animator* a : sideAnimators) {
      if (!a || !a->Object().ActiveSelf()) continue;
      a->SetBool("Walking", true);
      a->speed = kScenerySpeed;
    }
    co_return;
  }
  // The scenery stops only once her walking picture has come to rest. "Walking" stays on:
  // a speed of 0 holds the scenery, and the next start only needs to give it speed again.
  co_await engine::Until([this] { return vizerAnimator->CurrentStateName(0) == "Idle"; });
  co_await engine::Seconds(kSceneryStopDelay);
  for (engine::Animator* a : sideAnimators)
    if (a && a->Object().ActiveSelf()) a->speed = 0;
}

}  // namespace game
