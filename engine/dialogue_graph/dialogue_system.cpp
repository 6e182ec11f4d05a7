#include "engine/dialogue_graph/dialogue_system.h"

#include "engine/core/system_registry.h"

namespace engine {

DialogueRuntime& Dialogues(Engine& engine) {
  if (auto* s = engine.GetSystem<DialogueSystem>()) return s->Runtime();
  return engine.AddSystem(std::make_unique<DialogueSystem>(engine.GetAssets().Roots()))->Runtime();
}

}  // namespace engine

ENGINE_REGISTER_SYSTEM(DialogueSystem, 5, [](engine::Engine& e, const engine::EngineConfig&) {
  return std::make_unique<engine::DialogueSystem>(e.GetAssets().Roots());
});
