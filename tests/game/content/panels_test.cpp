// The options panel and the history of lines, in the game's own scene: every row changes
// what the mixer and the layout use, and the history lists the lines while the story goes
// on under it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene.h"
#include "engine/text/text_label.h"
#include "engine/ui/focus.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/line_history.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/options_menu.h"
#include "game/frontend/ui_controller.h"
#include "tests/support/test_engine.h"

namespace {

class Panels : public ::testing::Test {
 protected:
  Panels() {
    t.GetEngine().Config().drawFrames = false;
    t.GetEngine().LoadSceneNow("1");
    t.Run(19.5);  // past the opening
  }
  engine::Scene& S() { return t.GetScene(); }
  void Click(const std::string& object) {
    auto* o = S().FindObject(object);
    ASSERT_NE(o, nullptr) << object;
    auto* b = o->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << object;
    ASSERT_TRUE(b->interactable) << object;
    b->Click();
    t.Step();
  }
  void Key(engine::Key k) {
    t.Input().PressKey(k);
    t.Step();
    t.Input().ReleaseKey(k);
    t.Step();
  }
  void BeginAndWaitForALine() {
    S().Find<game::MenuLogic>()->BeginStory();
    auto* d = S().Find<game::Dialogue>();
    ASSERT_TRUE(t.RunUntil([&] { return !d->finishedTyping; }, 30));
  }
  std::string Row(const std::string& object) {
    return S().FindObject(object)->GetComponent<engine::TextLabel>()->text;
  }
  testing_support::TestEngine t{{"all"}};
};

TEST_F(Panels, EveryOptionsRowChangesWhatTheGameUses) {
  auto* options = S().Find<game::OptionsMenu>();
  Click("OptionsButton");
  ASSERT_TRUE(options->IsOpen());
  auto& c = t.GetEngine().Config();
  auto* audio = t.GetEngine().GetSystem<engine::AudioSystem>();
  engine::AudioSource* music = S().Find<game::MusicPlayer>()->audioSource;
  const float musicGain = audio->GainOf(*music);

  Click("OptionsMusic");
  EXPECT_FLOAT_EQ(c.musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(audio->GainOf(*music), musicGain * 0.75f) << "the mixer hears it at once";
  EXPECT_EQ(Row("OptionsMusic"), "Music: 75%");
  for (int i = 0; i < 3; ++i) Click("OptionsMusic");
  EXPECT_FLOAT_EQ(c.musicVolume, 0.0f);
  Click("OptionsMusic");
  EXPECT_FLOAT_EQ(c.musicVolume, 1.0f) << "round from silence to full";

  struct Case {
    const char* row;
    const char* shows;
    bool (*check)(const engine::EngineConfig&);
  } cases[] = {
      {"OptionsVoices", "Voices: 75%",
       [](const engine::EngineConfig& c) { return c.voiceVolume == 0.75f; }},
      {"OptionsEffects", "Effects: 75%",
       [](const engine::EngineConfig& c) { return c.effectsVolume == 0.75f; }},
      {"OptionsMute", "Mute: on", [](const engine::EngineConfig& c) { return c.mute; }},
      {"OptionsTextSize", "Text size: large",
       [](const engine::EngineConfig& c) { return c.textSize == engine::TextSize::Large; }},
      {"OptionsTextSpeed", "Text speed: fast",
       [](const engine::EngineConfig& c) { return c.textSpeed == engine::TextSpeed::Fast; }},
      {"OptionsHoldFree", "Hold-free: on",
       [](const engine::EngineConfig& c) { return c.holdFree; }},
      {"OptionsWalkAssist", "Walk assist: on",
       [](const engine::EngineConfig& c) { return c.walkAssist; }},
      {"OptionsFullscreen", "Fullscreen: on",
       [](const engine::EngineConfig& c) { return c.fullscreen; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row);
    Click(k.row);
    EXPECT_TRUE(k.check(c));
    EXPECT_EQ(Row(k.row), k.shows);
  }
  EXPECT_EQ(audio->GainOf(*music), 0) << "muted";
  // The prompt grows with the text size, as far as the top of the picture leaves it room:
  // at its largest its panel still ends short of the cog in the corner.
  EXPECT_FLOAT_EQ(S().FindObject("Prompt")->localScale.x, 1.2f);
  Click("OptionsTextSize");
  t.Step();
  engine::SceneObject* prompt = S().FindObject("Prompt");
  EXPECT_GT(prompt->localScale.x, 1.2f);
  const float panelHalf = S().FindObject("PromptPanel")->GetComponent<engine::Image>()->size.x *
                          prompt->localScale.x / 2;
  engine::SceneObject* cog = S().FindObject("Cog");
  const float cogLeft = cog->localPosition.x - cog->GetComponent<engine::RawImage>()->size.x / 2;
  EXPECT_LT(prompt->localPosition.x + panelHalf, cogLeft);

  Key(engine::Key::Escape);
  EXPECT_FALSE(options->IsOpen());
  EXPECT_FALSE(S().Find<game::MenuLogic>()->exitMenu->ActiveSelf());
}

TEST_F(Panels, TheKeyboardMovesOverTheOptionsRowsAndPressesThem) {
  auto* options = S().Find<game::OptionsMenu>();
  Click("OptionsButton");
  ASSERT_TRUE(options->IsOpen());
  auto& c = t.GetEngine().Config();
  // The focus starts on the top row and stays within the panel, which covers the menu.
  Key(engine::Key::Return);
  EXPECT_FLOAT_EQ(c.musicVolume, 0.75f);
  Key(engine::Key::Down);
  Key(engine::Key::Return);
  EXPECT_FLOAT_EQ(c.voiceVolume, 0.75f);
  EXPECT_FALSE(S().Find<game::UIController>()->creditsMove) << "no menu button behind was pressed";
}

TEST_F(Panels, TheEscapeMenusNewButtonsComeAndGoWithItsOwn) {
  BeginAndWaitForALine();
  auto* menu = S().Find<game::MenuLogic>();
  EXPECT_FALSE(S().FindObject("OptionsButton")->GetComponent<engine::Button>()->interactable)
      << "the main menu's options went with the main menu";
  Key(engine::Key::Escape);
  ASSERT_TRUE(menu->exitMenu->ActiveSelf());
  EXPECT_FALSE(S().FindObject("EscOptions")->GetComponent<engine::Button>()->interactable);
  t.Run(1.1);
  Click("EscOptions");
  EXPECT_TRUE(S().Find<game::OptionsMenu>()->IsOpen());
  Key(engine::Key::Escape);
  EXPECT_FALSE(S().Find<game::OptionsMenu>()->IsOpen());
  EXPECT_TRUE(menu->exitMenu->ActiveSelf()) << "Escape closed the panel only";
}

TEST_F(Panels, TheHistoryListsTheLinesWhileTheStoryGoesOn) {
  BeginAndWaitForALine();
  auto* history = S().Find<game::LineHistory>();
  auto* d = S().Find<game::Dialogue>();
  ASSERT_TRUE(t.RunUntil([&] { return !history->entries.empty(); }, 10));
  ASSERT_EQ(history->entries.size(), 1u);
  const std::string first = history->entries[0].text;

  Key(engine::Key::H);
  ASSERT_TRUE(history->IsOpen());
  auto* list = S().FindObject("HistoryList")->GetComponent<engine::TextLabel>();
  EXPECT_NE(list->text.find(first), std::string::npos);
  // Under the open history the line goes on to its end, and a press there is the panel's.
  t.Input().MoveMouse(t.GetEngine().ScreenSize() * 0.5f);
  t.Input().PressMouseButton(engine::kPrimaryButton);
  t.Step();
  t.Input().ReleaseMouseButton(engine::kPrimaryButton);
  Key(engine::Key::Return);  // the cog behind the panel takes no focus
  EXPECT_FALSE(S().Find<game::MenuLogic>()->exitMenu->ActiveSelf());
  EXPECT_FALSE(d->hurryLine) << "presses on the panel are its own";
  ASSERT_TRUE(t.RunUntil([&] { return d->finishedTyping; }, 10));
  EXPECT_TRUE(history->IsOpen());
  // Lines shown while it is open join the list at once.
  history->Add("Ridavid", "Later.");
  history->Add("Vizer", "Much later.");
  EXPECT_NE(list->text.find("Vizer: Much later."), std::string::npos);
  // More lines than the list holds, so that there is something to scroll back to.
  for (int i = 0; i < history->linesShown; ++i)
    history->Add("Ridavid", "More " + std::to_string(i) + ".");

  // The wheel scrolls back; down past the newest closes.
  t.Input().ScrollWheel(1);
  t.Step();
  EXPECT_EQ(history->scrollBack, 1);
  EXPECT_EQ(list->text.find(history->entries.back().text), std::string::npos);
  t.Input().ScrollWheel(-1);
  t.Step();
  EXPECT_EQ(history->scrollBack, 0);
  t.Input().ScrollWheel(-1);
  t.Step();
  EXPECT_FALSE(history->IsOpen());

  // The wheel up opens it; Escape closes it without opening the escape menu.
  t.Input().ScrollWheel(1);
  t.Step();
  EXPECT_TRUE(history->IsOpen());
  Key(engine::Key::Escape);
  EXPECT_FALSE(history->IsOpen());
  EXPECT_FALSE(S().Find<game::MenuLogic>()->exitMenu->ActiveSelf());
}

TEST_F(Panels, ATouchAloneOpensTheHistoryFromTheEscapeMenuAndClosesItAgain) {
  BeginAndWaitForALine();
  auto* history = S().Find<game::LineHistory>();
  auto* menu = S().Find<game::MenuLogic>();
  Key(engine::Key::Escape);
  ASSERT_TRUE(menu->exitMenu->ActiveSelf());
  t.Run(1.1);  // the escape menu's buttons have faded in
  const auto tap = [&](const std::string& object) {
    auto* o = S().FindObject(object);
    ASSERT_NE(o, nullptr) << object;
    auto* b = o->GetComponent<engine::Button>();
    ASSERT_NE(b, nullptr) << object;
    t.Input().TouchDown(3, b->FocusPosition());
    t.Step();
    t.Input().TouchUp(3);
    t.Step();
  };
  tap("EscHistory");
  ASSERT_TRUE(history->IsOpen());
  // The panel covers the button that opened it; a tap on the panel itself is the panel's,
  // and no step of the walk under it.
  const engine::InputActions& act = t.GetEngine().Actions();
  t.Input().TouchDown(
      3, S().FindObject("EscHistory")->GetComponent<engine::Button>()->FocusPosition());
  t.Step();
  EXPECT_TRUE(act.PointerPressClaimed());
  EXPECT_FALSE(act.StepLeft() || act.StepRight());
  t.Input().TouchUp(3);
  t.Step();
  EXPECT_TRUE(history->IsOpen());
  tap("HistoryBack");
  EXPECT_FALSE(history->IsOpen()) << "a touch screen has no wheel or key to close it";
  EXPECT_TRUE(menu->exitMenu->ActiveSelf()) << "the escape menu is where the player left it";
}

TEST_F(Panels, TheHistoryScrollsByKeysAndPadAndKeepsThePlayersAnswers) {
  BeginAndWaitForALine();
  auto* history = S().Find<game::LineHistory>();
  history->entries.clear();
  for (int i = 0; i < 40; ++i) history->Add("Ridavid", "Line " + std::to_string(i) + ".");
  const int page = history->linesShown - 1;
  struct Case {
    const char* name;
    std::vector<engine::Key> keys;
    std::vector<engine::PadButton> pads;
    int scrollBack;
  } cases[] = {
      {"Up", {engine::Key::Up}, {}, 1},
      {"Up, Up, Down", {engine::Key::Up, engine::Key::Up, engine::Key::Down}, {}, 1},
      {"Down at the newest line", {engine::Key::Down}, {}, 0},
      {"Page Up", {engine::Key::PageUp}, {}, page},
      {"Page Up twice, Page Down",
       {engine::Key::PageUp, engine::Key::PageUp, engine::Key::PageDown},
       {},
       page},
      {"Home: the oldest line at the top of a full list",
       {engine::Key::Home},
       {},
       40 - history->linesShown},
      {"Page Up past the oldest line",
       {engine::Key::PageUp, engine::Key::PageUp, engine::Key::PageUp},
       {},
       40 - history->linesShown},
      {"Home, End", {engine::Key::Home, engine::Key::End}, {}, 0},
      {"the d-pad up twice", {}, {engine::PadButton::DpadUp, engine::PadButton::DpadUp}, 2},
      {"the d-pad up and down", {}, {engine::PadButton::DpadUp, engine::PadButton::DpadDown}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Key(engine::Key::H);
    ASSERT_TRUE(history->IsOpen());
    for (engine::Key k : c.keys) Key(k);
    for (engine::PadButton b : c.pads) {
      t.Input().PressPadButton(0, b);
      t.Step();
      t.Input().ReleasePadButton(0, b);
      t.Step();
    }
    EXPECT_EQ(history->scrollBack, c.scrollBack);
    EXPECT_TRUE(history->IsOpen());
    Key(engine::Key::H);
  }

  // A history shorter than the list does not scroll: every line stays in view.
  history->entries.clear();
  for (int i = 0; i < 3; ++i) history->Add("Ridavid", "Line " + std::to_string(i) + ".");
  for (engine::Key k : {engine::Key::Home, engine::Key::Up, engine::Key::PageUp}) {
    Key(engine::Key::H);
    Key(k);
    EXPECT_EQ(history->scrollBack, 0);
    EXPECT_EQ(history->ListText().rfind("Ridavid: Line 0.\nRidavid: Line 1.\nRidavid: Line 2.", 0),
              0u)
        << history->ListText();
    Key(engine::Key::H);
  }

  // The answer the player picks joins the lines, as theirs.
  auto* d = S().Find<game::Dialogue>();
  ASSERT_TRUE(t.RunUntil([&] { return d->questionUp && !d->inUse.choices[0]->fadeIn; }, 30));
  const std::string first = d->inUse.choices[0]->choiceText->text;
  ASSERT_FALSE(first.empty());
  Key(engine::Key::Alpha1);
  ASSERT_FALSE(d->questionUp);
  ASSERT_FALSE(history->entries.empty());
  const auto& answer = history->entries.back().answer
                           ? history->entries.back()
                           : history->entries[history->entries.size() - 2];
  EXPECT_TRUE(answer.answer);
  EXPECT_EQ(answer.text, first);
  Key(engine::Key::H);
  EXPECT_NE(S().FindObject("HistoryList")
                ->GetComponent<engine::TextLabel>()
                ->text.find("You chose: " + first),
            std::string::npos);
}

TEST_F(Panels, EveryOptionsRowMovesBothWaysByEachDevice) {
  auto* options = S().Find<game::OptionsMenu>();
  Click("OptionsButton");
  ASSERT_TRUE(options->IsOpen());
  auto& c = t.GetEngine().Config();
  auto* focus = t.GetEngine().GetSystem<engine::FocusSystem>();
  // Puts the keyboard's focus on a row.
  auto focusOn = [&](const std::string& row) {
    auto* b = S().FindObject(row)->GetComponent<engine::Button>();
    for (int i = 0; i < 12 && focus->Focused() != b; ++i) Key(engine::Key::Down);
    ASSERT_EQ(focus->Focused(), b) << row;
  };
  auto pointAt = [&](const std::string& row) {
    t.Input().MoveMouse(S().FindObject(row)->GetComponent<engine::Button>()->FocusPosition());
    t.Step();
  };
  struct Case {
    const char* name;
    const char* row;
    std::function<void()> act;
    std::function<bool()> now;
  } cases[] = {
      {"Right on the music at full: it stays full", "OptionsMusic",
       [&] { Key(engine::Key::Right); }, [&] { return c.musicVolume == 1; }},
      {"Left, Left, Right on the music", "OptionsMusic",
       [&] {
         Key(engine::Key::Left);
         Key(engine::Key::Left);
         Key(engine::Key::Right);
       },
       [&] { return c.musicVolume == 0.75f; }},
      {"Right, Right, Right on the text size: up to the largest", "OptionsTextSize",
       [&] {
         for (int i = 0; i < 3; ++i) Key(engine::Key::Right);
       },
       [&] { return c.textSize == engine::TextSize::Largest; }},
      {"Left on the text speed: slower", "OptionsTextSpeed", [&] { Key(engine::Key::Left); },
       [&] { return c.textSpeed == engine::TextSpeed::Slow; }},
      {"the d-pad right on the text speed: faster", "OptionsTextSpeed",
       [&] {
         t.Input().PressPadButton(0, engine::PadButton::DpadRight);
         t.Step();
         t.Input().ReleasePadButton(0, engine::PadButton::DpadRight);
         t.Step();
       },
       [&] { return c.textSpeed == engine::TextSpeed::Fast; }},
      {"Left on the walk assist: on", "OptionsWalkAssist", [&] { Key(engine::Key::Left); },
       [&] { return c.walkAssist; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    c = engine::EngineConfig{};
    focusOn(k.row);
    k.act();
    EXPECT_TRUE(k.now());
    const engine::InputActions& act = t.GetEngine().Actions();
    EXPECT_FALSE(act.StepLeft() || act.StepRight());
  }
  // The mouse: the wheel and a right click on the row under the pointer.
  c = engine::EngineConfig{};
  pointAt("OptionsVoices");
  t.Input().ScrollWheel(-1);
  t.Step();
  EXPECT_FLOAT_EQ(c.voiceVolume, 0.75f) << "the wheel down: quieter";
  t.Input().ScrollWheel(1);
  t.Step();
  EXPECT_FLOAT_EQ(c.voiceVolume, 1.0f) << "the wheel up: louder";
  Click("OptionsVoices");
  EXPECT_FLOAT_EQ(c.voiceVolume, 0.75f) << "a click: quieter, as before";
  pointAt("OptionsVoices");
  t.Input().PressMouseButton(engine::kSecondaryButton);
  t.Step();
  t.Input().ReleaseMouseButton(engine::kSecondaryButton);
  t.Step();
  EXPECT_FLOAT_EQ(c.voiceVolume, 1.0f) << "a right click: the other way";
  pointAt("OptionsTextSize");
  t.Input().PressMouseButton(engine::kSecondaryButton);
  t.Step();
  t.Input().ReleaseMouseButton(engine::kSecondaryButton);
  t.Step();
  EXPECT_EQ(c.textSize, engine::TextSize::Normal)
      << "a right click on the size: smaller, down to normal";
  Click("OptionsTextSize");
  EXPECT_EQ(c.textSize, engine::TextSize::Large) << "a click: larger, as before";
}

}  // namespace
