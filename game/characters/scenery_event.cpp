#include "game/characters/scenery_event.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace game {

void SceneryEvent::Fields(engine::FieldVisitor& f) {
  f("animator", animator);
  f("parameter", parameter);
}

void SceneryEvent::Start() {
  if (!animator) animator = Object().GetComponent<engine::Animator>();
  // Said once at the start, not at the moment the pair walk by and nothing happens.
  if (!animator)
    engine::Log("SceneryEvent on " + Object().Path() + " has no animator to play");
  else if (!animator->controller || animator->controller->ParameterIndex(parameter) < 0)
    engine::Log("SceneryEvent on " + Object().Path() + ": its animator has no bool \"" + parameter +
                "\"");
}

void SceneryEvent::Play() {
  if (played_) return;
  played_ = true;
  GetEngine().GetTrace().Write("scenery", {{"prop", Object().name}});
  if (animator) animator->SetBool(parameter, true);
}

}  // namespace game
