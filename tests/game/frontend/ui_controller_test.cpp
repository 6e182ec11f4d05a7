// The game scene's overlay controller: the frame rate, the opening's timeline, the ending's
// timeline with the music check, and the credits roll under the wheel and touch.

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/frontend/overlay_fixture.h"

namespace {

using overlay_test::kDt;
using overlay_test::Options;
using World = overlay_test::OverlayWorld<game::UIController>;

using Moment = overlay_test::Moment<World>;

void Play(World& w, const std::vector<Moment>& timeline) {
  overlay_test::PlayTimeline(w, timeline);
}

TEST(UIControllerCreation, SetsTheTargetFrameRateTo60) {
  World w;
  w.te.GetEngine().Time().targetFrameRate = 30;
  // Build wakes the scene without stepping a frame, so this shows that the rate is set on waking
  // and not in the first frame.
  w.Build();
  EXPECT_EQ(w.te.GetEngine().Time().targetFrameRate, 60);
}

// --- the opening ---

void OpeningState(World& w, bool pointer, bool shade, float shadeAlpha, bool intro,
                  float introAlpha, bool notice, float noticeAlpha) {
  EXPECT_EQ(w.te.GetEngine().PointerVisible(), pointer);
  EXPECT_EQ(w.ui->shade->ActiveSelf(), shade);
  EXPECT_NEAR(w.ShadeImage()->FadeFactor(), shadeAlpha, 1e-4);
  EXPECT_EQ(w.Shown(w.ui->introLogo), intro);
  EXPECT_NEAR(w.ui->introLogo->FadeFactor(), introAlpha, 1e-4);
  EXPECT_NEAR(w.ui->version->FadeFactor(), introAlpha, 1e-4);  // fades with the intro logo
  // The notice's picture and text share one alpha here but not one switch: the text goes off at
  // 16.5 s and the picture at 18.5 s, so the caller checks the text's switch apart.
  EXPECT_EQ(w.Shown(w.ui->audioDisclaimerImage), notice);
  EXPECT_NEAR(w.ui->audioDisclaimerImage->FadeFactor(), noticeAlpha, 1e-4);
  EXPECT_NEAR(w.ui->audioDisclaimer->FadeFactor(), noticeAlpha, 1e-4);
}

TEST(UIControllerOpening, PlaysTheIntroLogoAndTheSoundNoticeOverTheMainMenuFor18AndAHalfSeconds) {
  World w;
  w.BuildAndStart({.onMainMenu = false});
  EXPECT_TRUE(w.ui->onMainMenu);
  EXPECT_EQ(w.Events("sequence-start", "name"), std::vector<std::string>{"IntroLogo"});
  auto text = [](World& x) { return x.Shown(x.ui->audioDisclaimer); };
  // The fades follow one another. The logo and version go from 5 s over 3 s (a half at 6.5); the
  // notice comes in from 8.5 over 1 s (a half at 9) and goes from 13 over 2 s (a half at 14); the
  // shade goes from 16.5 over 2 s, leaving (1/64) / 2 = 1/128 one frame before 18.5.
  Play(w, {
              {0,
               [&](World& x) {
                 OpeningState(x, false, true, 1, true, 1, true, 0);
                 EXPECT_TRUE(text(x));
               }},
              {5 - kDt, [](World& x) { OpeningState(x, false, true, 1, true, 1, true, 0); }},
              {6.5, [](World& x) { OpeningState(x, false, true, 1, true, 0.5f, true, 0); }},
              {8.5 - kDt, [](World& x) { OpeningState(x, false, true, 1, true, 0, true, 0); }},
              {9, [](World& x) { OpeningState(x, false, true, 1, true, 0, true, 0.5f); }},
              {13 - kDt, [](World& x) { OpeningState(x, false, true, 1, true, 0, true, 1); }},
              {14, [](World& x) { OpeningState(x, false, true, 1, true, 0, true, 0.5f); }},
              {16.5 - kDt,
               [&](World& x) {
                 OpeningState(x, false, true, 1, true, 0, true, 0);
                 EXPECT_TRUE(text(x));
               }},
              // The notice's text goes; its picture stays until the end.
              {16.5,
               [&](World& x) {
                 OpeningState(x, false, true, 1, true, 0, true, 0);
                 EXPECT_FALSE(text(x));
               }},
              {17.5, [](World& x) { OpeningState(x, false, true, 0.5f, true, 0, true, 0); }},
              {18.5 - kDt,
               [](World& x) { OpeningState(x, false, true, 1.0f / 128, true, 0, true, 0); }},
              {18.5,
               [&](World& x) {
                 OpeningState(x, true, false, 1, false, 0, false, 0);
                 EXPECT_FALSE(text(x));
               }},
          });
  EXPECT_TRUE(w.ui->onMainMenu);
}

// --- the ending ---

std::vector<Moment> EndingTimeline(bool fromMainMenu) {
  const float shadeIn = fromMainMenu ? 0.0f : 1.0f;  // from the main menu the shade fades in
  // The credits buttons change together but in stages: shown at 16 s while still transparent,
  // faded in until 19 s, and only then interactable.
  auto creditsButtons = [](World& w, bool shown, float alpha, bool interactable) {
    for (auto* l : {w.ui->dunlark2, w.ui->quit, w.ui->startOver2}) {
      SCOPED_TRACE(l->Object().name);
      EXPECT_EQ(w.Shown(l), shown);
      EXPECT_NEAR(l->FadeFactor(), alpha, 1e-4);
      EXPECT_EQ(World::Interactable(l), interactable);
    }
  };
  return {
      {0,
       [=](World& w) {
         EXPECT_FALSE(w.menu->canPressEsc);
         EXPECT_TRUE(w.ui->shade->ActiveSelf());
         EXPECT_FLOAT_EQ(w.ShadeImage()->FadeFactor(), shadeIn);
         EXPECT_TRUE(w.ui->finalTitle->ActiveSelf());
         // What the ending fades in later must start transparent, including what sits under the
         // makers' logo and the credits, which are still switched off. Otherwise it would show at
         // full strength as soon as its parent is switched on.
         for (engine::Graphic* g : std::vector<engine::Graphic*>{
                  w.ui->logo, w.ui->qeb, w.ui->qebcredits, w.ui->finalLogo, w.ui->marnteam,
                  w.ui->basedOn, w.ui->creditstext, w.ui->quit, w.ui->cast, w.ui->dunlark2,
                  w.ui->startOver2, w.ui->specialThanks1, w.ui->specialThanks2, w.ui->thankYou})
           EXPECT_FLOAT_EQ(g->FadeFactor(), 0) << g->Object().name;
       }},
      {1,
       [=](World& w) {
         EXPECT_NEAR(w.ShadeImage()->FadeFactor(), fromMainMenu ? 0.5f : 1.0f, 1e-4);
       }},
      {1.5, [](World& w) { EXPECT_NEAR(w.ui->finalLogo->FadeFactor(), 0.5f, 1e-4); }},
      {5 - kDt, [](World& w) { EXPECT_FLOAT_EQ(w.ui->finalLogo->FadeFactor(), 1); }},
      {6, [](World& w) { EXPECT_NEAR(w.ui->finalLogo->FadeFactor(), 0.5f, 1e-4); }},
      {8 - kDt,
       [](World& w) {
         EXPECT_TRUE(w.ui->finalTitle->ActiveSelf());
         EXPECT_FALSE(w.Shown(w.ui->logo));
       }},
      {8,
       [](World& w) {
         EXPECT_FALSE(w.ui->finalTitle->ActiveSelf());
         EXPECT_TRUE(w.Shown(w.ui->logo));
       }},
      {9.5,
       [](World& w) {
         for (engine::Graphic* g :
              std::vector<engine::Graphic*>{w.ui->logo, w.ui->qeb, w.ui->qebcredits})
           EXPECT_NEAR(g->FadeFactor(), 0.5f, 1e-4) << g->Object().name;
       }},
      {13 - kDt, [](World& w) { EXPECT_FLOAT_EQ(w.ui->qeb->FadeFactor(), 1); }},
      {14, [](World& w) { EXPECT_NEAR(w.ui->qebcredits->FadeFactor(), 0.5f, 1e-4); }},
      {16 - kDt,
       [=](World& w) {
         EXPECT_TRUE(w.Shown(w.ui->logo));
         EXPECT_FALSE(w.ui->credits->ActiveSelf());
         creditsButtons(w, false, 0, false);
       }},
      {16,
       [=](World& w) {
         EXPECT_FALSE(w.Shown(w.ui->logo));
         EXPECT_TRUE(w.ui->credits->ActiveSelf());
         creditsButtons(w, true, 0, false);
       }},
      {17.5,
       [=](World& w) {
         // The credits take 3 s from 16 s, so 17.5 is the half, and the last frame before 19 has 1
         // - (1/64) / 3 = 191/192 of the full alpha, with the buttons still not interactable.
         creditsButtons(w, true, 0.5f, false);
         for (engine::Graphic* g : std::vector<engine::Graphic*>{
                  w.ui->marnteam, w.ui->basedOn, w.ui->cast, w.ui->creditstext,
                  w.ui->specialThanks1, w.ui->specialThanks2, w.ui->thankYou})
           EXPECT_NEAR(g->FadeFactor(), 0.5f, 1e-4) << g->Object().name;
       }},
      {19 - kDt, [=](World& w) { creditsButtons(w, true, 1 - kDt / 3, false); }},
      {19,
       [=](World& w) {
         creditsButtons(w, true, 1, true);
         // The roll waits 0.3 s longer. The next moments are given as frame numbers because 19.3 *
         // 64 is 1235.2, which PlayTimeline would cut to frame 1235, one too early for the change.
         EXPECT_FALSE(w.ui->creditsMove);
       }},
      // 0.3 s later, in the first frame that ends at or after 19.3 s (frame 1236).
      {1235 * kDt, [](World& w) { EXPECT_FALSE(w.ui->creditsMove); }},
      {1236 * kDt, [](World& w) { EXPECT_TRUE(w.ui->creditsMove); }},
  };
}

TEST(UIControllerEnding, ShowsTheFinalTitleTheMakersLogoAndThenRollsTheCredits) {
  for (bool fromMainMenu : {true, false}) {
    SCOPED_TRACE(fromMainMenu ? "from the main menu" : "after the story");
    World w;
    w.BuildAndStart({.onMainMenu = fromMainMenu, .canPressEsc = true});
    w.ui->onMainMenu = fromMainMenu;  // no opening either way
    w.ClearTrace();
    w.ui->ShowCredits();
    EXPECT_EQ(w.NewEvents("sequence-start", "name"), std::vector<std::string>{"ShowLogo"});
    Play(w, EndingTimeline(fromMainMenu));
    // The roll starts from the bottom with the next frame.
    EXPECT_FLOAT_EQ(w.ui->credits->localPosition.y, overlay_test::kCreditsStartY);
    w.te.Step();
    EXPECT_GT(w.ui->credits->localPosition.y, overlay_test::kCreditsStartY);
  }
}

TEST(UIControllerEnding, MusicThatHadFadedOutStartsAgainFromTheFirstPartAtAQuarterVolume) {
  // The volume alone decides: exactly 0 restarts the music whether or not the source still plays,
  // while 0.001 does not count as faded out and leaves the source as it was.
  struct Case {
    const char* name;
    float volume;
    bool playing;  // part 2 plays on the main source
    bool restarted;
  } cases[] = {
      {"faded out", 0, true, true},
      {"faded out and stopped", 0, false, true},
      {"nearly faded out", 0.001f, true, false},
      {"still playing", 0.6f, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.BuildAndStart();
    engine::AudioSource* source = w.music->audioSource;
    source->clip = w.music->part2;
    if (c.playing) source->Play();
    source->SetVolume(c.volume);
    w.ui->ShowCredits();
    // This stops on the last frame before 16 s, when the makers' logo gives way to the credits.
    // The clip has to be unchanged here and replaced by the single step that follows, which pins
    // the music check to that frame.
    w.Advance(16 - kDt);
    EXPECT_EQ(source->clip, w.music->part2);
    w.te.Step();
    if (c.restarted) {
      EXPECT_EQ(source->clip, w.music->part1);
      EXPECT_TRUE(source->loop);
      EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
      EXPECT_TRUE(source->IsPlaying());
    } else {
      EXPECT_EQ(source->clip, w.music->part2);
      EXPECT_FALSE(source->loop);
      EXPECT_FLOAT_EQ(source->Volume(), c.volume);
      EXPECT_EQ(source->IsPlaying(), c.playing);
    }
  }
}

TEST(UIControllerEnding, AnEndingStartedTwiceRunsBothSideBySide) {
  World w;
  w.BuildAndStart({.debug = true});
  w.ui->ShowCredits();
  w.Advance(2);
  w.ui->ShowCredits();
  EXPECT_EQ(w.Events("sequence-start", "name"), (std::vector<std::string>{"ShowLogo", "ShowLogo"}));
  // Advance rounds 19.3 s to 1235 frames. The first ending has then run 128 + 1235 = 1363 frames,
  // past the 1236 it needs to start the roll, while the second is still one frame short. So it is
  // the first that has set creditsMove, and the second start did not cancel it.
  w.Advance(19.3);
  EXPECT_TRUE(w.ui->creditsMove);
}

// --- the credits roll ---

// Per frame at 1/64 s the drift moves the roll 0.2 / 64 world units, 0.3125 in its local
// units at the canvas scale; a push moves it 0.2 world units, 20 local units.
constexpr float kDrift = 0.3125f;
constexpr float kPush = 20;
// A finger carries the roll with it: at 1280x720 one window pixel is 1.5 canvas pixels,
// so a finger moved 10 px moves the roll 15 local units (and the drift waits meanwhile).
constexpr float kFinger10Px = 15;

// The order matters: IsDrag takes DragDown and everything after it for a drag, so a new wheel push
// belongs before DragDown and a new drag after it.
enum class Push {
  None,
  WheelUp,
  WheelDown,
  SmallWheel,
  DragDown,
  DragRight,
  DragUp,
  DragSlightlyDown
};

// Queues one input for the next step. The drags are absolute positions of finger 1, meant as moves
// from {500, 500}, so the caller must have put it down there first, and giving the same drag again
// moves it no further. Window y grows upwards: 490 is a drag down.
void Give(World& w, Push p) {
  auto& in = w.te.Input();
  switch (p) {
    case Push::None:
      break;
    case Push::WheelUp:
      in.ScrollWheel(1);
      break;
    case Push::WheelDown:
      in.ScrollWheel(-1);
      break;
    case Push::SmallWheel:
      in.ScrollWheel(0.01f);
      break;
    case Push::DragDown:
      in.TouchMove(1, {500, 490});
      break;
    case Push::DragRight:
      in.TouchMove(1, {510, 500});
      break;
    case Push::DragUp:
      in.TouchMove(1, {500, 510});
      break;
    case Push::DragSlightlyDown:
      in.TouchMove(1, {500, 499.7f});
      break;
  }
}

bool IsDrag(Push p) { return p >= Push::DragDown; }

TEST(UIControllerCredits, TheRollDriftsUpAndIsPushedBackAndForthWithinItsEnds) {
  // The positions are the credits' local y, which stays within -173 and 1900. The wheel adds to
  // the drift, e.g. 500 + 0.3125 - 20 = 480.3125, while a finger replaces it: 500 - 15 = 485. What
  // would pass an end is cut to it: 1899.9 + 0.3125 gives 1900, and -160 - 15 gives -173.
  struct Case {
    const char* name;
    float from;
    Push push;
    float to;  // after one frame
  } cases[] = {
      {"drift", 0, Push::None, kDrift},
      {"the drift stops at the top", 1900, Push::None, 1900},
      {"the drift ends at the top, not past it", 1899.9f, Push::None, 1900},
      {"wheel up pushes back", 500, Push::WheelUp, 500 + kDrift - kPush},
      {"wheel down pushes forward", 500, Push::WheelDown, 500 + kDrift + kPush},
      {"a wheel movement of 0.01 is too small", 500, Push::SmallWheel, 500 + kDrift},
      {"a finger dragged down carries the roll down with it", 500, Push::DragDown,
       500 - kFinger10Px},
      {"a finger dragged up carries the roll up with it", 500, Push::DragUp, 500 + kFinger10Px},
      {"a finger dragged sideways holds the roll still", 500, Push::DragRight, 500},
      {"a finger moved 0.3 px moves the roll as far", 500, Push::DragSlightlyDown, 500 - 0.45f},
      {"back stops at the bottom", -173, Push::WheelUp, -173},
      {"a finger near the bottom stops at the bottom", -160, Push::DragDown, -173},
      {"forward near the top ends at the top", 1890, Push::WheelDown, 1900},
      {"a finger at the top stops at the top", 1900, Push::DragUp, 1900},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.BuildAndStart();
    w.ui->credits->SetActive(true);
    if (IsDrag(c.push)) {
      w.te.Input().TouchDown(1, {500, 500});
      // The finger is down for a frame before it moves, so the move is measured from {500, 500}.
      // creditsMove is still false, so this frame doesn't shift the roll, and the start position
      // is set only after it.
      w.te.Step();
    }
    w.ui->credits->localPosition.y = c.from;
    w.ui->creditsMove = true;
    Give(w, c.push);
    w.te.Step();
    EXPECT_NEAR(w.ui->credits->localPosition.y, c.to, 1e-2);
    EXPECT_NEAR(w.ui->credits->localPosition.x, 5, 1e-3);
  }
}

TEST(UIControllerCredits, NoAmountOfPushingCarriesTheRollPastItsEnds) {
  for (Push p : {Push::WheelUp, Push::WheelDown, Push::DragDown, Push::DragUp}) {
    SCOPED_TRACE(static_cast<int>(p));
    World w;
    w.BuildAndStart();
    w.ui->credits->SetActive(true);
    w.ui->credits->localPosition.y = 800;
    w.ui->creditsMove = true;
    if (IsDrag(p)) w.te.Input().TouchDown(1, {500, 500});
    w.te.Step();
    // Both extremes are updated after every frame, so a roll that passes an end and is pulled back
    // a frame later still fails.
    float lowest = 800, highest = 800;
    // 200 frames are far more than needed: a drag moves the roll 15 units a frame, so the 973 from
    // 800 down to -173 take about 65 frames and the 1100 up to 1900 about 74. The rest push
    // against the end.
    for (int i = 0; i < 200; ++i) {
      // Drags go one way, 10 px a frame, from wherever the finger is.
      engine::Vec2 at = IsDrag(p) ? w.te.Input().GetTouch(0).position : engine::Vec2{};
      // Each drag starts from the finger's last position, because Give's fixed targets would move
      // it only once. The finger goes on beyond the window's 720 pixels and the roll has to keep
      // following: after 50 frames down the finger is at y 0 and the roll still near 50.
      if (p == Push::DragDown)
        w.te.Input().TouchMove(1, {at.x, at.y - 10});
      else if (p == Push::DragUp)
        w.te.Input().TouchMove(1, {at.x, at.y + 10});
      else
        Give(w, p);
      w.te.Step();
      lowest = std::min(lowest, w.ui->credits->localPosition.y);
      highest = std::max(highest, w.ui->credits->localPosition.y);
    }
    EXPECT_GE(lowest, -173);
    EXPECT_LE(highest, 1900);
    bool back = p == Push::WheelUp || p == Push::DragDown;
    EXPECT_FLOAT_EQ(w.ui->credits->localPosition.y, back ? -173 : 1900);
  }
}

TEST(UIControllerCredits, TheRollStaysStillUntilItStartsAndAfterTheDriftReachesTheTop) {
  World w;
  w.BuildAndStart();
  w.ui->credits->SetActive(true);
  // With creditsMove false, neither this push nor 64 frames of drift may move the roll. The wheel
  // is turned to push forward, away from the bottom where the roll stands, so the lower end can't
  // hide a push that was applied.
  w.te.Input().ScrollWheel(-1);
  w.Advance(1);
  EXPECT_FLOAT_EQ(w.ui->credits->localPosition.y, -173);  // creditsMove is still false
  w.ui->creditsMove = true;
  w.ui->credits->localPosition.y = 1880;
  // The 20 units to the top take 1 s, 64 frames of 0.3125; the other 2 s show that the roll is
  // held there.
  w.Advance(3);  // 20 local units a second
  EXPECT_FLOAT_EQ(w.ui->credits->localPosition.y, 1900);
}

}  // namespace
