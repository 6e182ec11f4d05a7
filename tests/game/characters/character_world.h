#pragma once
// A small scene for the characters' tests, built in code: Vizer and Ridavid with their rigs,
// the rig control, the side objects, footprint templates and a snowball, wired as the game
// scene wires them. The dialogue runner, the story director, the step input and the music
// player sit on an object that never wakes: the characters find them, and a test drives
// them by setting their flags (the camera, a script in progress, the closeness flags).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "game/audio_camera/music_player.h"
#include "game/characters/props.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"
#include "tests/support/test_engine.h"

namespace characters_test {

using engine::SceneObject;

inline std::string FixturePath(const std::string& name) {
  return std::string(TEST_FIXTURES_DIR) + "/characters/" + name;
}

// Where the two stand at the start: Ridavid one unit ahead of Vizer.
constexpr float kVizerX = 0, kRidavidX = 1.0f, kPathY = 3.3f;
// Vizer's object is drawn at rig scale, so her footprints' places show the parent's scale.
constexpr float kVizerScale = 0.05f;
// The footprint templates' own scale.
constexpr float kPrintScaleX = 0.1f, kPrintScaleY = 0.2f;
// Side objects 0 to 2 are switched on in the scene, 3 to 5 off.
constexpr int kSideObjects = 6, kSideObjectsOn = 3;

class CharacterWorld {
 public:
  testing_support::TestEngine te;

  std::unique_ptr<engine::SkeletonData> rigData;
  std::unique_ptr<engine::AnimatorController> walkPicture, sidePicture;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;

  game::Vizer* vizer = nullptr;
  game::Ridavid* ridavid = nullptr;
  game::SkeletonControl* rigs = nullptr;
  game::Dialogue* dialogue = nullptr;
  game::StoryLogic* story = nullptr;
  game::ShoesUI* shoes = nullptr;
  game::MusicPlayer* music = nullptr;
  engine::ParticleSystem* snow = nullptr;

  SceneObject* world = nullptr;
  SceneObject* vizerObj = nullptr;
  SceneObject* ridavidObj = nullptr;
  SceneObject* rigsObj = nullptr;
  SceneObject* snowball = nullptr;
  SceneObject* particles = nullptr;
  SceneObject* swings3 = nullptr;
  std::vector<SceneObject*> sideObjects;

  explicit CharacterWorld(std::vector<std::string> systems = {}) : te(std::move(systems)) {
    Build();
  }

  engine::Scene& Scene() { return te.GetScene(); }

  static engine::SkeletonAnimation* Anim(SceneObject* rig) {
    return rig ? rig->GetComponent<engine::SkeletonAnimation>() : nullptr;
  }
  static std::string Playing(SceneObject* rig) { return Anim(rig)->CurrentAnimationName(); }
  static engine::TrackEntry* Track(SceneObject* rig) { return Anim(rig)->State().GetCurrent(0); }
  static float TrackTime(SceneObject* rig) {
    auto* e = Track(rig);
    return e ? e->AnimationTime() : -1;
  }
  // The angle of the rig's arm in its current pose (the fixture's animations key it).
  static float ArmAngle(SceneObject* rig) {
    const engine::Skeleton* s = Anim(rig)->GetSkeleton();
    return s->Bones()[s->Data()->FindBone("arm")].rotation;
  }

  float Gap() const { return ridavidObj->WorldPosition().x - vizerObj->WorldPosition().x; }

  // Runs Ridavid's sequences without his per-frame step: the references his first frame
  // would find are set by hand.
  void QuietRidavid() {
    ridavid->enabled = false;
    ridavid->hero = vizer;
    ridavid->skeletonControl = rigs;
    ridavid->storyLogic = story;
    ridavid->dialogue = dialogue;
  }

  // Every rig of both characters, for tables of which are on.
  std::vector<SceneObject*> AllRigs() const {
    return {rigs->vizerNormalObject,      rigs->vizerBack,           rigs->vizerHoldHandsObject,
            rigs->vizerHugObject,         rigs->vizerSwingsObject,   rigs->vizerHoldHandsObject2,
            rigs->vizerSnowball,          rigs->ridavidNormalObject, rigs->ridavidHoldHandsObject,
            rigs->ridavidHugObject1,      rigs->ridavidHugObject2,   rigs->ridavidSwingsObject,
            rigs->ridavidHoldHandsObject2};
  }

  // Copies of a footprint template left in the world (the template itself not counted).
  std::vector<SceneObject*> PrintsOf(const std::string& templateName) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : te.GetEngine().CurrentScene()->Roots())
      if (o->name == templateName && o->ActiveSelf()) out.push_back(o);
    return out;
  }

  int NodesBegun(int node) {
    const std::string needle = "\"event\":\"node-begin\",\"node\":" + std::to_string(node);
    int n = 0;
    for (const auto& l : te.GetEngine().GetTrace().Lines())
      n += l.find(needle) != std::string::npos;
    return n;
  }

  engine::AudioClip* NewClip(float seconds = 0.4f) {
    clips.push_back(std::make_unique<engine::AudioClip>(engine::AudioClip::Silence(seconds, 8000)));
    return clips.back().get();
  }

 private:
  SceneObject* Rig(const std::string& name, SceneObject* parent, bool on) {
    SceneObject* o = Scene().CreateObject(name, parent);
    o->SetActive(on);
    auto* a = Scene().AddComponent<engine::SkeletonAnimation>(o);
    a->skeletonData = rigData.get();
    a->animationName = "Idle";
    a->loop = true;
    return o;
  }

  // A footprint template, switched off as templates sit in the scene.
  SceneObject* PrintTemplate(const std::string& name, bool fades) {
    SceneObject* o = Scene().CreateObject(name);
    o->SetActive(false);
    o->localScale = {kPrintScaleX, kPrintScaleY, 1};
    Scene().AddComponent<engine::SpriteRenderer>(o);
    if (fades) Scene().AddComponent<game::Step>(o);
    return o;
  }

  engine::Animator* Picture(const std::string& name, SceneObject* parent,
                            engine::AnimatorController* c) {
    auto* a = Scene().AddComponent<engine::Animator>(Scene().CreateObject(name, parent));
    a->controller = c;
    return a;
  }

  void Build() {
    rigData = engine::LoadSkeletonData(FixturePath("pair.rig.yaml"), nullptr);
    walkPicture = engine::LoadAnimatorController(FixturePath("walk_picture.anim.yaml"), nullptr);
    sidePicture = engine::LoadAnimatorController(FixturePath("side_object.anim.yaml"), nullptr);

    auto& scene = te.NewScene("characters");
    // The collaborators that the characters only find: they never wake.
    SceneObject* offstage = scene.CreateObject("Offstage");
    offstage->SetActive(false);
    dialogue = scene.AddComponent<game::Dialogue>(scene.CreateObject("Dialogue", offstage));
    dialogue->currentCamera = 1;
    story = scene.AddComponent<game::StoryLogic>(scene.CreateObject("Story", offstage));
    shoes = scene.AddComponent<game::ShoesUI>(scene.CreateObject("Shoes", offstage));
    SceneObject* musicObj = scene.CreateObject("Music", offstage);
    music = scene.AddComponent<game::MusicPlayer>(musicObj);
    music->audioSource = scene.AddComponent<engine::AudioSource>(musicObj);
    swings3 = scene.CreateObject("Swings3");
    swings3->SetActive(false);
    story->swings3 = swings3;
    // The runner's waking would find its director; here Ridavid's remarks begin nodes on a
    // runner that never wakes.
    dialogue->storyLogic = story;

    // Everything else wakes together, as a loaded scene does.
    world = scene.CreateObject("World");
    world->SetActive(false);
    snow = scene.AddComponent<engine::ParticleSystem>(scene.CreateObject("Snow", world));

    vizerObj = scene.CreateObject("Vizer", world);
    vizerObj->tag = "Vizer";
    vizerObj->localPosition = {kVizerX, kPathY, 0};
    vizerObj->localScale = {kVizerScale, kVizerScale, 1};
    vizer = scene.AddComponent<game::Vizer>(vizerObj);
    vizer->audioSourceFootsteps = scene.AddComponent<engine::AudioSource>(vizerObj);
    vizer->vizerAnimator = Picture("VizerWalkPicture", world, walkPicture.get());
    for (engine::AudioClip** clip :
         {&vizer->leftStep, &vizer->rightStep, &vizer->leftStepC, &vizer->rightStepC,
          &vizer->swings1, &vizer->swings2, &vizer->snowballMakeSound, &vizer->snowball_hit_sound,
          &vizer->benchOff, &vizer->swingsOn, &vizer->swingsOff})
      *clip = NewClip();
    vizer->stepL = PrintTemplate("VizerStepL", true);
    vizer->stepR = PrintTemplate("VizerStepR", true);
    vizer->sideAnimators.clear();
    SceneObject* sides = scene.CreateObject("SideObjects", world);
    for (int i = 0; i < kSideObjects; ++i) {
      engine::Animator* a = Picture("Side" + std::to_string(i), sides, sidePicture.get());
      a->Object().SetActive(i < kSideObjectsOn);
      vizer->sideAnimators.push_back(a);
    }

    ridavidObj = scene.CreateObject("Ridavid", world);
    ridavidObj->localPosition = {kRidavidX, kPathY, 0};
    ridavid = scene.AddComponent<game::Ridavid>(ridavidObj);
    ridavid->ridavidAnimator = Picture("RidavidWalkPicture", world, walkPicture.get());
    ridavid->stepL = PrintTemplate("RidavidStepL", false);
    ridavid->stepR = PrintTemplate("RidavidStepR", false);
    particles = scene.CreateObject("HitParticles", ridavidObj);
    particles->SetActive(false);
    ridavid->particles = particles;

    rigsObj = scene.CreateObject("Rigs", world);
    rigs = scene.AddComponent<game::SkeletonControl>(rigsObj);
    rigs->vizerNormalObject = Rig("VizerNormal", vizerObj, true);
    rigs->vizerBack = Rig("VizerBack", vizerObj, false);
    rigs->vizerHoldHandsObject = Rig("VizerHoldHands", vizerObj, false);
    rigs->vizerHugObject = Rig("VizerHug", vizerObj, false);
    rigs->vizerSwingsObject = Rig("VizerSwings", vizerObj, false);
    rigs->vizerHoldHandsObject2 = Rig("VizerHoldHands2", vizerObj, false);
    rigs->vizerSnowball = Rig("VizerSnowball", vizerObj, false);
    rigs->ridavidNormalObject = Rig("RidavidNormal", ridavidObj, true);
    rigs->ridavidHoldHandsObject = Rig("RidavidHoldHands", ridavidObj, false);
    rigs->ridavidHugObject1 = Rig("RidavidHug1", ridavidObj, false);
    rigs->ridavidHugObject2 = Rig("RidavidHug2", ridavidObj, false);
    rigs->ridavidSwingsObject = Rig("RidavidSwings", ridavidObj, false);
    rigs->ridavidHoldHandsObject2 = Rig("RidavidHoldHands2", ridavidObj, false);

    snowball = scene.CreateObject("Snowball", world);
    snowball->tag = "Snowball";
    snowball->localPosition = {kVizerX, kPathY, 0};
    snowball->SetActive(false);
    auto* body = scene.AddComponent<engine::Rigidbody2D>(snowball);
    body->bodyType = "dynamic";
    body->gravityScale = 0;
    auto* ballShape = scene.AddComponent<engine::Collider2D>(snowball);
    ballShape->shape = "circle";
    ballShape->radius = 0.1f;
    rigs->snowball = snowball;

    world->SetActive(true);
  }
};

}  // namespace characters_test
