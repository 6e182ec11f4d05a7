// The main menu and the escape menu: the version text, leaving the main menu, the escape
// toggle and its one-second sequences, the scene switches, and the operations the buttons call.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/scene.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "game/story/story_logic.h"
#include "tests/game/frontend/overlay_fixture.h"

namespace {

using overlay_test::kDt;
using overlay_test::Options;
using World = overlay_test::OverlayWorld<game::UIController>;

// Looks on the label's own object, so it serves labels that share their object with a button.
// Callers use the result without a null check.
engine::Button* ButtonOf(engine::TextLabel* l) {
  return l->Object().GetComponent<engine::Button>();
}

// Build alone leaves the scene's own text in place, and the first frame replaces it. That is why
// the test steps by hand between the two checks.
TEST(MenuLogicVersion, TheVersionLabelReadsTheGamesVersionWhateverTheSceneHolds) {
  World w;
  w.Build();
  ASSERT_EQ(w.menu->version->text, "0.0");
  w.te.Step();
  EXPECT_EQ(w.menu->version->text, "1.08a");
}

// --- leaving the main menu ---

// Clicks with the pointer where the begin button is.
void ClickBeginButton(World& w) {
  // The button's position is measured from the screen centre in 1920 by 1080 design units. Adding
  // half the design size moves the origin to the corner, and the ratio scales to window pixels: x
  // = 0 in a window 960 wide gives (0 + 960) * 960 / 1920 = 480, its middle.
  engine::Vec2 design{1920, 1080};
  engine::Vec2 window = w.te.GetEngine().ScreenSize();
  engine::Vec2 pixel{(overlay_test::kBeginButtonAt.x + design.x / 2) * window.x / design.x,
                     (overlay_test::kBeginButtonAt.y + design.y / 2) * window.y / design.y};
  w.te.Input().MoveMouse(pixel);
  // Press and release each get a frame of their own, so the button sees the pointer go down and
  // then up.
  w.te.Input().PressMouseButton(engine::kPrimaryButton);
  w.te.Step();
  w.te.Input().ReleaseMouseButton(engine::kPrimaryButton);
  w.te.Step();
}

TEST(MenuLogicBeginStory, TheMainMenuButtonsIgnoreClicksAtOnceWhileTheirLabelsFade) {
  World w;
  w.BuildAndStart();
  engine::Button* begin = ButtonOf(w.menu->beginButton);
  // Object, component name and operation name together say what a click calls. The names are plain
  // strings, so renaming the class or the method breaks the link without a compile error.
  begin->onClickObject = &w.menu->Object();
  begin->onClickComponent = "MenuLogic";
  begin->onClickAction = "BeginStory";
  ClickBeginButton(w);
  ASSERT_EQ(begin->Clicks(), 1);
  EXPECT_FALSE(w.ui->onMainMenu);
  EXPECT_TRUE(w.menu->canPressEsc);
  for (auto* l : {w.menu->beginButton, w.menu->twitter, w.menu->credits, w.menu->quit0}) {
    SCOPED_TRACE(l->Object().name);
    EXPECT_FALSE(World::Interactable(l));
    EXPECT_FLOAT_EQ(l->FadeFactor(), 1 - kDt);  // one frame into a one-second fade
  }
  // A second click does not reach the menu.
  ClickBeginButton(w);
  // The pointer is at the same place as before, so a count still at 1 shows that the button itself
  // turned the click away.
  EXPECT_EQ(begin->Clicks(), 1);
  ButtonOf(w.menu->credits)->onClickObject = &w.ui->Object();
  ButtonOf(w.menu->credits)->onClickComponent = "UIController";
  ButtonOf(w.menu->credits)->onClickAction = "ShowCredits";
  // Click() goes past the pointer, so this tests the button's own refusal. Had ShowCredits run,
  // its sequence would be in the trace; the menu's own fade leaves no such line there.
  ButtonOf(w.menu->credits)->Click();
  EXPECT_TRUE(w.Events("sequence-start", "name").empty());
}

TEST(MenuLogicBeginStory, FadesTheMenuOutBringsTheCogInAndRemovesTheSocialPageLink) {
  World w;
  w.BuildAndStart();
  w.menu->BeginStory();
  auto* cogPicture = w.menu->cog->GetComponent<engine::RawImage>();
  EXPECT_TRUE(w.menu->cog->ActiveSelf());
  // The cog is switched on at once but starts at factor 0, so it fades in from nothing instead of
  // flashing up for a frame.
  EXPECT_FLOAT_EQ(cogPicture->FadeFactor(), 0);
  w.Advance(0.5);
  EXPECT_NEAR(cogPicture->FadeFactor(), 0.5f, 1e-4);
  for (engine::TextLabel* l : {w.menu->logo, w.menu->version, w.menu->beginButton, w.menu->twitter,
                               w.menu->credits, w.menu->quit0}) {
    SCOPED_TRACE(l->Object().name);
    EXPECT_NEAR(l->FadeFactor(), 0.5f, 1e-4);
  }
  // Stops one frame short of the full second, so the link is seen still present on the last frame
  // of the fade and gone on the next.
  w.Advance(0.5 - kDt);
  EXPECT_TRUE(w.Shown(w.menu->twitter));
  w.te.Step();
  EXPECT_FALSE(w.Shown(w.menu->twitter));
  EXPECT_FLOAT_EQ(cogPicture->FadeFactor(), 1);
  // The other labels stay, invisible and not interactable.
  for (engine::TextLabel* l :
       {w.menu->logo, w.menu->version, w.menu->beginButton, w.menu->credits, w.menu->quit0}) {
    SCOPED_TRACE(l->Object().name);
    EXPECT_TRUE(w.Shown(l));
    EXPECT_FLOAT_EQ(l->FadeFactor(), 0);
  }
}

TEST(MenuLogicBeginStory, StartsTheDirectorsOpeningAsASequenceOfTheMenu) {
  World w;
  w.Build();
  auto& scene = w.te.GetScene();
  auto* story = scene.AddComponent<game::StoryLogic>(scene.CreateObject("Story"));
  story->enabled = false;  // its own first frame would look for the whole story
  w.te.Step();
  w.ClearTrace();
  // Taken after the first frame and just before BeginStory, so the differences below come from
  // that call alone.
  const size_t before = scene.Sequences().Count();
  w.menu->BeginStory();
  EXPECT_EQ(w.NewEvents("sequence-start", "name"), std::vector<std::string>{"BeginTheScript"});
  EXPECT_EQ(scene.Sequences().Count(), before + 2);  // with the menu fade
  // It belongs to the menu: the menu's sequences stop with it.
  w.menu->StopAllSequences();
  // Both new sequences must go. If the opening belonged to the story component, it would outlive
  // this call and the count would be before + 1.
  EXPECT_EQ(scene.Sequences().Count(), before);
}

// --- the escape menu ---

void PressEscape(World& w) {
  // Costs the caller exactly one frame; the release is left for the next frame to see. Timings
  // below subtract kDt for this reason.
  w.te.Input().PressKey(engine::Key::Escape);
  w.te.Step();
  w.te.Input().ReleaseKey(engine::Key::Escape);
}

TEST(MenuLogicEscape, OnTheMainMenuEscapeActsOnlyIfTheSceneAllowsIt) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    World w;
    w.BuildAndStart({.canPressEsc = allowed});
    PressEscape(w);
    EXPECT_EQ(w.menu->exitMenu->ActiveSelf(), allowed);
    // False for two reasons: in the first case it was false from the start, in the second the
    // toggle has just locked itself for the length of its fade.
    EXPECT_FALSE(w.menu->canPressEsc);
  }
}

TEST(MenuLogicEscape, OpensAndClosesWithOneSecondFadesAndIgnoresTogglesMeanwhile) {
  World w;
  w.BuildAndStart();
  w.menu->BeginStory();
  // Longer than the one-second menu fade, so that fade cannot overlap the escape menu's.
  w.Advance(2);
  auto* escMain = w.menu->escMainMenu;
  auto* escQuit = w.menu->escQuit;
  // Checks both labels together, since they must fade and change their interactable state in step.
  auto buttons = [&](float alpha, bool interactable) {
    for (auto* l : {escMain, escQuit}) {
      SCOPED_TRACE(l->Object().name);
      EXPECT_NEAR(l->FadeFactor(), alpha, 1e-4);
      EXPECT_EQ(World::Interactable(l), interactable);
    }
  };

  PressEscape(w);  // opens
  EXPECT_TRUE(w.menu->exitMenu->ActiveSelf());
  EXPECT_FALSE(w.menu->canPressEsc);
  buttons(0, false);  // the fade begins with this frame
  // PressEscape adds the missing frame, so the second press lands exactly 0.5 s after the opening
  // and the labels stand at half.
  w.Advance(0.5 - kDt);
  PressEscape(w);  // half a second later: ignored
  EXPECT_TRUE(w.menu->exitMenu->ActiveSelf());
  buttons(0.5f, false);
  w.Advance(0.5 - kDt);
  EXPECT_FALSE(w.menu->canPressEsc);
  w.te.Step();  // a second after opening
  EXPECT_TRUE(w.menu->canPressEsc);
  buttons(1, true);

  PressEscape(w);  // closes
  EXPECT_FALSE(w.menu->canPressEsc);
  // Closing takes the buttons out of use at full alpha, in its first frame, while opening gives
  // them back only when the fade is done. Clicks are thus ignored during either fade.
  buttons(1, false);
  EXPECT_TRUE(w.menu->exitMenu->ActiveSelf());
  w.Advance(0.5);
  w.menu->EscapeMenuPress();  // the cog, ignored as the key is
  EXPECT_TRUE(w.menu->exitMenu->ActiveSelf());
  w.Advance(0.5 - kDt);
  EXPECT_TRUE(w.menu->exitMenu->ActiveSelf());
  EXPECT_FALSE(w.menu->canPressEsc);
  // The object is switched off on the frame that completes the second. Doing it earlier would cut
  // the fade short, and unlocking earlier would let a toggle start in the middle of it.
  w.te.Step();
  EXPECT_FALSE(w.menu->exitMenu->ActiveSelf());
  EXPECT_TRUE(w.menu->canPressEsc);
  buttons(0, false);

  w.menu->EscapeMenuPress();  // the cog opens it again
  EXPECT_TRUE(w.menu->exitMenu->ActiveSelf());
  EXPECT_FALSE(w.menu->canPressEsc);
}

// --- scene switches ---

TEST(MenuLogicScenes, StartOverEndsTheDialogueBeforeReloadingOthersOnlyLoad) {
  // StartOver and LoadMainGame load the same scene, so endsDialogue is what tells them apart.
  struct Case {
    void (game::MenuLogic::*op)();
    const char* name;
    const char* scene;
    bool endsDialogue;
  } cases[] = {
      {&game::MenuLogic::StartOver, "StartOver", "1", true},
      {&game::MenuLogic::LoadMainGame, "LoadMainGame", "1", false},
      {&game::MenuLogic::LoadIntro, "LoadIntro", "Promo", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.BuildAndStart();
    auto& dialogues = engine::Dialogues(w.te.GetEngine());
    dialogues.SetAssetRoots({TEST_FIXTURES_DIR "/story"});
    // A dialogue has to be loaded first, or HasDialogue would be false for StartOver whatever it
    // did.
    dialogues.LoadDialogue("Vizer_and_Ridavid");
    // Hands back an empty scene under whatever name is asked for, so the switch can complete
    // without scene data.
    w.te.GetEngine().SetSceneFactory([](engine::Engine& e, const std::string& name) {
      return std::make_unique<engine::Scene>(&e, name);
    });
    w.ClearTrace();
    (w.menu->*c.op)();
    // Read straight after the call: the dialogue ends at once, while the load waits for the end of
    // the frame.
    EXPECT_EQ(dialogues.HasDialogue(), !c.endsDialogue);
    EXPECT_TRUE(w.NewEvents("scene-load", "name").empty());  // at the end of the frame
    w.te.Step();
    EXPECT_EQ(w.NewEvents("scene-load", "name"), std::vector<std::string>{c.scene});
  }
}

TEST(MenuLogicScenes, QuitStoryQuits) {
  World w;
  w.BuildAndStart();
  EXPECT_FALSE(w.te.GetEngine().QuitRequested());
  w.menu->QuitStory();
  EXPECT_TRUE(w.te.GetEngine().QuitRequested());
}

// --- operations for buttons ---

TEST(MenuLogicActions, EveryOperationTheButtonsCallIsRegistered) {
  testing_support::TestEngine te;  // registers what main registers
  for (const char* action :
       {"BeginStory", "QuitStory", "StartOver", "LoadMainGame", "LoadIntro", "EscapeMenuPress"}) {
    SCOPED_TRACE(action);
    // Looks up the same pair of names that a button holds in onClickComponent and onClickAction.
    EXPECT_NE(engine::ActionRegistry::Instance().Find("MenuLogic", action), nullptr);
  }
  // EscapeMenuActivate takes an argument, so no button calls it.
  EXPECT_EQ(engine::ActionRegistry::Instance().Find("MenuLogic", "EscapeMenuActivate"), nullptr);
}

TEST(MenuLogicActions, TheCogButtonTogglesTheEscapeMenu) {
  World w;
  // Set explicitly, because the toggle does nothing while canPressEsc is false.
  w.BuildAndStart({.canPressEsc = true});
  auto* cogButton = w.te.GetScene().AddComponent<engine::Button>(w.menu->cog);
  cogButton->onClickObject = &w.menu->Object();
  cogButton->onClickComponent = "MenuLogic";
  cogButton->onClickAction = "EscapeMenuPress";
  cogButton->Click();
  EXPECT_TRUE(w.menu->exitMenu->ActiveSelf());
  EXPECT_FALSE(w.menu->canPressEsc);
}

}  // namespace
