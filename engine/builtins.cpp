#include "engine/builtins.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"

namespace engine {

// Systems of one order run in the order registered here (animation before skeletons).
void RegisterBuiltins(Registries& r) {
  RegisterAnimation(r);
  RegisterAudio(r);
  RegisterDialogueGraph(r);
  RegisterPhysics(r);
  RegisterRender(r);
  RegisterSkeleton(r);
  RegisterText(r);
  RegisterUi(r);
}

}  // namespace engine
