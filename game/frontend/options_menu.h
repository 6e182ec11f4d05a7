#pragma once
// The options panel, opened from the main menu and the escape menu: the volumes of music,
// voices and effects, mute, text size, text speed, hold-free mode, the walk assist,
// fullscreen and the language (each language named in its own words; a new line shows in
// it). Each row is a button that steps its setting on (a click, a tap, or Return/A on the
// focused row) and moves both ways (Left and Right or the d-pad on the focused row, the
// wheel or a right click on the row under the pointer); its label says the value. The
// settings last for the run: nothing is stored. The story goes on under the panel, as
// under the escape menu.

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
  engine::TextLabel* walkAssistRow = nullptr;  // optional
  engine::TextLabel* fullscreenRow = nullptr;
  engine::TextLabel* languageRow = nullptr;  // optional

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
  void ToggleWalkAssist();
  void ToggleFullscreen();
  void NextLanguage();
  // Writes the settings into the rows' labels.
  void ShowValues();
  // Moves a row's setting down (-1: quieter, smaller, slower) or up (+1); an on/off row
  // flips either way. A click or tap steps a row as before; Left and Right (the d-pad)
  // move the focused row, the wheel and a right click the row under the pointer.
  void Adjust(const engine::TextLabel* row, int way);

  // The frame the panel last closed (Escape must not also open the escape menu).
  long long closedFrame = -1;
};

}  // namespace game
