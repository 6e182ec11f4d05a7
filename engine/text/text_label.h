#pragma once
// A rich-text label on SDL_ttf, in the world or on the canvas: text, colour, size, alignment,
// word wrap within its box, and the inline tag "<alpha=#00>", which makes the rest of the
// text transparent while it still takes part in the layout (revealing a character never
// moves the others). Units are the object's local units (canvas pixels on the canvas).
//
// Layout is computed from the font's metrics at a fixed reference size and scaled to
// fontSize, so sizes and positions are the same in every window; drawing opens the font at
// the pixel size the label has on screen.
//
// In scene data, a label's box is `size` (width, height) around its `pivot`; the text wraps
// at the box's width and is aligned inside the box; a text taller than the box overflows
// it (nothing is clipped).

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/ui.h"

namespace engine {

class Font;

// Where each character of a text lands. Coordinates are the label's local units: x to the
// right, y up, with the object's position at the label's pivot.
struct TextLayout {
  struct Glyph {
    char32_t codepoint = 0;
    int index = 0;  // position among the characters of the text without tags
    float x = 0;    // left edge of its advance
    float advance = 0;
    int line = 0;
    bool visible = true;  // false from the hiding tag on
  };
  struct Line {
    int firstGlyph = 0, glyphCount = 0;
    float x = 0;      // left edge
    float top = 0;    // top edge; the line is lineHeight tall
    float width = 0;  // without trailing spaces
  };
  std::vector<Glyph> glyphs;
  std::vector<Line> lines;
  float lineHeight = 0;
  float ascent = 0;  // from a line's top to its baseline
  // Widest line and lines × lineHeight; (0, 0) for an empty text.
  Vec2 size;
  int VisibleCount() const;
};

class TextLabel : public Graphic {
 public:
  // The tag that hides the rest of the text.
  static constexpr const char* kHideTag = "<alpha=#00>";

  std::string text;
  float fontSize = 36;  // em size in local units
  // "left", "center" or "right"
  std::string horizontalAlignment = "left";
  // "top", "middle" or "bottom"
  std::string verticalAlignment = "top";
  bool wordWrap = true;
  Font* font = nullptr;  // the default typeface when empty

  TextLabel();
  ~TextLabel() override;

  void Fields(FieldVisitor& f) override;
  void Awake() override;
  void Draw(DrawContext& ctx) override;

  // Width and height that `s` takes laid out in this label's font and size within a box
  // of the given width and height: wrapping at the width (not at all when the width is 0
  // or wordWrap is off); the height does not clip. The width is the widest line without
  // its trailing spaces, the height lines × line height (about 1.16 × fontSize for the
  // default typeface); hidden characters count. An empty text is (0, 0).
  Vec2 PreferredSize(const std::string& s, float width, float height) const;
  // Lays out `s` in a box of boxSize, aligned as this label aligns its own text.
  TextLayout Layout(const std::string& s, Vec2 boxSize) const;
  // The label's own text in its own box (what Draw draws). Kept between calls: it is laid
  // out again only when the text without its tag, the font, the size or the way it sits in
  // its box (box, pivot, alignment, wrapping) changed since, not on every frame it is drawn.
  // Moving the hiding tag only changes which glyphs are visible.
  const TextLayout& Layout() const;
  // How often the label's own text has been laid out.
  int LayoutsMade() const { return layoutsMade_; }
  // How often a line of the label has been rendered into a texture. Each line is rendered
  // whole, hidden characters too, and drawn only up to its last visible character: the
  // typewriter revealing a line makes no new texture.
  int LinesRendered() const { return linesRendered_; }
  // The text without tags, and how many of its characters (Unicode code points) are
  // visible (before the tag).
  static std::string StripTags(const std::string& s, int* visibleChars = nullptr);

 private:
  struct RunTexture;
  // What the label's own layout depends on.
  struct LayoutInputs {
    std::string text;
    std::string plain;  // text without its tag
    const Font* font = nullptr;
    float fontSize = 0;
    Vec2 box, pivot;
    std::string horizontalAlignment, verticalAlignment;
    bool wordWrap = true;
  };
  bool LayoutIsCurrent() const;
  const Font& FontInUse() const;
  // The text in the language shown: looked up again when the text or the language changes.
  const std::string& ShownText() const;
  mutable std::string shown_, shownFor_;
  mutable int shownGeneration_ = -1;
  mutable LayoutInputs laidOut_;
  mutable TextLayout layout_;
  mutable bool hasLayout_ = false;
  mutable int layoutsMade_ = 0;
  int linesRendered_ = 0;
  // Rendered lines by (font file, pixel size, the line's text with its hidden part); those
  // not drawn in a frame are dropped.
  std::map<std::tuple<std::string, int, std::string>, std::unique_ptr<RunTexture>> runs_;
};

// A typeface file (TTF/OTF). Sizes are opened on demand by the text system; this is only
// the file's name, so it can be shared by any number of labels.
class Font {
 public:
  static constexpr const char* kAssetKind = "font";
  explicit Font(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

struct Registries;
// TextLabel and the system that lays it out.
void RegisterText(Registries& r);

}  // namespace engine
