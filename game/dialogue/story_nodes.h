#pragma once
// The dialogue nodes the game's code names: the ones it begins, waits for or treats apart.
// The director, the dialogue runner and the graph checker all read this one table,
// so the code and the checker cannot drift apart. Script areas name their
// nodes in the scene; the director's own switch names the same ones here.
//
// No dependencies: the graph checker includes it without the rest of the game.

namespace game::nodes {

// What the code expects a node to be.
enum class Shape {
  Any,           // a line or an end node: anything the runner can walk
  TwoAnswers,    // a question of Vizer's with two answers and a no-answer line
  ThreeAnswers,  // a question of Vizer's with three answers
};

// Who begins the branch at a node, if anyone.
enum class BegunBy { Nobody, Director, ScriptArea, Ridavid };

struct StoryNode {
  int number;
  const char* name;
  Shape shape;
  BegunBy begunBy;
};

// --- the nodes by name ---
inline constexpr int kBench = 0;
inline constexpr int kWalkHomeQuestion = 1;
inline constexpr int kILoveSnow = 3;
inline constexpr int kSnowball = 7;
inline constexpr int kSnowballQuestion = 9;
inline constexpr int kColdHands = 11;
inline constexpr int kHandsHeld = 14;
inline constexpr int kHandsWarm = 17;
inline constexpr int kFootprints = 19;
inline constexpr int kSwingsSeen = 45;
inline constexpr int kOnTheSwings = 53;
inline constexpr int kOffTheSwings = 88;
inline constexpr int kWhoToTell = 90;
inline constexpr int kNamesQuestion = 92;
inline constexpr int kNearlyHome = 110;
inline constexpr int kWindow = 112;
inline constexpr int kLitWindow = 114;
inline constexpr int kTheDoor = 118;
inline constexpr int kWarmHandsLastTime = 125;
inline constexpr int kGoodnight = 135;
inline constexpr int kRidavidWaitsA = 138;
inline constexpr int kRidavidWaitsB = 139;

inline constexpr StoryNode kStoryNodes[] = {
    {kBench, "the bench", Shape::Any, BegunBy::Director},
    {kWalkHomeQuestion, "shall we walk home?", Shape::TwoAnswers, BegunBy::Nobody},
    {kILoveSnow, "I love snow", Shape::Any, BegunBy::ScriptArea},
    {kSnowball, "the snowball", Shape::Any, BegunBy::ScriptArea},
    {kSnowballQuestion, "did you mean it?", Shape::TwoAnswers, BegunBy::Nobody},
    {kColdHands, "cold hands", Shape::Any, BegunBy::ScriptArea},
    {kHandsHeld, "hands held", Shape::Any, BegunBy::Director},
    {kHandsWarm, "hands warm again", Shape::Any, BegunBy::Director},
    {kFootprints, "footprints", Shape::Any, BegunBy::ScriptArea},
    {kSwingsSeen, "the swings, seen", Shape::Any, BegunBy::ScriptArea},
    {kOnTheSwings, "on the swings", Shape::Any, BegunBy::ScriptArea},
    {kOffTheSwings, "time to get off the swings", Shape::Any, BegunBy::Director},
    {kWhoToTell, "who to tell tomorrow", Shape::Any, BegunBy::ScriptArea},
    {kNamesQuestion, "the names question", Shape::ThreeAnswers, BegunBy::Director},
    {kNearlyHome, "nearly home", Shape::Any, BegunBy::ScriptArea},
    {kWindow, "a window", Shape::Any, BegunBy::ScriptArea},
    {kLitWindow, "the lit window", Shape::Any, BegunBy::Director},
    {kTheDoor, "the door", Shape::Any, BegunBy::Director},
    {kWarmHandsLastTime, "warm hands, one last time", Shape::Any, BegunBy::Director},
    {kGoodnight, "goodnight", Shape::Any, BegunBy::Director},
    {kRidavidWaitsA, "Ridavid waits", Shape::Any, BegunBy::Ridavid},
    {kRidavidWaitsB, "Ridavid waits again", Shape::Any, BegunBy::Ridavid},
};

}  // namespace game::nodes
