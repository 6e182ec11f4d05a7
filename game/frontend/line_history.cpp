#include "game/frontend/line_history.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/required_fields.h"
#include "engine/core/required_finds.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/options_menu.h"
#include "game/frontend/ui_controller.h"

namespace game {

namespace {
// A wheel movement smaller than this is a touchpad's noise.
constexpr float kWheelStep = 0.01f;
}  // namespace

void LineHistory::Fields(engine::FieldVisitor& f) {
  f("panel", panel);
  f("list", list);
  f("linesShown", linesShown);
  engine::RequireReferences(f, *this, {"panel", "list"});
}

// The wheel opens the history only during the story, which the controller's flags tell.
void LineHistory::RequireFound(engine::Collaborators& need) const { need.Need<UIController>(); }

// Hides the panel directly, not through Close, so closedFrame stays -1 and no trace is written.
void LineHistory::Start() { panel->SetActive(false); }

bool LineHistory::IsOpen() const { return panel->ActiveSelf(); }

// A line without text is not kept. While the panel is closed only the entry is stored; Open builds
// the text later.
void LineHistory::Add(const std::string& speaker, const std::string& text) {
  if (text.empty()) return;
  entries.push_back({speaker, text});
  if (IsOpen()) list->text = ListText();
}

void LineHistory::AddAnswer(const std::string& text) {
  if (text.empty()) return;
  entries.push_back({"", text, true});
  if (IsOpen()) list->text = ListText();
}

void LineHistory::Open() {
  if (IsOpen()) return;
  scrollBack = 0;
  panel->SetActive(true);
  list->text = ListText();
  GetEngine().GetTrace().Write("history", {{"open", true}});
}

void LineHistory::Close() {
  if (!IsOpen()) return;
  panel->SetActive(false);
  closedFrame = Time().FrameCount();
  GetEngine().GetTrace().Write("history", {{"open", false}});
}

void LineHistory::Toggle() {
  if (IsOpen())
    Close();
  else
    Open();
}

void LineHistory::Scroll(int lines) {
  // Back no further than the oldest line at the top of a full list: past it the list would
  // shrink to its oldest lines alone, over empty room.
  const int most = std::max(0, static_cast<int>(entries.size()) - std::max(1, linesShown));
  scrollBack = std::clamp(scrollBack + lines, 0, most);
  list->text = ListText();
}

std::string LineHistory::ListText() const {
  if (entries.empty()) return engine::Translate(GetEngine(), "No lines yet.");
  const int end = static_cast<int>(entries.size()) - scrollBack;
  const int begin = std::max(0, end - std::max(1, linesShown));
  std::string out;
  for (int i = begin; i < end; ++i) {
    if (!out.empty()) out += "\n";
    out += entries[i].answer ? engine::FillIn(engine::Translate(GetEngine(), "You chose: {answer}"),
                                              {{"answer", entries[i].text}})
                             : entries[i].speaker + ": " + entries[i].text;
  }
  return out;
}

void LineHistory::Update() {
  const engine::InputActions& act = Actions();
  const bool key = Input().GetKeyDown(engine::Key::H);
  const float wheel = act.Scroll();
  const auto* ui = Find<UIController>();
  ENGINE_ASSERT(ui && "put the history in the scene that holds the UIController");
  // The opening's and the ending's shade is over everything: the history neither opens
  // under it nor stays open there, where it would keep the keys from the credits.
  const bool shaded = ui->shade && ui->shade->ActiveSelf();
  if (IsOpen() && shaded) {
    Close();
    return;
  }
  if (IsOpen()) {
    const engine::InputState& in = Input();
    const int most = static_cast<int>(entries.size());
    const int page = std::max(1, linesShown - 1);
    if (key || act.Escape() || act.Back())
      Close();
    else if (act.FocusMove() != 0)
      Scroll(-act.FocusMove());  // Up (and the d-pad up) goes back to older lines
    else if (in.GetKeyDown(engine::Key::PageUp))
      Scroll(page);
    else if (in.GetKeyDown(engine::Key::PageDown))
      Scroll(-page);
    else if (in.GetKeyDown(engine::Key::Home))
      Scroll(most);
    else if (in.GetKeyDown(engine::Key::End))
      Scroll(-most);
    else if (wheel > kWheelStep)
      Scroll(1);
    else if (wheel < -kWheelStep) {
      if (scrollBack == 0)
        Close();
      else
        Scroll(-1);
    }
    return;
  }
  // Only during the story: the main menu's and the credits' wheel are theirs.
  if (ui->onMainMenu || ui->creditsMove || shaded) return;
  // Nor over the question before leaving the walk, which waits for its answer.
  if (const auto* menu = Find<MenuLogic>(); menu && menu->LeaveAsked()) return;
  // A scene without the options has no panel of theirs to give way to.
  if (const auto* options = Find<OptionsMenu>(); options && options->IsOpen()) return;
  if (key || wheel > kWheelStep) Open();
}

}  // namespace game
