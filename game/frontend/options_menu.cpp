#include "game/frontend/options_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/required_fields.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"
#include "game/frontend/ui_controller.h"

namespace game {

namespace {

// Volumes step down by a quarter and from silence back to full.
float NextVolume(float v) {
  const float stepped = std::round(v * 4) / 4 - 0.25f;
  return stepped < -0.01f ? 1.0f : stepped;
}
// Moving a row one way stops at its end, as a slider does: Right at full stays full.
float MovedVolume(float v, int way) {
  return std::clamp(std::round(v * 4) / 4 + 0.25f * static_cast<float>(way), 0.0f, 1.0f);
}
template <class E>
E Moved(E e, int way, E last) {
  const int n = std::clamp(static_cast<int>(e) + way, 0, static_cast<int>(last));
  return static_cast<E>(n);
}
// A wheel movement smaller than this is a touchpad's noise.
constexpr float kWheelStep = 0.01f;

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

// The languages go round, the other way too: from the last to the first.
void StepLanguage(engine::Engine& e, int way) {
  const auto& list = engine::Languages(e);
  const int n = static_cast<int>(list.size());
  int at = 0;
  for (int i = 0; i < n; ++i)
    if (list[static_cast<size_t>(i)].code == engine::CurrentLanguage(e).code) at = i;
  engine::SetLanguage(e, list[static_cast<size_t>(((at + way) % n + n) % n)].code);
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
  f("walkAssistRow", walkAssistRow);
  f("fullscreenRow", fullscreenRow);
  f("languageRow", languageRow);
  engine::RequireReferences(f, *this,
                            {"panel", "musicRow", "voiceRow", "effectsRow", "muteRow",
                             "textSizeRow", "textSpeedRow", "holdFreeRow", "fullscreenRow"});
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
  // Set only when an open panel really closes; the early return above keeps a second Close from
  // moving the frame on.
  closedFrame = Time().FrameCount();
  GetEngine().GetTrace().Write("options", {{"open", false}});
}

void OptionsMenu::Update() {
  if (!IsOpen()) return;
  const engine::InputActions& act = Actions();
  // The ending's shade came over the panel: it would keep the keys from the credits.
  const auto* ui = Find<UIController>();
  if (ui && ui->shade && ui->shade->ActiveSelf()) {
    Close();
    return;
  }
  if (act.Escape() || act.Back()) {
    Close();
    return;
  }
  // The row the player points at (the mouse) or has the focus on (keys and pad).
  const engine::TextLabel* rows[] = {musicRow,      voiceRow,     effectsRow,  muteRow,
                                     textSizeRow,   textSpeedRow, holdFreeRow, walkAssistRow,
                                     fullscreenRow, languageRow};
  auto button = [](const engine::TextLabel* r) {
    return r ? r->Object().GetComponent<engine::Button>() : nullptr;
  };
  for (const engine::TextLabel* row : rows) {
    engine::Button* b = button(row);
    if (!b || !b->interactable) continue;
    int way = 0;
    if (b->Focused()) way = act.SideMove();
    if (way == 0 && b->Hovered()) {
      if (act.Scroll() > kWheelStep)
        way = 1;
      else if (act.Scroll() < -kWheelStep)
        way = -1;
      // The right click goes the other way from the left one.
      else if (Input().GetMouseDeviceButtonDown(engine::kSecondaryButton))
        way = (row == musicRow || row == voiceRow || row == effectsRow) ? 1 : -1;
    }
    if (way != 0) Adjust(row, way);
  }
  ShowValues();  // F11 and Alt+Enter change fullscreen behind the panel's back
}

void OptionsMenu::Adjust(const engine::TextLabel* row, int way) {
  auto& c = GetEngine().Config();
  auto volume = [&](float& v) { v = MovedVolume(v, way); };
  if (row == musicRow)
    volume(c.musicVolume);
  else if (row == voiceRow)
    volume(c.voiceVolume);
  else if (row == effectsRow)
    volume(c.effectsVolume);
  else if (row == muteRow)
    ToggleMute();
  else if (row == textSizeRow)
    c.textSize = Moved(c.textSize, way, engine::TextSize::Largest);
  else if (row == textSpeedRow)
    c.textSpeed = Moved(c.textSpeed, way, engine::TextSpeed::Fast);
  else if (row == holdFreeRow)
    ToggleHoldFree();
  else if (row == walkAssistRow)
    ToggleWalkAssist();
  else if (row == fullscreenRow)
    ToggleFullscreen();
  else if (row == languageRow)
    StepLanguage(GetEngine(), way);
  ShowValues();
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
void OptionsMenu::ToggleWalkAssist() {
  auto& c = GetEngine().Config();
  c.walkAssist = !c.walkAssist;
  ShowValues();
}
void OptionsMenu::ToggleFullscreen() {
  auto& p = GetEngine().GetPlatform();
  p.SetFullscreen(!p.Fullscreen());
  GetEngine().Config().fullscreen = p.Fullscreen();
  ShowValues();
}

void OptionsMenu::NextLanguage() {
  StepLanguage(GetEngine(), 1);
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
  Say(walkAssistRow, engine::Translate(e, "Walk assist: {value}"), OnOff(e, c.walkAssist));
  Say(fullscreenRow, engine::Translate(e, "Fullscreen: {value}"),
      OnOff(e, e.GetPlatform().Fullscreen()));
  // In the words of the language shown, named in its own.
  Say(languageRow, engine::Translate(e, "Language: {value}"), engine::CurrentLanguage(e).name);
}

}  // namespace game
