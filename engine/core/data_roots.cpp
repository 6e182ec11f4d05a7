#include "engine/core/data_roots.h"

#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <filesystem>
#include <system_error>

#include "engine/core/files.h"

#ifndef GAME_DATA_FROM_BINARY
#define GAME_DATA_FROM_BINARY "../share/games/longwayhome"
#endif

namespace engine {

const char* const kInstalledDataFromBinary = GAME_DATA_FROM_BINARY;

namespace {

namespace fs = std::filesystem;

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// "a/bin/../share/x" -> "a/share/x": the roots show up in error messages.
std::string Tidy(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return Utf8(ec ? p.lexically_normal() : c);
}

}  // namespace

std::vector<std::string> DataSearchPlaces(const std::string& binaryDir) {
  fs::path dir = binaryDir.empty() ? fs::path(".") : FsPath(binaryDir);
  return {Tidy(dir / "assets"), Tidy(dir / kInstalledDataFromBinary)};
}

std::vector<std::string> DataRootsBeside(const std::string& binaryDir) {
  fs::path dir = binaryDir.empty() ? fs::path(".") : FsPath(binaryDir);
  std::vector<std::string> roots;
  // The build tree wins: a developer running build/longwayhome wants the sources' data even
  // when an older copy of the game is installed under the same prefix.
  if (IsDir(dir / "assets" / "scenes")) {
    roots.push_back(Tidy(dir / "assets"));
    if (IsDir(dir / "generated-assets")) roots.push_back(Tidy(dir / "generated-assets"));
    return roots;
  }
  fs::path installed = dir / kInstalledDataFromBinary;
  if (IsDir(installed / "scenes")) roots.push_back(Tidy(installed));
  return roots;
}

std::string BinaryDir() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string dir = base;
  SDL_free(base);
  return dir;
}

std::vector<std::string> DataRoots() { return DataRootsBeside(BinaryDir()); }

}  // namespace engine
