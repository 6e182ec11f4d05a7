#pragma once
// Every text a player reads, gathered from the game's data as the game looks them up: the
// dialogue graphs' lines and buttons by their stable ids, the prompts' and cues' words, and
// the scenes' labels by their English words.

#include <string>
#include <vector>

#include "tools/lang-check/po_file.h"

namespace lang {

// Files are named in references relative to root. Throws std::runtime_error (or the
// engine's LoadError) with the file and line of data that does not read.
std::vector<PoEntry> GraphTexts(const std::string& path, const std::string& root);
std::vector<PoEntry> SceneTexts(const std::string& path, const std::string& root);
// The words of a page's elements marked data-tr (and the aria-label of one marked
// data-tr-label), as the page looks them up.
std::vector<PoEntry> PageTexts(const std::string& path, const std::string& root);
// Entries with the same context and English become one, with all their comments and
// references; the first one's place in the list is kept.
std::vector<PoEntry> Merged(const std::vector<PoEntry>& entries);

}  // namespace lang
