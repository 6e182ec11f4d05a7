/*
 * Gives access to the engine's one DialogueRuntime, either registered as a system factory or added
 * on first use; both ways build it from the engine's asset roots.
 */
#include "engine/dialogue_graph/dialogue_system.h"

#include "engine/core/registries.h"
#include "engine/core/system_registry.h"

namespace engine {

DialogueRuntime& Dialogues(Engine& engine) {
  if (auto* s = engine.GetSystem<DialogueSystem>()) return s->Runtime();
  return engine.AddSystem(std::make_unique<DialogueSystem>(engine.GetAssets().Roots()))->Runtime();
}

void RegisterDialogueGraph(Registries& r) {
  r.systems.Add({"DialogueSystem", 5, [](Engine& e, const EngineConfig&) {
                   return std::make_unique<DialogueSystem>(e.GetAssets().Roots());
                 }});
}

}  // namespace engine
