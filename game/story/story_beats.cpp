// The story's beats: for every node that does something, what the director does when it
// begins and when its branch has finished, in one table.
//
// How a beat runs: someone starts the runner's Begin(n) (a script area, a scene of the
// director, Ridavid; story_nodes.h says who). The runner claims itself, jumps to n and calls
// CheckForStoryInteractions1(n): the beat's first half runs, and the runner waits for
// actionComplete before the first line. At the branch's end node it calls
// CheckForStoryInteractions2(n): the second half runs, and the runner waits for
// postActionComplete before it takes the next Begin. A half acts at once, starts a scene, or
// both: without a scene the flag goes up as soon as the action is done; a scene sets it
// itself. A scene that leads on begins the next node itself.

#include <span>
#include <utility>

#include "game/audio_camera/music_player.h"
#include "game/characters/ridavid.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/dialogue/story_nodes.h"
#include "game/story/story_logic.h"

namespace game {

namespace {

// Every beat belongs to a node of the node table that somebody begins, once.
constexpr bool BeatsAreBegunNodes(std::span<const StoryLogic::Beat> beats) {
  for (size_t k = 0; k < beats.size(); ++k) {
    bool begun = false;
    for (const nodes::StoryNode& n : nodes::kStoryNodes)
      if (n.number == beats[k].node) begun = n.begunBy != nodes::BegunBy::Nobody;
    if (!begun) return false;
    for (size_t j = 0; j < k; ++j)
      if (beats[j].node == beats[k].node) return false;
  }
  return true;
}

}  // namespace

std::span<const StoryLogic::Beat> StoryLogic::Beats() {
  using S = StoryLogic;
  static constexpr Beat kBeats[] = {
      // {node, before its lines, after its branch}
      {nodes::kBench, {}, {.scene = &S::OffBench}},
      {nodes::kILoveSnow, {.scene = &S::ILoveSnow}, {}},
      {nodes::kSnowball, {.scene = &S::ThrowASnowball}, {}},
      {nodes::kColdHands, {}, {.act = &S::ColdHandsEnd, .scene = &S::ChillyHands1}},
      {nodes::kHandsHeld, {}, {.scene = &S::ChillyHands2}},
      {nodes::kHandsWarm, {}, {.scene = &S::ChillyHands3}},
      {nodes::kFootprints, {.act = &S::FootprintsBegin}, {.act = &S::FootprintsEnd}},
      {nodes::kSwingsSeen, {.scene = &S::BeforeSwings}, {.scene = &S::BeforeSwings2}},
      {nodes::kOnTheSwings, {.scene = &S::Swings}, {.scene = &S::FinishingSwingsConversation}},
      {nodes::kOffTheSwings, {}, {.scene = &S::GetOffSwings}},
      {nodes::kWhoToTell, {.act = &S::WhoToTellBegin}, {.scene = &S::AskAboutFriends1}},
      // Once node 110 has begun the names question is over for good: its end passes on.
      {nodes::kNamesQuestion, {}, {.scene = &S::AskAboutFriends2, .unless = &S::classmatesOff}},
      {nodes::kNearlyHome, {.act = &S::NearlyHomeBegin}, {}},
      {nodes::kWindow, {}, {.scene = &S::StopByWindow}},
      {nodes::kTheDoor, {}, {.scene = &S::HoldHands}},
      {nodes::kWarmHandsLastTime, {}, {.scene = &S::FromHeadToToe}},
  };
  static_assert(BeatsAreBegunNodes(kBeats),
                "a beat's node is missing from story_nodes.h, begun by nobody, or listed twice");
  return kBeats;
}

// --- the two dispatchers ---

void StoryLogic::CheckForStoryInteractions1(int i) {
  RunBeatHalf(&Beat::beforeLines, i, actionComplete);
}

void StoryLogic::CheckForStoryInteractions2(int i) {
  RunBeatHalf(&Beat::afterLines, i, postActionComplete);
}

engine::Until StoryLogic::BeforeLines(int node) {
  CheckForStoryInteractions1(node);
  return engine::Until([this] { return std::exchange(actionComplete, false); });
}

engine::Until StoryLogic::AfterBranch(int node) {
  CheckForStoryInteractions2(node);
  return engine::Until([this] { return std::exchange(postActionComplete, false); });
}

bool StoryLogic::VizerOnSwing() const { return swings21 && swings21->ActiveSelf(); }

bool StoryLogic::InSwingsScene() const { return swings3 && swings3->ActiveSelf(); }

void StoryLogic::RunBeatHalf(BeatHalf Beat::*half, int i, bool& done) {
  for (const Beat& beat : Beats()) {
    if (beat.node != i) continue;
    const BeatHalf& h = beat.*half;
    if (h.act) (this->*h.act)();
    if (h.scene && !(h.unless && this->*h.unless)) {
      StartSequence((this->*h.scene)());
      return;
    }
    break;
  }
  done = true;
}

// --- the actions done at once ---

// Node 11's branch ends: the music steps back and part 2 comes in under the cold hands.
void StoryLogic::ColdHandsEnd() {
  musicPlayer->FirstVolumeDown();
  PlayPart(musicPlayer->part2);
}

// Node 19: the footprints beside her, the fixed camera, the second snow and music part 3.
void StoryLogic::FootprintsBegin() {
  Find<Vizer>()->ActivateSideObject(0);
  dialogue->SwitchCamera(2);
  snowSet1->SetActive(false);
  snowSet2->SetActive(true);
  PlayPart(musicPlayer->part3);
}

// Node 19's branch ends: Ridavid on ahead, and the following camera again.
void StoryLogic::FootprintsEnd() {
  ridavid->Respawn(spawnPoint19);
  dialogue->SwitchCamera(1);
}

// Node 90: side object 5, the fixed camera and the third snow.
void StoryLogic::WhoToTellBegin() {
  Find<Vizer>()->ActivateSideObject(5);
  dialogue->SwitchCamera(2);
  snowSet2->SetActive(false);
  snowSet3->SetActive(true);
}

// Node 110: the classmates are behind them; the names question is not asked again.
void StoryLogic::NearlyHomeBegin() { classmatesOff = true; }

}  // namespace game
