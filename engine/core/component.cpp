/*
 * Passes a component's requests on to its scene and that scene's engine, and keeps the
 * process-wide table of component types. The forwards go through scene_, which is still null while
 * a component is being constructed, so none of them may be called from a constructor.
 */
#include "engine/core/component.h"

#include <algorithm>
#include <cassert>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace engine {

Component::~Component() = default;

Engine& Component::GetEngine() const { return scene_->GetEngine(); }
const GameTime& Component::Time() const { return scene_->GetEngine().Time(); }
const InputState& Component::Input() const { return scene_->GetEngine().Input(); }
const InputActions& Component::Actions() const { return scene_->GetEngine().Actions(); }

const std::string& Component::TypeName() const {
  static const std::string unknown = "Component";
  // Without the cached pointer the registry is searched by type; an unregistered type reads as
  // "Component".
  if (typeName_) return *typeName_;
  auto* e = ComponentRegistry::Instance().ByType(type_);
  return e ? e->name : unknown;
}

int Component::ExecutionOrder() const { return order_; }

SequenceHandle Component::StartSequence(Sequence s) {
  // Passing this as owner is what lets StopAllSequences stop them by component.
  return scene_->Sequences().Start(this, std::move(s));
}
void Component::StopAllSequences() { scene_->Sequences().StopAll(this); }
void Component::StopSequence(SequenceHandle h) { scene_->Sequences().Stop(h); }
bool Component::IsSequenceRunning(SequenceHandle h) const {
  return scene_->Sequences().IsRunning(h);
}

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(Entry e) {
  for (auto& x : entries_)
    if (x.name == e.name) {
      ENGINE_ASSERT(x.type == e.type && "give each component type a name of its own");
      // Overwriting in place keeps the entry's address, so pointers handed out earlier stay valid.
      x = std::move(e);
      return;
    }
  entries_.push_back(std::move(e));
}

const ComponentRegistry::Entry* ComponentRegistry::ByName(const std::string& name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::ByType(std::type_index t) const {
  // A type registered as "A" and then "B" has two entries; the earlier, "A", is found.
  for (auto& e : entries_)
    if (e.type == t) return &e;
  return nullptr;
}

std::string ComponentRegistry::NameOf(const std::type_info& t) const {
  auto* e = ByType(t);
  return e ? e->name : t.name();
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& e : entries_) out.push_back(e.name);
  // Sorted, so the order of registration does not show.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace engine
