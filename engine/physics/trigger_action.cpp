/*
 * Calls a named action on a target's component when a matching object enters the trigger area.
 * Fields checks the settings against the action registry, Awake warns about a target without the
 * component, and each accepted entry starts a sequence that spaces out the calls.
 */
#include "engine/physics/trigger_action.h"

#include "engine/core/actions.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

void TriggerAction::Fields(FieldVisitor& f) {
  f("tag", tag);
  f("target", target);
  f("component", component);
  f("action", action);
  f("times", times);
  f("every", every);
  f("once", once);
  if (component.empty() || action.empty())
    f.Reject(component.empty() ? "component" : "action",
             "a trigger action names a component and its operation");
  const ActionRegistry::Entry* entry = ActionRegistry::Instance().Find(component, action);
  if (!entry)
    f.Reject("action", "no operation " + component + "." + action + " is offered to scene data");
  else if (entry->pressOnly)
    f.Reject("action", component + "." + action + " answers only a player's press on a button");
  if (times < 1) f.Reject("times", "expected at least 1, found " + std::to_string(times));
  // Written as a negation so that NaN is refused too.
  if (!(every >= 0)) f.Reject("every", "expected 0 seconds or more");
}

void TriggerAction::Awake() {
  // A misspelt target would otherwise only show when someone walks in.
  SceneObject* t = target ? target : &Object();
  for (auto& c : t->Components())
    if (c->TypeName() == component) return;
  Log("TriggerAction on " + Object().Path() + ": '" + t->Path() + "' has no " + component);
}

// Entries turned away by the tag or by a running sequence are not counted, so they do not use up
// once.
void TriggerAction::OnTriggerEnter2D(SceneObject& other) {
  if (!tag.empty() && other.tag != tag) return;
  if (once && entries_ > 0) return;
  // Walking in again while the calls still run does not start a second round on top.
  if (IsSequenceRunning(running_)) return;
  ++entries_;
  running_ = StartSequence(Calls());
}

Sequence TriggerAction::Calls() {
  SceneObject* t = target ? target : &Object();
  for (int i = 0; i < times; ++i) {
    // The wait comes before every call but the first: times 4 and every 1 call at 0, 1, 2 and 3
    // seconds, with no wait after the last.
    if (i > 0) co_await Seconds(every);
    InvokeAction(t, component, action);
  }
}

}  // namespace engine
