#pragma once
// The translators' files: PO entries read and written as GNU gettext does (msgctxt, msgid,
// msgstr, the "#." comments, the "#:" references and the "#," flags).

#include <string>
#include <vector>

namespace lang {

struct PoEntry {
  std::string context;  // msgctxt; "" when it has none
  std::string english;  // msgid
  std::string translation;
  std::vector<std::string> comments, references;
  bool fuzzy = false;
  bool obsolete = false;  // "#~": kept by msgmerge for a text that is gone
  int line = 0;
  std::string Key() const { return context + '\x04' + english; }
};

// Throws std::runtime_error "FILE:LINE: what" for a file that does not read.
std::vector<PoEntry> ReadPo(const std::string& path);
std::string WritePot(const std::vector<PoEntry>& entries);

// s as a quoted string, with quotes, backslashes, line breaks and tabs escaped: as a PO file
// and JavaScript both read it.
std::string Quote(const std::string& s);

}  // namespace lang
