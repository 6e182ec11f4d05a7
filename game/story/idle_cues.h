#pragma once
// Soft cues for a player who seems stuck. Where the story waits on the player (walking on,
// walking up to Ridavid, holding on in the hug) and the player has done nothing towards it
// for a while, a small line under the prompt says what to do, in the words of the device
// used last. It goes as soon as the player acts or the wait is over. The story's own
// prompts stay as they are; a cue only ever stands beside them.
//
// The cues are data, in the prompt table's file under "cues":
//
//   cues:
//     - wait: walk        # one of the waits the story names (game/story/player_wait.h)
//       after: 5          # seconds of the player doing nothing before it shows
//       touch: "Tap the left and right shoes in turn to walk on"
//       keys: ...         # and mouse, pad: the same words for each device

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/input/device_prompts.h"
#include "game/story/player_wait.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace game {

class StoryLogic;
class UIController;
class Dialogue;

struct IdleCue {
  PlayerWait wait = PlayerWait::None;
  float after = 5;
  PromptEntry words;
};

// Reads the "cues" list of a prompt table's file (none when the file has no such list);
// throws engine::LoadError naming the file, the line and the fault.
std::vector<IdleCue> LoadIdleCues(const std::string& fullPath);

class IdleCues : public engine::Component {
 public:
  static constexpr bool kSingleInstance = true;
  std::string texts;                   // scene: the prompt table's path among the assets
  engine::TextLabel* label = nullptr;  // scene: the cue's line
  engine::Image* panel = nullptr;      // scene: a soft panel behind it (optional)

  void Fields(engine::FieldVisitor& f) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  // The wait the player is in now, as the cues see it (None while nothing is asked of the
  // player or a prompt of the story already tells how to walk).
  PlayerWait CurrentWait() const { return wait_; }
  // The cue on screen (or fading in), or nullptr.
  const IdleCue* Shown() const { return shown_; }
  const std::vector<IdleCue>& Cues() const { return cues_; }

 private:
  PlayerWait WaitNow() const;
  bool PlayerActs(PlayerWait w) const;
  const IdleCue* CueFor(PlayerWait w) const;
  void Show(const IdleCue& cue);
  void Hide();
  void ApplyWords();

  std::vector<IdleCue> cues_;
  StoryLogic* story_ = nullptr;
  UIController* ui_ = nullptr;
  Dialogue* dialogue_ = nullptr;
  PlayerWait wait_ = PlayerWait::None;
  float idle_ = 0;
  const IdleCue* shown_ = nullptr;
  engine::Device shownFor_ = engine::Device::None;
};

}  // namespace game
