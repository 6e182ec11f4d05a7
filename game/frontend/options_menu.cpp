#include "game/frontend/options_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/actions.h"
#include "engine/core/engine.h"
#include "engine/core/required_fields.h"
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
const char* OnOff(bool on) { return on ? "on" : "off"; }

const char* Name(engine::TextSize s) {
  switch (s) {
    case engine::TextSize::Large:
      return "large";
    case engine::TextSize::Largest:
      return "largest";
    default:
      return "normal";
  }
}
const char* Name(engine::TextSpeed s) {
  switch (s) {
    case engine::TextSpeed::Slow:
      return "slow";
    case engine::TextSpeed::Fast:
      return "fast";
    default:
      return "normal";
  }
}

void Say(engine::TextLabel* row, const std::string& text) { row->text = text; }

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
  const engine::TextLabel* rows[] = {musicRow,    voiceRow,      effectsRow,
                                     muteRow,     textSizeRow,   textSpeedRow,
                                     holdFreeRow, walkAssistRow, fullscreenRow};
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

void OptionsMenu::ShowValues() {
  const auto& c = GetEngine().Config();
  Say(musicRow, "Music: " + Percent(c.musicVolume));
  Say(voiceRow, "Voices: " + Percent(c.voiceVolume));
  Say(effectsRow, "Effects: " + Percent(c.effectsVolume));
  Say(muteRow, std::string("Mute: ") + OnOff(c.mute));
  Say(textSizeRow, std::string("Text size: ") + Name(c.textSize));
  Say(textSpeedRow, std::string("Text speed: ") + Name(c.textSpeed));
  Say(holdFreeRow, std::string("Hold-free: ") + OnOff(c.holdFree));
  if (walkAssistRow) Say(walkAssistRow, std::string("Walk assist: ") + OnOff(c.walkAssist));
  Say(fullscreenRow, std::string("Fullscreen: ") + OnOff(GetEngine().GetPlatform().Fullscreen()));
}

}  // namespace game
