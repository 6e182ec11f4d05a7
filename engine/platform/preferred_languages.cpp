#include "engine/platform/preferred_languages.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {

std::vector<std::string> PreferredLanguagesOf(const std::string& language, const std::string& lcAll,
                                              const std::string& lcMessages,
                                              const std::string& lang) {
  const std::string locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
  // Under the "C" locale gettext shows the program's own texts, whatever LANGUAGE says.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return {};
  std::vector<std::string> out;
  for (size_t at = 0; at <= language.size();) {
    size_t colon = language.find(':', at);
    if (colon == std::string::npos) colon = language.size();
    if (colon > at) out.push_back(language.substr(at, colon - at));
    at = colon + 1;
  }
  out.push_back(locale);
  return out;
}

std::vector<std::string> PreferredLanguages() {
#if defined(__EMSCRIPTEN__) || defined(_WIN32) || defined(__APPLE__)
  // The browser's own list (navigator.languages), or the system's display languages.
  std::vector<std::string> out;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    for (SDL_Locale* l = locales; l->language; ++l)
      out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : ""));
    SDL_free(locales);
  }
  return out;
#else
  auto env = [](const char* name) {
    const char* v = std::getenv(name);
    return std::string(v ? v : "");
  };
  return PreferredLanguagesOf(env("LANGUAGE"), env("LC_ALL"), env("LC_MESSAGES"), env("LANG"));
#endif
}

}  // namespace engine
