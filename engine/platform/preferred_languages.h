#pragma once
// The languages the player's system asks for, best first, as locale names ("de_DE.UTF-8",
// "ja-JP", "en"): on a desktop from the environment as gettext reads it (LANGUAGE's list,
// then LC_ALL, LC_MESSAGES or LANG; none at all for the "C" locale), in a browser its own
// list of languages, elsewhere (Windows) the system's display languages.

#include <string>
#include <vector>

namespace engine {

std::vector<std::string> PreferredLanguages();
// The desktop's rule over given values of the variables (empty for one that is not set).
std::vector<std::string> PreferredLanguagesOf(const std::string& language, const std::string& lcAll,
                                              const std::string& lcMessages,
                                              const std::string& lang);

}  // namespace engine
