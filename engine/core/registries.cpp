/*
 * Binds the three process-wide tables into one set of references at first use.
 */
#include "engine/core/registries.h"

namespace engine {

Registries& Registries::Global() {
  static Registries r{ComponentRegistry::Instance(), SystemRegistry::Instance(),
                      ActionRegistry::Instance()};
  return r;
}

}  // namespace engine
