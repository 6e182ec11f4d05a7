#pragma once
// Where the game's data lives, found from the folder of the running binary, so that a game
// that is copied or installed anywhere finds its pictures, voices and music without any path
// of the machine it was built on.
//
//   build tree:  <bin>/longwayhome, <bin>/assets (a link to the sources), <bin>/generated-assets
//   installed:   <prefix>/games/longwayhome, <prefix>/share/games/longwayhome
//                (kInstalledDataFromBinary)

#include <string>
#include <vector>

namespace engine {

// The data folder of an install, relative to the binary's folder.
extern const char* const kInstalledDataFromBinary;

// The asset roots for a binary in binaryDir, in search order; empty when none of the layouts
// above is there. A root counts when it holds a scenes/ folder (generated assets need none).
std::vector<std::string> DataRootsBeside(const std::string& binaryDir);
// The same for the running binary (SDL's base path).
std::vector<std::string> DataRoots();
// The folder of the running binary ("" if the system cannot tell).
std::string BinaryDir();
// The folders DataRootsBeside looks at, for an error that says where the data was sought.
std::vector<std::string> DataSearchPlaces(const std::string& binaryDir);

}  // namespace engine
