#pragma once
// The step input: alternate left and right presses (arrow keys, or taps on the screen's
// halves) make Vizer step; a press at the wrong moment stops her and locks the input for a
// moment. It sits on the shoe indicator, a raw image whose picture shows which foot is next.

#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class Texture;
class RawImage;
class Image;
}  // namespace engine

namespace game {

class Vizer;

// What the shoe indicator shows, and with it whether a step may be made and with which foot.
enum class ShoePicture : std::int8_t {
  Ready = 0,      // either foot may step
  NotReady = 1,   // locked after a step out of turn
  LeftNext = 2,   // the left foot steps next
  RightNext = 3,  // the right foot steps next
};

class ShoesUI : public engine::Component {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  engine::Texture* currentTexture = nullptr;
  Vizer* vizer = nullptr;
  engine::Texture* shoesReady = nullptr;
  engine::Texture* shoesNotReady = nullptr;
  engine::Texture* leftShoeReady = nullptr;
  engine::Texture* rightShoeReady = nullptr;
  engine::Texture* leftShoeGray = nullptr;
  engine::Texture* leftShoeGreen = nullptr;
  engine::Texture* rightShoeGray = nullptr;
  engine::Texture* rightShoeGreen = nullptr;
  engine::Texture* leftShoeBlack = nullptr;
  engine::Texture* rightShoeBlack = nullptr;
  bool swingLeft = false, swingRight = false, swingUp = false, swingDown = false;
  engine::Vec2 position1, position2;
  int stepFoot = -1;
  bool allowStep = true;
  bool blockSteps = false;
  float stopWalkingTimer = 0;
  float walkingTimer = 0;
  const float defaultStopWalkingTime = 1.0f;
  const float defaultStepTime = 1.5f;
  const float defaultSwitchTime = 1.0f;
  bool leftSide = false, rightSide = false;
  engine::RawImage* leftShoe = nullptr;
  engine::RawImage* rightShoe = nullptr;
  engine::RawImage* leftMitten = nullptr;
  engine::RawImage* rightMitten = nullptr;
  float screenMiddle = 0;
  bool automaticWalk = false;
  engine::Image* leftPanel = nullptr;
  engine::Image* rightPanel = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  void SetShoePicture(ShoePicture shown);
  void BlockSteps(bool t);
  void AutomaticWalk(bool t);
  void FadePanels(bool t);
  void FadeMittensPanels(bool t);
};

}  // namespace game
