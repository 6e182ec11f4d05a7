#include "engine/text/text_label.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/load_error.h"
#include "engine/core/scene.h"
#include "engine/render/texture.h"
#include "engine/text/detail/text_system.h"
#include "engine/text/language.h"

namespace engine {

namespace {

struct Char {
  char32_t c;
  bool visible;
};

// The text's characters with the hiding tag taken out; everything after the first tag is
// hidden (a second tag hides nothing more and is not drawn either).
std::vector<Char> Parse(const std::string& s) {
  static const std::string tag = TextLabel::kHideTag;
  std::vector<Char> out;
  bool hidden = false;
  size_t pos = 0;
  for (;;) {
    size_t t = s.find(tag, pos);
    for (char32_t c :
         DecodeUtf8(s.substr(pos, t == std::string::npos ? std::string::npos : t - pos)))
      out.push_back({c, !hidden});
    if (t == std::string::npos) break;
    hidden = true;
    pos = t + tag.size();
  }
  return out;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Scripts written without spaces between words (Chinese characters, kana, and the
// punctuation and full-width forms that go with them): a line may break between any two
// of their characters.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Japanese line-breaking rules: closing punctuation, small kana, the prolonged sound mark
// and the iteration marks never begin a line; opening brackets never end one.
bool NeverBeginsALine(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"、。，．・：；？！ー〜～…‥）」』】〕〉》〙〗｝］｠〟’”ゝゞヽヾ々"
      U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ"
      U"!?.,:;)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}
bool NeverEndsALine(char32_t c) {
  static constexpr std::u32string_view kOpening = U"（「『【〔〈《〘〖｛［｟〝‘“([{";
  return kOpening.find(c) != std::u32string_view::npos;
}
// Whether a line may break between two characters that have no space between them.
bool BreaksBetween(char32_t before, char32_t after) {
  if (!IsCjk(before) && !IsCjk(after)) return false;
  return !NeverBeginsALine(after) && !NeverEndsALine(before);
}
// Characters that take no room and are never drawn.
bool IsControl(char32_t c) { return c < 0x20 && c != '\t'; }

}  // namespace

int TextLayout::VisibleCount() const {
  int n = 0;
  for (const auto& g : glyphs) n += g.visible ? 1 : 0;
  return n;
}

struct TextLabel::RunTexture {
  std::unique_ptr<Texture> texture;
  bool used = false;
  // Texels from the left that the first n characters of the line take, by n (-1: not
  // measured yet).
  std::vector<int> shownWidth;

  // As wide as SDL_ttf renders the first n characters of run on their own: the revealed
  // part ends where it always did, in the font's own hinted advances (the layout's are
  // unhinted and drift from them by a pixel here and there).
  int ShownWidth(TTF_Font* ttf, const std::u32string& run, size_t n) {
    if (!texture || n == 0) return 0;
    const int full = texture->PixelWidth();
    if (n >= run.size()) return full;
    if (shownWidth.size() != run.size()) shownWidth.assign(run.size(), -1);
    int& w = shownWidth[n];
    if (w < 0) {
      // A part that cannot be measured is not drawn: better a step late than the hidden rest.
      int measured = 0;
      if (TTF_SizeUTF8(ttf, EncodeUtf8(run.substr(0, n)).c_str(), &measured, nullptr) != 0)
        measured = 0;
      w = std::clamp(measured, 0, full);
    }
    return w;
  }
};

TextLabel::TextLabel() = default;
TextLabel::~TextLabel() = default;

void TextLabel::Fields(FieldVisitor& f) {
  Graphic::Fields(f);
  f("text", text);
  f("fontSize", fontSize);
  f("horizontalAlignment", horizontalAlignment);
  f("verticalAlignment", verticalAlignment);
  f("wordWrap", wordWrap);
  f("font", font);
  if (horizontalAlignment != "left" && horizontalAlignment != "center" &&
      horizontalAlignment != "right")
    f.Reject("horizontalAlignment",
             "expected left, center or right, found \"" + horizontalAlignment + "\"");
  if (verticalAlignment != "top" && verticalAlignment != "middle" && verticalAlignment != "bottom")
    f.Reject("verticalAlignment",
             "expected top, middle or bottom, found \"" + verticalAlignment + "\"");
  if (!(fontSize > 0))
    f.Reject("fontSize", "expected a size above 0, found " + std::to_string(fontSize));
}

void TextLabel::Awake() {
  // Made here rather than on first draw: the engine's systems must not grow while it runs
  // through them.
  Text(GetEngine());
  LanguageGeneration(GetEngine());
}

const Font& TextLabel::FontInUse() const {
  if (font) return *font;
  if (Font* own = LanguageFont(GetEngine())) return *own;
  return Text(GetEngine()).DefaultFont();
}

const std::string& TextLabel::ShownText() const {
  const int generation = LanguageGeneration(GetEngine());
  if (text != shownFor_ || generation != shownGeneration_) {
    shown_ = Translate(GetEngine(), text);
    shownFor_ = text;
    shownGeneration_ = generation;
  }
  return shown_;
}

std::string TextLabel::StripTags(const std::string& s, int* visibleChars) {
  std::u32string plain;
  int visible = 0;
  for (const Char& ch : Parse(s)) {
    plain.push_back(ch.c);
    visible += ch.visible ? 1 : 0;
  }
  if (visibleChars) *visibleChars = visible;
  return EncodeUtf8(plain);
}

TextLayout TextLabel::Layout(const std::string& s, Vec2 box) const {
  TextLayout out;
  TextSystem::Metrics& m = Text(GetEngine()).MetricsFor(FontInUse());
  const float em = fontSize;
  out.lineHeight = m.lineHeight * em;
  out.ascent = m.ascent * em;
  std::vector<Char> chars = Parse(s);
  if (chars.empty()) return out;

  const bool wrap = wordWrap && box.x > 0;
  // Rounding in the metrics must not push a text that exactly fits onto two lines.
  const float maxWidth = box.x + em * 1e-4f;
  const int n = static_cast<int>(chars.size());
  out.glyphs.resize(n);

  auto advanceOf = [&](char32_t c) {
    if (IsControl(c)) return 0.0f;
    if (c == '\t') return 4 * m.Advance(' ') * em;
    return m.Advance(c) * em;
  };

  // The line being filled: glyph x positions are relative to its start until alignment.
  int lineFirst = 0;
  float x = 0, width = 0;
  bool lineHasWord = false;
  char32_t prev = 0;
  auto kerningBefore = [&](char32_t c) {
    return prev != 0 && !IsControl(prev) && !IsControl(c) ? m.Kerning(prev, c) * em : 0.0f;
  };
  auto place = [&](int i) {
    TextLayout::Glyph& g = out.glyphs[i];
    g.codepoint = chars[i].c;
    g.index = i;
    g.visible = chars[i].visible;
    g.advance = advanceOf(g.codepoint);
    g.line = static_cast<int>(out.lines.size());
    g.x = x + kerningBefore(g.codepoint);
    x = g.x + g.advance;
    prev = g.codepoint;
  };
  auto endLine = [&](int next) {
    TextLayout::Line line;
    line.firstGlyph = lineFirst;
    line.glyphCount = next - lineFirst;
    line.width = width;
    out.lines.push_back(line);
    lineFirst = next;
    x = width = 0;
    lineHasWord = false;
    prev = 0;
  };

  int i = 0;
  while (i < n) {
    char32_t c = chars[i].c;
    if (c == '\n') {
      place(i);
      endLine(++i);
      continue;
    }
    if (IsSpace(c) || IsControl(c)) {
      place(i++);
      continue;
    }
    // A word runs to the next space, or to the next place its script may break.
    int end = i + 1;
    while (end < n && !IsSpace(chars[end].c) && !IsControl(chars[end].c) &&
           !BreaksBetween(chars[end - 1].c, chars[end].c))
      ++end;
    if (wrap && lineHasWord) {
      // Does the whole word still fit on this line?
      float w = kerningBefore(chars[i].c);
      for (int k = i; k < end; ++k) {
        if (k > i) w += m.Kerning(chars[k - 1].c, chars[k].c) * em;
        w += advanceOf(chars[k].c);
      }
      if (x + w > maxWidth) endLine(i);  // the spaces before it stay at the end of the old line
    }
    for (int k = i; k < end; ++k) {
      // A word wider than the box breaks between characters.
      if (wrap && k > lineFirst && x + kerningBefore(chars[k].c) + advanceOf(chars[k].c) > maxWidth)
        endLine(k);
      place(k);
      width = x;
      lineHasWord = true;
    }
    i = end;
  }
  endLine(n);

  // Alignment in the box.
  float textWidth = 0;
  for (const auto& l : out.lines) textWidth = std::max(textWidth, l.width);
  float textHeight = out.lineHeight * static_cast<float>(out.lines.size());
  out.size = {textWidth, textHeight};
  float boxLeft = -pivot.x * box.x;
  float boxTop = (1 - pivot.y) * box.y;
  float offsetY = verticalAlignment == "middle"   ? (box.y - textHeight) / 2
                  : verticalAlignment == "bottom" ? box.y - textHeight
                                                  : 0;
  for (size_t k = 0; k < out.lines.size(); ++k) {
    TextLayout::Line& l = out.lines[k];
    float offsetX = horizontalAlignment == "center"  ? (box.x - l.width) / 2
                    : horizontalAlignment == "right" ? box.x - l.width
                                                     : 0;
    l.x = boxLeft + offsetX;
    l.top = boxTop - offsetY - out.lineHeight * static_cast<float>(k);
    for (int g = l.firstGlyph; g < l.firstGlyph + l.glyphCount; ++g) out.glyphs[g].x += l.x;
  }
  return out;
}

bool TextLabel::LayoutIsCurrent() const {
  const LayoutInputs& l = laidOut_;
  return hasLayout_ && l.font == &FontInUse() && l.fontSize == fontSize && l.box == size &&
         l.pivot == pivot && l.horizontalAlignment == horizontalAlignment &&
         l.verticalAlignment == verticalAlignment && l.wordWrap == wordWrap;
}

const TextLayout& TextLabel::Layout() const {
  // Comparing what the layout depends on costs a string compare; laying out costs a font
  // lookup and the kerning of every pair, for each label on every frame.
  const std::string& text = ShownText();
  if (LayoutIsCurrent() && laidOut_.text == text) return layout_;
  int visible = 0;
  std::string plain = StripTags(text, &visible);
  if (LayoutIsCurrent() && laidOut_.plain == plain) {
    // Only the tag moved (the typewriter revealed a character): the same characters in the
    // same places, only more or fewer of them visible.
    for (auto& g : layout_.glyphs) g.visible = g.index < visible;
    laidOut_.text = text;
    return layout_;
  }
  layout_ = Layout(text, size);
  laidOut_ = {text,  std::move(plain),    &FontInUse(),      fontSize, size,
              pivot, horizontalAlignment, verticalAlignment, wordWrap};
  hasLayout_ = true;
  ++layoutsMade_;
  return layout_;
}

Vec2 TextLabel::PreferredSize(const std::string& s, float width, float height) const {
  return Layout(s, {width, height}).size;
}

void TextLabel::Draw(DrawContext& ctx) {
  Color c = DrawColor();
  if (c.a <= 0 || text.empty()) return;
  Affine2 m = SpaceMatrix();
  float localToPixels = ctx.PixelsPerUnit() * std::sqrt(std::fabs(m.Determinant()));
  int pixels = static_cast<int>(std::lround(fontSize * localToPixels));
  if (pixels < 1) return;
  pixels = std::min(pixels, TextSystem::kMaxDrawPixels);

  TextSystem& sys = Text(GetEngine());
  const Font& f = FontInUse();
  TTF_Font* ttf = sys.Sized(f, pixels);
  if (!ttf) return;
  // A texture pixel is this many local units, so the drawn em matches the laid-out one.
  const float unitsPerTexel = fontSize / static_cast<float>(pixels);

  for (auto& [key, run] : runs_) run->used = false;
  const TextLayout& layout = Layout();
  for (const auto& line : layout.lines) {
    // The whole line, hidden characters too, so that one texture serves every step of the
    // typewriter. The visible characters of a line are its first ones: the tag hides the rest.
    std::u32string run;
    size_t shown = std::u32string::npos;
    for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
      const auto& glyph = layout.glyphs[g];
      if (!glyph.visible && shown == std::u32string::npos) shown = run.size();
      if (glyph.codepoint == '\t')
        run += U"    ";
      else if (!IsControl(glyph.codepoint))
        run.push_back(glyph.codepoint);
    }
    if (run.empty()) continue;
    std::string utf8 = EncodeUtf8(run);
    auto key = std::make_tuple(f.Path(), pixels, std::move(utf8));
    auto it = runs_.find(key);
    if (shown == 0) {
      // Nothing of it to draw yet; a texture it already has is kept for when there is.
      if (it != runs_.end()) it->second->used = true;
      continue;
    }
    if (it == runs_.end()) {
      auto rt = std::make_unique<RunTexture>();
      SDL_Color white{255, 255, 255, 255};
      const std::string& s = std::get<2>(key);
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, s.c_str(), white))
        rt->texture = std::make_unique<Texture>(surface, "text: " + s);
      ++linesRendered_;
      it = runs_.emplace(std::move(key), std::move(rt)).first;
    }
    RunTexture& rt = *it->second;
    rt.used = true;
    if (!rt.texture) continue;
    const int texels = rt.texture->PixelWidth();
    const int shownTexels = rt.ShownWidth(ttf, run, shown);
    if (shownTexels <= 0 || texels <= 0) continue;
    float w = static_cast<float>(shownTexels) * unitsPerTexel;
    float h = static_cast<float>(rt.texture->Height()) * unitsPerTexel;
    float left = line.x, top = line.top;
    Vec2 corners[4] = {m.Apply({left, top - h}), m.Apply({left + w, top - h}),
                       m.Apply({left + w, top}), m.Apply({left, top})};
    // Only the texels of the revealed characters: the hidden rest is never drawn. A renderer
    // that turns the quad back into a texel rectangle must not lose the last column to
    // rounding (the quotient times the width can come out a hair under shownTexels).
    float u = static_cast<float>(shownTexels) / static_cast<float>(texels);
    if (u * static_cast<float>(texels) < static_cast<float>(shownTexels))
      u = std::nextafter(u, 2.0f);
    Vec2 uvMax{std::min(u, 1.0f), 1};
    ctx.Quad(rt.texture.get(), corners, c, {0, 0}, uvMax);
  }
  for (auto it = runs_.begin(); it != runs_.end();)
    it = it->second->used ? std::next(it) : runs_.erase(it);
}

}  // namespace engine
