#pragma once
// A YAML file parsed by whichever of two threads comes to it first: one that began early
// (the rigs a scene names are parsed while the window opens) or the loader that needs it.
// The other takes the result.

#include <yaml-cpp/yaml.h>

#include <atomic>
#include <future>
#include <string>

namespace engine {

class YamlAhead {
 public:
  explicit YamlAhead(std::string fullPath) : path_(std::move(fullPath)) {}
  const std::string& Path() const { return path_; }
  // Parses the file here unless some thread has begun to.
  void Claim();
  // The parsed root into root once it is there (parsed here if no thread had begun); false
  // if the file could not be read or parsed: the loader reads it itself then, and reports
  // what is wrong as it always does.
  bool Take(YAML::Node& root);

 private:
  std::string path_;
  std::atomic<bool> claimed_{false};
  std::promise<void> done_;
  std::shared_future<void> ready_ = done_.get_future().share();
  YAML::Node root_;
  bool parsed_ = false;
};

}  // namespace engine
