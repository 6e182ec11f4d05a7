#pragma once
// The options panel, opened from the main menu and the escape menu: the volumes of music,
// voices and effects, mute, text size, text speed, hold-free mode, fullscreen and the
// language (each language named in its own words; a new line shows in it). Each row
// is a button that steps its setting on (a click, a tap, or Return/A on the focused row);
// its label says the value. The settings last for the run: nothing is stored. The story
// goes on under the panel, as under the escape menu.

#include "engine/core/component.h"

namespace engine {
class TextLabel;
}

namespace game {

class OptionsMenu : public engine::Component {
 public:
  engine::SceneObject* panel = nullptr;
  engine::TextLabel* musicRow = nullptr;
  engine::TextLabel* voiceRow = nullptr;
  engine::TextLabel* effectsRow = nullptr;
  engine::TextLabel* muteRow = nullptr;
  engine::TextLabel* textSizeRow = nullptr;
  engine::TextLabel* textSpeedRow = nullptr;
  engine::TextLabel* holdFreeRow = nullptr;
  engine::TextLabel* fullscreenRow = nullptr;
  engine::TextLabel* languageRow = nullptr;

  void Fields(engine::FieldVisitor& f) override;
  void Start() override;
  void Update() override;

  void Open();
  void Close();
  bool IsOpen() const;
  // Each steps one setting to its next value, round to the first.
  void NextMusicVolume();
  void NextVoiceVolume();
  void NextEffectsVolume();
  void ToggleMute();
  void NextTextSize();
  void NextTextSpeed();
  void ToggleHoldFree();
  void ToggleFullscreen();
  void NextLanguage();
  // Writes the settings into the rows' labels.
  void ShowValues();

  // The frame the panel last closed (Escape must not also open the escape menu).
  long long closedFrame = -1;
};

}  // namespace game
