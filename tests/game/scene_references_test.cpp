// A scene that leaves out a reference a component cannot work without does not load: the
// error names the file, the component's line, the object, the component and the field.
// Each case is a small scene in which everything else the component needs is given.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/load_error.h"
#include "tests/support/test_engine.h"

namespace {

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

// A scene of kParts and, on object `object` (line 2), one component of `type` with every
// field of `fields` except `left`.
std::string SceneWithout(const std::string& object, const std::string& type,
                         const std::map<std::string, std::string>& fields,
                         const std::string& left) {
  std::string yaml =
      "objects:\n  - name: " + object + "\n    components:\n      - type: " + type + "\n";
  for (const auto& [name, value] : fields)
    if (name != left) yaml += "        " + name + ": " + value + "\n";
  return yaml + kParts;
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

TEST(SceneReferences, AComponentWithoutAReferenceItNeedsFailsToLoadNamingObjectAndField) {
  struct Case {
    std::string object, type;
    std::map<std::string, std::string> fields;
    std::string left;
  } cases[] = {
      {"Overlays", "UIController", GameOverlayFields(), "mouse"},
      {"Overlays", "UIController", GameOverlayFields(), "marnteam"},
      {"Overlays", "UIController", GameOverlayFields(), "audioDisclaimer"},
      {"PromoOverlays", "UIController3", PromoOverlayFields(), "shade"},
      {"PromoOverlays", "UIController3", PromoOverlayFields(), "promoStores"},
      {"SkeletonControl", "SkeletonControl", RigFields(), "vizerSwingsObject"},
      {"SkeletonControl", "SkeletonControl", RigFields(), "snowball"},
      {"Camera1", "MyCamera", {{"hero", "Walker"}}, "hero"},
      {"Music", "MusicPlayer", Fields({"audioSource", "audioSource2", "audioSource3"}, "Sound"),
       "audioSource2"},
      {"History", "LineHistory", {{"panel", "Group"}, {"list", "Label"}}, "list"},
      {"Ridavid", "Ridavid", RidavidFields(), "particles"},
      {"Ridavid", "Ridavid", RidavidFields(), "stepR"},
      {"Clock", "Clock", {{"audioSource", "Sound"}}, "audioSource"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type + " without " + c.left);
    testing_support::TestEngine t;
    try {
      t.LoadYaml(SceneWithout(c.object, c.type, c.fields, c.left));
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
  } cases[] = {
      {"Overlays", "UIController", GameOverlayFields()},
      {"PromoOverlays", "UIController3", PromoOverlayFields()},
      {"SkeletonControl", "SkeletonControl", RigFields()},
      {"Camera1", "MyCamera", {{"hero", "Walker"}}},
      {"Music", "MusicPlayer", Fields({"audioSource", "audioSource2", "audioSource3"}, "Sound")},
      {"History", "LineHistory", {{"panel", "Group"}, {"list", "Label"}}},
      {"Ridavid", "Ridavid", RidavidFields()},
      {"Clock", "Clock", {{"audioSource", "Sound"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    testing_support::TestEngine t;
    try {
      t.LoadYaml(SceneWithout(c.object, c.type, c.fields, ""));
    } catch (const engine::LoadError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

}  // namespace
