#pragma once
// Every path in the game is a UTF-8 string: SDL gives the binary's folder so, scene files name
// their assets so, and the command line is taken so. Windows' narrow file calls read a path
// in the local code page instead, which loses the game's folder as soon as its name has a
// letter outside ASCII ("Jöns Spiel"); every file is opened and looked at through these.
//
//   std::ifstream in(engine::FsPath(fullPath), std::ios::binary);
//   std::FILE* out = engine::OpenFile(path, "wb");

#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// The path a UTF-8 string names, for std::filesystem and the standard streams.
std::filesystem::path FsPath(const std::string& utf8);
// A path as UTF-8, as the rest of the game holds paths.
std::string Utf8(const std::filesystem::path& path);
// std::fopen for a UTF-8 path.
std::FILE* OpenFile(const std::string& utf8, const char* mode);

}  // namespace engine
