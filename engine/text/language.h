#pragma once
// The language the player reads. English is the base the texts are written in; the others
// come from string tables the build compiles from the translators' PO files
// (lang/CODE.mo) and are listed, with their own names and the typeface that covers their
// script, in lang/languages.yaml. A text a table lacks is shown in English.
//
// Texts are looked up whole: labels look up their own text when it changes or the language
// does (the menus, the credits, the prompts), and the dialogue looks up each line by its
// stable id when the line begins, so a change of language shows from the next line on.

#include <string>
#include <vector>

namespace engine {

class Engine;
class Font;

struct LanguageInfo {
  std::string code;  // "en", "de", "ja"
  std::string name;  // in the language itself: "Deutsch"
  std::string font;  // an asset path; "" for the default typeface
};

// The English base comes first; the rest in the file's order. Throws LoadError for a list
// that does not read.
const std::vector<LanguageInfo>& Languages(Engine& engine);
// The language shown now ("en" unless one was chosen).
const LanguageInfo& CurrentLanguage(Engine& engine);
// Switches to a listed language (loading its table and typeface on first use); false, and
// nothing changed, for a code the list does not have. Throws LoadError for a table or
// typeface that does not read.
bool SetLanguage(Engine& engine, const std::string& code);
// The first listed language that the preferences name, best first ("de_AT.UTF-8",
// "ja-JP", "pt"), by its code or by the part before a region; "en" when none does.
std::string MatchLanguage(const std::vector<LanguageInfo>& listed,
                          const std::vector<std::string>& preferences);
// Moves on by one every time the language changes, so that a text kept from before can
// tell it is out of date.
int LanguageGeneration(Engine& engine);

// The text in the current language: by its English words, and by the context (a line id)
// it was given in the PO file; the English when there is no translation.
std::string Translate(Engine& engine, const std::string& english);
std::string Translate(Engine& engine, const std::string& context, const std::string& english);
// The typeface of the current language; nullptr for the default.
Font* LanguageFont(Engine& engine);

// "{name}" placeholders filled in, in the order given; a placeholder not given stays as it is.
std::string FillIn(std::string text,
                   const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace engine
