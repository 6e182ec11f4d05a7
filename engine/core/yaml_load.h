#pragma once
// Every YAML data file the game reads (scenes, rigs, animators, prompts) is read through
// here. yaml-cpp takes any bytes, any tag and any alias; the game's files are UTF-8 text of
// plain values, and a small file may not stand for an endless or enormous tree:
//   - text that is not UTF-8 (Latin-1, CESU-8 surrogates) is refused at its line;
//   - a tag (!!binary, !!int, !custom) is refused at its line: the readers never look at one;
//   - an alias inside the list or mapping it names would make a tree that holds itself;
//   - the values a file stands for, its aliases expanded, are counted while it is read, so
//     that an alias bomb is refused before anything walks it.

#include <yaml-cpp/yaml.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Far above the game's largest file (some 10 000 values): 20 000 objects of fifty values.
constexpr std::uint64_t kMostYamlValues = 1'000'000;

// The first document of text, or a LoadError at its line of file.
YAML::Node LoadYaml(std::string_view text, const std::string& file);

// The same for the file at path (named path in errors).
YAML::Node LoadYamlFile(const std::string& path);

}  // namespace engine
