#pragma once
// The promotional scene's overlay controller: the same switchboard and operations
// (OverlayController), a shorter opening without the sound notice, and an ending on the
// promotional screen instead of the credits roll. Nothing looks it up by type.

#include "game/frontend/overlay_controller.h"

namespace game {

class UIController3 : public OverlayController {
 public:
  // Found by type: the scene holds one.
  static constexpr bool kSingleInstance = true;
  engine::TextLabel* promoComing = nullptr;   // the announcement
  engine::TextLabel* promoTwitter = nullptr;  // the note pointing to the social page
  engine::Image* promoSteam = nullptr;        // the store badges
  engine::Image* promoItchio = nullptr;
  engine::Image* promoAndroid = nullptr;
  engine::SceneObject* promoStores = nullptr;  // the group that holds the badges

  void Fields(engine::FieldVisitor& f) override;

  engine::Sequence ShowLogo() override;
  engine::Sequence IntroLogo() override;
};

}  // namespace game
