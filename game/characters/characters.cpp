#include "game/characters/characters.h"

#include "engine/core/registries.h"
#include "game/characters/props.h"
#include "game/characters/ridavid.h"
#include "game/characters/scenery_event.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"

namespace game {

void RegisterCharacters(engine::Registries& r) {
  r.components.Register<SideObject>("SideObject", 0);
  r.components.Register<Step>("Step", 0);
  r.components.Register<Clock>("Clock", 0);
  r.actions.Register<SideObject>("SideObject", "SwitchOff", &SideObject::SwitchOff);
  r.actions.Register<Clock>("Clock", "Tick", &Clock::Tick);
  r.components.Register<SceneryEvent>("SceneryEvent", 0);
  r.actions.Register<SceneryEvent>("SceneryEvent", "Play", &SceneryEvent::Play);
  r.components.Register<Ridavid>("Ridavid", 0);
  r.components.Register<SkeletonControl>("SkeletonControl", 0);
  r.components.Register<Vizer>("Vizer", 0);
}

}  // namespace game
