#include "game/characters/skeleton_control.h"

#include <initializer_list>
#include <string>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/required_fields.h"
#include "engine/physics/physics.h"
#include "engine/skeleton/skeleton.h"
#include "game/characters/ridavid.h"
#include "game/characters/vizer.h"

// Sections: set-up · variants · walking · holding hands · snowball · turning · swings · hug.

namespace game {

namespace {

using engine::SceneObject;
using engine::SkeletonAnimation;

constexpr const char* kIdle = "Idle";
constexpr const char* kWalk = "Walk";
constexpr const char* kScripted = "animation";  // each special rig's one animation
constexpr const char* kThrow = "Throw Snowball 1";
constexpr const char* kSnowballHit = "Snowball hit";
constexpr const char* kSwingHigher = "Swing higher";
constexpr const char* kBackSwing = "Back Swing to Stop";

// Mirroring a rig about the character's object moves its picture; this puts it back.
constexpr float kTurnShift = 15;
// How far the hold-hands rigs step in towards Vizer while the two hold hands.
constexpr float kHoldHandsShift = 0.2f;
// Ridavid's hand waits for Vizer's to reach his before both play on together.
constexpr double kHandsDelay = 0.7;
constexpr float kHandsPose = 0.7f;
// The throw's first pose, held while Vizer winds up.
constexpr float kThrowFirstPose = 0.03f;
constexpr double kThrowRelease = 0.5;
constexpr float kThrowForce = 400;
constexpr float kStopSwingTimeScale = 0.45f;
constexpr double kBackSwingLength = 1.0;

// Every rig object carries its skeletal animation; the rig fields are required, so a rig
// is missing only from a scene built in code.
SkeletonAnimation* Rig(SceneObject* o) {
  ENGINE_ASSERT(o &&
                "give SkeletonControl all its rigs; Vizer's and Ridavid's current rig is "
                "set on its first frame");
  SkeletonAnimation* r = o->GetComponent<SkeletonAnimation>();
  ENGINE_ASSERT(r && "put a SkeletonAnimation on every rig object SkeletonControl names");
  return r;
}

void Play(SceneObject* rig, const char* name, bool loop) {
  Rig(rig)->State().SetAnimation(0, name, loop);
}

void SetTimeScale(SceneObject* rig, float s) { Rig(rig)->timeScale = s; }

bool Plays(SceneObject* rig, const char* name) { return Rig(rig)->CurrentAnimationName() == name; }

void SetOn(SceneObject* o, bool on) { o->SetActive(on); }

void SwitchOff(std::initializer_list<SceneObject*> rigs) {
  for (SceneObject* o : rigs) SetOn(o, false);
}

void Place(SceneObject* o, engine::Vec3 p) { o->localPosition = p; }

void ShiftWorld(SceneObject* o, float dx) { o->TranslateWorld({dx, 0, 0}); }

// Mirrors a rig in place: direction +1 turns it to face back, -1 faces it forward again.
void Mirror(SceneObject* rig, float direction) {
  rig->localPosition.x += direction * kTurnShift;
  rig->localScale.x = -rig->localScale.x;
}

void Freeze(SceneObject* rig, const char* name, float at) {
  SkeletonAnimation* r = Rig(rig);
  r->State().SetAnimation(0, name, false);
  r->AdvanceState(at);
  r->timeScale = 0;
}

}  // namespace

// --- set-up ---

void SkeletonControl::Fields(engine::FieldVisitor& f) {
  f("vizerType", vizerType);
  f("ridavidType", ridavidType);
  f("vizerNormalObject", vizerNormalObject);
  f("vizerBack", vizerBack);
  f("vizerHoldHandsObject", vizerHoldHandsObject);
  f("vizerHugObject", vizerHugObject);
  f("vizerSwingsObject", vizerSwingsObject);
  f("vizerHoldHandsObject2", vizerHoldHandsObject2);
  f("vizerSnowball", vizerSnowball);
  f("ridavidNormalObject", ridavidNormalObject);
  f("ridavidHoldHandsObject", ridavidHoldHandsObject);
  f("ridavidHugObject1", ridavidHugObject1);
  f("ridavidHugObject2", ridavidHugObject2);
  f("ridavidSwingsObject", ridavidSwingsObject);
  f("ridavidHoldHandsObject2", ridavidHoldHandsObject2);
  f("snowball", snowball);
  engine::RequireReferences(f, *this);
}

void SkeletonControl::Start() {
  vizer = vizerNormalObject;
  ridavid = ridavidNormalObject;
}

// --- variants ---

void SkeletonControl::ChangeVizerType(RigVariant i) {
  // She must not walk on in a rig that cannot walk.
  Vizer* v = vizer && vizer->Parent() ? vizer->Parent()->GetComponent<Vizer>() : nullptr;
  ENGINE_ASSERT(v && "make Vizer's rigs children of the object that carries Vizer");
  v->StopWalking();
  auto becomeCurrent = [this](SceneObject* rig) {
    SetOn(rig, true);
    vizer = rig;
  };
  switch (i) {
    case RigVariant::Normal:
      becomeCurrent(vizerNormalObject);
      SwitchOff({vizerSwingsObject, vizerHoldHandsObject, vizerHugObject, vizerHoldHandsObject2});
      break;
    case RigVariant::HoldHands:
      becomeCurrent(vizerHoldHandsObject);
      SwitchOff({vizerSwingsObject, vizerNormalObject, vizerHugObject, vizerHoldHandsObject2});
      break;
    case RigVariant::Swings:
      SetOn(vizerSwingsObject, true);
      Place(vizerSwingsObject, {17.1f, 7.2f, -0.82f});
      vizer = vizerSwingsObject;
      SwitchOff({vizerHoldHandsObject, vizerHoldHandsObject2, vizerNormalObject, vizerHugObject});
      break;
    case RigVariant::Hug:
      becomeCurrent(vizerHugObject);
      SwitchOff(
          {vizerSwingsObject, vizerNormalObject, vizerHoldHandsObject, vizerHoldHandsObject2});
      break;
    case RigVariant::HoldHandsHome:
      becomeCurrent(vizerHoldHandsObject2);
      SwitchOff({vizerSwingsObject, vizerNormalObject, vizerHugObject});
      break;
  }
  vizerType = i;
}

void SkeletonControl::ChangeRidavidType(RigVariant i) {
  switch (i) {
    case RigVariant::Normal:
      SetOn(ridavidNormalObject, true);
      ridavid = ridavidNormalObject;
      SwitchOff({ridavidSwingsObject, ridavidHoldHandsObject, ridavidHoldHandsObject2,
                 ridavidHugObject1, ridavidHugObject2});
      break;
    case RigVariant::HoldHands:
      SetOn(ridavidHoldHandsObject, true);
      ridavid = ridavidHoldHandsObject;
      SwitchOff({ridavidNormalObject, ridavidSwingsObject, ridavidHugObject1, ridavidHugObject2,
                 ridavidHoldHandsObject2});
      break;
    case RigVariant::Swings:
      SetOn(ridavidSwingsObject, true);
      Place(ridavidSwingsObject->Parent(), {66.12f, 3.3f, 0});
      Place(ridavidSwingsObject, {-11.3f, 7.2f, 7.7f});
      ridavid = ridavidSwingsObject;
      SwitchOff({ridavidNormalObject, ridavidHoldHandsObject, ridavidHoldHandsObject2,
                 ridavidHugObject1, ridavidHugObject2});
      break;
    case RigVariant::Hug:
      SetOn(ridavidHugObject1, true);
      SetOn(ridavidHugObject2, true);
      ridavid = ridavidHugObject1;
      SwitchOff({ridavidNormalObject, ridavidHoldHandsObject, ridavidHoldHandsObject2,
                 ridavidSwingsObject});
      break;
    case RigVariant::HoldHandsHome:
      SetOn(ridavidHoldHandsObject2, true);
      ridavid = ridavidHoldHandsObject2;
      SwitchOff({ridavidNormalObject, ridavidSwingsObject, ridavidHugObject1, ridavidHugObject2});
      break;
  }
  ridavidType = i;
}

// --- walking ---

bool SkeletonControl::IsRidavidWalking() { return Plays(ridavid, kWalk); }

// Standing restarts the idle animation every time; walking never restarts a walk.
void SkeletonControl::VizerWalk(bool b) {
  if (vizerType != RigVariant::Normal) return;
  if (!b) {
    Play(vizer, kIdle, true);
  } else if (!Plays(vizer, kWalk)) {
    Play(vizer, kWalk, true);
  }
}

void SkeletonControl::RidavidWalk(bool b) {
  if (ridavidType != RigVariant::Normal) return;
  if (!b) {
    Play(ridavid, kIdle, true);
  } else if (!Plays(ridavid, kWalk)) {
    Play(ridavid, kWalk, true);
  }
}

// --- holding hands ---

void SkeletonControl::HoldHandsAnimation() {
  if (vizerType != RigVariant::HoldHands && vizerType != RigVariant::HoldHandsHome) return;
  Play(vizer, kScripted, false);
  if (vizerType == RigVariant::HoldHandsHome) {
    // Ridavid holds his pose (FinalHoldHands) until her hand reaches his.
    StartSequence(RidavidHandsWaiter());
  } else {
    Play(ridavid, kScripted, false);
  }
}

engine::Sequence SkeletonControl::RidavidHandsWaiter() {
  co_await engine::Seconds(kHandsDelay);
  HandsResume();
}

void SkeletonControl::HandsResume() { SetTimeScale(ridavid, 1); }

void SkeletonControl::FinalHoldHands() { Freeze(ridavid, kScripted, kHandsPose); }

void SkeletonControl::ResetHoldHands() {
  if (vizerType != RigVariant::HoldHands) return;
  for (SceneObject* rig : {vizer, ridavid}) {
    SkeletonAnimation* r = Rig(rig);
    r->State().SetEmptyAnimation(0, 0);
    r->SetToSetupPose();
  }
}

// Ridavid's `turned` is looked up at each use: a scene of the rigs alone has no Ridavid whose
// flag would follow his rig.
void SkeletonControl::RidavidPreHoldHands() {
  // Storing the variant first stops Ridavid's own walking at once.
  ridavidType = RigVariant::HoldHands;
  Ridavid* r = Find<Ridavid>();
  if (r && !r->turned) {
    Play(ridavid, kIdle, true);
    RidavidTurn1();
  }
  ShiftWorld(ridavidHoldHandsObject, -kHoldHandsShift);
}

void SkeletonControl::RidavidPreHoldHands2() {
  ridavidType = RigVariant::HoldHands;
  Ridavid* r = Find<Ridavid>();
  if (r && !r->turned) {
    Play(ridavid, kIdle, true);
    RidavidTurn1();
  }
  for (SceneObject* o : {ridavidHoldHandsObject2, ridavidHugObject1, ridavidHugObject2})
    ShiftWorld(o, -kHoldHandsShift);
}

void SkeletonControl::RidavidPostHoldHands() {
  // Called back on the normal rig, which RidavidPreHoldHands turned.
  Mirror(ridavid, -1);
  ridavidType = RigVariant::Normal;
  if (Ridavid* r = Find<Ridavid>()) r->turned = false;
  ShiftWorld(ridavidHoldHandsObject, kHoldHandsShift);
}

// --- snowball ---

void SkeletonControl::PreSnowball() {
  SetOn(vizerBack, true);
  SetOn(vizerNormalObject, false);
}

void SkeletonControl::SnowballPrepared() {
  vizer = vizerSnowball;
  SetOn(vizerSnowball, true);
  SetOn(vizerBack, false);
  Freeze(vizer, kThrow, kThrowFirstPose);
}

void SkeletonControl::ThrowSnowball() {
  if (vizerType != RigVariant::Normal) return;
  Play(vizer, kThrow, false);
  SetTimeScale(vizer, 1);
  StartSequence(ActualSnowball());
}

// The ball leaves her hand half-way through the throw.
engine::Sequence SkeletonControl::ActualSnowball() {
  co_await engine::Seconds(kThrowRelease);
  if (!snowball) co_return;  // it hit Ridavid once already, and is gone
  snowball->SetActive(true);
  if (auto* body = snowball->GetComponent<engine::Rigidbody2D>())
    body->AddForce(Object().Right() * kThrowForce);
  else
    engine::Log("the snowball " + snowball->Path() + " has no Rigidbody2D; it is not thrown");
}

void SkeletonControl::SwitchVizerNormal() {
  vizer = vizerNormalObject;
  SetOn(vizerNormalObject, true);
  SetOn(vizerSnowball, false);
}

void SkeletonControl::HitBySnowball() { Play(ridavid, kSnowballHit, false); }

// --- turning ---

// Neither turn looks at `turned`: the callers keep them paired.
void SkeletonControl::RidavidTurn1() {
  Mirror(ridavid, 1);
  if (Ridavid* r = Find<Ridavid>()) r->turned = true;
}

void SkeletonControl::RidavidTurn2() {
  Mirror(ridavid, -1);
  if (Ridavid* r = Find<Ridavid>()) r->turned = false;
}

// --- swings ---

void SkeletonControl::Swing(bool b) {
  if (vizerType != RigVariant::Swings) return;
  if (!b) {
    StartSequence(StopSwinging());
    return;
  }
  SkeletonAnimation* r = Rig(vizer);
  r->loop = true;
  if (r->CurrentAnimationName() != kSwingHigher) {
    r->timeScale = 1;
    r->State().SetAnimation(0, kSwingHigher, true);
  }
}

// Lets the swing finish its stroke, swings back slowly and comes to rest.
engine::Sequence SkeletonControl::StopSwinging() {
  co_await engine::Until([this] {
    const engine::TrackEntry* e = Rig(vizer)->State().GetCurrent(0);
    return e && e->IsComplete();
  });
  SetTimeScale(vizer, kStopSwingTimeScale);
  engine::Log("!!!!!!!!>??");
  Play(vizer, kBackSwing, false);
  co_await engine::Seconds(kBackSwingLength);
  Play(vizer, kScripted, true);
}

// --- hug ---

void SkeletonControl::Hug() {
  for (SceneObject* rig : {vizer, ridavid, ridavidHugObject2}) Play(rig, kScripted, false);
}

void SkeletonControl::MoveAfterSwings() {
  Place(vizerSwingsObject->Parent(), {64.6f, 3.3f, -0.23f});
  Place(ridavidSwingsObject->Parent(), {66.3f, 3.3f, 0});
}

}  // namespace game
