#include "engine/render/detail/svg_limits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine::detail {

namespace {

// The value of every attribute called name (name="..." or name='...'), and of every
// property of that name in style text (name: ...;).
template <class F>
void EachValue(const std::string& text, const std::string& name, F&& f) {
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-'))
      continue;
    size_t i = at + name.size();
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    if (text[i] == '=' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\'')) {
      const size_t end = text.find(text[i + 1], i + 2);
      if (end == std::string::npos) break;
      f(text.substr(i + 2, end - i - 2));
    } else if (text[i] == ':') {
      const size_t end = text.find_first_of(";\"'", i + 1);
      f(text.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1));
    }
  }
}

// The viewBox of the root element: its width and height, or false without one.
bool ViewBoxSize(const std::string& text, float& w, float& h) {
  const size_t start = text.find("<svg");
  if (start == std::string::npos) return false;
  const std::string tag = text.substr(start, text.find('>', start) - start);
  bool found = false;
  EachValue(tag, "viewBox", [&](std::string v) {
    if (found) return;
    std::replace(v.begin(), v.end(), ',', ' ');
    std::istringstream in(v);
    float x, y;
    found = static_cast<bool>(in >> x >> y >> w >> h);
  });
  return found;
}

}  // namespace

std::string SvgCostFault(const std::string& text, float ownW, float ownH) {
  // An entity may stand for any amount of text; the game's pictures declare none.
  if (text.find("<!DOCTYPE") != std::string::npos || text.find("<!ENTITY") != std::string::npos)
    return "it declares a DOCTYPE or entities; a picture of the game declares neither";
  int elements = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '<' && std::isalpha(static_cast<unsigned char>(text[i + 1])) &&
        ++elements > kMostSvgElements)
      return "it has more than " + std::to_string(kMostSvgElements) + " elements";
  size_t pathCharacters = 0;
  for (const char* name : {"d", "points"})
    EachValue(text, name, [&](const std::string& v) { pathCharacters += v.size(); });
  if (pathCharacters > kMostSvgPathCharacters)
    return "its paths hold " + std::to_string(pathCharacters) +
           " characters; a picture holds at most " + std::to_string(kMostSvgPathCharacters);
  float boxW = ownW, boxH = ownH;
  if (ViewBoxSize(text, boxW, boxH)) {
    if (!(boxW > 0 && boxH > 0 && std::isfinite(boxW) && std::isfinite(boxH)))
      return "its viewBox has no area";
    const float up = std::max(ownW / boxW, ownH / boxH);
    if (!(up <= kMostSvgScaleUp))
      return "it scales its viewBox up " + std::to_string(std::llround(up)) +
             " times; a picture scales it up at most " +
             std::to_string(static_cast<int>(kMostSvgScaleUp)) + " times";
  }
  const float shortestPeriod = std::max(boxW, boxH) / kMostSvgDashesAcross;
  std::string fault;
  EachValue(text, "stroke-dasharray", [&](std::string v) {
    if (!fault.empty()) return;
    std::replace(v.begin(), v.end(), ',', ' ');
    std::istringstream in(v);
    float period = 0;
    int values = 0;
    for (std::string word; in >> word; ++values) {
      if (word == "none") return;
      const float x = std::strtof(word.c_str(), nullptr);
      if (std::isfinite(x) && x > 0) period += x;
    }
    if (values > 0 && !(period >= shortestPeriod))
      fault = "a dash pattern of it (stroke-dasharray \"" + v.substr(0, 40) +
              "\") repeats more than " + std::to_string(static_cast<int>(kMostSvgDashesAcross)) +
              " times across the picture";
  });
  return fault;
}

}  // namespace engine::detail
