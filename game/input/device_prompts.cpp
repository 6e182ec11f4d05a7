#include "game/input/device_prompts.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/load_error.h"
#include "engine/core/required_fields.h"
#include "engine/core/scene.h"
#include "engine/core/yaml_load.h"
#include "engine/text/language.h"
#include "engine/text/text_label.h"
#include "engine/ui/ui.h"

namespace game {

namespace {
// Before the player has touched anything the prompt reads as written for a touch screen.
engine::Device Shown(engine::Device d) {
  return d == engine::Device::None ? engine::Device::Touch : d;
}
}  // namespace

const std::string& PromptEntry::For(engine::Device d) const {
  switch (d) {
    case engine::Device::Keyboard:
      return keys;
    case engine::Device::Mouse:
      return mouse;
    case engine::Device::Pad:
      return pad;
    // None lands here as well as Touch, so a text comes back even for a device that has not been
    // through Shown.
    default:
      return touch;
  }
}

PromptEntry ReadDeviceWords(const YAML::Node& item, const std::string& path,
                            const std::function<bool(const std::string&, const YAML::Node&)>& other,
                            const std::string& otherNames) {
  auto line = [](const YAML::Node& n) { return n.Mark().line + 1; };
  if (!item.IsMap()) throw engine::LoadError(path, line(item), "an entry is a map of device: text");
  PromptEntry e;
  for (auto kv : item) {
    const std::string key = kv.first.as<std::string>();
    std::string* slot = key == "touch"   ? &e.touch
                        : key == "keys"  ? &e.keys
                        : key == "mouse" ? &e.mouse
                        : key == "pad"   ? &e.pad
                                         : nullptr;
    if (slot) {
      if (!kv.second.IsScalar())
        throw engine::LoadError(path, line(kv.second), "\"" + key + "\" needs a text");
      *slot = kv.second.as<std::string>();
    } else if (!other(key, kv.second)) {
      throw engine::LoadError(
          path, line(kv.first),
          "unknown field \"" + key + "\" (touch, keys, mouse, pad or " + otherNames + ")");
    }
  }
  for (auto [name, text] :
       {std::pair{"touch", &e.touch}, {"keys", &e.keys}, {"mouse", &e.mouse}, {"pad", &e.pad}})
    if (text->empty())
      throw engine::LoadError(path, line(item),
                              std::string("the entry has no \"") + name + "\" text");
  return e;
}

YAML::Node ReadPromptFile(const std::string& path) { return engine::LoadYamlFile(path); }

std::vector<PromptEntry> LoadPromptTable(const std::string& path) {
  const YAML::Node root = ReadPromptFile(path);
  auto line = [](const YAML::Node& n) { return n.Mark().line + 1; };
  YAML::Node list = root["prompts"];
  if (!list || !list.IsSequence())
    throw engine::LoadError(path, root ? line(root) : 0, "needs a list \"prompts\"");
  std::vector<PromptEntry> out;
  for (const YAML::Node& item : list) {
    std::vector<std::string> pictures;
    std::shared_ptr<const PromptEntry> assisted;
    auto readPictures = [&](const std::string& key, const YAML::Node& value) {
      if (key == "assisted") {
        assisted = std::make_shared<const PromptEntry>(ReadDeviceWords(
            value, path, [](const std::string&, const YAML::Node&) { return false; },
            "nothing else"));
        return true;
      }
      if (key != "pictures") return false;
      if (!value.IsSequence())
        throw engine::LoadError(path, line(value), "\"pictures\" needs a list of devices");
      for (const YAML::Node& d : value) {
        std::string name = d.as<std::string>();
        if (name != "touch" && name != "keys" && name != "mouse" && name != "pad")
          throw engine::LoadError(path, line(d),
                                  "unknown device \"" + name + "\" (touch, keys, mouse or pad)");
        pictures.push_back(name);
      }
      return true;
    };
    PromptEntry e = ReadDeviceWords(item, path, readPictures, "pictures or assisted");
    e.pictures = std::move(pictures);
    e.assisted = std::move(assisted);
    for (const auto& other : out)
      if (other.touch == e.touch)
        throw engine::LoadError(path, line(item), "\"" + e.touch + "\" is listed twice");
    out.push_back(std::move(e));
  }
  return out;
}

void DevicePrompts::Fields(engine::FieldVisitor& f) {
  f("texts", texts);
  f("label", label);
  f("pictures", pictures);
  f("panel", panel);
  // The panel behind the label and the pictures that follow the device are optional.
  engine::RequireReferences(f, *this, {"label"});
}

void DevicePrompts::SetPanelScale(float w) {
  panelScale_ = w;
  Apply();
}

void DevicePrompts::Awake() {
  // Without a path the table stays empty, and each prompt is shown exactly as the story names it.
  if (texts.empty()) return;
  std::string full = GetEngine().GetAssets().Resolve(texts);
  if (full.empty()) throw engine::LoadError(texts, 0, "the prompt table is missing");
  table_ = LoadPromptTable(full);
}

const PromptEntry* DevicePrompts::Find(const std::string& touchText) const {
  for (const auto& e : table_)
    if (e.touch == touchText) return &e;
  return nullptr;
}

const PromptEntry* DevicePrompts::WordsOf(const PromptEntry* e) const {
  if (e && e->assisted && GetEngine().Config().walkAssist) return e->assisted.get();
  return e;
}

std::string DevicePrompts::TextFor(const std::string& touchText, engine::Device d) const {
  const PromptEntry* e = WordsOf(Find(touchText));
  return e ? e->For(Shown(d)) : touchText;
}

void DevicePrompts::Show(const std::string& touchText) {
  current_ = touchText;
  showing_ = true;
  Apply();
}

void DevicePrompts::Update() {
  if (showing_ && (Shown(Actions().LastDevice()) != shownFor_ ||
                   engine::LanguageGeneration(GetEngine()) != shownLanguage_ ||
                   GetEngine().Config().walkAssist != shownAssisted_))
    Apply();
}

void DevicePrompts::Apply() {
  shownFor_ = Shown(Actions().LastDevice());
  shownLanguage_ = engine::LanguageGeneration(GetEngine());
  shownAssisted_ = GetEngine().Config().walkAssist;
  const PromptEntry* entry = Find(current_);
  const PromptEntry* e = WordsOf(entry);
  // The panel is sized for the English touch words; the words shown may be longer.
  std::string text = engine::Translate(GetEngine(), e ? e->For(shownFor_) : current_);
  if (label->text != text) {
    label->text = text;
    GetEngine().GetTrace().Write("prompt-shown",
                                 {{"device", engine::DeviceName(shownFor_)}, {"text", text}});
  }
  if (panel) {
    float ratio = 1;
    if (entry && text != entry->touch) {
      float own = label->PreferredSize(text, 1e5f, 1e5f).x;
      float written = label->PreferredSize(entry->touch, 1e5f, 1e5f).x;
      if (written > 0 && own > written) ratio = own / written;
    }
    panel->localScale.x = panelScale_ * ratio;
  }
  if (!entry || entry->pictures.empty() || !pictures) return;
  // The assisted words have no gaps for the pictures.
  const bool shown =
      e == entry && std::find(entry->pictures.begin(), entry->pictures.end(),
                              engine::DeviceName(shownFor_)) != entry->pictures.end();
  // The colour's alpha, apart from the fades the story runs on the same pictures.
  for (engine::Image* image : pictures->GetComponentsInChildren<engine::Image>(true)) {
    auto it = pictureAlpha_.try_emplace(image, image->color.a).first;
    image->color.a = shown ? it->second : 0;
  }
  if (shown) PlacePictures(text);
}

void DevicePrompts::PlacePictures(const std::string& text) {
  // Where the gaps fall depends on the words around them, which each language words its
  // own way: each picture stands over its gap, in the order they come.
  const engine::TextLayout layout = label->Layout(text, label->size);
  std::vector<float> middles;
  for (size_t i = 0; i < layout.glyphs.size();) {
    size_t j = i;
    while (j < layout.glyphs.size() && layout.glyphs[j].codepoint == U' ') ++j;
    if (j - i >= kGapBlanks)
      middles.push_back(
          (layout.glyphs[i].x + layout.glyphs[j - 1].x + layout.glyphs[j - 1].advance) / 2);
    i = j > i ? j : i + 1;
  }
  std::vector<engine::SceneObject*> shown;
  for (engine::SceneObject* child : pictures->Children())
    if (child->GetComponent<engine::Image>()) shown.push_back(child);
  if (middles.size() != shown.size()) return;  // words without their gaps keep the scene's places
  // The pictures' group stands where the prompt does and grows with it, so a place along
  // the label is the same place in the group.
  const engine::SceneObject& at = label->Object();
  for (size_t k = 0; k < shown.size(); ++k)
    shown[k]->localPosition.x = at.localPosition.x + at.localScale.x * middles[k];
}

}  // namespace game
