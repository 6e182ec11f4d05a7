#pragma once
// One language's translations, as the build compiles them from the translators' PO file
// (msgfmt's .mo). A text is found by its English words and, for texts that carry one, the
// context the PO file gave it (the dialogue's stable line ids); what the table lacks is
// shown in English.

#include <string>
#include <unordered_map>

namespace engine {

class StringTable {
 public:
  // Throws LoadError (with the file) for a file that is not a readable .mo catalogue.
  static StringTable LoadFile(const std::string& path);
  static StringTable Parse(const std::string& bytes, const std::string& fileName);

  // The translation, or nullptr when there is none.
  const std::string* Find(const std::string& context, const std::string& english) const;
  const std::string* Find(const std::string& english) const { return Find("", english); }
  size_t Size() const { return entries_.size(); }

 private:
  // gettext's key: "context\x04english", or the English alone.
  std::unordered_map<std::string, std::string> entries_;
};

}  // namespace engine
