#pragma once
// The story's prompts in the words of the device the player uses. The story names each
// prompt by its touch-screen text; a table beside the scene (texts) gives the keyboard's,
// the mouse's and the game controller's words for it. The label shows the text for the
// device used last and changes as soon as the player takes up another device. A prompt
// the table does not know is shown as the story names it.
//
// An entry may list the devices for which the pictures group (the shoes set into the
// gaps of the step prompt) belongs with its words; for the others the pictures hide.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/input.h"

namespace YAML {
class Node;
}

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace game {

struct PromptEntry {
  std::string touch, keys, mouse, pad;
  std::vector<std::string> pictures;  // device names; empty: the pictures are left alone
  // The words shown instead while the walk assist is on, for a prompt that asks for steps in
  // turn, which that player does not take (no pictures go with them); may be null.
  std::shared_ptr<const PromptEntry> assisted;
  const std::string& For(engine::Device d) const;
};

// The prompt table's file as YAML; throws engine::LoadError when it cannot be read or is not
// YAML.
YAML::Node ReadPromptFile(const std::string& fullPath);
// Reads a prompt table; throws engine::LoadError naming the file, the line and the fault.
std::vector<PromptEntry> LoadPromptTable(const std::string& fullPath);

// Reads the four devices' words of one entry of a table at path. Every other field goes to
// other, which returns false for a field it does not know; otherNames lists those fields
// for the message. Throws engine::LoadError for a fault.
PromptEntry ReadDeviceWords(const YAML::Node& item, const std::string& path,
                            const std::function<bool(const std::string&, const YAML::Node&)>& other,
                            const std::string& otherNames);

class DevicePrompts : public engine::Component {
 public:
  std::string texts;                        // scene: the table's path among the assets
  engine::TextLabel* label = nullptr;       // scene: the prompt label
  engine::SceneObject* pictures = nullptr;  // scene: pictures set into a prompt's gaps
  engine::SceneObject* panel = nullptr;     // scene: the panel behind the label

  void Fields(engine::FieldVisitor& f) override;
  void Awake() override;
  void Update() override;

  // Shows the prompt the story names by its touch-screen text.
  void Show(const std::string& touchText);
  // The panel's width for the prompt's touch words; wider words of another device widen it
  // in proportion.
  void SetPanelScale(float w);
  // The words for a prompt and a device (the touch text itself if the table lacks it).
  std::string TextFor(const std::string& touchText, engine::Device d) const;
  const std::vector<PromptEntry>& Table() const { return table_; }

 private:
  // A run of this many blanks or more is a gap for a picture.
  static constexpr size_t kGapBlanks = 3;
  const PromptEntry* Find(const std::string& touchText) const;
  void Apply();
  void PlacePictures(const std::string& text);

  std::vector<PromptEntry> table_;
  std::map<engine::Image*, float> pictureAlpha_;  // the scene's alpha of each picture
  std::string current_;
  float panelScale_ = 1;
  bool showing_ = false;
  engine::Device shownFor_ = engine::Device::None;
  int shownLanguage_ = -1;
  bool shownAssisted_ = false;
  // The entry's words as the player is to read them now (its assisted words with the walk
  // assist on).
  const PromptEntry* WordsOf(const PromptEntry* e) const;
};

}  // namespace game
