#include "game/frontend/options_menu.h"

#include <cmath>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/required_fields.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"

namespace game {

namespace {

// Volumes step down by a quarter and from silence back to full.
float NextVolume(float v) {
  const float stepped = std::round(v * 4) / 4 - 0.25f;
  return stepped < -0.01f ? 1.0f : stepped;
}

std::string Percent(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}
// The words are looked up where they are written, so that the build finds them for the
// translators.
std::string OnOff(engine::Engine& e, bool on) {
  return on ? engine::Translate(e, "on") : engine::Translate(e, "off");
}

std::string Name(engine::Engine& e, engine::TextSize s) {
  switch (s) {
    case engine::TextSize::Large:
      return engine::Translate(e, "large");
    case engine::TextSize::Largest:
      return engine::Translate(e, "largest");
    default:
      return engine::Translate(e, "normal");
  }
}
std::string Name(engine::Engine& e, engine::TextSpeed s) {
  switch (s) {
    case engine::TextSpeed::Slow:
      return engine::Translate(e, "slow");
    case engine::TextSpeed::Fast:
      return engine::Translate(e, "fast");
    default:
      return engine::Translate(e, "normal");
  }
}

void Say(engine::TextLabel* row, const std::string& words, const std::string& value) {
  if (row) row->text = engine::FillIn(words, {{"value", value}});
}

}  // namespace

void OptionsMenu::Fields(engine::FieldVisitor& f) {
  f("panel", panel);
  f("musicRow", musicRow);
  f("voiceRow", voiceRow);
  f("effectsRow", effectsRow);
  f("muteRow", muteRow);
  f("textSizeRow", textSizeRow);
  f("textSpeedRow", textSpeedRow);
  f("holdFreeRow", holdFreeRow);
  f("fullscreenRow", fullscreenRow);
  f("languageRow", languageRow);
  engine::RequireReferences(f, *this);
}

void OptionsMenu::Start() {
  panel->SetActive(false);
  ShowValues();
}

bool OptionsMenu::IsOpen() const { return panel->ActiveSelf(); }

void OptionsMenu::Open() {
  if (IsOpen()) return;
  panel->SetActive(true);
  ShowValues();
  GetEngine().GetTrace().Write("options", {{"open", true}});
}

void OptionsMenu::Close() {
  if (!IsOpen()) return;
  panel->SetActive(false);
  closedFrame = Time().FrameCount();
  GetEngine().GetTrace().Write("options", {{"open", false}});
}

void OptionsMenu::Update() {
  if (!IsOpen()) return;
  const engine::InputActions& act = Actions();
  if (act.Escape() || act.Back()) {
    Close();
    return;
  }
  ShowValues();  // F11 and Alt+Enter change fullscreen behind the panel's back
}

void OptionsMenu::NextMusicVolume() {
  auto& c = GetEngine().Config();
  c.musicVolume = NextVolume(c.musicVolume);
  ShowValues();
}
void OptionsMenu::NextVoiceVolume() {
  auto& c = GetEngine().Config();
  c.voiceVolume = NextVolume(c.voiceVolume);
  ShowValues();
}
void OptionsMenu::NextEffectsVolume() {
  auto& c = GetEngine().Config();
  c.effectsVolume = NextVolume(c.effectsVolume);
  ShowValues();
}
void OptionsMenu::ToggleMute() {
  auto& c = GetEngine().Config();
  c.mute = !c.mute;
  ShowValues();
}
void OptionsMenu::NextTextSize() {
  auto& c = GetEngine().Config();
  c.textSize = c.textSize == engine::TextSize::Normal  ? engine::TextSize::Large
               : c.textSize == engine::TextSize::Large ? engine::TextSize::Largest
                                                       : engine::TextSize::Normal;
  ShowValues();
}
void OptionsMenu::NextTextSpeed() {
  auto& c = GetEngine().Config();
  c.textSpeed = c.textSpeed == engine::TextSpeed::Slow     ? engine::TextSpeed::Normal
                : c.textSpeed == engine::TextSpeed::Normal ? engine::TextSpeed::Fast
                                                           : engine::TextSpeed::Slow;
  ShowValues();
}
void OptionsMenu::ToggleHoldFree() {
  auto& c = GetEngine().Config();
  c.holdFree = !c.holdFree;
  ShowValues();
}
void OptionsMenu::ToggleFullscreen() {
  auto& p = GetEngine().GetPlatform();
  p.SetFullscreen(!p.Fullscreen());
  GetEngine().Config().fullscreen = p.Fullscreen();
  ShowValues();
}

void OptionsMenu::NextLanguage() {
  engine::Engine& e = GetEngine();
  const auto& list = engine::Languages(e);
  const std::string& now = engine::CurrentLanguage(e).code;
  size_t next = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].code == now) next = (i + 1) % list.size();
  engine::SetLanguage(e, list[next].code);
  ShowValues();
}

void OptionsMenu::ShowValues() {
  engine::Engine& e = GetEngine();
  const auto& c = e.Config();
  Say(musicRow, engine::Translate(e, "Music: {value}"), Percent(c.musicVolume));
  Say(voiceRow, engine::Translate(e, "Voices: {value}"), Percent(c.voiceVolume));
  Say(effectsRow, engine::Translate(e, "Effects: {value}"), Percent(c.effectsVolume));
  Say(muteRow, engine::Translate(e, "Mute: {value}"), OnOff(e, c.mute));
  Say(textSizeRow, engine::Translate(e, "Text size: {value}"), Name(e, c.textSize));
  Say(textSpeedRow, engine::Translate(e, "Text speed: {value}"), Name(e, c.textSpeed));
  Say(holdFreeRow, engine::Translate(e, "Hold-free: {value}"), OnOff(e, c.holdFree));
  Say(fullscreenRow, engine::Translate(e, "Fullscreen: {value}"),
      OnOff(e, e.GetPlatform().Fullscreen()));
  // In the words of the language shown, named in its own.
  Say(languageRow, engine::Translate(e, "Language: {value}"), engine::CurrentLanguage(e).name);
}

}  // namespace game
