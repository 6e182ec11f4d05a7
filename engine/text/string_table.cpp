#include "engine/text/string_table.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/core/load_error.h"

namespace engine {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

uint32_t Swap(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

}  // namespace

StringTable StringTable::LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LoadError(path, 0, "cannot open the translations");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return Parse(bytes.str(), path);
}

StringTable StringTable::Parse(const std::string& bytes, const std::string& fileName) {
  auto fail = [&](const std::string& what) { return LoadError(fileName, 0, what); };
  bool swapped = false;
  auto word = [&](size_t at) {
    if (at + 4 > bytes.size())
      throw fail("the translations end early (at byte " + std::to_string(at) + ")");
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= uint32_t(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
    return swapped ? Swap(v) : v;
  };
  const uint32_t magic = word(0);
  if (magic == kMagicSwapped)
    swapped = true;
  else if (magic != kMagic)
    throw fail("not a compiled translation catalogue (msgfmt's .mo)");
  if (word(4) >> 16 != 0) throw fail("an unknown revision of the .mo format");
  const uint32_t count = word(8), originals = word(12), translations = word(16);
  auto string = [&](uint32_t table, uint32_t i) {
    const size_t at = size_t(table) + size_t(i) * 8;
    const uint32_t length = word(at), offset = word(at + 4);
    if (size_t(offset) + length > bytes.size())
      throw fail("string " + std::to_string(i) + " lies past the end of the file");
    return bytes.substr(offset, length);
  };
  StringTable t;
  for (uint32_t i = 0; i < count; ++i) {
    std::string key = string(originals, i);
    if (key.empty()) continue;  // the catalogue's header
    std::string value = string(translations, i);
    // Plural forms: the first of the NUL-separated forms is the one the game shows.
    if (size_t nul = key.find('\0'); nul != std::string::npos) key.resize(nul);
    if (size_t nul = value.find('\0'); nul != std::string::npos) value.resize(nul);
    if (!value.empty()) t.entries_[std::move(key)] = std::move(value);
  }
  return t;
}

const std::string* StringTable::Find(const std::string& context, const std::string& english) const {
  if (entries_.empty()) return nullptr;
  auto it = entries_.find(context.empty() ? english : context + '\x04' + english);
  return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace engine
