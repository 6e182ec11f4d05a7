#pragma once
// Engine systems register themselves with a factory and an order (lower runs first in
// every hook of the frame), so the application and the tests make the same set.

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
  void Add(Entry e);
  // Adds every registered system to the engine, in order. `skip` names systems to leave out.
  void CreateAll(Engine& engine, const EngineConfig& config,
                 const std::vector<std::string>& skip = {}) const;
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

struct SystemRegistrar {
  SystemRegistrar(const char* name, int order, SystemRegistry::Factory f) {
    SystemRegistry::Instance().Add({name, order, std::move(f)});
  }
};

}  // namespace engine

// ENGINE_REGISTER_SYSTEM(PhysicsSystem, 0, [](Engine&, const EngineConfig&) { ... });
#define ENGINE_REGISTER_SYSTEM(Name, order, factory) \
  static ::engine::SystemRegistrar system_registrar_##Name(#Name, order, factory)
