#pragma once
// The dialogue-graph runtime as an engine system: one current dialogue for the whole
// program, reachable from any component through the engine.

#include "engine/core/engine.h"
#include "engine/dialogue_graph/dialogue_graph.h"

namespace engine {

class DialogueSystem : public EngineSystem {
 public:
  explicit DialogueSystem(std::vector<std::string> roots) : runtime_(std::move(roots)) {}
  DialogueRuntime& Runtime() { return runtime_; }

 private:
  DialogueRuntime runtime_;
};

// The engine's dialogue runtime (the system is added on demand).
DialogueRuntime& Dialogues(Engine& engine);

struct Registries;
// The system that holds the loaded graphs.
void RegisterDialogueGraph(Registries& r);

}  // namespace engine
