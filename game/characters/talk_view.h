#pragma once
// What the characters see of the dialogue runner, which stands floors above them: the camera
// the talk is shown through, whether a talk is under way, and a node to begin when Ridavid
// has something to say.

#include <cstdint>

#include "engine/core/sequence.h"

namespace game {

// The camera the talk is shown through; the numbers are the ones the scene and the trace use.
enum class CameraView : int {
  Following = 1,  // follows the two along the path
  Fixed = 2,      // the scene's fixed camera
};

// What Ridavid says when Vizer keeps him waiting: the first time and again later.
enum class RidavidRemark : std::uint8_t { KeptWaiting, KeptWaitingAgain };

class TalkView {
 public:
  // The scene's Dialogue shows the talk; a load error names it as the type missing.
  static constexpr const char* kFoundAs = "Dialogue";

  virtual CameraView CameraInUse() const = 0;
  // A node's lines are playing or a question waits for its answer.
  virtual bool TalkUnderway() const = 0;
  // Begins the branch of the remark; a sequence the caller starts and hosts.
  virtual engine::Sequence BeginRemark(RidavidRemark remark) = 0;

 protected:
  ~TalkView() = default;
};

}  // namespace game
