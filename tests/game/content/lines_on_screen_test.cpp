// What the player reads and sees at the story's beats, checked on the shipped data: every
// line of the graph fits its bubble on both cameras, laid out with the real font, the shoe
// pictures of the step prompt stand in its gaps at every text size, the ending's shade
// sits between the stage and the pair, what the lines point at is on the screen when they
// are said (the list beside the graph, assets/dialogue/Vizer_and_Ridavid.seen.yaml), and
// the two long walks without a line have something happen at least every 15 s of walking.

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "engine/dialogue_graph/dialogue_graph.h"
#include "engine/physics/physics.h"
#include "engine/physics/trigger_action.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"
#include "engine/ui/text_size.h"
#include "engine/ui/ui.h"
#include "game/audio_camera/my_camera.h"
#include "game/characters/ridavid.h"
#include "game/characters/vizer.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/options_menu.h"
#include "game/input/device_prompts.h"
#include "tests/support/test_engine.h"

namespace {

// Edges of a box with y pointing up, so top is the larger number. BodyOf and TextOf both return
// one in the bubble's and label's parent units, which lets the first test compare them edge by
// edge.
struct Rect {
  float left, right, bottom, top;
};

// The body of art/ui/speech_bubble.svg (400 x 240) without its tail: x 6..394, y 6..200
// from the top.
constexpr float kBodyLeft = 6.0f / 400, kBodyRight = 394.0f / 400;
// These are fractions of the picture's height counted down from its top, while Rect counts up, so
// BodyOf subtracts them. A bubble 2.4 units tall has its body from 0.06 to 2.0 below its top; the
// remaining 0.4 is the tail, where no text may stand.
constexpr float kBodyTop = 6.0f / 240, kBodyBottom = 200.0f / 240;
// Room to leave between the text and the bubble's edge, in ems of the label's font.
constexpr float kMarginEm = 0.12f;

// The bubble's body in its parent's units, for a bubble at (x, y) scaled by the layout.
Rect BodyOf(const engine::SpriteRenderer& sprite, float x, float y, float sx, float sy) {
  // The pivot is a fraction of the sprite, from the left in x and from the bottom in y. With a
  // pivot of (0.5, 0) the left edge lies half a width left of x and the top a full height above y.
  const float w = sprite.size.x * sx, h = sprite.size.y * sy;
  const float left = x - sprite.pivot.x * w, top = y + (1 - sprite.pivot.y) * h;
  return {left + kBodyLeft * w, left + kBodyRight * w, top - kBodyBottom * h, top - kBodyTop * h};
}

// The text's block in the same units: the label centres it in its box.
Rect TextOf(const engine::TextLabel& label, float x, float y, engine::Vec2 preferred) {
  // The preferred size is in the label's own units, so it goes through the label's scale just as
  // the box does. The pivot shifts the centre only when it is not 0.5: a box 4 wide at scale 0.5
  // with pivot.x 0 has its centre 1 unit right of x.
  const engine::Vec3 s = label.Object().localScale;
  const float cx = x + (0.5f - label.pivot.x) * label.size.x * s.x;
  const float cy = y + (0.5f - label.pivot.y) * label.size.y * s.y;
  const float hw = preferred.x * s.x / 2, hh = preferred.y * s.y / 2;
  return {cx - hw, cx + hw, cy - hh, cy + hh};
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Whether a line says a word as a word (so "there" is not found in "therefore").
bool SaysWord(const std::string& line, const std::string& word) {
  const std::string l = Lower(line), w = Lower(word);
  for (size_t p = l.find(w); p != std::string::npos; p = l.find(w, p + 1)) {
    const bool startOk = p == 0 || !std::isalpha(static_cast<unsigned char>(l[p - 1]));
    const size_t e = p + w.size();
    const bool endOk = e >= l.size() || !std::isalpha(static_cast<unsigned char>(l[e]));
    if (startOk && endOk) return true;
  }
  return false;
}

bool UnderACamera(const engine::SceneObject* o) {
  for (; o; o = o->Parent())
    if (o->GetComponent<engine::Camera>()) return true;
  return false;
}

// Loads scene "1" in the constructor. GoogleTest builds a new fixture for each test, so objects
// that one test moves, scales or switches on do not reach the next.
class LinesOnScreen : public ::testing::Test {
 protected:
  LinesOnScreen() : t({"all"}) {
    try {
      t.GetEngine().LoadSceneNow("1");
    } catch (const engine::LoadError& e) {
      // Puts the loader's own message in the report; the rethrow then keeps the test body from
      // running on a scene that did not load.
      ADD_FAILURE() << e.what();
      throw;
    }
  }
  testing_support::TestEngine t;
};

// Every line of the graph in the language shown, laid out in its bubble on both cameras
// at every text size: what runs over an edge, one fault a line.
std::string BubbleFaults(testing_support::TestEngine& t, int* checked) {
  auto* dialogue = t.GetScene().Find<game::Dialogue>();
  if (!dialogue) return "no Dialogue in the scene\n";
  const auto graph =
      engine::DialogueGraph::LoadFile(GAME_ASSETS_DIR "/dialogue/Vizer_and_Ridavid.graph");
  struct Set {
    int camera;
    engine::TextLabel* label[2];
    engine::SceneObject* bubble[2];
  } sets[] = {
      {1,
       {dialogue->cameraSet1.vizerLabel, dialogue->cameraSet1.ridavidLabel},
       {dialogue->cameraSet1.vizerBubble, dialogue->cameraSet1.ridavidBubble}},
      {2,
       {dialogue->cameraSet2.vizerLabel, dialogue->cameraSet2.ridavidLabel},
       {dialogue->cameraSet2.vizerBubble, dialogue->cameraSet2.ridavidBubble}},
  };
  std::ostringstream faults;
  for (engine::TextSize size :
       {engine::TextSize::Normal, engine::TextSize::Large, engine::TextSize::Largest}) {
    const float scale = engine::TextScale(size);
    for (const Set& set : sets) {
      for (int i = 0; i < graph.NodeCount(); ++i) {
        const engine::DialogueNode& node = graph.Node(i);
        for (size_t n = 0; n < node.lines.size(); ++n) {
          if (node.lines[n].empty()) continue;
          const std::string s = engine::Translate(
              t.GetEngine(), engine::LineId(graph.Name(), node, n), node.lines[n]);
          const int k = node.isPlayer ? 0 : 1;
          engine::TextLabel* label = set.label[k];
          auto* sprite =
              set.bubble[k] ? set.bubble[k]->GetComponent<engine::SpriteRenderer>() : nullptr;
          if (!label || !sprite) return "a camera set lacks its label or bubble\n";
          // The line as the dialogue shows it: the label grown with the text size.
          if (auto* g = label->Object().GetComponent<engine::GrowsWithTextSize>()) g->Apply(scale);
          const engine::Vec2 box = game::Dialogue::LayoutBox(set.camera);
          const engine::Vec2 preferred = label->PreferredSize(s, box.x, box.y);
          game::Dialogue::LineToLay lay;
          lay.vizer = node.isPlayer;
          lay.text = s;
          lay.preferred = preferred;
          lay.fixedWidth = dialogue->FixedBubbleWidth(set.camera, node.number);
          lay.textScale = scale;
          const auto l = game::Dialogue::LayOutLine(set.camera, lay);
          // Label and bubble stand at the same place for the line.
          const Rect body = BodyOf(*sprite, set.bubble[k]->localPosition.x + l.xOffset, l.yPosition,
                                   l.bubbleScale.x, l.bubbleScale.y);
          const Rect text =
              TextOf(*label, label->Object().localPosition.x + l.xOffset, l.yPosition, preferred);
          const float m = kMarginEm * label->fontSize * label->Object().localScale.y;
          std::vector<std::string> sides;
          if (text.left < body.left + m) sides.push_back("left");
          if (text.right > body.right - m) sides.push_back("right");
          if (text.bottom < body.bottom + m) sides.push_back("bottom");
          if (text.top > body.top - m) sides.push_back("top");
          ++*checked;
          if (sides.empty()) continue;
          faults << "node " << node.number << " on camera " << set.camera << " at text size "
                 << scale << " runs over the bubble's";
          for (const auto& side : sides) faults << " " << side;
          faults << " edge: \"" << s << "\" (text " << text.right - text.left << " x "
                 << text.top - text.bottom << ", bubble " << body.right - body.left << " x "
                 << body.top - body.bottom << ")\n";
        }
      }
    }
    for (const Set& set : sets)
      for (engine::TextLabel* label : set.label)
        if (auto* g = label->Object().GetComponent<engine::GrowsWithTextSize>()) g->Apply(1);
  }
  return faults.str();
}

// Every answer of the graph on one line of its button, in the language shown.
std::string ButtonFaults(testing_support::TestEngine& t) {
  const auto graph =
      engine::DialogueGraph::LoadFile(GAME_ASSETS_DIR "/dialogue/Vizer_and_Ridavid.graph");
  std::ostringstream faults;
  for (const char* name : {"ChoiceF1Text", "ChoiceC1Text"}) {
    engine::SceneObject* o = t.GetScene().FindObject(name);
    auto* label = o ? o->GetComponent<engine::TextLabel>() : nullptr;
    if (!label) {
      faults << "no answer label " << name << "\n";
      continue;
    }
    for (int i = 0; i < graph.NodeCount(); ++i) {
      const engine::DialogueNode& node = graph.Node(i);
      for (size_t k = 0; k < node.extraStrings.size(); ++k) {
        const std::string s = engine::Translate(
            t.GetEngine(), engine::ButtonId(graph.Name(), node, k), node.extraStrings[k]);
        const engine::Vec2 wide = label->PreferredSize(s, 0, 0);
        if (wide.x > label->size.x)
          faults << name << ": \"" << s << "\" is " << wide.x << " wide, the button holds "
                 << label->size.x << "\n";
      }
    }
  }
  return faults.str();
}

TEST_F(LinesOnScreen, EveryLineOfTheGraphFitsItsBubbleOnBothCamerasInEveryLanguage) {
  const auto& languages = engine::Languages(t.GetEngine());
  ASSERT_GE(languages.size(), 3u) << "English, German and Japanese";
  for (const engine::LanguageInfo& language : languages) {
    SCOPED_TRACE(language.code);
    ASSERT_TRUE(engine::SetLanguage(t.GetEngine(), language.code));
    int checked = 0;
    EXPECT_EQ(BubbleFaults(t, &checked), "");
    EXPECT_GT(checked, 600);
    EXPECT_EQ(ButtonFaults(t), "");
  }
  engine::SetLanguage(t.GetEngine(), "en");
}

// Every button's words (the menus, the escape menu and its question, the options' rows with
// their values) on one line of the button, in every language.
TEST_F(LinesOnScreen, EveryButtonsWordsFitItInEveryLanguage) {
  engine::Scene& scene = t.GetScene();
  auto* options = scene.Find<game::OptionsMenu>();
  ASSERT_NE(options, nullptr);
  for (const engine::LanguageInfo& language : engine::Languages(t.GetEngine())) {
    SCOPED_TRACE(language.code);
    ASSERT_TRUE(engine::SetLanguage(t.GetEngine(), language.code));
    options->ShowValues();
    std::ostringstream faults;
    int checked = 0;
    for (engine::SceneObject* o : scene.AllObjects()) {
      if (!o->GetComponent<engine::Button>()) continue;
      auto* label = o->GetComponent<engine::TextLabel>();
      if (!label || label->text.empty()) continue;
      const std::string shown = engine::Translate(t.GetEngine(), label->text);
      const float wide = label->PreferredSize(shown, 0, 0).x;
      ++checked;
      if (wide > label->size.x)
        faults << o->name << ": \"" << shown << "\" is " << wide << " wide, its button "
               << label->size.x << "\n";
    }
    EXPECT_GT(checked, 15);
    EXPECT_EQ(faults.str(), "");
  }
  engine::SetLanguage(t.GetEngine(), "en");
}

// The step and mitten panels are drawn over the world, so they must leave room for the
// bubbles: on the following camera, with the pair as they walk (Ridavid a few steps ahead),
// the widest bubble of either stays clear of both panels.
TEST_F(LinesOnScreen, TheWidestBubblesStayClearOfTheStepAndMittenPanels) {
  engine::Scene& scene = t.GetScene();
  auto* dialogue = scene.Find<game::Dialogue>();
  auto* vizer = scene.Find<game::Vizer>();
  auto* ridavid = scene.Find<game::Ridavid>();
  ASSERT_TRUE(dialogue && vizer && ridavid && dialogue->cameraSet1.camera);
  auto* myCamera = dialogue->cameraSet1.camera->Object().GetComponent<game::MyCamera>();
  ASSERT_NE(myCamera, nullptr);
  // Starts far beyond any panel, so the check after the loop can tell that none was found;
  // otherwise every bubble would pass against this number.
  float panelInner = 1e9f;
  for (auto* o : scene.AllObjects()) {
    if (o->name != "LeftPanel" && o->name != "RightPanel") continue;
    auto* image = o->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    // The distance from the canvas centre to the panel's inner edge, the same sum for left and
    // right. Panels 300 wide at -800 and 790 give 650 and 640, and the nearer one, 640, is kept
    // for both sides.
    panelInner = std::min(panelInner, std::fabs(o->localPosition.x) - image->size.x / 2);
  }
  ASSERT_LT(panelInner, 1e8f) << "no step panels";

  const float half = dialogue->cameraSet1.camera->orthographicSize;
  // The orthographic size is half the view's height in world units. A design height of 1080 with a
  // size of 5 gives 108 canvas units to one world unit.
  const float canvasPerUnit = scene.DesignSize().y / (2 * half);
  struct Case {
    const char* what;
    float ridavidAhead;
    bool holdHands;
  } cases[] = {{"walking, Ridavid ahead", 2.7f, false},
               {"side by side", 0.85f, false},
               {"holding hands", 0.85f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::Vec3 v = vizer->Object().WorldPosition();
    // Order matters here: Ridavid is placed, the camera is then fixed for that distance, and only
    // afterwards is its x read. The edges below are measured from that x.
    ridavid->Object().SetWorldPosition({v.x + c.ridavidAhead, v.y, v.z});
    myCamera->FixMainCamera();
    const float cameraX = dialogue->cameraSet1.camera->Object().WorldPosition().x;
    for (bool player : {true, false}) {
      engine::SceneObject* bubble =
          player ? dialogue->cameraSet1.vizerBubble : dialogue->cameraSet1.ridavidBubble;
      auto* sprite = bubble->GetComponent<engine::SpriteRenderer>();
      game::Dialogue::LineToLay lay;
      lay.vizer = player;
      lay.text = "a line";
      // The size is set by hand instead of being measured from the text, so this case does not
      // depend on the font or on the graph's lines.
      lay.preferred = {2.3f, 1.0f};
      lay.ridavidHoldHands = c.holdHands;
      const auto l = game::Dialogue::LayOutLine(1, lay);
      // The place and scale are put back after the check, because the same bubble serves all three
      // cases and the next offset must start from the scene's own x.
      const engine::Vec3 keep = bubble->localPosition, keepScale = bubble->localScale;
      bubble->localPosition = {keep.x + l.xOffset, l.yPosition, keep.z};
      bubble->localScale = {l.bubbleSizeX, l.bubbleSizeY, 1};
      // The left and right edges as fractions of the width from the pivot: a pivot of 0.25 gives
      // -0.25 and 0.75. TransformPoint carries them through the bubble's parents into the world.
      for (float corner : {-sprite->pivot.x, 1 - sprite->pivot.x}) {
        const engine::Vec2 w = bubble->TransformPoint({corner * sprite->size.x, 0});
        const float x = (w.x - cameraX) * canvasPerUnit;
        EXPECT_LE(std::fabs(x), panelInner)
            << (player ? "Vizer's" : "Ridavid's") << " bubble edge at " << x;
      }
      bubble->localPosition = keep;
      bubble->localScale = keepScale;
    }
  }
}

TEST_F(LinesOnScreen, TheStepPromptsShoesStandInItsGapsAtEveryTextSizeInEveryLanguage) {
  engine::Scene& scene = t.GetScene();
  engine::SceneObject* prompt = scene.FindObject("Prompt");
  engine::SceneObject* shoes = scene.FindObject("AlternateButtonsUI");
  engine::SceneObject* labelObject = scene.FindObject("PromptLabel");
  ASSERT_TRUE(prompt && shoes && labelObject);
  ASSERT_EQ(prompt->Parent(), shoes->Parent()) << "the prompt and its shoes share one canvas";
  auto* label = labelObject->GetComponent<engine::TextLabel>();
  auto* promptGrows = prompt->GetComponent<engine::GrowsWithTextSize>();
  auto* shoesGrows = shoes->GetComponent<engine::GrowsWithTextSize>();
  ASSERT_TRUE(label && promptGrows);
  ASSERT_NE(shoesGrows, nullptr) << "the shoes must grow with the prompt";
  // The mouse's and the touch screen's words: the runs of blanks hold the pictures.
  for (const engine::LanguageInfo& language : engine::Languages(t.GetEngine())) {
    SCOPED_TRACE(language.code);
    ASSERT_TRUE(engine::SetLanguage(t.GetEngine(), language.code));
    // The prompt as the story shows it: the pictures are set into the gaps of its words.
    auto* prompts = scene.Find<game::DevicePrompts>();
    ASSERT_NE(prompts, nullptr);
    prompts->Show("Alternate between     and      to step");
    const std::string words = label->text;
    ASSERT_EQ(words, engine::Translate(t.GetEngine(), "Alternate between     and      to step"));
    const engine::TextLayout layout = label->Layout(words, label->size);
    struct Gap {
      float left, right;
    };
    std::vector<Gap> gaps;  // in the label's own units
    for (size_t i = 0; i < layout.glyphs.size();) {
      size_t j = i;
      while (j < layout.glyphs.size() && layout.glyphs[j].codepoint == U' ') ++j;
      if (j - i >= 3)
        gaps.push_back({layout.glyphs[i].x, layout.glyphs[j - 1].x + layout.glyphs[j - 1].advance});
      i = j > i ? j : i + 1;
    }
    ASSERT_EQ(gaps.size(), 2u);
    const char* shoeNames[] = {"AltLeftShoe", "AltRightShoe"};

    for (engine::TextSize size :
         {engine::TextSize::Normal, engine::TextSize::Large, engine::TextSize::Largest}) {
      SCOPED_TRACE(engine::TextScale(size));
      t.GetEngine().Config().textSize = size;
      promptGrows->Apply(promptGrows->Factor());
      shoesGrows->Apply(shoesGrows->Factor());
      const engine::Vec3 ps = prompt->localScale, ss = shoes->localScale;
      // The label's units on the canvas: through the label's and the prompt's scales.
      const auto canvasX = [&](float x) {
        return prompt->localPosition.x +
               ps.x * (labelObject->localPosition.x + labelObject->localScale.x * x);
      };
      const float lineMiddle = prompt->localPosition.y + ps.y * labelObject->localPosition.y;
      const float lineHeight = layout.lineHeight * labelObject->localScale.y * ps.y;
      for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(shoeNames[k]);
        engine::SceneObject* shoe = scene.FindObject(shoeNames[k]);
        ASSERT_NE(shoe, nullptr);
        auto* image = shoe->GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        const float x = shoes->localPosition.x + ss.x * shoe->localPosition.x;
        const float y = shoes->localPosition.y + ss.y * shoe->localPosition.y;
        const float half = ss.x * shoe->localScale.x * image->size.x / 2;
        const float left = canvasX(gaps[k].left), right = canvasX(gaps[k].right);
        EXPECT_GE(x - half, left) << "the picture covers the word before its gap";
        EXPECT_LE(x + half, right) << "the picture covers the word after its gap";
        EXPECT_NEAR(x, (left + right) / 2, (right - left) / 4) << "the picture is off its gap";
        EXPECT_NEAR(y, lineMiddle, lineHeight / 4) << "the picture is off the line";
      }
    }
  }
  engine::SetLanguage(t.GetEngine(), "en");
}

TEST_F(LinesOnScreen, TheEndingsShadeDimsTheStageButNotThePairOrTheirLastLine) {
  engine::Scene& scene = t.GetScene();
  auto find = [&](const char* name) {
    for (auto* o : scene.AllObjects())
      if (o->name == name) return o;
    ADD_FAILURE() << "no object " << name;
    // The cast gives both returns of the lambda the same type; a bare nullptr would not compile
    // here.
    return static_cast<engine::SceneObject*>(nullptr);
  };
  // The ending as the hug leaves it: the shade on, Ridavid's last line up on the stage.
  for (const char* name : {"EndShade", "SpeechBubble2c", "StageSwings", "Swings3"}) {
    auto* o = find(name);
    ASSERT_NE(o, nullptr);
    o->SetActive(true);
  }
  // The cameras are switched before the draw order is taken, so that the order is that of the
  // second camera's stage.
  find("Camera1")->SetActive(false);
  find("Camera2")->SetActive(true);
  // A list from back to front: a higher index is drawn later and so covers what came before it.
  auto order = engine::RenderSystem::DrawOrder(scene, false);
  auto at = [&](const char* name) {
    for (size_t i = 0; i < order.size(); ++i)
      if (order[i]->Object().name == name) return static_cast<int>(i);
    ADD_FAILURE() << name << " is not drawn";
    // An index of -1 would pass the "behind" check below, but the failure recorded just above
    // still fails the test.
    return -1;
  };
  const int shade = at("EndShade");
  for (const char* behind : {"Sky2", "StageHills", "StageGround", "StageBench", "StageSwings"})
    EXPECT_LT(at(behind), shade) << behind << " should be dimmed by the shade";
  for (const char* before :
       {"VizerPicture", "RidavidPicture", "SpeechBubble2c", "Subtitles2c", "Snowfall2"})
    EXPECT_GT(at(before), shade) << before << " should stand in front of the shade";
}

TEST_F(LinesOnScreen, WhatALinePointsAtIsDrawnWhereTheLineIsSaid) {
  engine::Scene& scene = t.GetScene();
  const auto graph =
      engine::DialogueGraph::LoadFile(GAME_ASSETS_DIR "/dialogue/Vizer_and_Ridavid.graph");
  const YAML::Node list = YAML::LoadFile(GAME_ASSETS_DIR "/dialogue/Vizer_and_Ridavid.seen.yaml");
  ASSERT_TRUE(list["seen"] && list["unseen"] && list["pointing"]);

  // The following camera's half width, in world units, at the game's 16:9.
  auto* camera1 = scene.FindObject("Camera1");
  ASSERT_NE(camera1, nullptr);
  const float halfWidth = camera1->GetComponent<engine::Camera>()->orthographicSize * 16 / 9;

  std::ostringstream faults;
  std::set<int> listed;
  for (const YAML::Node& e : list["seen"]) {
    const int number = e["node"].as<int>();
    const std::string says = e["says"].as<std::string>();
    listed.insert(number);
    const int index = graph.IndexOf(number);
    if (index < 0) {
      faults << "node " << number << " is listed but not in the graph\n";
      continue;
    }
    const auto& lines = graph.Node(index).lines;
    if (std::none_of(lines.begin(), lines.end(),
                     [&](const std::string& l) { return SaysWord(l, says); }))
      faults << "node " << number << " no longer says \"" << says << "\"\n";
    const engine::SceneObject* near = nullptr;
    if (e["near"]) {
      near = scene.FindObject(e["near"].as<std::string>());
      if (!near) faults << "node " << number << ": no place \"" << e["near"] << "\"\n";
    }
    for (const YAML::Node& d : e["drawn"]) {
      const std::string name = d.as<std::string>();
      engine::SceneObject* o = scene.FindObject(name);
      if (!o) {
        faults << "node " << number << " names \"" << says << "\", drawn by \"" << name
               << "\", which the scene does not have\n";
        continue;
      }
      if (o->GetComponentsInChildren<engine::Drawable>(true).empty())
        faults << "node " << number << ": \"" << name << "\" draws nothing\n";
      if (!near || UnderACamera(o)) continue;
      float half = 0;
      if (auto* sprite = o->GetComponent<engine::SpriteRenderer>()) half = sprite->size.x / 2;
      if (auto* snow = o->GetComponent<engine::ParticleSystem>()) half = snow->area.x / 2;
      const float off = std::fabs(o->WorldPosition().x - near->WorldPosition().x) - half;
      if (off > halfWidth)
        faults << "node " << number << ": \"" << name << "\" stands " << off - halfWidth
               << " beyond the screen's edge from " << near->name << "\n";
    }
  }
  for (const YAML::Node& e : list["unseen"]) listed.insert(e["node"].as<int>());

  // A line that points with one of the list's words has to be in the list.
  for (int i = 0; i < graph.NodeCount(); ++i) {
    const auto& node = graph.Node(i);
    if (listed.count(node.number)) continue;
    for (const std::string& line : node.lines)
      for (const YAML::Node& w : list["pointing"])
        if (SaysWord(line, w.as<std::string>()))
          faults << "node " << node.number << " says \"" << w << "\" (\"" << line
                 << "\") and is not in the list of what the lines point at\n";
  }
  EXPECT_EQ(faults.str(), "");
}

// The two long walks without a line: after the footprints (Ridavid put at Spawn19, Vizer two
// units behind him, on to the swings' script area) and after the lit window's lines (from
// the window to the door, where she stops two units short of him). Vizer walks through
// each; something must happen (a trigger area that she walks into) at least every 15 s.
TEST_F(LinesOnScreen, TheLongWalksHaveSomethingHappenAtLeastEvery15Seconds) {
  engine::Scene& scene = t.GetScene();
  auto* vizer = scene.Find<game::Vizer>();
  ASSERT_NE(vizer, nullptr);
  // Her steady pace, a step every 1.5 s, as the story plays it.
  constexpr float kPace = 0.36f;
  constexpr float kMostSeconds = 15;
  auto x = [&](const char* name) {
    engine::SceneObject* o = scene.FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->WorldPosition().x : 0.0f;
  };
  // Her trigger area reaches this far ahead of her, and Ridavid's ahead of him.
  auto frontOf = [](const engine::SceneObject& o) {
    auto* c = o.GetComponent<engine::Collider2D>();
    return c ? (c->offset.x + c->size.x / 2) * std::fabs(o.LossyWorldScale().x) : 0.0f;
  };
  auto halfOf = [](const char* name, engine::Scene& s) {
    auto* c = s.FindObject(name)->GetComponent<engine::Collider2D>();
    return c ? c->size.x / 2 : 0.0f;
  };
  auto* ridavid = scene.FindObject("Ridavid");
  ASSERT_NE(ridavid, nullptr);
  const float lead = frontOf(vizer->Object());
  struct Walk {
    const char* name;
    float from, to;
  } walks[] = {
      // Up to her entering the swings' script area.
      {"after the footprints", x("Spawn19") - 2,
       x("ScriptArea45") - halfOf("ScriptArea45", scene) - lead},
      // Up to Ridavid reaching the door, she two units behind him.
      {"after the lit window", x("BigWindow") - 0.5f,
       x("HouseDoor") - halfOf("HouseDoor", scene) - frontOf(*ridavid) - 2},
  };
  std::vector<engine::TriggerAction*> areas;
  for (auto* o : scene.AllObjects())
    if (auto* a = o->GetComponent<engine::TriggerAction>(); a && a->tag == "Vizer")
      areas.push_back(a);
  ASSERT_FALSE(areas.empty());

  for (const Walk& w : walks) {
    SCOPED_TRACE(w.name);
    std::map<engine::TriggerAction*, int> before;
    for (auto* a : areas) before[a] = a->Entries();
    engine::Vec3 p = vizer->Object().WorldPosition();
    p.x = w.from;
    vizer->Object().SetWorldPosition(p);
    t.Step(2);
    std::vector<float> happened{w.from};
    const float perFrame = kPace / 60;
    for (float at = w.from; at < w.to; at += perFrame) {
      p.x = at;
      vizer->Object().SetWorldPosition(p);
      t.Step();
      for (auto* a : areas)
        if (a->Entries() > before[a]) {
          before[a] = a->Entries();
          happened.push_back(at);
        }
    }
    happened.push_back(w.to);
    EXPECT_GE(happened.size(), 5u) << "hardly anything happens";
    for (size_t i = 1; i < happened.size(); ++i)
      EXPECT_LE((happened[i] - happened[i - 1]) / kPace, kMostSeconds)
          << "nothing happens between x " << happened[i - 1] << " and " << happened[i];
  }
}

}  // namespace
