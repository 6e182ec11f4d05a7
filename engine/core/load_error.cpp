#include "engine/core/load_error.h"

#include <filesystem>
#include <system_error>

#include "engine/core/files.h"

namespace engine {

std::string FileSizeFault(const std::string& path, unsigned long long largest, const char* kind) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(FsPath(path), ec);
  if (ec || bytes <= largest) return "";
  // Kibibytes rounded up: a file one byte over the limit still reads as more than it.
  return "the file has " + std::to_string((bytes + 1023) >> 10) + " KiB; " + kind +
         " has at most " + std::to_string(largest >> 20) + " MiB";
}

}  // namespace engine
