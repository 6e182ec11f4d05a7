// The languages a desktop asks for, read from the environment as gettext reads it.

#include "engine/platform/preferred_languages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PreferredLanguages, FollowGettextsOrderOfTheVariables) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang;
    std::vector<std::string> preferred;
  } cases[] = {
      {"", "", "", "", {}},
      {"", "", "", "de_DE.UTF-8", {"de_DE.UTF-8"}},
      {"", "", "ja_JP.UTF-8", "de_DE.UTF-8", {"ja_JP.UTF-8"}},
      {"", "fr_FR.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", {"fr_FR.UTF-8"}},
      {"ja:de", "", "", "en_US.UTF-8", {"ja", "de", "en_US.UTF-8"}},
      {"ja::de:", "", "", "en_US", {"ja", "de", "en_US"}},
      // The C locale shows the program's own texts, whatever LANGUAGE asks.
      {"de", "C", "", "de_DE.UTF-8", {}},
      {"de", "", "", "C.UTF-8", {}},
      {"de", "POSIX", "", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + "|" + c.lcAll + "|" + c.lcMessages + "|" + c.lang);
    EXPECT_EQ(engine::PreferredLanguagesOf(c.language, c.lcAll, c.lcMessages, c.lang), c.preferred);
  }
}

}  // namespace
