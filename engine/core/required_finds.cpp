#include "engine/core/required_finds.h"

#include "engine/core/component.h"

namespace engine {

std::vector<std::string> Collaborators::Missing() const {
  std::vector<std::string> names;
  for (const auto& [type, foundAs] : missing_)
    names.push_back(type ? ComponentRegistry::Instance().NameOf(*type) : foundAs);
  return names;
}

std::vector<std::string> MissingCollaborators(const Component& c) {
  Collaborators need(c.GetScene());
  c.RequireFound(need);
  return need.Missing();
}

std::string WithArticle(const std::string& typeName) {
  // By the letter, not the sound; a leading U is read as "you" (a UIController, a UiSystem).
  const char first = typeName.empty() ? 'x' : typeName[0];
  const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O';
  return (vowel ? "an " : "a ") + typeName;
}

}  // namespace engine
