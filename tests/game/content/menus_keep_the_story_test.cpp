// The menus over a walk under way, in the game's own scene, played by each device: the
// escape menu gives the walk back untouched, Main menu and Quit ask once first, and
// whatever the player opened, the story goes on and nothing of it is lost.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/text/text_label.h"
#include "engine/ui/focus.h"
#include "engine/ui/ui.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/line_history.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/options_menu.h"
#include "game/frontend/ui_controller.h"
#include "game/input/gesture.h"
#include "game/input/mouse_ui.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Key;
using engine::PadButton;

// What the player does, one thing at a time.
struct Act {
  enum Kind { kKey, kPad, kClick, kTap } kind;
  Key key = Key::Return;
  PadButton pad = PadButton::A;
  const char* object = nullptr;  // what a click or tap lands on
};
Act K(Key k) { return {Act::kKey, k}; }
Act P(PadButton b) { return {Act::kPad, Key::Return, b}; }
Act Click(const char* o) { return {Act::kClick, Key::Return, PadButton::A, o}; }
Act Tap(const char* o) { return {Act::kTap, Key::Return, PadButton::A, o}; }

class MenusOverTheWalk : public ::testing::Test {
 protected:
  MenusOverTheWalk() {
    t.GetEngine().Config().drawFrames = false;
    t.GetEngine().LoadSceneNow("1");
    t.Run(19.5);  // past the opening
  }
  engine::Scene& S() { return t.GetScene(); }
  game::MenuLogic* Menu() { return S().Find<game::MenuLogic>(); }
  game::LineHistory* History() { return S().Find<game::LineHistory>(); }
  engine::Button* ButtonAt(const std::string& name) {
    engine::SceneObject* o = S().FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  void BeginAndWaitForALine() {
    Menu()->BeginStory();
    ASSERT_TRUE(t.RunUntil([&] { return !History()->entries.empty(); }, 30));
  }
  // One act, then a frame with everything let go.
  void Do(const Act& a) {
    engine::InputState& in = t.Input();
    switch (a.kind) {
      case Act::kKey:
        in.PressKey(a.key);
        t.Step();
        in.ReleaseKey(a.key);
        break;
      case Act::kPad:
        in.PressPadButton(0, a.pad);
        t.Step();
        in.ReleasePadButton(0, a.pad);
        break;
      case Act::kClick:
      case Act::kTap: {
        engine::Button* b = ButtonAt(a.object);
        ASSERT_NE(b, nullptr);
        const engine::Vec2 at = b->FocusPosition();
        if (a.kind == Act::kClick) {
          in.MoveMouse(at);
          in.PressMouseButton(engine::kPrimaryButton);
          t.Step();
          in.ReleaseMouseButton(engine::kPrimaryButton);
        } else {
          in.TouchDown(5, at);
          t.Step();
          in.TouchUp(5);
        }
        break;
      }
    }
    t.Step();
  }
  // The lines so far, the one being typed and how far, and where the runner is.
  std::string StoryState() {
    auto* d = S().Find<game::Dialogue>();
    std::string out = "node " + std::to_string(d->currentDialogueNumber) + " script " +
                      std::to_string(d->scriptInProgress) + " typed " +
                      std::to_string(d->finishedTyping) + "\n";
    for (bool vizer : {true, false})
      if (engine::TextLabel* l = d->inUse.Label(vizer)) out += "bubble: " + l->text + "\n";
    for (const auto& e : History()->entries) out += e.speaker + ": " + e.text + "\n";
    return out;
  }
  testing_support::TestEngine t{{"all"}};
};

TEST_F(MenusOverTheWalk, EveryDeviceGetsTheWalkBackOrLeavesItOnlyWhenItSaysSo) {
  enum Outcome { kWalking, kMenuOpen, kStartedOver, kQuit };
  struct Case {
    const char* name;
    std::vector<Act> acts;
    Outcome outcome;
  } cases[] = {
      {"keys: Escape, Return", {K(Key::Escape), K(Key::Return)}, kWalking},
      {"keys: Escape, Down, Return, Return (Stay)",
       {K(Key::Escape), K(Key::Down), K(Key::Return), K(Key::Return)},
       kMenuOpen},
      {"keys: Escape, Down, Return, Escape",
       {K(Key::Escape), K(Key::Down), K(Key::Return), K(Key::Escape)},
       kMenuOpen},
      {"keys: Escape, Down, Return, Down, Return (Leave)",
       {K(Key::Escape), K(Key::Down), K(Key::Return), K(Key::Down), K(Key::Return)},
       kStartedOver},
      {"keys: Escape, Up (round to Quit), Return, Down, Return",
       {K(Key::Escape), K(Key::Up), K(Key::Return), K(Key::Down), K(Key::Return)},
       kQuit},
      {"mouse: the cog, Back to the walk", {Click("Cog"), Click("EscBack")}, kWalking},
      {"mouse: the cog, Main menu, Stay",
       {Click("Cog"), Click("EscMainMenu"), Click("LeaveStay")},
       kMenuOpen},
      {"mouse: the cog, Quit, Leave", {Click("Cog"), Click("EscQuit"), Click("LeaveGo")}, kQuit},
      {"touch: the cog, Main menu, Leave",
       {Tap("Cog"), Tap("EscMainMenu"), Tap("LeaveGo")},
       kStartedOver},
      {"touch: the cog, Quit, Stay", {Tap("Cog"), Tap("EscQuit"), Tap("LeaveStay")}, kMenuOpen},
      {"pad: Start, A", {P(PadButton::Start), P(PadButton::A)}, kWalking},
      {"pad: Start, down, A, B",
       {P(PadButton::Start), P(PadButton::DpadDown), P(PadButton::A), P(PadButton::B)},
       kMenuOpen},
      {"pad: Start, down, A, down, A",
       {P(PadButton::Start), P(PadButton::DpadDown), P(PadButton::A), P(PadButton::DpadDown),
        P(PadButton::A)},
       kStartedOver},
  };
  // The walk as it goes with nobody at the menus, a frame count after its first line.
  auto untouched = [&](long long frames) {
    t.GetEngine().LoadSceneNow("1");
    t.Run(19.5);
    BeginAndWaitForALine();
    t.Step(static_cast<int>(frames));
    return StoryState();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.GetEngine().ClearQuit();
    t.GetEngine().LoadSceneNow("1");
    t.Run(19.5);
    BeginAndWaitForALine();
    const long long start = t.GetEngine().Time().FrameCount();
    for (const Act& a : c.acts) {
      Do(a);
      t.Run(1.1);  // the menu's buttons fade in (or out) for a second
      if (t.GetEngine().QuitRequested()) break;
    }
    auto* ui = S().Find<game::UIController>();
    switch (c.outcome) {
      case kQuit:
        EXPECT_TRUE(t.GetEngine().QuitRequested());
        continue;
      case kStartedOver:
        EXPECT_FALSE(t.GetEngine().QuitRequested());
        EXPECT_TRUE(ui->onMainMenu) << "the scene started afresh, with its opening";
        EXPECT_TRUE(History()->entries.empty());
        continue;
      case kWalking:
      case kMenuOpen:
        EXPECT_FALSE(t.GetEngine().QuitRequested());
        EXPECT_FALSE(ui->onMainMenu) << "the walk is where it was";
        EXPECT_FALSE(Menu()->LeaveAsked());
        EXPECT_EQ(Menu()->exitMenu->ActiveSelf(), c.outcome == kMenuOpen);
        // The story went on under the menus as if nobody had opened them: the same lines,
        // typed as far, none hurried by a press the menu took.
        t.Run(3);
        const std::string state = StoryState();
        EXPECT_EQ(state, untouched(t.GetEngine().Time().FrameCount() - start));
        break;
    }
  }
}

TEST_F(MenusOverTheWalk, TheMenusFirstFocusIsTheWayBackAndTheQuestionsIsStay) {
  BeginAndWaitForALine();
  auto* focus = t.GetEngine().GetSystem<engine::FocusSystem>();
  Do(K(Key::Escape));
  t.Run(1.1);
  EXPECT_EQ(focus->Focused(), ButtonAt("EscBack"));
  Do(K(Key::Down));
  Do(K(Key::Return));
  ASSERT_TRUE(Menu()->LeaveAsked());
  EXPECT_EQ(focus->Focused(), ButtonAt("LeaveStay"));
  // Only the question's answers take the focus while it is asked.
  for (engine::Focusable* f : focus->Candidates())
    EXPECT_TRUE(f == ButtonAt("LeaveStay") || f == ButtonAt("LeaveGo"));
}

TEST_F(MenusOverTheWalk, WhateverWasOpenedTheKeysAndThePadReachStartOverAtTheEnd) {
  enum Before { kNothing, kWheelAtTheTitle, kHAtTheLogo, kHistory, kOptions, kEscapeMenu };
  struct Case {
    const char* name;
    Before before;
    bool pad;
  } cases[] = {
      {"nothing opened, keys", kNothing, false},
      {"the wheel up during the final title, keys", kWheelAtTheTitle, false},
      {"the wheel up during the final title, pad", kWheelAtTheTitle, true},
      {"H during the makers' logo, keys", kHAtTheLogo, false},
      {"the history left open as the ending came, keys", kHistory, false},
      {"the options left open as the ending came, pad", kOptions, true},
      {"the escape menu left open as the ending came, keys", kEscapeMenu, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.GetEngine().LoadSceneNow("1");
    t.Run(19.5);
    BeginAndWaitForALine();
    if (c.before == kHistory) Do(K(Key::H));
    if (c.before == kOptions) S().Find<game::OptionsMenu>()->Open();
    if (c.before == kEscapeMenu) {
      Do(K(Key::Escape));
      t.Run(1.1);
    }
    auto* ui = S().Find<game::UIController>();
    ui->ShowCredits();  // the ending, as the last scene starts it
    t.Run(2);
    if (c.before == kWheelAtTheTitle) {
      t.Input().ScrollWheel(1);
      t.Step();
    }
    t.Run(8);
    if (c.before == kHAtTheLogo) Do(K(Key::H));
    EXPECT_FALSE(History()->IsOpen()) << "nothing of the story's opens under the ending";
    EXPECT_FALSE(S().Find<game::OptionsMenu>()->IsOpen());
    engine::Button* startOver = ButtonAt("StartOver2");
    ASSERT_TRUE(t.RunUntil([&] { return startOver->CanTakeFocus(); }, 20));
    auto* focus = t.GetEngine().GetSystem<engine::FocusSystem>();
    for (int i = 0; i < 4 && focus->Focused() != startOver; ++i)
      Do(c.pad ? P(PadButton::DpadDown) : K(Key::Down));
    ASSERT_EQ(focus->Focused(), startOver);
    Do(c.pad ? P(PadButton::A) : K(Key::Return));
    EXPECT_TRUE(S().Find<game::UIController>()->onMainMenu) << "the game started over";
  }
}

TEST_F(MenusOverTheWalk, APressAMenuTookIsNeverAlsoTheHoldOfTheBeatUnderIt) {
  // The press that opens or closes the escape menu is held on for a while, in both modes;
  // the beat under it asks for a hold all along.
  struct Case {
    const char* name;
    Act open, close;
    bool holdFree;
  } cases[] = {
      {"a click on the cog and on Back to the walk, hold-free", Click("Cog"), Click("EscBack"),
       true},
      {"the same, holding", Click("Cog"), Click("EscBack"), false},
      {"a tap on each, hold-free", Tap("Cog"), Tap("EscBack"), true},
      {"Escape, then Return on Back to the walk, hold-free", K(Key::Escape), K(Key::Return), true},
      {"Start, then A on it, holding", P(PadButton::Start), P(PadButton::A), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.GetEngine().LoadSceneNow("1");
    t.Run(19.5);
    t.GetEngine().Config().holdFree = c.holdFree;
    BeginAndWaitForALine();
    auto* ui = S().Find<game::UIController>();
    ui->MouseEnable(game::Gesture::Hold);
    engine::InputState& in = t.Input();
    // Presses the act and keeps it held for half a second before letting go.
    auto heldOn = [&](const Act& a) {
      const engine::Vec2 at =
          a.object ? ButtonAt(a.object)->FocusPosition() : engine::Vec2{900, 500};
      switch (a.kind) {
        case Act::kKey:
          in.PressKey(a.key);
          break;
        case Act::kPad:
          in.PressPadButton(0, a.pad);
          break;
        case Act::kClick:
          in.MoveMouse(at);
          in.PressMouseButton(engine::kPrimaryButton);
          break;
        case Act::kTap:
          in.TouchDown(5, at);
          break;
      }
      t.Run(0.5);
      in.ReleaseKey(a.key);
      in.ReleasePadButton(0, a.pad);
      in.ReleaseMouseButton(engine::kPrimaryButton);
      in.TouchUp(5);
      t.Step();
    };
    heldOn(c.open);
    t.Run(1.1);
    ASSERT_TRUE(Menu()->exitMenu->ActiveSelf());
    heldOn(c.close);
    t.Run(2.5);
    EXPECT_FALSE(Menu()->exitMenu->ActiveSelf());
    EXPECT_FALSE(ui->mouseCircleFull) << "no snowball from the menu's presses";
    EXPECT_FLOAT_EQ(ui->mouse->circle->FillAmount(), 0);
    // The beat still takes the next press of its own.
    in.PressKey(Key::Return);
    EXPECT_TRUE(t.RunUntil([&] { return ui->mouseCircleFull; }, 3));
    in.ReleaseKey(Key::Return);
    t.Step();
  }
}

TEST_F(MenusOverTheWalk, WhileAPanelCoversTheBubblesTheLineIsRepeatedOverIt) {
  struct Case {
    const char* name;
    std::vector<Act> open, close;
    const char* panel;
  } cases[] = {
      {"the escape menu", {K(Key::Escape)}, {K(Key::Escape)}, "ExitMenu"},
      {"the options",
       {Click("Cog"), Click("EscOptions")},
       {K(Key::Escape), K(Key::Escape)},
       "OptionsPanel"},
      {"the history", {K(Key::H)}, {K(Key::H)}, "HistoryPanel"},
      {"the question before leaving",
       {K(Key::Escape), Click("EscMainMenu")},
       {K(Key::Escape), K(Key::Escape)},
       "LeaveQuestion"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.GetEngine().LoadSceneNow("1");
    t.Run(19.5);
    BeginAndWaitForALine();
    auto* d = S().Find<game::Dialogue>();
    engine::SceneObject* band = S().FindObject("LineEchoBand");
    auto* said = S().FindObject("LineEchoText")->GetComponent<engine::TextLabel>();
    const auto& last = History()->entries.back();
    const std::string line = last.speaker + ": " + last.text;
    EXPECT_FALSE(band->ActiveSelf()) << "nothing covers the bubble";
    for (const Act& a : c.open) {
      Do(a);
      t.Run(1.1);  // the escape menu's buttons fade in
    }
    ASSERT_TRUE(S().FindObject(c.panel)->ActiveSelf());
    EXPECT_TRUE(band->ActiveSelf());
    EXPECT_FALSE(said->text.empty());
    EXPECT_EQ(line.compare(0, said->text.size(), said->text), 0)
        << "\"" << said->text << "\" is the line as far as it is typed";
    // Drawn over all of the panel.
    const auto* bandPicture = band->GetComponent<engine::Graphic>();
    for (const engine::Graphic* g : S().FindAll<engine::Graphic>()) {
      const engine::SceneObject* parent = g->Object().Parent();
      const bool panels = &g->Object() == S().FindObject(c.panel) ||
                          (parent && parent->name == std::string(c.panel));
      if (panels && g->IsActiveAndEnabled()) {
        EXPECT_TRUE(engine::UiSystem::DrawnAbove(*bandPicture, *g)) << g->Object().name;
      }
    }
    ASSERT_FALSE(d->finishedTyping) << "the line was still being said";
    for (const Act& a : c.close) {
      Do(a);
      t.Run(1.1);
    }
    EXPECT_FALSE(band->ActiveSelf()) << "the bubble is in sight again";
    // A question's answers, whose time runs on under the menu.
    ASSERT_TRUE(t.RunUntil([&] { return d->questionUp; }, 30));
    Do(K(Key::H));
    EXPECT_EQ(said->text, "Your answer? Let's go   \xC2\xB7   Not yet");
  }
}

// The fixture's scene has played its opening already; this one starts its own.
TEST(MainMenuFirstFrame, TheFocusMarkIsThereFromTheFirstFrameForAPlayerWhoPressedAKey) {
  struct Case {
    const char* name;
    void (*skip)(engine::InputState&);
    bool mark;
  } cases[] = {
      {"the opening skipped with Return", [](engine::InputState& in) { in.PressKey(Key::Return); },
       true},
      {"the opening skipped with A",
       [](engine::InputState& in) { in.PressPadButton(0, PadButton::A); }, true},
      {"a key pressed and the whole opening watched",
       [](engine::InputState& in) { in.PressKey(Key::Down); }, true},
      {"the opening skipped with a click",
       [](engine::InputState& in) {
         in.MoveMouse({640, 360});
         in.PressMouseButton(engine::kPrimaryButton);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestEngine t{{"all"}};
    t.GetEngine().Config().drawFrames = false;
    t.GetEngine().LoadSceneNow("1");
    t.Run(3);
    c.skip(t.Input());
    t.Step();
    t.Input().ReleaseAll();
    engine::SceneObject* shade = t.GetScene().FindObject("OverlayShade");
    auto* shadeImage = shade->GetComponent<engine::Image>();
    // The first frame of the menu: the shade over it begins to lift.
    ASSERT_TRUE(t.RunUntil([&] { return shadeImage->FadeFactor() < 1; }, 20));
    auto* begin = t.GetScene().FindObject("BeginButton")->GetComponent<engine::Button>();
    EXPECT_EQ(begin->Focused(), c.mark);
  }
}

}  // namespace
