#pragma once
// Lets scene data call a named operation (one registered in the ActionRegistry) when
// an object with a given tag walks into this object's trigger area: a clock that ticks a
// few times as someone passes it, a prop that wakes when she comes near.
//
//   - name: ClockArea
//     components:
//       - {type: Collider2D, size: [3, 4], isTrigger: true}
//       - {type: TriggerAction, tag: Player, target: Clock, component: Clock, action: Tick,
//          times: 4, every: 1}

#include <string>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace engine {

class TriggerAction : public Component {
 public:
  std::string tag;                // what sets it off; "" = anything
  SceneObject* target = nullptr;  // whose component is called; this object when empty
  std::string component;
  std::string action;
  int times = 1;       // calls for each entry, the first at once
  float every = 1.0f;  // seconds between them
  bool once = false;   // only the first entry counts

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void OnTriggerEnter2D(SceneObject& other) override;
  // Entries that set it off so far.
  int Entries() const { return entries_; }

 private:
  Sequence Calls();
  int entries_ = 0;
  SequenceHandle running_;
};

}  // namespace engine
