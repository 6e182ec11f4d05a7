#include "tools/lang-check/po_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lang {

namespace {

std::string Unquote(const std::string& s, const std::string& where) {
  const size_t a = s.find('"'), b = s.rfind('"');
  if (a == std::string::npos || b == a)
    throw std::runtime_error(where + ": expected a quoted string");
  std::string out;
  for (size_t i = a + 1; i < b; ++i) {
    if (s[i] != '\\' || i + 1 >= b) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
  }
  return out;
}

// A text with line breaks is written a line to a string, as msgmerge writes it.
std::string Field(const std::string& keyword, const std::string& s) {
  if (s.find('\n') == std::string::npos || s.find('\n') == s.size() - 1)
    return keyword + " " + Quote(s) + "\n";
  std::string out = keyword + " \"\"\n";
  size_t at = 0;
  while (at < s.size()) {
    size_t nl = s.find('\n', at);
    size_t end = nl == std::string::npos ? s.size() : nl + 1;
    out += Quote(s.substr(at, end - at)) + "\n";
    at = end;
  }
  return out;
}

}  // namespace

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

std::vector<PoEntry> ReadPo(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot open it");
  std::vector<PoEntry> out;
  PoEntry cur;
  bool started = false;  // cur has a msgid
  std::string* field = nullptr;
  auto flush = [&] {
    if (started) out.push_back(cur);
    cur = PoEntry();
    started = false;
    field = nullptr;
  };
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = path + ":" + std::to_string(number);
    bool obsolete = false;
    if (line.rfind("#~", 0) == 0) {
      obsolete = true;
      line = line.substr(line.size() > 2 && line[2] == ' ' ? 3 : 2);
    }
    if (line.empty()) continue;
    if (line[0] == '#') {
      // A comment begins the next entry.
      if (started && field) flush();
      if (line.rfind("#.", 0) == 0) cur.comments.push_back(line.size() > 3 ? line.substr(3) : "");
      if (line.rfind("#:", 0) == 0) cur.references.push_back(line.size() > 3 ? line.substr(3) : "");
      if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) cur.fuzzy = true;
      continue;
    }
    auto keyword = [&](const char* k) {
      const std::string s = k;
      return line.rfind(s, 0) == 0 && line.size() > s.size() && line[s.size()] == ' ';
    };
    if (keyword("msgctxt")) {
      if (started) flush();
      cur.context = Unquote(line, where);
      field = &cur.context;
      cur.line = number;
    } else if (keyword("msgid")) {
      if (started) flush();
      if (!cur.line) cur.line = number;
      cur.english = Unquote(line, where);
      cur.obsolete = obsolete;
      field = &cur.english;
      started = true;
    } else if (keyword("msgstr") || line.rfind("msgstr[0]", 0) == 0) {
      if (!started) throw std::runtime_error(where + ": a msgstr without its msgid");
      cur.translation = Unquote(line, where);
      field = &cur.translation;
    } else if (line.rfind("msgid_plural", 0) == 0 || line.rfind("msgstr[", 0) == 0) {
      field = nullptr;  // the game has no plural forms; the first form is the text
    } else if (line[0] == '"') {
      if (!field) continue;
      *field += Unquote(line, where);
    } else {
      throw std::runtime_error(where + ": not a line of a PO file: " + line);
    }
  }
  flush();
  return out;
}

std::string WritePot(const std::vector<PoEntry>& entries) {
  std::ostringstream o;
  o << "# The texts a player reads, in English, for the translators.\n"
       "# Made by the build (lang-check pot); scripts/update-translations merges it into the\n"
       "# languages' files.\n"
       "msgid \"\"\n"
       "msgstr \"\"\n"
       "\"Project-Id-Version: longwayhome\\n\"\n"
       "\"MIME-Version: 1.0\\n\"\n"
       "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
       "\"Content-Transfer-Encoding: 8bit\\n\"\n";
  for (const PoEntry& e : entries) {
    o << "\n";
    for (const auto& c : e.comments) o << "#. " << c << "\n";
    for (const auto& r : e.references) o << "#: " << r << "\n";
    if (!e.context.empty()) o << Field("msgctxt", e.context);
    o << Field("msgid", e.english) << "msgstr \"\"\n";
  }
  return o.str();
}

}  // namespace lang
