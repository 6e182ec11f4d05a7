// The keyboard's and controller's focus over the canvas buttons: screen order, what may
// not take it, a covering panel, a menu that holds the focus, pressing, and the mark shown
// only for keys and pads.

#include "engine/ui/focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/modal_panel.h"
#include "engine/ui/ui.h"
#include "tests/support/test_engine.h"

namespace {

using engine::Key;
using engine::Vec2;

// A canvas with four buttons and a panel that starts switched off. Each test or case builds its
// own, so clicks, focus and scene changes don't carry over.
struct FocusWorld {
  FocusWorld() : t({"UiSystem", "FocusSystem"}) {
    t.NewScene();
    canvas = t.Make<engine::Canvas>("canvas");
    // Listed out of screen order on purpose: Quit is lowest, Credits right of Begin.
    quit = Add("quit", {0, -200});
    begin = Add("begin", {0, 0});
    credits = Add("credits", {300, 0});
    options = Add("options", {0, -100});
    panel = t.Make<engine::Image>("panel", &canvas->Object());
    panel->size = {400, 400};
    // Puts the panel above the buttons, which are given no order of their own. It covers nothing
    // until a case activates it.
    panel->sortingOrder = 5;
    panel->Object().SetActive(false);
    focus = t.GetEngine().GetSystem<engine::FocusSystem>();
    // One step lets the focus system see the buttons, so the first of them already has the focus
    // when a test begins.
    t.Step();
  }
  // The button goes on the same object as its image, so a test can reach the image through the
  // button's object. Without a parent it is placed directly under the canvas.
  engine::Button* Add(const std::string& name, Vec2 at, engine::SceneObject* parent = nullptr) {
    auto* image = t.Make<engine::Image>(name, parent ? parent : &canvas->Object());
    image->Object().localPosition = {at.x, at.y, 0};
    image->size = {200, 80};
    return t.GetScene().AddComponent<engine::Button>(&image->Object());
  }
  void Press(Key k) {
    t.Input().PressKey(k);
    t.Step();
    // Released after the step, so that pressing the same key again counts as a new press, as the
    // two Downs in a row in the moves table need.
    t.Input().ReleaseKey(k);
  }
  std::string Focused() const {
    // dynamic_cast of a null pointer gives null, so "none" covers having no focus as well as a
    // focus on something other than a button.
    auto* b = dynamic_cast<engine::Button*>(focus->Focused());
    return b ? b->Object().name : "none";
  }
  std::vector<std::string> Order() const {
    std::vector<std::string> names;
    for (auto* f : focus->Candidates())
      names.push_back(dynamic_cast<engine::Button*>(f)->Object().name);
    return names;
  }

  testing_support::TestEngine t;
  engine::Canvas* canvas;
  engine::Button *quit, *begin, *credits, *options;
  engine::Image* panel;
  engine::FocusSystem* focus;
};

TEST(Focus, MovesInScreenOrderAndWrapsBothWays) {
  FocusWorld w;
  ASSERT_NE(w.focus, nullptr);
  // Top to bottom, then left to right: begin and credits share y = 0 and are told apart by x, then
  // come options at -100 and quit at -200.
  EXPECT_EQ(w.Order(), (std::vector<std::string>{"begin", "credits", "options", "quit"}));
  EXPECT_EQ(w.Focused(), "begin");  // the first takes it unasked
  struct Move {
    Key key;
    const char* then;
  } moves[] = {{Key::Down, "credits"}, {Key::Tab, "options"}, {Key::Down, "quit"},
               {Key::Down, "begin"},   {Key::Up, "quit"},     {Key::Up, "options"}};
  // Each move starts where the last one ended. Down from quit wraps to begin, Up from begin wraps
  // to quit, and Tab goes the same way as Down.
  for (const auto& m : moves) {
    w.Press(m.key);
    EXPECT_EQ(w.Focused(), m.then);
  }
}

TEST(Focus, OnlyWhatThePlayerCouldPressTakesIt) {
  // Each change is made after the world's first step, when begin already has the focus, and order
  // is the full list of candidates expected one step later.
  struct Case {
    const char* name;
    std::function<void(FocusWorld&)> change;
    std::vector<std::string> order;
  } cases[] = {
      {"not interactable",
       [](FocusWorld& f) { f.credits->interactable = false; },
       {"begin", "options", "quit"}},
      {"not focusable (a button a key stands for)",
       [](FocusWorld& f) { f.quit->focusable = false; },
       {"begin", "credits", "options"}},
      {"faded out",
       [](FocusWorld& f) {
         // The fade belongs to the image, not to the button on the same object.
         f.options->Object().GetComponent<engine::Image>()->CrossFadeAlpha(0, 0);
       },
       {"begin", "credits", "quit"}},
      {"switched off",
       [](FocusWorld& f) { f.begin->Object().SetActive(false); },
       {"credits", "options", "quit"}},
      {"under a menu panel (only credits lies outside it)",
       [](FocusWorld& f) { f.panel->Object().SetActive(true); },
       {"credits"}},
      {"in a menu that holds the focus (credits, beside it, does not take it)",
       [](FocusWorld& f) {
         f.panel->Object().SetActive(true);
         f.t.GetScene().AddComponent<engine::ModalPanel>(&f.panel->Object());
         engine::Button* resume = f.Add("resume", {0, 100}, &f.panel->Object());
         // Above the panel's 5, so that the panel the button sits on doesn't cover it.
         resume->Object().GetComponent<engine::Image>()->sortingOrder = 6;
       },
       {"resume"}},
      {"a menu that holds the focus, closed",
       [](FocusWorld& f) {
         // The panel stays inactive here, so its ModalPanel holds nothing and the resume button
         // inside it is no candidate.
         f.t.GetScene().AddComponent<engine::ModalPanel>(&f.panel->Object());
         f.Add("resume", {0, 100}, &f.panel->Object());
       },
       {"begin", "credits", "options", "quit"}},
      {"a button the scene adds later",
       [](FocusWorld& f) {
         f.Add("later", {0, 200});
       },
       {"later", "begin", "credits", "options", "quit"}},
  };
  // Where the focus was still there, it stays; otherwise the first takes it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FocusWorld f;
    c.change(f);
    f.t.Step();
    EXPECT_EQ(f.Order(), c.order);
    bool beginStays = std::find(c.order.begin(), c.order.end(), "begin") != c.order.end();
    // In the "later" case the new button comes first in the order, yet begin keeps the focus. With
    // begin switched off, credits takes it as the first one left.
    EXPECT_EQ(f.Focused(), beginStays ? "begin" : c.order.front());
  }
}

TEST(Focus, ReturnOrAPressesTheFocusedButtonAndTheMarkShowsForKeysAndPadsOnly) {
  FocusWorld w;
  w.Press(Key::Down);  // credits
  EXPECT_TRUE(w.credits->Focused());
  EXPECT_FALSE(w.begin->Focused());
  w.Press(Key::Return);
  EXPECT_EQ(w.credits->Clicks(), 1);
  EXPECT_EQ(w.begin->Clicks(), 0);
  w.t.Input().PressPadButton(0, engine::PadButton::A);
  w.t.Step();
  // Clicks add up: one from Return and one from the pad.
  EXPECT_EQ(w.credits->Clicks(), 2);
  // The mouse moves: the mark goes, the focus stays where it was.
  w.t.Input().MoveMouse({5, 5});
  w.t.Step();
  // The button's Focused() tells whether the mark shows, while the focus system's tells who has
  // the focus, so after a mouse move the two differ.
  EXPECT_FALSE(w.credits->Focused());
  EXPECT_EQ(w.Focused(), "credits");
}

}  // namespace
