/*
 * Exposes the grain's two strength factors to a field visitor by name.
 */
#include "engine/render/film_grain.h"

namespace engine {

void FilmGrain::Fields(FieldVisitor& f) {
  f("grainSize", grainSize);
  f("intensity", intensity);
}

}  // namespace engine
