// The draw order and the pointer's hit test find their drawables through the scene's
// lists by type. On the game's own scene, through the opening and while objects come and
// go, they must pick exactly what a cast over every component picks.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Component;
using engine::Drawable;
using engine::Graphic;
using engine::Scene;

// Every component cast in creation order: the order the scene's lists must keep.
std::vector<Drawable*> DrawOrderByCasting(const Scene& scene, bool canvas) {
  std::vector<Drawable*> out;
  for (Component* c : scene.AllComponents()) {
    auto* d = dynamic_cast<Drawable*>(c);
    if (d && d->IsActiveAndEnabled() && d->OnCanvas() == canvas) out.push_back(d);
  }
  std::stable_sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->Object().WorldPosition().z > b->Object().WorldPosition().z;
  });
  return out;
}

Graphic* HitByCasting(const Scene& scene, engine::Vec2 point) {
  Graphic* best = nullptr;
  float bestZ = 0;
  for (Component* c : scene.AllComponents()) {
    auto* g = dynamic_cast<Graphic*>(c);
    if (!g || !g->raycastTarget || !g->IsActiveAndEnabled() || !g->OnCanvas()) continue;
    if (!g->Contains(point)) continue;
    float z = g->Object().WorldPosition().z;
    if (!best || g->sortingOrder > best->sortingOrder ||
        (g->sortingOrder == best->sortingOrder && z <= bestZ)) {
      best = g;
      bestZ = z;
    }
  }
  return best;
}

void ExpectSameAsCasting(const Scene& scene, const std::string& when) {
  SCOPED_TRACE(when);
  for (bool canvas : {false, true}) {
    const std::vector<Drawable*> order = engine::RenderSystem::DrawOrder(scene, canvas);
    EXPECT_FALSE(order.empty()) << (canvas ? "canvas" : "world");
    EXPECT_EQ(order, DrawOrderByCasting(scene, canvas)) << (canvas ? "canvas" : "world");
  }
  int hits = 0;
  for (float x = -960; x <= 960; x += 48) {
    for (float y = -540; y <= 540; y += 45) {
      Graphic* hit = engine::UiSystem::HitTest(scene, {x, y});
      hits += hit != nullptr;
      ASSERT_EQ(hit, HitByCasting(scene, {x, y})) << "at " << x << ", " << y;
    }
  }
  EXPECT_GT(hits, 0) << "the canvas has something to hit";
}

TEST(DrawOrderOnTheGameScene, MatchesACastOverEveryComponentAsTheSceneChanges) {
  testing_support::TestEngine t({"all"});
  t.GetEngine().LoadSceneNow("1");
  Scene& scene = t.GetScene();
  t.Step();
  ExpectSameAsCasting(scene, "the first frame");
  // The opening fades its logo, notice and shade over the menu.
  for (int second = 2; second <= 20; second += 6) {
    t.Run(6);
    ExpectSameAsCasting(scene, "the opening, second " + std::to_string(second));
  }

  // Objects made and removed while the scene runs (as footprints are) are drawn, and
  // then no more, in their place.
  engine::SceneObject* templ = nullptr;
  for (engine::SceneObject* o : scene.AllObjects()) {
    const auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    if (sprite && sprite->IsActiveAndEnabled() && o->Children().empty()) {
      templ = o;
      break;
    }
  }
  ASSERT_NE(templ, nullptr);
  engine::SceneObject* copy = scene.Instantiate(*templ);
  t.Step();
  ExpectSameAsCasting(scene, "with a copy of " + templ->name);
  const auto world = engine::RenderSystem::DrawOrder(scene, false);
  EXPECT_NE(std::find(world.begin(), world.end(), copy->GetComponent<Drawable>()), world.end());
  scene.Destroy(copy);
  t.Step();
  ExpectSameAsCasting(scene, "after the copy is gone");
}

}  // namespace
