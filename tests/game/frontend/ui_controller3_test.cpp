// The promotional scene's overlay controller: no frame rate of its own, the shorter opening,
// and the ending on the promotional screen with the credits never moving.

#include <string>
#include <vector>

#include "tests/game/frontend/overlay_fixture.h"

namespace {

using overlay_test::kDt;
using overlay_test::Options;
using World = overlay_test::OverlayWorld<game::UIController3>;

using Moment = overlay_test::Moment<World>;

// Times count from the frame the world stands at when this is called, and each moment steps only
// the frames since the one before it, so the list must be in ascending order. 5 - kDt is frame
// 319, the last one before frame 320 at 5 s.
void Play(World& w, const std::vector<Moment>& timeline) {
  overlay_test::PlayTimeline(w, timeline);
}

// The rate is set before the scene is built, so a write while it wakes or in its first frame would
// show up as a value other than 30.
TEST(UIController3Creation, LeavesTheFrameRateAlone) {
  World w;
  w.te.GetEngine().Time().targetFrameRate = 30;
  w.BuildAndStart();
  EXPECT_EQ(w.te.GetEngine().Time().targetFrameRate, 30);
}

void OpeningState(World& w, bool pointer, bool shade, float shadeAlpha, float introAlpha) {
  EXPECT_EQ(w.te.GetEngine().PointerVisible(), pointer);
  EXPECT_EQ(w.ui->shade->ActiveSelf(), shade);
  EXPECT_NEAR(w.ShadeImage()->FadeFactor(), shadeAlpha, 1e-4);
  EXPECT_TRUE(w.Shown(w.ui->introLogo));  // it stays switched on, at alpha 0 in the end
  EXPECT_NEAR(w.ui->introLogo->FadeFactor(), introAlpha, 1e-4);
}

TEST(UIController3Opening, ShowsTheIntroLogoForTwelveSecondsWithoutASoundNotice) {
  World w;
  // Starting with onMainMenu false makes the opening run; by the end of the first frame the
  // controller has set it to true itself.
  w.BuildAndStart({.onMainMenu = false});
  EXPECT_TRUE(w.ui->onMainMenu);
  EXPECT_EQ(w.Events("sequence-start", "name"), std::vector<std::string>{"IntroLogo"});
  // The logo holds for 5 s and is half gone at 6.5, in step with a 3 s fade. The shade goes over
  // the 2 s from 10 to 12, so one frame before the end (1/64) / 2 = 1/128 of it is left. At 12 it
  // is switched off with its alpha back at 1, and the pointer returns.
  Play(w, {
              {0, [](World& x) { OpeningState(x, false, true, 1, 1); }},
              {5 - kDt, [](World& x) { OpeningState(x, false, true, 1, 1); }},
              {6.5, [](World& x) { OpeningState(x, false, true, 1, 0.5f); }},
              {10 - kDt, [](World& x) { OpeningState(x, false, true, 1, 0); }},
              {11, [](World& x) { OpeningState(x, false, true, 0.5f, 0); }},
              {12 - kDt, [](World& x) { OpeningState(x, false, true, 1.0f / 128, 0); }},
              {12, [](World& x) { OpeningState(x, true, false, 1, 0); }},
              {20, [](World& x) { OpeningState(x, true, false, 1, 0); }},
          });
}

std::vector<Moment> EndingTimeline(bool fromMainMenu) {
  auto promo = [](World& w, float alpha) {
    for (engine::Graphic* g :
         std::vector<engine::Graphic*>{w.ui->promoComing, w.ui->promoTwitter, w.ui->promoSteam,
                                       w.ui->promoItchio, w.ui->promoAndroid})
      EXPECT_NEAR(g->FadeFactor(), alpha, 1e-4) << g->Object().name;
  };
  // The checks run after this function has returned, so they capture promo and fromMainMenu by
  // value; references to these locals would dangle by then.
  return {
      {0,
       [=](World& w) {
         EXPECT_FALSE(w.menu->canPressEsc);
         EXPECT_TRUE(w.ui->shade->ActiveSelf());
         EXPECT_FLOAT_EQ(w.ShadeImage()->FadeFactor(), fromMainMenu ? 0 : 1);
         EXPECT_FALSE(w.ui->finalTitle->ActiveSelf());
         for (engine::Graphic* g : std::vector<engine::Graphic*>{
                  w.ui->logo, w.ui->qeb, w.ui->qebcredits, w.ui->finalLogo, w.ui->marnteam,
                  w.ui->basedOn, w.ui->creditstext, w.ui->quit, w.ui->cast, w.ui->dunlark2,
                  w.ui->startOver2})
           EXPECT_FLOAT_EQ(g->FadeFactor(), 0) << g->Object().name;
       }},
      {1,
       [=](World& w) {
         EXPECT_NEAR(w.ShadeImage()->FadeFactor(), fromMainMenu ? 0.5f : 1.0f, 1e-4);
       }},
      {5 - kDt, [](World& w) { EXPECT_FALSE(w.ui->finalTitle->ActiveSelf()); }},
      {5,
       [=](World& w) {
         EXPECT_TRUE(w.ui->finalTitle->ActiveSelf());
         EXPECT_FLOAT_EQ(w.ui->specialThanks1->FadeFactor(), 0);
         EXPECT_FLOAT_EQ(w.ui->specialThanks2->FadeFactor(), 0);
         // The store pictures must already be transparent while their parent is off: it is
         // switched on at 10 s but they fade in only from 12.5 s, and would otherwise show at
         // once.
         promo(w, 0);
       }},
      {6.5, [](World& w) { EXPECT_NEAR(w.ui->finalLogo->FadeFactor(), 0.5f, 1e-4); }},
      {10 - kDt, [](World& w) { EXPECT_FALSE(w.ui->promoStores->ActiveSelf()); }},
      {10, [](World& w) { EXPECT_TRUE(w.ui->promoStores->ActiveSelf()); }},
      {11, [](World& w) { EXPECT_NEAR(w.ui->finalLogo->FadeFactor(), 0.5f, 1e-4); }},
      {12.5 - kDt, [=](World& w) { promo(w, 0); }},
      {14, [=](World& w) { promo(w, 0.5f); }},
      {15.5, [=](World& w) { promo(w, 1); }},
      // The final title stays on beneath the promotion; no makers' logo, no credits.
      {40,
       [=](World& w) {
         promo(w, 1);
         EXPECT_TRUE(w.ui->finalTitle->ActiveSelf());
         EXPECT_FLOAT_EQ(w.ui->finalLogo->FadeFactor(), 0);
         EXPECT_FALSE(w.Shown(w.ui->logo));
         EXPECT_FLOAT_EQ(w.ui->qeb->FadeFactor(), 0);
         EXPECT_FALSE(w.ui->credits->ActiveSelf());
         EXPECT_FALSE(w.ui->creditsMove);
         EXPECT_FALSE(World::Interactable(w.ui->startOver2));
       }},
  };
}

TEST(UIController3Ending, EndsOnThePromotionalScreenBeneathWhichTheFinalTitleStays) {
  for (bool fromMainMenu : {true, false}) {
    SCOPED_TRACE(fromMainMenu ? "from the main menu" : "after the story");
    World w;
    // Esc is allowed at first so that the check at 0 s proves the ending forbids it. The default
    // onMainMenu of true keeps the opening from running beside the ending; the value under test is
    // set afterwards.
    w.BuildAndStart({.canPressEsc = true});
    w.ui->onMainMenu = fromMainMenu;
    w.ClearTrace();
    w.ui->ShowCredits();
    EXPECT_EQ(w.NewEvents("sequence-start", "name"), std::vector<std::string>{"ShowLogo"});
    Play(w, EndingTimeline(fromMainMenu));
  }
}

TEST(UIController3Ending, LeavesTheMusicAloneEvenWhenItHasFadedOut) {
  World w;
  w.BuildAndStart();
  w.music->audioSource->clip = w.music->part2;
  w.music->audioSource->SetVolume(0);
  w.ui->ShowCredits();
  // This runs well past 16 s, when UIController would restart the music from part 1 at this
  // volume.
  w.Advance(30);
  EXPECT_EQ(w.music->audioSource->clip, w.music->part2);
  EXPECT_FLOAT_EQ(w.music->audioSource->Volume(), 0);
}

TEST(UIController3Credits, TheCreditsNeverMove) {
  World w;
  w.BuildAndStart();
  w.ui->ShowCredits();
  w.Advance(20);
  w.ui->credits->SetActive(true);
  w.ui->creditsMove = true;  // even if something set it
  w.te.Input().TouchDown(1, {500, 500});
  w.te.Step();
  // For 64 frames the wheel and a dragged finger both push at the roll, which in UIController the
  // drift alone would move by 20 local units.
  for (int i = 0; i < 64; ++i) {
    w.te.Input().ScrollWheel(i % 2 ? 1.0f : -1.0f);
    w.te.Input().TouchMove(1, {500.0f + 10 * (i + 1), 500.0f - 10 * (i + 1)});
    w.te.Step();
  }
  EXPECT_FLOAT_EQ(w.ui->credits->localPosition.y, overlay_test::kCreditsStartY);
}

}  // namespace
