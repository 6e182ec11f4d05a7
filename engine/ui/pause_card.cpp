#include "engine/ui/pause_card.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/system_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PauseCard, 0);

void PauseCard::Awake() { Object().SetActive(false); }

namespace {

class PauseCardSystem : public EngineSystem {
 public:
  void OnPause(Scene& scene, bool paused) override {
    for (PauseCard* card : scene.FindAll<PauseCard>()) card->Object().SetActive(paused);
  }
};

}  // namespace

}  // namespace engine

ENGINE_REGISTER_SYSTEM(PauseCardSystem, 12, [](engine::Engine&, const engine::EngineConfig&) {
  return std::make_unique<engine::PauseCardSystem>();
});
