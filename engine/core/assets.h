#pragma once
// Loads assets named by path (relative to the asset roots) once and keeps them for the
// engine's life. Each asset type registers a loader; the core knows none of them.
//
//   assets.RegisterLoader<AudioClip>([](const std::string& fullPath) { ... });
//   AudioClip* clip = assets.Load<AudioClip>("sfx/step_snow_left.wav");

#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <typeindex>
#include <vector>

namespace engine {

class YamlAhead;

class Assets {
 public:
  // Roots are searched in order: the committed assets, then what the build generated.
  explicit Assets(std::vector<std::string> roots = {});

  const std::vector<std::string>& Roots() const { return roots_; }
  void SetRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
  // The full path of the first root that holds path as a plain file; "" if none does, or
  // if the path is not one an asset may have.
  std::string Resolve(const std::string& path) const;
  // What is wrong with an asset path ("" if nothing): asset paths are relative and stay
  // inside the asset folders.
  static std::string PathFault(const std::string& path);
  // Why path resolves to nothing though an asset folder holds something by that name (a
  // folder, a device, a pipe, a link to itself or to nothing); "" if none holds anything.
  std::string NotPlainFault(const std::string& path) const;
  // No asset file is larger: the biggest the game ships is under a megabyte.
  static constexpr unsigned long long kLargestFile = 64ull << 20;

  // A loader gets the full path and returns the asset, or throws LoadError. A loader that
  // may run on several threads at once (it touches nothing shared but other assets) says
  // so with threadSafe; Prefetch loads only those ahead of time.
  template <class T>
  void RegisterLoader(std::function<std::unique_ptr<T>(const std::string& fullPath)> load,
                      bool threadSafe = false) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loaders_[typeid(T)] = {[load](const std::string& p, float) -> std::shared_ptr<void> {
                             return std::shared_ptr<T>(load(p).release());
                           },
                           threadSafe, false};
  }
  // The same for assets made for the design height of the scene that wants them: pictures
  // rasterised at that scene's scale, and what holds such pictures (rigs, animators). The
  // loader gets the height; one path wanted at two heights is two assets.
  template <class T>
  void RegisterLoaderPerDesignHeight(
      std::function<std::unique_ptr<T>(const std::string& fullPath, float designHeight)> load,
      bool threadSafe = false) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loaders_[typeid(T)] = {[load](const std::string& p, float h) -> std::shared_ptr<void> {
                             return std::shared_ptr<T>(load(p, h).release());
                           },
                           threadSafe, true};
  }
  bool HasLoader(const std::type_info& t) const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return loaders_.count(t) != 0;
  }

  // Throws LoadError naming the path if the file is missing or the loader fails.
  // designHeight is that of the scene that wants the asset, in design pixels; 0 (no scene)
  // stands for a scene of the default design size. Only loaders registered per design
  // height see it.
  template <class T>
  T* Load(const std::string& path, float designHeight = 0) {
    return static_cast<T*>(LoadAny(typeid(T), path, designHeight));
  }
  void* LoadAny(const std::type_info& type, const std::string& path, float designHeight = 0);
  // Loads these assets on worker threads, for loaders registered as thread-safe; the
  // others, and any that fail, are left to LoadAny (which reports the failure).
  struct Wanted {
    const std::type_info* type;
    std::string path;
    float designHeight = 0;  // as for Load
  };
  void Prefetch(const std::vector<Wanted>& wanted);
  // Runs on each of Prefetch's worker threads as it ends: libraries that keep state per
  // thread (SDL's error text) free it there, or it outlives the thread.
  void OnWorkerExit(std::function<void()> f) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    workerExit_.push_back(std::move(f));
  }
  // Files that are not there yet but on their way: a page fetches its sounds while the game
  // already plays. onTheWay(fullPath) says whether one is; unset, every file is there from
  // the start. Only loaders that said they take such files (TakesLateFiles) get one: they
  // make an asset that waits for its file. awaited(fullPath) hears that the game stands still
  // until the file is there, so that the host can fetch it first and say why it waits.
  struct Arrivals {
    std::function<bool(const std::string& fullPath)> onTheWay;
    std::function<void(const std::string& fullPath)> awaited;
  };
  void SetArrivals(Arrivals arrivals) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    arrivals_ = std::move(arrivals);
  }
  bool OnTheWay(const std::string& fullPath) const {
    return arrivals_.onTheWay && arrivals_.onTheWay(fullPath);
  }
  void Awaiting(const std::string& fullPath) const {
    if (arrivals_.awaited) arrivals_.awaited(fullPath);
  }
  void TakesLateFiles(const std::type_info& type) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (auto l = loaders_.find(type); l != loaders_.end()) l->second.takesLate = true;
  }

  // The path an asset was loaded from ("" if unknown).
  std::string PathOf(const void* asset) const;

  // Files parsed before their loaders came to them (see YamlAhead), by full path: a loader
  // that finds its file here takes the parse, once, instead of parsing again.
  void KeepAhead(std::shared_ptr<YamlAhead> ahead);
  std::shared_ptr<YamlAhead> TakeAhead(const std::string& fullPath);

 private:
  struct Loader {
    std::function<std::shared_ptr<void>(const std::string&, float designHeight)> load;
    bool threadSafe = false;
    bool perDesignHeight = false;
    bool takesLate = false;
  };
  // The type, the path and the design height (0 for an asset that does not depend on it).
  using Key = std::tuple<std::type_index, std::string, float>;
  static float KeyHeight(const Loader& loader, float designHeight);
  // The full path path will have once its file has arrived; "" if it is on no one's way.
  std::string LateFile(const std::string& path) const;
  std::vector<std::string> roots_;
  std::map<std::type_index, Loader> loaders_;
  std::vector<std::function<void()>> workerExit_;
  std::map<Key, std::shared_ptr<void>> cache_;
  // Loads under way on some thread; others wanting the same asset wait for it.
  std::map<Key, std::shared_future<std::shared_ptr<void>>> inFlight_;
  std::map<const void*, std::string> paths_;
  std::map<std::string, std::shared_ptr<YamlAhead>> ahead_;
  Arrivals arrivals_;
  mutable std::recursive_mutex mutex_;
};

}  // namespace engine
