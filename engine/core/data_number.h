#pragma once
// The one rule for every number read from data (scene files, rigs, animators): finite, and
// at most a million in size. The town is a few hundred units long and no tuning value comes
// near a million, so a number beyond that is a slip of the keyboard; one that is not finite
// (.nan, .inf) would reach the physics, the animators and the rigs and break them far from
// the line at fault.

#include <cmath>
#include <string>

namespace engine {

constexpr double kLargestDataNumber = 1e6;

// What the number should have been ("a finite number"), or "" when it is usable.
inline std::string DataNumberFault(double v) {
  if (!std::isfinite(v)) return "a finite number";
  if (std::fabs(v) > kLargestDataNumber) return "a number of at most a million in size";
  return "";
}

}  // namespace engine
