#pragma once
// A rich-text label on SDL_ttf, in the world or on the canvas: text, colour, size, alignment,
// word wrap within its box, and the inline tag "<alpha=#00>", which makes the rest of the
// text transparent while it still takes part in the layout (revealing a character never
// moves the others). Units are the object's local units (canvas pixels on the canvas).

#include <string>

#include "engine/ui/ui.h"

namespace engine {

class Font;

class TextLabel : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  // "left", "center" or "right"
  std::string horizontalAlignment = "left";
  // "top", "middle" or "bottom"
  std::string verticalAlignment = "top";
  bool wordWrap = true;
  Font* font = nullptr;  // the default typeface when empty

  void Fields(FieldVisitor& f) override;
  void Draw(DrawContext& ctx) override;

  // Width and height that `s` takes laid out in this label's font and size within a box
  // of the given width and height (wrapping at the width; the height does not clip).
  Vec2 PreferredSize(const std::string& s, float width, float height) const;
  // The text without tags, and how many of its characters are visible (before the tag).
  static std::string StripTags(const std::string& s, int* visibleChars = nullptr);
};

// A typeface file (TTF/OTF). Sizes are opened on demand.
class Font {
 public:
  static constexpr const char* kAssetKind = "font";
  explicit Font(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace engine
