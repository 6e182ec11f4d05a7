// Skipping the opening: a press during the intro logo or the sound notice goes straight to
// the main menu's fade-in, and the game then stands exactly as after the whole opening.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/music_player.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/story/story_logic.h"
#include "tests/support/test_engine.h"

namespace {

// Everything of the menu, the overlays, the director and the music that the opening sets.
std::string State(testing_support::TestEngine& t) {
  // The state is written as text, so two runs are compared with one EXPECT_EQ and a mismatch shows
  // the very values that differ.
  engine::Scene& s = t.GetScene();
  std::ostringstream out;
  auto* ui = s.Find<game::UIController>();
  auto* menu = s.Find<game::MenuLogic>();
  auto* story = s.Find<game::StoryLogic>();
  auto* dialogue = s.Find<game::Dialogue>();
  auto* music = s.Find<game::MusicPlayer>();
  out << "onMainMenu " << ui->onMainMenu << " creditsMove " << ui->creditsMove << " canPressEsc "
      << menu->canPressEsc << " exitMenu " << menu->exitMenu->ActiveSelf() << " cog "
      << menu->cog->ActiveSelf() << " action " << story->actionComplete << "/"
      << story->postActionComplete << " script " << dialogue->scriptInProgress << " camera "
      << dialogue->currentCamera << " pointer " << t.GetEngine().PointerVisible() << "\n";
  // The clip may be null when no music is set, which is written as "none" so that the comparison
  // still works.
  out << "music " << (music->audioSource->clip ? music->audioSource->clip->Path() : "none")
      << " playing " << music->audioSource->IsPlaying() << " volume "
      << music->audioSource->Volume() << " loop " << music->audioSource->loop << "\n";
  for (const char* name :
       {"OverlayShade", "IntroLogo", "SoundNoticeImage", "SoundNotice", "VersionLabel", "MenuTitle",
        "BeginButton", "SocialButton", "CreditsButton", "QuitButton"}) {
    engine::SceneObject* o = s.FindObject(name);
    out << name << " active " << o->ActiveSelf();
    // Not every object in the list has a graphic or a button, so each part is written only where
    // it exists.
    if (auto* g = o->GetComponent<engine::Graphic>()) out << " fade " << g->FadeFactor();
    if (auto* b = o->GetComponent<engine::Button>()) out << " interactable " << b->interactable;
    out << "\n";
  }
  return out.str();
}

// Each run gets an engine of its own, with its clock at the start of the opening. Frames are not
// drawn, as only the state is compared.
std::unique_ptr<testing_support::TestEngine> Start() {
  auto t = std::make_unique<testing_support::TestEngine>(std::vector<std::string>{"all"});
  t->GetEngine().Config().drawFrames = false;
  t->GetEngine().LoadSceneNow("1");
  return t;
}

TEST(OpeningSkip, APressDuringTheLogoOrTheNoticeLeavesTheMenuAsTheWholeOpeningDoes) {
  auto full = Start();
  // The opening lasts 18.5 s and one more second lets it settle. The last check of the loop uses
  // the same 18.5.
  full->Run(18.5 + 1);
  const std::string expected = State(*full);
  // Makes sure the reference itself is past the opening; with the shade still up, the comparisons
  // below would be made against a half-finished menu.
  EXPECT_NE(expected.find("OverlayShade active 0"), std::string::npos) << expected;

  struct Case {
    const char* what;
    double pressAt;
  } cases[] = {{"during the logo", 1.0}, {"as the logo fades", 6.0}, {"during the notice", 11.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto t = Start();
    t->Run(c.pressAt);
    // The button is down for exactly one step, so the game sees a single press and no hold.
    t->Input().PressMouseButton(engine::kPrimaryButton);
    t->Step();
    t->Input().ReleaseMouseButton(engine::kPrimaryButton);
    // Half a second after the press the notice must be gone but the shade still lifting, which
    // shows that the skip goes to the fade-in and not past it.
    t->Run(0.5);
    auto* shade = t->GetScene().FindObject("OverlayShade");
    EXPECT_TRUE(shade->ActiveSelf()) << "the menu is fading in";
    EXPECT_FALSE(t->GetScene().FindObject("SoundNotice")->ActiveSelf());
    t->Run(2);
    EXPECT_EQ(State(*t), expected);
    // Even the latest press, at 11 s, ends near 13.5 s, so the matching state cannot come from the
    // opening simply having run its course.
    EXPECT_LT(t->Now(), 18.5) << "the opening was cut short";
  }
}

TEST(OpeningSkip, APressDuringTheMenusFadeInSkipsNothingMore) {
  auto t = Start();
  // Late enough that only the fade-in is left, yet before the opening's end at 18.5 s.
  t->Run(17.0);  // the shade is lifting
  t->Input().PressMouseButton(engine::kPrimaryButton);
  t->Step();
  t->Input().ReleaseMouseButton(engine::kPrimaryButton);
  bool skipped = false;
  // The trace is searched because a skip at this point could leave little to see in the scene; the
  // shade still being up is the second sign that the fade goes on.
  for (const auto& l : t->GetEngine().GetTrace().Lines())
    skipped = skipped || l.find("opening-skipped") != std::string::npos;
  EXPECT_FALSE(skipped);
  EXPECT_TRUE(t->GetScene().FindObject("OverlayShade")->ActiveSelf());
}

}  // namespace
