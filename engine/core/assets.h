#pragma once
// Loads assets named by path (relative to the asset roots) once and keeps them for the
// engine's life. Each asset type registers a loader; the core knows none of them.
//
//   assets.RegisterLoader<AudioClip>([](const std::string& fullPath) { ... });
//   AudioClip* clip = assets.Load<AudioClip>("sfx/step_snow_left.wav");

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Assets {
 public:
  // Roots are searched in order: the committed assets, then what the build generated.
  explicit Assets(std::vector<std::string> roots = {});

  const std::vector<std::string>& Roots() const { return roots_; }
  void SetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
  // The full path of the first root that holds path; "" if none does.
  std::string Resolve(const std::string& path) const;

  // A loader gets the full path and returns the asset, or throws LoadError.
  template <class T>
  void RegisterLoader(std::function<std::unique_ptr<T>(const std::string& fullPath)> load) {
    loaders_[typeid(T)] = [load](const std::string& p) -> std::shared_ptr<void> {
      return std::shared_ptr<T>(load(p).release());
    };
  }
  bool HasLoader(const std::type_info& t) const { return loaders_.count(t) != 0; }

  // Throws LoadError naming the path if the file is missing or the loader fails.
  template <class T>
  T* Load(const std::string& path) {
    return static_cast<T*>(LoadAny(typeid(T), path));
  }
  void* LoadAny(const std::type_info& type, const std::string& path);
  // The path an asset was loaded from ("" if unknown).
  std::string PathOf(const void* asset) const;

 private:
  std::vector<std::string> roots_;
  std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
  std::map<const void*, std::string> paths_;
};

}  // namespace engine
