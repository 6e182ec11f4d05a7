// Leaving the credits that the main menu opened: everything that came with them fades out
// over the same two seconds, whatever the scene hangs on the labels the code fades.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/scene.h"
#include "engine/ui/ui.h"
#include "game/frontend/ui_controller.h"
#include "tests/support/test_engine.h"

namespace {

// The canvas graphics drawn now, with how strongly.
std::map<engine::Graphic*, float> Shown(engine::Scene& scene) {
  std::map<engine::Graphic*, float> out;
  for (engine::Graphic* g : scene.FindAll<engine::Graphic>())
    if (g->IsActiveAndEnabled() && g->OnCanvas() && g->DrawColor().a > 0) out[g] = g->DrawColor().a;
  return out;
}

TEST(CreditsFromTheMainMenu, EverythingThatCameWithThemFadesOutAsTheyAreLeft) {
  testing_support::TestEngine t({"all"});
  t.GetEngine().Config().drawFrames = false;
  t.GetEngine().LoadSceneNow("1");
  t.Run(18.5 + 2.5);  // the whole opening: the main menu stands
  auto* ui = t.GetScene().Find<game::UIController>();
  ASSERT_TRUE(ui->onMainMenu);
  const auto menu = Shown(t.GetScene());

  ui->ShowCredits();
  ASSERT_TRUE(t.RunUntil([&] { return ui->creditsMove; }, 30));
  const auto credits = Shown(t.GetScene());
  ui->CreditsFadeOut();
  t.Run(1);  // halfway
  int cameWithThem = 0;
  for (const auto& [g, before] : credits) {
    if (menu.count(g)) continue;
    ++cameWithThem;
    SCOPED_TRACE(g->Object().Path());
    EXPECT_NEAR(g->DrawColor().a, before / 2, 0.05f);
  }
  EXPECT_GT(cameWithThem, 0);
}

}  // namespace
