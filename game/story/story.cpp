#include "game/story/story.h"

#include "engine/core/registries.h"
#include "game/story/idle_cues.h"
#include "game/story/story_logic.h"

namespace game {

void RegisterStory(engine::Registries& r) {
  r.components.Register<StoryLogic>("StoryLogic", 0);
  r.components.Register<IdleCues>("IdleCues", 0);
}

}  // namespace game
