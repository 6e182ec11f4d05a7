#include "engine/render/film_grain.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FilmGrain, 0);

void FilmGrain::Fields(FieldVisitor& f) {
  f("grainSize", grainSize);
  f("intensity", intensity);
}

}  // namespace engine
