#include "engine/core/yaml_ahead.h"

#include <filesystem>
#include <system_error>

#include "engine/core/assets.h"
#include "engine/core/files.h"
#include "engine/core/yaml_load.h"

namespace engine {

void YamlAhead::Claim() {
  if (claimed_.exchange(true)) return;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(FsPath(path_), ec);
  if (!ec && bytes <= Assets::kLargestFile) {
    try {
      root_ = LoadYamlFile(path_);
      parsed_ = true;
    } catch (...) {
      // Left to the loader, which reports it.
    }
  }
  done_.set_value();
}

bool YamlAhead::Take(YAML::Node& root) {
  Claim();
  ready_.wait();
  if (!parsed_) return false;
  root = root_;
  return true;
}

}  // namespace engine
