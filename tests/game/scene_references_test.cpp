// A scene that leaves out a reference a component cannot work without, or a collaborator it
// finds by type, does not load: the error names the file, the component's line, the object,
// the component and the field or the type. Each case is a small scene in which everything
// else the component needs is given.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "engine/core/required_finds.h"
#include "game/audio_camera/music_player.h"
#include "game/audio_camera/my_camera.h"
#include "game/characters/ridavid.h"
#include "game/characters/skeleton_control.h"
#include "game/characters/vizer.h"
#include "game/dialogue/choice.h"
#include "game/dialogue/dialogue.h"
#include "game/frontend/menu_logic.h"
#include "game/frontend/ui_controller.h"
#include "game/input/mouse_ui.h"
#include "game/input/shoes_ui.h"
#include "game/story/story_logic.h"
#include "tests/support/test_engine.h"

namespace {

// Collaborators found by type, as small as a scene can hold them: one of the type, with no
// fields, collaborators or waking of its own, so that each scene below is about the one
// component it tests.
template <class T>
struct StandIn : T {
  void Fields(engine::FieldVisitor&) override {}
  void RequireFound(engine::Collaborators&) const override {}
  void Awake() override {}
};
using StandInDialogue = StandIn<game::Dialogue>;
using StandInStoryLogic = StandIn<game::StoryLogic>;
using StandInMenuLogic = StandIn<game::MenuLogic>;
using StandInUIController = StandIn<game::UIController>;
using StandInMusicPlayer = StandIn<game::MusicPlayer>;
using StandInSkeletonControl = StandIn<game::SkeletonControl>;
using StandInRidavid = StandIn<game::Ridavid>;
using StandInVizer = StandIn<game::Vizer>;
using StandInShoesUI = StandIn<game::ShoesUI>;
using StandInMouseUI = StandIn<game::MouseUI>;
using StandInMyCamera = StandIn<game::MyCamera>;
using StandInChoice = StandIn<game::Choice>;
TEST_REGISTER_COMPONENT(StandInDialogue, 0);
TEST_REGISTER_COMPONENT(StandInStoryLogic, 0);
TEST_REGISTER_COMPONENT(StandInMenuLogic, 0);
TEST_REGISTER_COMPONENT(StandInUIController, 0);
TEST_REGISTER_COMPONENT(StandInMusicPlayer, 0);
TEST_REGISTER_COMPONENT(StandInSkeletonControl, 0);
TEST_REGISTER_COMPONENT(StandInRidavid, 0);
TEST_REGISTER_COMPONENT(StandInVizer, 0);
TEST_REGISTER_COMPONENT(StandInShoesUI, 0);
TEST_REGISTER_COMPONENT(StandInMouseUI, 0);
TEST_REGISTER_COMPONENT(StandInMyCamera, 0);
TEST_REGISTER_COMPONENT(StandInChoice, 0);

// Objects holding a stand-in of each type named.
std::string StandIns(const std::vector<std::string>& types) {
  std::string yaml;
  for (const auto& t : types)
    yaml += "  - name: Found" + t + "\n    components:\n      - {type: StandIn" + t + "}\n";
  return yaml;
}

// Objects of the kinds the components below point at.
const char* const kParts = R"(
  - name: Label
    components:
      - {type: TextLabel}
  - name: Picture
    components:
      - {type: Image}
  - name: Group
  - name: Sound
    components:
      - {type: AudioSource}
  - name: Steps
    components:
      - {type: RawImage}
      - {type: ShoesUI}
  - name: Gestures
    components:
      - {type: Image}
      - {type: MouseUI, circle: Picture}
  - name: Walker
    components:
      - {type: Animator}
      - {type: AudioSource}
      - {type: Vizer, vizerAnimator: Walker, audioSourceFootsteps: Walker, stepL: Group,
         stepR: Group}
)";

// On object `object` (line 2), one component of `type` (line 4; line 5 on an object switched
// off) with every field of `fields` except `left`.
std::string ComponentWithout(const std::string& object, const std::string& type,
                             const std::map<std::string, std::string>& fields,
                             const std::string& left, bool active = true) {
  std::string yaml = "objects:\n  - name: " + object + "\n" +
                     (active ? "" : "    active: false\n") +
                     "    components:\n      - type: " + type + "\n";
  for (const auto& [name, value] : fields)
    if (name != left) yaml += "        " + name + ": " + value + "\n";
  return yaml;
}

// The same with kParts and stand-ins of the collaborators `found`.
std::string SceneWithout(const std::string& object, const std::string& type,
                         const std::map<std::string, std::string>& fields, const std::string& left,
                         const std::vector<std::string>& found = {}) {
  return ComponentWithout(object, type, fields, left) + kParts + StandIns(found);
}

std::map<std::string, std::string> Fields(const std::vector<std::string>& names,
                                          const std::string& value) {
  std::map<std::string, std::string> out;
  for (const auto& n : names) out[n] = value;
  return out;
}

std::map<std::string, std::string> Merge(std::vector<std::map<std::string, std::string>> parts) {
  std::map<std::string, std::string> out;
  for (const auto& p : parts) out.insert(p.begin(), p.end());
  return out;
}

// What both overlay controllers need.
std::map<std::string, std::string> OverlayFields() {
  return Merge({{{"shoes", "Steps"}, {"mouse", "Gestures"}},
                Fields({"logo", "introLogo"}, "Picture"),
                Fields({"shade", "finalTitle", "credits"}, "Group"),
                Fields({"finalLogo"}, "Label")});
}

std::map<std::string, std::string> GameOverlayFields() {
  return Merge({OverlayFields(), Fields({"audioDisclaimerImage"}, "Picture"),
                Fields({"qeb", "qebcredits", "marnteam", "creditstext", "basedOn", "cast", "quit",
                        "dunlark2", "specialThanks1", "specialThanks2", "startOver2", "thankYou",
                        "version", "audioDisclaimer"},
                       "Label")});
}

std::map<std::string, std::string> PromoOverlayFields() {
  return Merge({OverlayFields(), Fields({"promoComing", "promoTwitter"}, "Label"),
                Fields({"promoSteam", "promoItchio", "promoAndroid"}, "Picture"),
                Fields({"promoStores"}, "Group")});
}

std::map<std::string, std::string> RigFields() {
  return Fields({"vizerNormalObject", "vizerBack", "vizerHoldHandsObject", "vizerHugObject",
                 "vizerSwingsObject", "vizerHoldHandsObject2", "vizerSnowball",
                 "ridavidNormalObject", "ridavidHoldHandsObject", "ridavidHugObject1",
                 "ridavidHugObject2", "ridavidSwingsObject", "ridavidHoldHandsObject2", "snowball"},
                "Group");
}

std::map<std::string, std::string> RidavidFields() {
  return Merge({{{"ridavidAnimator", "Walker"}}, Fields({"particles", "stepL", "stepR"}, "Group")});
}

// The collaborators the components above find, beside kParts (which holds Vizer and a
// MouseUI, whose swipes swing Vizer through the SkeletonControl where there is a UIController).
std::vector<std::string> GameOverlayFinds() {
  return {"MenuLogic", "MusicPlayer", "SkeletonControl"};
}
std::vector<std::string> HistoryFinds() { return {"UIController", "SkeletonControl"}; }
std::vector<std::string> RidavidFinds() { return {"SkeletonControl", "StoryLogic", "Dialogue"}; }

TEST(SceneReferences, AComponentWithoutAReferenceItNeedsFailsToLoadNamingObjectAndField) {
  struct Case {
    std::string object, type;
    std::map<std::string, std::string> fields;
    std::string left;
    std::vector<std::string> found;
  } cases[] = {
      {"Overlays", "UIController", GameOverlayFields(), "mouse", GameOverlayFinds()},
      {"Overlays", "UIController", GameOverlayFields(), "marnteam", GameOverlayFinds()},
      {"Overlays", "UIController", GameOverlayFields(), "audioDisclaimer", GameOverlayFinds()},
      {"PromoOverlays", "UIController3", PromoOverlayFields(), "shade", {"MenuLogic"}},
      {"PromoOverlays", "UIController3", PromoOverlayFields(), "promoStores", {"MenuLogic"}},
      {"SkeletonControl", "SkeletonControl", RigFields(), "vizerSwingsObject"},
      {"SkeletonControl", "SkeletonControl", RigFields(), "snowball"},
      {"Camera1", "MyCamera", {{"hero", "Walker"}}, "hero"},
      {"Music", "MusicPlayer", Fields({"audioSource", "audioSource2", "audioSource3"}, "Sound"),
       "audioSource2"},
      {"History", "LineHistory", {{"panel", "Group"}, {"list", "Label"}}, "list", HistoryFinds()},
      {"Ridavid", "Ridavid", RidavidFields(), "particles", RidavidFinds()},
      {"Ridavid", "Ridavid", RidavidFields(), "stepR", RidavidFinds()},
      {"Clock", "Clock", {{"audioSource", "Sound"}}, "audioSource"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " without " + c.left);
    testing_support::TestEngine t;
    try {
      t.LoadYaml(SceneWithout(c.object, c.type, c.fields, c.left, c.found));
      ADD_FAILURE() << "loaded";
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(e.Line(), 4) << e.what();
      EXPECT_EQ(e.Message(), "object '" + c.object + "', component " + c.type + ", field '" +
                                 c.left + "': is empty, and " + c.type + " cannot work without it");
      EXPECT_NE(e.File().find("scene_test_"), std::string::npos) << e.File();
    }
  }
}

// The same scenes with everything given load, so each case above fails for its one field;
// the labels no code shows, and the promotional scene's credits, may stay empty.
TEST(SceneReferences, TheSameScenesWithEveryNeededReferenceLoad) {
  struct Case {
    std::string object, type;
    std::map<std::string, std::string> fields;
    std::vector<std::string> found;
  } cases[] = {
      {"Overlays", "UIController", GameOverlayFields(), GameOverlayFinds()},
      {"PromoOverlays", "UIController3", PromoOverlayFields(), {"MenuLogic"}},
      {"SkeletonControl", "SkeletonControl", RigFields()},
      {"Camera1", "MyCamera", {{"hero", "Walker"}}},
      {"Music", "MusicPlayer", Fields({"audioSource", "audioSource2", "audioSource3"}, "Sound")},
      {"History", "LineHistory", {{"panel", "Group"}, {"list", "Label"}}, HistoryFinds()},
      {"Ridavid", "Ridavid", RidavidFields(), RidavidFinds()},
      {"Clock", "Clock", {{"audioSource", "Sound"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    testing_support::TestEngine t;
    try {
      t.LoadYaml(SceneWithout(c.object, c.type, c.fields, "", c.found));
    } catch (const engine::LoadError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// Objects of the kinds the components below point at, none of which finds anything itself.
const char* const kPlainParts = R"(
  - name: Label
    components:
      - {type: TextLabel}
  - name: Picture
    components:
      - {type: Image}
  - name: Group
  - name: Sound
    components:
      - {type: AudioSource}
  - name: Walker
    components:
      - {type: Animator}
  - name: Eye
    components:
      - {type: Camera}
  - name: Answer
    components:
      - {type: StandInChoice}
)";

// The overlay controllers' input widgets, as stand-ins.
std::map<std::string, std::string> StandInWidgets() {
  return {{"shoes", "FoundShoesUI"}, {"mouse", "FoundMouseUI"}};
}

std::map<std::string, std::string> DialogueFields() {
  return Merge(
      {Fields({"choice1c", "choice2c", "choice3c", "choice1f", "choice2f", "choice3f"}, "Answer"),
       Fields({"subtitles1c", "subtitles2c", "subtitles1f", "subtitles2f"}, "Label"),
       Fields({"speechBubble1c", "speechBubble2c", "speechBubble1f", "speechBubble2f"}, "Group"),
       Fields({"camera1", "camera2"}, "Eye"),
       {{"audioSource", "Sound"}}});
}

std::map<std::string, std::string> StoryFields() {
  return Merge({{{"subs", "Label"}, {"subsBackground", "Picture"}},
                Fields({"shade", "introStuff", "spawnPointCloseUp", "spawnPoint19", "spawnPoint52",
                        "spawnPoint90", "spawnPointF", "swingsBox", "spawnPointDoor",
                        "spawnPointClock", "swings1", "swings21", "swings22", "swings3", "snowSet1",
                        "snowSet2", "snowSet3", "alternateButtonsUI", "mittensButtonsUI"},
                       "Group")});
}

// Each component with every field it needs, on an object switched off (so that nothing of it
// wakes when the scene loads), beside kPlainParts, stand-ins of `also` and of every type in
// `needs` but one: the scene is refused for that one, at the component's line. With all of
// `needs` it loads, so each refusal is for its one type alone.
TEST(SceneCollaborators, AComponentWithoutACollaboratorItFindsFailsToLoadNamingObjectAndType) {
  struct Case {
    std::string object, type;
    std::map<std::string, std::string> fields;
    std::vector<std::string> needs;
    std::vector<std::string> also;
  } cases[] = {
      {"Answer1", "Choice", {}, {"Dialogue"}},
      {"ScriptArea", "DialogueBox", {}, {"Dialogue"}},
      {"Dialogue", "Dialogue", DialogueFields(), {"StoryLogic"}},
      {"Tree", "SideObject", {}, {"Vizer"}},
      {"Ridavid",
       "Ridavid",
       RidavidFields(),
       {"Vizer", "SkeletonControl", "StoryLogic", "Dialogue"}},
      {"Overlays",
       "UIController",
       Merge({StandInWidgets(), GameOverlayFields()}),
       {"MenuLogic", "MusicPlayer"},
       {"ShoesUI", "MouseUI"}},
      {"PromoOverlays",
       "UIController3",
       Merge({StandInWidgets(), PromoOverlayFields()}),
       {"MenuLogic"},
       {"ShoesUI", "MouseUI"}},
      {"History", "LineHistory", {{"panel", "Group"}, {"list", "Label"}}, {"UIController"}},
      // Beside the game's overlay controller the swipes swing Vizer; the promotional scene's
      // indicator, with no UIController, needs nothing.
      {"Mouse", "MouseUI", {{"circle", "Picture"}}, {"SkeletonControl", "Vizer"}, {"UIController"}},
      {"Mouse", "MouseUI", {{"circle", "Picture"}}, {}},
      {"Story",
       "StoryLogic",
       StoryFields(),
       {"MenuLogic", "ShoesUI", "Dialogue", "UIController", "Ridavid", "SkeletonControl",
        "MusicPlayer", "Vizer", "MyCamera"}},
  };
  for (const auto& c : cases) {
    const std::string own = ComponentWithout(c.object, c.type, c.fields, "", false);
    for (const auto& left : c.needs) {
      SCOPED_TRACE(c.type + " without a " + left);
      std::vector<std::string> given = c.also;
      for (const auto& n : c.needs)
        if (n != left) given.push_back(n);
      testing_support::TestEngine t;
      try {
        t.LoadYaml(own + kPlainParts + StandIns(given));
        ADD_FAILURE() << "loaded";
      } catch (const engine::LoadError& e) {
        EXPECT_EQ(e.Line(), 5) << e.what();
        EXPECT_EQ(e.Message(), "object '" + c.object + "', component " + c.type + " needs " +
                                   engine::WithArticle(left) + " in the scene; there is none");
        EXPECT_NE(e.File().find("scene_test_"), std::string::npos) << e.File();
      }
    }
    SCOPED_TRACE(c.type + " with all it needs");
    std::vector<std::string> given = c.also;
    given.insert(given.end(), c.needs.begin(), c.needs.end());
    testing_support::TestEngine t;
    try {
      t.LoadYaml(own + kPlainParts + StandIns(given));
    } catch (const engine::LoadError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// The shipped scenes hold what their components find; the promotional scene's gesture
// indicator goes without the game's controller and rigs.
TEST(SceneCollaborators, TheShippedScenesLoad) {
  testing_support::TestEngine t({"all"});
  for (const char* scene : {"1", "Promo"}) {
    SCOPED_TRACE(scene);
    try {
      t.GetEngine().LoadSceneNow(scene);
    } catch (const engine::LoadError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    for (const engine::Component* c : t.GetScene().AllComponents())
      EXPECT_TRUE(engine::MissingCollaborators(*c).empty()) << c->Object().Path();
  }
  const engine::Scene& promo = t.GetScene();
  EXPECT_NE(promo.Find<game::MouseUI>(), nullptr);
  EXPECT_EQ(promo.Find<game::UIController>(), nullptr);
  EXPECT_EQ(promo.Find<game::SkeletonControl>(), nullptr);
}

}  // namespace
