/*
 * Hides each pause card in Awake, then has a system set the card's object active or inactive to
 * match the engine's pause notices.
 */
#include "engine/ui/pause_card.h"

#include "engine/core/engine.h"
#include "engine/core/registries.h"
#include "engine/core/scene.h"
#include "engine/core/system_registry.h"

namespace engine {

void PauseCard::Awake() { Object().SetActive(false); }

namespace {

class PauseCardSystem : public EngineSystem {
 public:
  void OnPause(Scene& scene, bool paused) override {
    // FindAll has to return switched-off objects too, as Awake has left the cards inactive.
    for (PauseCard* card : scene.FindAll<PauseCard>()) card->Object().SetActive(paused);
  }
};

}  // namespace

void RegisterPauseCard(Registries& r) {
  r.components.Register<PauseCard>("PauseCard", 0);
  r.systems.Add({"PauseCardSystem", 12,
                 [](Engine&, const EngineConfig&) { return std::make_unique<PauseCardSystem>(); }});
}

}  // namespace engine
