#include "engine/ui/pause_card.h"

#include "engine/core/engine.h"
#include "engine/core/registries.h"
#include "engine/core/scene.h"
#include "engine/core/system_registry.h"
#include "engine/text/text_label.h"

namespace engine {

void PauseCard::Fields(FieldVisitor& f) {
  f("hint", hint);
  f("keysWords", keysWords);
  f("mouseWords", mouseWords);
  f("touchWords", touchWords);
  f("padWords", padWords);
}

void PauseCard::Awake() {
  if (hint) anyWords_ = hint->text;
  Object().SetActive(false);
}

void PauseCard::SpeakTo(Device d) {
  if (!hint) return;
  const std::string* words = nullptr;
  switch (d) {
    case Device::Keyboard:
      words = &keysWords;
      break;
    case Device::Mouse:
      words = &mouseWords;
      break;
    case Device::Touch:
      words = &touchWords;
      break;
    case Device::Pad:
      words = &padWords;
      break;
    default:
      break;
  }
  hint->text = words && !words->empty() ? *words : anyWords_;
}

namespace {

class PauseCardSystem : public EngineSystem {
 public:
  void OnPause(Scene& scene, bool paused) override {
    const Device last = scene.GetEngine().Input().LastDevice();
    for (PauseCard* card : scene.FindAll<PauseCard>()) {
      if (paused) card->SpeakTo(last);
      card->Object().SetActive(paused);
    }
  }
};

}  // namespace

void RegisterPauseCard(Registries& r) {
  r.components.Register<PauseCard>("PauseCard", 0);
  r.systems.Add({"PauseCardSystem", 12,
                 [](Engine&, const EngineConfig&) { return std::make_unique<PauseCardSystem>(); }});
}

}  // namespace engine
