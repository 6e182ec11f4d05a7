#pragma once
// What an SVG picture may cost before it is handed to the rasteriser, which has no limits
// of its own and cannot be stopped once it runs: every element is a shape it flattens,
// every character of path data a point, every dash a piece of stroke, and a drawing scaled
// up from a tiny viewBox flattens its curves at the scaled size. The game's pictures stay
// far inside these (at most some 1 500 elements and 120 000 characters of path data, a
// twentyfold scale, dashes of a fiftieth of the picture).

#include <string>

namespace engine::detail {

constexpr int kMostSvgElements = 20000;
constexpr size_t kMostSvgPathCharacters = 2'000'000;
constexpr float kMostSvgScaleUp = 100;
// A dash pattern repeats at least this often across the picture's larger side, at most.
constexpr float kMostSvgDashesAcross = 1000;

// What makes text too costly to rasterise ("" if nothing); ownW and ownH are the size the
// picture gives itself.
std::string SvgCostFault(const std::string& text, float ownW, float ownH);

}  // namespace engine::detail
