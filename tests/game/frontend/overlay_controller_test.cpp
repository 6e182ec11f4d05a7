// What both overlay controllers do alike: the first frame, the switchboard of the input
// widgets with its trace, leaving the credits both ways, the social page, the debug key and
// the operations the scene's buttons call.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/scene.h"
#include "engine/dialogue_graph/dialogue_system.h"
#include "tests/game/frontend/overlay_fixture.h"

namespace {

using overlay_test::kDt;
using overlay_test::Options;

// Joins the test base and the overlay world, so a test body reaches the world through this->,
// which the dependent base requires. Tests that walk a table build a separate world for each row
// instead, so no flag, trace line or running sequence carries over.
template <class C>
class OverlayCommon : public ::testing::Test, public overlay_test::OverlayWorld<C> {
 protected:
  // The type name the scene's buttons use.
  static const char* TypeName() {
    // Buttons find their component by this string, so it must match the name under which each
    // controller's operations are registered.
    return overlay_test::OverlayWorld<C>::kVariant ? "UIController3" : "UIController";
  }
};

using Controllers = ::testing::Types<game::UIController, game::UIController3>;
// Every TYPED_TEST below runs once for each controller in the list, so an expectation that holds
// for one of them only needs a branch on kVariant.
TYPED_TEST_SUITE(OverlayCommon, Controllers);

// --- first frame ---

TYPED_TEST(OverlayCommon, FirstFrameSwitchesBothWidgetsOffAndPlaysTheOpeningOutsideDebug) {
  struct Case {
    bool debug, onMainMenu;
    // True only with debug and onMainMenu both off. The opening then sets onMainMenu itself, so
    // that row ends with true although the scene said false.
    bool opening;
  } cases[] = {
      {false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("debug ") + (c.debug ? "on" : "off") + ", onMainMenu " +
                 (c.onMainMenu ? "true" : "false"));
    overlay_test::OverlayWorld<TypeParam> w;
    w.Build({.debug = c.debug, .onMainMenu = c.onMainMenu});
    w.te.Step();
    EXPECT_EQ(w.ui->menuLogic, w.menu);
    EXPECT_FALSE(w.shoes->Object().ActiveSelf());
    EXPECT_TRUE(w.shoes->blockSteps);
    EXPECT_FALSE(w.mouse->Object().ActiveSelf());
    EXPECT_FLOAT_EQ(w.ui->logo->FadeFactor(), 0);
    EXPECT_FLOAT_EQ(w.ui->logoText->FadeFactor(), 0);
    // The opening is the one sequence the first frame may start, so the count is 1 or 0.
    EXPECT_EQ(w.Events("sequence-start", "name").size(), c.opening ? 1u : 0u);
    EXPECT_EQ(w.te.GetEngine().PointerVisible(), !c.opening);
    EXPECT_EQ(w.Shown(w.ui->introLogo), c.opening);
    // In debug mode onMainMenu keeps the scene's value.
    EXPECT_EQ(w.ui->onMainMenu, c.opening || c.onMainMenu);
    // Both widgets go off in two calls; only the first changes anything, so one line.
    EXPECT_EQ(w.WidgetEvents(), (std::vector<std::string>{"false/-1"}));
  }
}

// --- the switchboard ---

TYPED_TEST(OverlayCommon, MouseEnableAsksForOneGestureAndSwitchesTheStepInputOff) {
  using game::Gesture;
  struct Case {
    Gesture kind;
    // Equals the enum value. A widget line in the trace reads shoes/mouse, with -1 for no gesture:
    // "false/-1" means both widgets are off.
    const char* traced;  // the gesture's number in the trace
    bool circle, both, left, right, hold;
    // HoldBoth fills the circle at half the rate of the others, so it takes twice as long to fill.
    float rate;
  } cases[] = {
      {Gesture::Hold, "0", true, false, false, false, false, 1},
      {Gesture::BothButtons, "1", false, true, false, false, false, 1},
      {Gesture::SwipeLeft, "2", false, false, true, false, false, 1},
      {Gesture::SwipeRight, "3", false, false, false, true, false, 1},
      {Gesture::HoldBoth, "4", false, false, false, false, true, 0.5f},
      {static_cast<Gesture>(5), "5", false, false, false, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.traced);
    overlay_test::OverlayWorld<TypeParam> w;
    w.BuildAndStart();
    // Turns the step input on first. It is off after the first frame, so without this the checks
    // that MouseEnable switches it off would pass anyway.
    w.ui->ShoesEnable();
    w.ClearTrace();
    w.ui->MouseEnable(c.kind);
    EXPECT_FALSE(w.shoes->Object().ActiveSelf());
    EXPECT_TRUE(w.shoes->blockSteps);
    EXPECT_TRUE(w.mouse->Object().ActiveSelf());
    EXPECT_EQ(w.ui->mouseCircleEvent, c.circle);
    EXPECT_EQ(w.ui->bothMouseButtonsEvent, c.both);
    EXPECT_EQ(w.ui->mouseSwingLeftEvent, c.left);
    EXPECT_EQ(w.ui->mouseSwingRightEvent, c.right);
    EXPECT_EQ(w.ui->bothMouseButtonsHoldEvent, c.hold);
    EXPECT_FLOAT_EQ(w.mouse->fillingRate, c.rate);
    const int index = static_cast<int>(c.kind);
    // The last row casts 5, a value past the named gestures. It shows the indicator but raises no
    // flag, and it has no picture to compare, so indexing the array with it must be avoided.
    if (index < game::kGestureCount) {
      EXPECT_EQ(w.mousePicture->sprite, w.gesturePictures[index]);
    }
    // One report for the whole call, with the state it leaves.
    EXPECT_EQ(w.NewEvents("widget", "mouse"), std::vector<std::string>{c.traced});
    EXPECT_EQ(w.NewEvents("widget", "shoes"), std::vector<std::string>{"false"});
  }
}

TYPED_TEST(OverlayCommon, MouseDisableClearsEveryGestureFlagAndTheCircleButNotTheSwingCount) {
  this->BuildAndStart();
  auto* ui = this->ui;
  ui->MouseEnable(game::Gesture::HoldBoth);
  // Raises requests and results alike, a mix no single gesture asks for, so that one flag left out
  // of the reset shows up.
  for (bool* flag :
       {&ui->mouseCircleEvent, &ui->mouseCircleFull, &ui->mouseSwingLeftEvent, &ui->mouseSwangLeft,
        &ui->mouseSwingRightEvent, &ui->mouseSwangRight, &ui->bothMouseButtonsEvent,
        &ui->bothMouseButtons, &ui->bothMouseButtonsHoldEvent, &ui->bothMouseButtonsHold})
    *flag = true;
  // Any value but zero would do: a reset of the count would then be visible.
  ui->swingsTutorial = 3;
  this->mouse->circle->SetFillAmount(0.7f);
  this->mouse->swingsTimer = 2.5f;
  this->ClearTrace();
  ui->MouseDisable();
  for (bool flag :
       {ui->mouseCircleEvent, ui->mouseCircleFull, ui->mouseSwingLeftEvent, ui->mouseSwangLeft,
        ui->mouseSwingRightEvent, ui->mouseSwangRight, ui->bothMouseButtonsEvent,
        ui->bothMouseButtons, ui->bothMouseButtonsHoldEvent, ui->bothMouseButtonsHold})
    EXPECT_FALSE(flag);
  EXPECT_EQ(ui->swingsTutorial, 3);
  EXPECT_FLOAT_EQ(this->mouse->circle->FillAmount(), 0);
  // -1 is the timer's ready value, as opposed to 2.5, a swing still being timed.
  EXPECT_FLOAT_EQ(this->mouse->swingsTimer, -1);
  // HoldBoth had set 0.5. Left in place, it would slow whatever circle is filled next.
  EXPECT_FLOAT_EQ(this->mouse->fillingRate, 1);
  EXPECT_FALSE(this->mouse->Object().ActiveSelf());
  EXPECT_EQ(this->WidgetEvents().back(), "false/-1");
  // Ten flags, the circle, the timer and the rate change, yet the call writes a single trace line.
  EXPECT_EQ(this->NewEvents("widget", "mouse").size(), 1u);
}

TYPED_TEST(OverlayCommon, ShoesEnableHidesTheGestureIndicatorAndUnblocksTheSteps) {
  this->BuildAndStart();
  auto* ui = this->ui;
  ui->MouseEnable(game::Gesture::HoldBoth);
  ui->bothMouseButtonsHold = true;
  this->mouse->circle->SetFillAmount(1);
  // Leaves the widget as if stopped in the middle of a step. ShoesEnable must return it to no foot
  // (-1) with stepping allowed, or the first step after a gesture could be refused.
  this->shoes->stepFoot = 1;
  this->shoes->allowStep = false;
  this->ClearTrace();
  ui->ShoesEnable();
  EXPECT_FALSE(ui->bothMouseButtonsHold);
  EXPECT_FALSE(ui->bothMouseButtonsHoldEvent);
  EXPECT_FLOAT_EQ(this->mouse->fillingRate, 1);
  EXPECT_FLOAT_EQ(this->mouse->circle->FillAmount(), 0);
  EXPECT_FALSE(this->mouse->Object().ActiveSelf());
  EXPECT_TRUE(this->shoes->Object().ActiveSelf());
  EXPECT_FALSE(this->shoes->blockSteps);
  EXPECT_EQ(this->shoeIndicator->texture, this->shoes->shoesReady);
  EXPECT_TRUE(this->shoes->allowStep);
  EXPECT_EQ(this->shoes->stepFoot, -1);
  EXPECT_EQ(this->NewEvents("widget", "shoes"), std::vector<std::string>{"true"});
  // Steps on and no gesture: the state after the whole call, not a halfway one.
  EXPECT_EQ(this->WidgetEvents().back(), "true/-1");

  this->ClearTrace();
  ui->ShoesDisable();
  EXPECT_FALSE(this->shoes->Object().ActiveSelf());
  // Hiding the widget is not enough; blockSteps has to go up as well, as it does on the first
  // frame.
  EXPECT_TRUE(this->shoes->blockSteps);
  EXPECT_EQ(this->NewEvents("widget", "shoes"), std::vector<std::string>{"false"});
}

TYPED_TEST(OverlayCommon, MouseEnableDuringASwingMakesTheSwipeTimerReadyAndClearsTheResults) {
  this->BuildAndStart();
  this->ui->MouseEnable(game::Gesture::SwipeRight);
  this->ui->mouseSwangRight = this->ui->mouseCircleFull = true;
  // A swing in progress when the next gesture is asked for, with no MouseDisable between. Neither
  // the running timer nor the old results may reach the new gesture, or it could count as done
  // before the player moves.
  this->mouse->swingsTimer = 0.4f;
  this->ui->MouseEnable(game::Gesture::SwipeLeft);
  EXPECT_FLOAT_EQ(this->mouse->swingsTimer, -1);
  EXPECT_FALSE(this->ui->mouseSwangRight);
  EXPECT_FALSE(this->ui->mouseCircleFull);
  EXPECT_TRUE(this->ui->mouseSwingLeftEvent);
  EXPECT_FALSE(this->ui->mouseSwingRightEvent);
}

TYPED_TEST(OverlayCommon, SetMouseFillingRateSetsTheIndicatorsRate) {
  this->BuildAndStart();
  this->ui->MouseEnable(game::Gesture::Hold);
  // MouseEnable(Hold) has just set the rate to 1, so 0.3 can only come from this call.
  this->ui->SetMouseFillingRate(0.3f);
  EXPECT_FLOAT_EQ(this->mouse->fillingRate, 0.3f);
}

// --- leaving the credits ---

TYPED_TEST(OverlayCommon, LeavingTheCreditsAfterTheStoryEndsTheDialogueAndReloadsTheScene) {
  this->BuildAndStart({.onMainMenu = false});
  // The first frame can set onMainMenu to true by playing the opening, so the flag is lowered by
  // hand after it. CreditsFadeOut chooses its path by this flag: false reloads the scene, true
  // fades the credits.
  this->ui->onMainMenu = false;  // the story began
  auto& dialogues = engine::Dialogues(this->te.GetEngine());
  dialogues.SetAssetRoots({TEST_FIXTURES_DIR "/story"});
  dialogues.LoadDialogue("Vizer_and_Ridavid");
  // Without a loaded dialogue the later check that it has ended would prove nothing.
  ASSERT_TRUE(dialogues.HasDialogue());
  this->te.GetEngine().SetSceneFactory([](engine::Engine& e, const std::string& name) {
    return std::make_unique<engine::Scene>(&e, name);
  });
  auto* startOver2 = this->ui->startOver2;
  // Switched on so that an unchanged factor of 1 and a still active object show that no fade or
  // hiding took place.
  startOver2->Object().SetActive(true);
  this->ClearTrace();
  this->ui->CreditsFadeOut();
  // At once, without fades.
  EXPECT_FALSE(dialogues.HasDialogue());
  EXPECT_FLOAT_EQ(startOver2->FadeFactor(), 1);
  EXPECT_TRUE(startOver2->Object().ActiveSelf());
  EXPECT_TRUE(this->NewEvents("sequence-start", "name").empty());
  EXPECT_TRUE(this->NewEvents("scene-load", "name").empty());  // at the end of the frame
  // The scene is replaced at the end of this frame. From here on the test reads only the engine's
  // current scene, not ui or startOver2, which belonged to the old one.
  this->te.Step();
  EXPECT_EQ(this->NewEvents("scene-load", "name"), std::vector<std::string>{"1"});
  EXPECT_EQ(this->te.GetScene().Name(), "1");
  // The factory's scene is empty, so an empty object list confirms that the scene was really
  // exchanged and not merely renamed.
  EXPECT_TRUE(this->te.GetScene().AllObjects().empty());
}

TYPED_TEST(OverlayCommon, LeavingTheCreditsFromTheMainMenuFadesThemOutAndPutsThemAway) {
  this->BuildAndStart();
  auto* ui = this->ui;
  ui->credits->SetActive(true);
  // Stands for credits that have already scrolled; creditsMove below keeps them going for another
  // second.
  ui->credits->localPosition.y = 900;
  ui->shade->SetActive(true);
  ui->logo->Object().SetActive(true);
  for (auto* l : {ui->startOver2, ui->quit, ui->dunlark2}) {
    l->Object().SetActive(true);
    // Set to true first, so that false after CreditsFadeOut is that call's doing. The word
    // template is needed because the type of l depends on TypeParam.
    l->Object().template GetComponent<engine::Button>()->interactable = true;
  }
  ui->creditsMove = true;
  this->Advance(1);
  // The first frame leaves the logo at factor 0, and a fade to 0 from there would show no change.
  // A duration of 0 sets the factor at once, so the logo too is at one half after a second.
  ui->logo->CrossFadeAlpha(1, 0);  // as the ending leaves the makers' logo
  this->ClearTrace();
  ui->CreditsFadeOut();
  for (auto* l : {ui->startOver2, ui->quit, ui->dunlark2}) EXPECT_FALSE(this->Interactable(l));
  EXPECT_EQ(this->NewEvents("sequence-start", "name"), std::vector<std::string>{"CreditsFadeOut2"});
  // Half of the two-second fade, so each listed graphic should stand at 1 - 1/2 = 0.5.
  this->Advance(1);
  std::vector<engine::Graphic*> fading{
      ui->logo,           ui->qebcredits,     ui->finalLogo,     ui->marnteam, ui->basedOn,
      ui->creditstext,    ui->quit,           ui->cast,          ui->dunlark2, ui->startOver2,
      ui->specialThanks1, ui->specialThanks2, this->ShadeImage()};
  // The branch is dropped when compiled for UIController3, so that class need not have a thankYou
  // member.
  if constexpr (!overlay_test::OverlayWorld<TypeParam>::kVariant) fading.push_back(ui->thankYou);
  for (auto* g : fading) {
    SCOPED_TRACE(g->Object().name);
    EXPECT_NEAR(g->FadeFactor(), 0.5f, 1e-4);
  }
  EXPECT_FLOAT_EQ(ui->qeb->FadeFactor(), 1);  // not in the list
  EXPECT_TRUE(ui->credits->ActiveSelf());
  // Brings the total to one frame short of two seconds. The objects must stay active until then,
  // or they would vanish before they are fully faded.
  this->Advance(1 - kDt);
  EXPECT_TRUE(ui->shade->ActiveSelf());
  this->te.Step();
  EXPECT_FALSE(ui->creditsMove);
  for (engine::SceneObject* o : {&ui->startOver2->Object(), &ui->quit->Object(), ui->shade,
                                 &ui->dunlark2->Object(), ui->credits, &ui->logo->Object()}) {
    SCOPED_TRACE(o->name);
    EXPECT_FALSE(o->ActiveSelf());
  }
  // Back from 900 and beyond to the start height, so the next showing begins from the same place.
  // The other two coordinates are checked because a reset that wrote the whole vector could lose
  // them.
  EXPECT_FLOAT_EQ(ui->credits->localPosition.y, -173);
  EXPECT_FLOAT_EQ(ui->credits->localPosition.x, 5);
  EXPECT_FLOAT_EQ(ui->credits->localPosition.z, 2);
  EXPECT_TRUE(ui->onMainMenu);
}

// --- the debug key and the buttons' operations ---

TYPED_TEST(OverlayCommon, KeyZeroStartsTheEndingOnlyInDebugMode) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug);
    overlay_test::OverlayWorld<TypeParam> w;
    // Escape starts out allowed, so a false value afterwards shows that the ending took it away.
    w.BuildAndStart({.debug = debug, .canPressEsc = true});
    w.te.Input().PressKey(engine::Key::Alpha0);
    w.te.Step();
    // Released before the next frame, so that frame sees Alpha1 alone. Exactly one ShowLogo is
    // expected over both frames.
    w.te.Input().ReleaseKey(engine::Key::Alpha0);
    w.te.Input().PressKey(engine::Key::Alpha1);  // other keys do nothing
    w.te.Step();
    EXPECT_EQ(w.Events("sequence-start", "name"),
              debug ? std::vector<std::string>{"ShowLogo"} : std::vector<std::string>{});
    EXPECT_EQ(w.menu->canPressEsc, !debug);  // the ending closes the escape menu
  }
}

TYPED_TEST(OverlayCommon, TheScenesButtonsReachShowCreditsCreditsFadeOutAndTwitter) {
  struct Case {
    const char* action;
    // Twitter starts no sequence, so its row is recognised by the empty string and judged by the
    // log instead.
    const char* sequence;  // started by it, or ""
  } cases[] = {{"ShowCredits", "ShowLogo"}, {"CreditsFadeOut", "CreditsFadeOut2"}, {"Twitter", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    overlay_test::OverlayWorld<TypeParam> w;
    w.BuildAndStart();
    testing_support::LogCapture log;
    auto* button = w.te.GetScene().template AddComponent<engine::Button>(
        w.te.GetScene().CreateObject("Button"));
    button->onClickObject = &w.ui->Object();
    button->onClickComponent = this->TypeName();
    button->onClickAction = c.action;
    button->Click();
    EXPECT_EQ(button->Clicks(), 1);
    // Catches a name the button could not resolve, which a click count of 1 does not rule out.
    EXPECT_FALSE(log.Contains("no operation"));
    if (*c.sequence) {
      EXPECT_EQ(w.Events("sequence-start", "name"), std::vector<std::string>{c.sequence});
    } else
      EXPECT_TRUE(log.Contains("socialPageUrl"));  // the fixture scene has no address
  }
}

// --- the social page ---

class RecordingPlatform : public engine::Platform {
 public:
  // Keeps a plain pointer and owns nothing. Each test declares the vector before the engine, so
  // the vector is destroyed after the platform that writes to it.
  explicit RecordingPlatform(std::vector<std::string>* opened) : opened_(opened) {}
  // Reports success without starting a browser, so the caller goes on as if the page had opened.
  bool OpenUrl(const std::string& url) override {
    opened_->push_back(url);
    return true;
  }

 private:
  std::vector<std::string>* opened_;
};

TYPED_TEST(OverlayCommon, TwitterOpensTheScenesWebAddressAndNothingElse) {
  struct Case {
    const char* setting;  // nullptr: the scene has none
    bool opened;
    const char* logged;
  } cases[] = {
      {"https://example.org/ourstudio", true, "opening https://example.org/ourstudio"},
      {"http://example.org/ourstudio", false, "refused"},
      {"file:///etc/passwd", false, "refused"},
      {"javascript:alert(1)", false, "refused"},
      {"https://example.org/a b", false, "refused"},
      {"https:///etc/passwd", false, "no host"},
      {"https://", false, "no host"},
      {"https://user@example.org/", false, "not a host name"},
      {"https://example..org/", false, "not a host name"},
      {"https://example.org:99999/", false, "port"},
      {"https://example.org:8443/ourstudio?x=1#top", true, "opening"},
      {"", false, "socialPageUrl"},
      {nullptr, false, "socialPageUrl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(no setting)");
    std::vector<std::string> opened;
    // A new engine for each row, because Twitter opens a page at most once a second and an earlier
    // row's page could otherwise hold back this one.
    engine::Engine e(std::make_unique<RecordingPlatform>(&opened));
    e.SetScene(std::make_unique<engine::Scene>(&e, "1"));
    engine::Scene& scene = *e.CurrentScene();
    // A null row leaves the key out altogether, while the empty string stores it without a value.
    // Both must end in the same message.
    if (c.setting) scene.settings["socialPageUrl"] = c.setting;
    auto* ui = scene.AddComponent<TypeParam>(scene.CreateObject("Overlay"));
    testing_support::LogCapture log;
    {
      // Marks a player's press for as long as it lives. The inner block ends it right after the
      // call; without it Twitter would open nothing, as the next test shows.
      engine::Engine::PlayerPress press(e);
      ui->Twitter();
    }
    // The address must arrive exactly as the scene wrote it, with port, query and fragment intact.
    EXPECT_EQ(opened, c.opened ? std::vector<std::string>{c.setting} : std::vector<std::string>{});
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(log.Lines().size(), 1u);
  }
}

// Scene data that calls the operation on its own (a trigger, a timer) opens nothing, and a
// burst of presses opens the page once.
TYPED_TEST(OverlayCommon, TwitterOpensThePageOnlyOnAPressAndOnceASecond) {
  std::vector<std::string> opened;
  engine::Engine e(std::make_unique<RecordingPlatform>(&opened));
  e.SetScene(std::make_unique<engine::Scene>(&e, "1"));
  engine::Scene& scene = *e.CurrentScene();
  scene.settings["socialPageUrl"] = "https://example.org/ourstudio";
  auto* ui = scene.AddComponent<TypeParam>(scene.CreateObject("Overlay"));
  testing_support::LogCapture log;
  // No press is in progress here. The refused call must not use up the one opening a second allows
  // either, since the first press in the loop still has to open the page.
  ui->Twitter();
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(log.Contains("presses a button"));
  // No frame runs between the presses, so all five fall close together: the first opens the page
  // and the other four are turned away.
  for (int i = 0; i < 5; ++i) {
    engine::Engine::PlayerPress press(e);
    ui->Twitter();
  }
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_TRUE(log.Contains("within a second"));
}

}  // namespace
