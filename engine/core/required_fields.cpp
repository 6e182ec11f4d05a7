/*
 * Finds empty references by running a component's own Fields() with a visitor that only collects
 * names, then rejects them through the visitor that asked. As Fields() itself may call
 * RequireReferences, the check can re-enter itself; a flag kept per thread makes that inner call
 * return at once.
 */
#include "engine/core/required_fields.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {
namespace {

// Collects the names of the empty object and component references.
class EmptyReferenceNames : public FieldVisitor {
 public:
  std::vector<std::string> names;

  void Value(const char*, bool&) override {}
  void Value(const char*, int&) override {}
  void Value(const char*, float&) override {}
  void Value(const char*, std::string&) override {}
  void Value(const char*, Vec2&) override {}
  void Value(const char*, Vec3&) override {}
  void Value(const char*, Color&) override {}
  void Value(const char*, std::vector<int>&) override {}
  void Value(const char*, std::vector<float>&) override {}
  void Value(const char*, std::vector<std::string>&) override {}
  void Object(const char* n, SceneObject*& r) override {
    if (r == nullptr) names.push_back(n);
  }
  // Lists are not looked at, even when empty or holding nulls: only single references count.
  void Objects(const char*, std::vector<SceneObject*>&) override {}
  void ComponentRef(const char* n, void*, ComponentAssign, Component* current,
                    const std::type_info&) override {
    if (current == nullptr) names.push_back(n);
  }
  void ComponentRefs(const char*, void*, size_t, void (*)(void*, size_t), void* (*)(void*, size_t),
                     ComponentAssign, Component* (*)(void*, size_t),
                     const std::type_info&) override {}
  void AssetRef(const char*, const std::type_info&, void*&) override {}
  void AssetRefs(const char*, const std::type_info&, std::vector<void*>&) override {}
};

// The collector runs the component's own Fields(), which calls back here.
thread_local bool collecting = false;

}  // namespace

std::vector<std::string> EmptyReferences(Component& c) {
  EmptyReferenceNames empty;
  // The earlier value is put back, not false, so a collection nested in another leaves the outer
  // one marked as running. The catch does the same when Fields() throws.
  const bool outer = collecting;
  collecting = true;
  try {
    c.Fields(empty);
  } catch (...) {
    collecting = outer;
    throw;
  }
  collecting = outer;
  return std::move(empty.names);
}

void RequireReferences(FieldVisitor& f, Component& c,
                       std::initializer_list<std::string_view> names) {
  // Without this return, EmptyReferences and this function would call each other without end.
  if (collecting) return;
  for (const std::string& n : EmptyReferences(c)) {
    // With a and b both empty, the list {"a"} rejects a alone; an empty list rejects both.
    if (names.size() != 0 && std::find(names.begin(), names.end(), n) == names.end()) continue;
    f.Reject(n.c_str(), "is empty, and " + c.TypeName() + " cannot work without it");
  }
}

}  // namespace engine
