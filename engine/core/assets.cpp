#include "engine/core/assets.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "engine/core/files.h"
#include "engine/core/job_pool.h"
#include "engine/core/load_error.h"
#include "engine/core/scene.h"
#include "engine/core/yaml_ahead.h"

namespace engine {

Assets::Assets(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::string Assets::PathFault(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return "an empty asset path";
  if (path.find('\0') != std::string::npos) return "an asset path with a zero byte";
  fs::path p = FsPath(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    return "asset paths are relative to the asset folders, not absolute";
  fs::path normal = p.lexically_normal();
  if (!normal.empty() && *normal.begin() == "..")
    return "asset paths may not lead out of the asset folders";
  return "";
}

std::string Assets::Resolve(const std::string& path) const {
  namespace fs = std::filesystem;
  if (!PathFault(path).empty()) return "";
  for (const auto& r : roots_) {
    fs::path p = FsPath(r) / FsPath(path);
    std::error_code ec;
    // Only plain files: a device or a pipe (/dev/zero) would be read without end. The first
    // folder holding the name decides, so that a folder or a pipe there is told of rather
    // than passed over for the file of a later folder.
    if (fs::is_regular_file(p, ec)) return Utf8(p);
    if (fs::exists(fs::symlink_status(p, ec))) return "";
  }
  return "";
}

std::string Assets::NotPlainFault(const std::string& path) const {
  namespace fs = std::filesystem;
  if (!PathFault(path).empty()) return "";
  for (const auto& r : roots_) {
    const fs::path p = FsPath(r) / FsPath(path);
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(p, ec);
    if (ec || !fs::exists(link)) continue;
    if (fs::is_regular_file(fs::status(p, ec))) return "";
    const fs::file_status target = fs::status(p, ec);
    std::string what;
    if (ec && ec == std::errc::too_many_symbolic_link_levels)
      what = "a link that leads round in a loop";
    else if (ec || !fs::exists(target))
      what = "a link to nothing";
    else if (fs::is_directory(target))
      what = "a folder";
    else if (fs::is_fifo(target))
      what = "a pipe";
    else if (fs::is_socket(target))
      what = "a socket";
    else if (fs::is_character_file(target) || fs::is_block_file(target))
      what = "a device";
    else
      continue;
    return "not a plain file but " + what;
  }
  return "";
}

std::string Assets::LateFile(const std::string& path) const {
  if (!arrivals_.onTheWay || !PathFault(path).empty()) return "";
  for (const auto& r : roots_) {
    const std::string full = Utf8(FsPath(r) / FsPath(path));
    if (OnTheWay(full)) return full;
  }
  return "";
}

// Loaders that ignore the height get 0, so requests at different heights share one cache entry.
// For the others, a height of zero or less means the scene default and shares its entry.
float Assets::KeyHeight(const Loader& loader, float designHeight) {
  if (!loader.perDesignHeight) return 0;
  return designHeight > 0 ? designHeight : Scene::kDefaultDesignSize.y;
}

void* Assets::LoadAny(const std::type_info& type, const std::string& path, float designHeight) {
  Loader loader;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    auto l = loaders_.find(type);
    if (l == loaders_.end())
      throw LoadError(path, 0, std::string("no loader for assets of type ") + type.name());
    loader = l->second;
  }
  designHeight = KeyHeight(loader, designHeight);
  const Key key(std::type_index(type), path, designHeight);
  std::promise<std::shared_ptr<void>> promise;
  {
    std::unique_lock<std::recursive_mutex> lock(mutex_);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    if (auto it = inFlight_.find(key); it != inFlight_.end()) {
      auto future = it->second;
      lock.unlock();
      // Another thread is loading it: take its result, or load it here if it failed.
      try {
        if (auto asset = future.get()) return asset.get();
      } catch (...) {
      }
      return LoadAny(type, path, designHeight);
    }
    inFlight_[key] = promise.get_future().share();
  }
  std::shared_ptr<void> asset;
  try {
    if (std::string fault = PathFault(path); !fault.empty()) throw LoadError(path, 0, fault);
    std::string full = Resolve(path);
    if (full.empty() && loader.takesLate) full = LateFile(path);
    if (full.empty()) {
      const std::string notPlain = NotPlainFault(path);
      throw LoadError(path, 0, notPlain.empty() ? "file not found in the asset folders" : notPlain);
    }
    if (std::string fault = OnTheWay(full) ? "" : FileSizeFault(full, kLargestFile, "an asset");
        !fault.empty())
      throw LoadError(path, 0, fault);
    asset = loader.load(full, designHeight);
    if (!asset) throw LoadError(full, 0, "could not be loaded");
  } catch (...) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    inFlight_.erase(key);
    promise.set_value(nullptr);
    throw;
  }
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  void* raw = asset.get();
  cache_[key] = asset;
  paths_[raw] = path;
  inFlight_.erase(key);
  promise.set_value(asset);
  return raw;
}

void Assets::Prefetch(const std::vector<Wanted>& wanted) {
  std::vector<const Wanted*> work;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const auto& w : wanted) {
      auto l = loaders_.find(*w.type);
      // Types without a loader or with one that must not run on other threads are left for the
      // ordinary request.
      if (l == loaders_.end() || !l->second.threadSafe) continue;
      if (cache_.count(Key(*w.type, w.path, KeyHeight(l->second, w.designHeight)))) continue;
      // Points into the caller's list, which outlives the work because all threads are joined
      // before returning.
      work.push_back(&w);
    }
  }
  if (work.empty()) return;
  std::atomic<size_t> next{0};
  auto run = [&] {
    // The shared counter gives each index to one thread, so a slow asset does not hold up the
    // rest.
    for (size_t i = next++; i < work.size(); i = next++) {
      try {
        LoadAny(*work[i]->type, work[i]->path, work[i]->designHeight);
      } catch (...) {
        // Reported when the scene asks for it.
      }
    }
  };
  std::vector<std::function<void()>> atExit;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    atExit = workerExit_;
  }
  // The exit functions run on the started threads only; the calling thread uses run directly.
  auto worker = [&] {
    run();
    for (const auto& f : atExit) f();
  };
  unsigned n = JobPool::ThreadsAvailable() ? std::clamp(JobPool::Cores(), 1u, 8u) : 1u;
  std::vector<std::thread> threads;
  // Counts from 1 because the caller works too: 3 assets start at most 2 threads. If a thread
  // cannot start, those already running and the caller share all the work.
  for (unsigned t = 1; t < n && t < work.size(); ++t)
    if (!StartThread(threads, worker)) break;
  run();
  for (auto& t : threads) t.join();
}

void Assets::KeepAhead(std::shared_ptr<YamlAhead> ahead) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::string path = ahead->Path();
  // A second entry for the same path replaces the first.
  ahead_[path] = std::move(ahead);
}

std::shared_ptr<YamlAhead> Assets::TakeAhead(const std::string& fullPath) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto it = ahead_.find(fullPath);
  if (it == ahead_.end()) return nullptr;
  // Each entry is handed out once; asking again gives null.
  auto ahead = std::move(it->second);
  ahead_.erase(it);
  return ahead;
}

std::string Assets::PathOf(const void* asset) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto it = paths_.find(asset);
  return it == paths_.end() ? "" : it->second;
}

}  // namespace engine
