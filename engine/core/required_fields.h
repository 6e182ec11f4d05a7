#pragma once
// References a component cannot work without. At the end of its Fields(), a component
// names them:
//
//   engine::RequireReferences(f, *this, {"vizerAnimator", "audioSourceFootsteps"});
//
// A scene file that leaves one of them empty then does not load: the reader reports the
// object and the field. Other visitors (copying, checks) ignore it. An empty list means
// every object and component reference the component lists.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

void RequireReferences(FieldVisitor& f, Component& c,
                       std::initializer_list<std::string_view> names = {});

// The object and component references of c that are empty, in the order c lists them; for a
// component built in code, which no scene file has checked.
std::vector<std::string> EmptyReferences(Component& c);

}  // namespace engine
