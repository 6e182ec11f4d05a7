// The ending looks the same whatever the player opened before it: the built-in mouse player
// plays the whole story after each of the menus and pauses a player may visit, and every
// graphic of the ending's overlays (the shade, the final title, the makers' logo, the
// credits) must stand as in a run that opened nothing, at the same moments of the ending.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay_hook.h"
#include "app/options.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/line_history.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/options_menu.h"
#include "game/frontend/ui_controller.h"
#include "tests/support/test_engine.h"

namespace {

using testing_support::TestEngine;

// Seconds into the ending: the shade coming over the last line, the final title, the
// makers' logo, the credits fading in, the roll.
constexpr double kBeats[] = {0.1, 1.0, 2.5, 6.0, 9.0, 11.0, 16.0, 18.0, 21.0, 24.0};

// What the overlays show at one moment: every canvas graphic drawn, by its path, with its
// alpha, and whether the shade is on.
struct Look {
  bool shadeOn = false;
  std::map<std::string, float> drawn;
};

std::string Describe(const Look& l) {
  std::ostringstream s;
  s << "shade " << (l.shadeOn ? "on" : "off");
  for (const auto& [path, a] : l.drawn) s << "\n  " << path << " " << a;
  return s.str();
}

Look Take(engine::Scene& scene) {
  Look l;
  auto* ui = scene.Find<game::UIController>();
  l.shadeOn = ui->shade->ActiveInHierarchy();
  for (engine::Graphic* g : scene.FindAll<engine::Graphic>())
    if (g->IsActiveAndEnabled() && g->OnCanvas() && g->DrawColor().a > 0.002f)
      l.drawn[g->Object().Path()] = g->DrawColor().a;
  return l;
}

bool Same(const Look& a, const Look& b) {
  if (a.shadeOn != b.shadeOn || a.drawn.size() != b.drawn.size()) return false;
  for (const auto& [path, alpha] : a.drawn) {
    auto it = b.drawn.find(path);
    if (it == b.drawn.end() || std::abs(it->second - alpha) > 0.01f) return false;
  }
  return true;
}

// Scene "1" from its first frame, played by the test's own hands first (the menus), then by
// the mouse player.
class StoryRun {
 public:
  StoryRun() : t({"all"}) {
    t.GetEngine().Config().drawFrames = false;
    t.GetEngine().GetTrace().KeepInMemory(true);
    t.GetEngine().LoadSceneNow("1");
  }

  engine::Scene& Scene() { return t.GetScene(); }
  game::UIController* Ui() { return Scene().Find<game::UIController>(); }
  game::MenuLogic* Menu() { return Scene().Find<game::MenuLogic>(); }

  // The main menu stands once the opening's shade has lifted.
  void UntilMainMenu() {
    ASSERT_TRUE(t.RunUntil([&] { return !Ui()->shade->ActiveSelf(); }, 30)) << "no main menu";
    t.Run(0.5);
  }

  // A line of the story is being typed.
  void UntilStoryLine() {
    auto* d = Scene().Find<game::Dialogue>();
    ASSERT_TRUE(PlayUntil([&] { return !d->finishedTyping; }, 60)) << "no line began";
    t.Run(0.5);
  }

  // The mouse player plays one frame at a time until cond holds.
  bool PlayUntil(const std::function<bool()>& cond, double maxSeconds) {
    if (!player) {
      app::Options o;
      o.autoplay = "mouse";
      o.loops = 1;
      player = app::MakeAutoplay(o, t.GetEngine());
    }
    const double end = t.Now() + maxSeconds;
    while (!cond()) {
      if (t.Now() >= end || player->Failed()) return false;
      player->BeforeFrame(t.GetEngine());
      t.Step();
    }
    return true;
  }

  // Plays the rest of the story and takes the overlays' look at each beat of the ending.
  std::vector<Look> PlayToTheEnding() {
    std::vector<Look> looks;
    size_t seen = t.GetEngine().GetTrace().Lines().size();
    auto begun = [&] {
      const auto& lines = t.GetEngine().GetTrace().Lines();
      for (; seen < lines.size(); ++seen)
        if (lines[seen].find("\"sequence-start\",\"name\":\"ShowLogo\"") != std::string::npos)
          return true;
      return false;
    };
    if (!PlayUntil(begun, 1200)) {
      ADD_FAILURE() << "the ending never began: " << (player ? player->Failure() : "");
      return looks;
    }
    const double start = t.Now();
    for (double beat : kBeats) {
      PlayUntil([&] { return t.Now() >= start + beat - 1e-6; }, 60);
      looks.push_back(Take(Scene()));
    }
    return looks;
  }

  TestEngine t;
  std::unique_ptr<app::AutoplayPlayer> player;
};

TEST(EndingAfterMenus, TheEndingLooksTheSameWhateverThePlayerOpenedBefore) {
  struct Path {
    const char* name;
    std::function<void(StoryRun&)> visit;
  };
  const std::vector<Path> paths = {
      {"nothing", [](StoryRun&) {}},
      {"the credits from the main menu",
       [](StoryRun& f) {
         f.UntilMainMenu();
         f.Ui()->ShowCredits();
         ASSERT_TRUE(f.t.RunUntil([&] { return f.Ui()->creditsMove; }, 40));
         f.t.Run(3);
         f.Ui()->CreditsFadeOut();
         f.t.Run(2.5);
       }},
      {"the options from the main menu",
       [](StoryRun& f) {
         f.UntilMainMenu();
         auto* options = f.Scene().Find<game::OptionsMenu>();
         options->Open();
         f.t.Run(1.5);
         options->Close();
         f.t.Run(1.5);
       }},
      {"the history during the story",
       [](StoryRun& f) {
         f.UntilStoryLine();
         auto* history = f.Scene().Find<game::LineHistory>();
         history->Open();
         f.t.Run(1.5);
         history->Close();
         f.t.Run(0.5);
       }},
      {"the escape menu during the story",
       [](StoryRun& f) {
         f.UntilStoryLine();
         f.Menu()->EscapeMenuPress();
         f.t.Run(1.5);
         f.Menu()->EscapeMenuPress();
         f.t.Run(1.5);
       }},
      {"a paused window during the story",
       [](StoryRun& f) {
         f.UntilStoryLine();
         // Only a window's run pauses; the frames stay undrawn all the same.
         f.t.GetEngine().Config().headless = false;
         f.t.GetEngine().Pause("minimised");
         f.t.GetEngine().Config().headless = true;
         ASSERT_TRUE(f.t.GetEngine().Paused());
         f.t.Step(120);
         f.t.Input().PressMouseButton(engine::kPrimaryButton);
         f.t.Step();
         f.t.Input().ReleaseMouseButton(engine::kPrimaryButton);
         f.t.Step();
         ASSERT_FALSE(f.t.GetEngine().Paused());
       }},
      {"a restart from the escape menu",
       [](StoryRun& f) {
         f.UntilStoryLine();
         f.Menu()->EscapeMenuPress();
         f.t.Run(1.5);
         f.Menu()->StartOver();
         f.t.Step(2);
         // A player that played to a restart counts its story as played; a new one begins.
         f.player.reset();
       }},
      {"the credits, then the options, the history and the escape menu",
       [](StoryRun& f) {
         f.UntilMainMenu();
         f.Ui()->ShowCredits();
         ASSERT_TRUE(f.t.RunUntil([&] { return f.Ui()->creditsMove; }, 40));
         f.Ui()->CreditsFadeOut();
         f.t.Run(2.5);
         auto* options = f.Scene().Find<game::OptionsMenu>();
         options->Open();
         f.t.Run(1);
         options->Close();
         f.t.Run(1);
         f.UntilStoryLine();
         auto* history = f.Scene().Find<game::LineHistory>();
         history->Open();
         f.t.Run(1);
         history->Close();
         f.Menu()->EscapeMenuPress();
         f.t.Run(1.5);
         f.Menu()->EscapeMenuPress();
         f.t.Run(1.5);
       }},
  };

  std::vector<Look> plain;
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    auto f = std::make_unique<StoryRun>();
    p.visit(*f);
    const std::vector<Look> looks = f->PlayToTheEnding();
    ASSERT_EQ(looks.size(), std::size(kBeats));
    if (plain.empty()) {
      plain = looks;
      // The plain ending itself: the shade over the story from its first moment, dark, with
      // the title, the makers' logo, then the credits on it.
      for (const Look& l : plain) {
        EXPECT_TRUE(l.shadeOn);
        EXPECT_EQ(l.drawn.count("Canvas/OverlayShade"), 1u) << Describe(l);
      }
      continue;
    }
    for (size_t i = 0; i < looks.size(); ++i)
      EXPECT_TRUE(Same(looks[i], plain[i]))
          << kBeats[i] << " s into the ending\nafter " << p.name << ": " << Describe(looks[i])
          << "\nafter nothing: " << Describe(plain[i]);
  }
}

}  // namespace
