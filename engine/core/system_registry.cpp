/*
 * Holds one process-wide list of system factories, kept sorted as entries arrive, from which an
 * engine is later filled in that order.
 */
#include "engine/core/system_registry.h"

#include <algorithm>

#include "engine/core/assert.h"

namespace engine {

// Built on first call, so static initializers in other files can already register.
SystemRegistry& SystemRegistry::Instance() {
  static SystemRegistry registry;
  return registry;
}

void SystemRegistry::Add(Entry e) {
  for (auto& x : entries_)
    if (x.name == e.name) {
      ENGINE_ASSERT(x.order == e.order && "register a system with one order only");
      // The order is unchanged, so the replacement keeps its place without sorting.
      x = std::move(e);
      return;
    }
  entries_.push_back(std::move(e));
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void SystemRegistry::CreateAll(Engine& engine, const EngineConfig& config,
                               const std::vector<std::string>& skip) const {
  for (const auto& e : entries_) {
    if (std::find(skip.begin(), skip.end(), e.name) != skip.end()) continue;
    // A factory may return null to add no system.
    if (auto s = e.make(engine, config)) engine.AddSystem(std::move(s));
  }
}

}  // namespace engine
