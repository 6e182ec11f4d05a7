#include "engine/core/assets.h"

#include <filesystem>

#include "engine/core/load_error.h"

namespace engine {

Assets::Assets(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::string Assets::Resolve(const std::string& path) const {
  namespace fs = std::filesystem;
  if (fs::path(path).is_absolute()) return fs::exists(path) ? path : "";
  for (const auto& r : roots_) {
    fs::path p = fs::path(r) / path;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

void* Assets::LoadAny(const std::type_info& type, const std::string& path) {
  auto key = std::make_pair(std::type_index(type), path);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  auto loader = loaders_.find(type);
  if (loader == loaders_.end())
    throw LoadError(path, 0, std::string("no loader for assets of type ") + type.name());
  std::string full = Resolve(path);
  if (full.empty()) throw LoadError(path, 0, "file not found in the asset folders");
  std::shared_ptr<void> asset = loader->second(full);
  if (!asset) throw LoadError(full, 0, "could not be loaded");
  void* raw = asset.get();
  cache_[key] = std::move(asset);
  paths_[raw] = path;
  return raw;
}

std::string Assets::PathOf(const void* asset) const {
  auto it = paths_.find(asset);
  return it == paths_.end() ? "" : it->second;
}

}  // namespace engine
