#pragma once
// Engine systems are registered with a factory and an order (lower runs first in every hook
// of the frame; systems of one order run in the order they were registered), so the
// application and the tests make the same set.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/engine.h"

namespace engine {

class SystemRegistry {
 public:
  using Factory = std::function<std::unique_ptr<EngineSystem>(Engine&, const EngineConfig&)>;
  struct Entry {
    std::string name;
    int order;
    Factory make;
  };
  static SystemRegistry& Instance();
  // A name registered again replaces its entry, so registering twice makes no second system.
  void Add(Entry e);
  // Adds every registered system to the engine, in order. `skip` names systems to leave out.
  void CreateAll(Engine& engine, const EngineConfig& config,
                 const std::vector<std::string>& skip = {}) const;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
