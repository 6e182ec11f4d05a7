#include "engine/ui/fades_with.h"

#include "engine/core/assert.h"
#include "engine/core/required_fields.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui.h"

namespace engine {

void FadesWith::Fields(FieldVisitor& f) {
  f("graphic", graphic);
  RequireReferences(f, *this, {"graphic"});
}

// The object may be switched on in the middle of a frame, after the updates and before the
// drawing: it follows at once, so that its first frame does not show the fade it had before.
void FadesWith::Awake() { Follow(); }

void FadesWith::Start() {
  ENGINE_ASSERT(Object().GetComponent<Graphic>() &&
                "put FadesWith on the picture or label that shares the other's fade");
  Follow();
}

void FadesWith::Update() { Follow(); }

void FadesWith::Follow() {
  auto* own = Object().GetComponent<Graphic>();
  // A duration of zero sets the factor at once and ends any fade of this graphic's own.
  if (own && graphic) own->CrossFadeAlpha(graphic->FadeFactor(), 0);
}

}  // namespace engine
