#include "engine/text/detail/text_system.h"

#include <filesystem>

#include "engine/core/files.h"
#include "engine/core/load_error.h"
#include "engine/core/registries.h"
#include "engine/core/system_registry.h"
#include "engine/text/text_label.h"

namespace engine {

namespace {

constexpr size_t kMaxSizedFonts = 48;

bool IsFontFileName(const std::string& path) {
  std::string ext = Utf8(FsPath(path).extension());
  for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".ttf" || ext == ".otf";
}

}  // namespace

// Bad input never stops the loop: one byte is consumed per U+FFFD, so a valid character right
// after a bad byte survives. C3 28 gives U+FFFD and then "(".
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    // Number of continuation bytes the lead byte announces; -1 for a stray continuation byte or a
    // byte that cannot lead.
    int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // i + extra is the last byte of the sequence, so this also catches text cut off mid-character:
    // E2 82 at the end yields two U+FFFD.
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // kMin is indexed by extra, the smallest value that needs that many continuation bytes. C0 80
    // decodes to 0, below 0x80, and is rejected.
    if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Does no checking of its own; it relies on code points such as DecodeUtf8 yields. A replaced byte
// comes back as the three bytes of U+FFFD, not as the original.
std::string EncodeUtf8(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string TextSystem::FindDefaultFont(const Assets& assets) {
  if (std::string own = assets.Resolve(kDefaultFontFile); !own.empty()) return own;
  std::error_code ec;
  for (const char* path : kSystemFontPaths)
    if (std::filesystem::is_regular_file(FsPath(path), ec)) return path;
  return "";
}

TextSystem::TextSystem(Assets& assets, std::string defaultFontPath)
    : defaultFont_(defaultFontPath.empty() ? FindDefaultFont(assets) : std::move(defaultFontPath)) {
  if (!std::filesystem::is_regular_file(FsPath(defaultFont_.Path())))
    throw LoadError(defaultFont_.Path().empty() ? kSystemFontPaths[0] : defaultFont_.Path(), 0,
                    std::string("the default typeface DejaVu Sans is missing; install the Debian "
                                "package ") +
                        kDefaultFontPackage +
                        " (scripts/deps lists it) or your system's DejaVu fonts");
  if (TTF_Init() != 0)
    throw LoadError(defaultFont_.Path(), 0, std::string("cannot start SDL_ttf: ") + TTF_GetError());
  try {
    MetricsFor(defaultFont_);
  } catch (...) {
    TTF_Quit();
    throw;
  }

  assets.RegisterLoader<Font>([](const std::string& fullPath) {
    if (!IsFontFileName(fullPath))
      throw LoadError(fullPath, 0, "a font must be a .ttf or .otf file");
    if (TTF_Init() != 0)
      throw LoadError(fullPath, 0, std::string("cannot start SDL_ttf: ") + TTF_GetError());
    TTF_Font* f = TTF_OpenFont(fullPath.c_str(), kReferencePixels);
    std::string error = f ? "" : TTF_GetError();
    if (f) TTF_CloseFont(f);
    TTF_Quit();
    if (!f) throw LoadError(fullPath, 0, "not a readable font: " + error);
    return std::make_unique<Font>(fullPath);
  });
}

TextSystem::~TextSystem() {
  for (auto& [path, m] : metrics_)
    if (m.font_) TTF_CloseFont(m.font_);
  for (auto& [key, s] : sized_)
    if (s.font) TTF_CloseFont(s.font);
  TTF_Quit();
}

TTF_Font* TextSystem::Open(const std::string& path, int pixels) const {
  TTF_Font* f = TTF_OpenFont(path.c_str(), pixels);
  if (f) TTF_SetFontKerning(f, 1);
  return f;
}

// The returned reference stays valid as other fonts are added, because map nodes do not move. The
// entry is made only after the open succeeds, so a failure leaves nothing half-filled behind.
TextSystem::Metrics& TextSystem::MetricsFor(const Font& font) {
  auto it = metrics_.find(font.Path());
  if (it != metrics_.end()) return it->second;
  TTF_Font* f = Open(font.Path(), kReferencePixels);
  if (!f) throw LoadError(font.Path(), 0, std::string("cannot open the font: ") + TTF_GetError());
  // Unhinted outlines: advances then scale with the size instead of snapping per size.
  TTF_SetFontHinting(f, TTF_HINTING_NONE);
  Metrics& m = metrics_[font.Path()];
  m.font_ = f;
  // Pixels to ems: a line skip of 149 at 128 pixels is about 1.16.
  m.lineHeight = static_cast<float>(TTF_FontLineSkip(f)) / kReferencePixels;
  m.ascent = static_cast<float>(TTF_FontAscent(f)) / kReferencePixels;
  return m;
}

float TextSystem::Metrics::Advance(char32_t c) {
  auto it = advance_.find(c);
  if (it != advance_.end()) return it->second;
  int advance = 0;
  // A glyph that cannot be measured takes no width, and that 0 is cached like any other advance.
  if (TTF_GlyphMetrics32(font_, c, nullptr, nullptr, nullptr, nullptr, &advance) != 0) advance = 0;
  float em = static_cast<float>(advance) / kReferencePixels;
  advance_[c] = em;
  return em;
}

float TextSystem::Metrics::Kerning(char32_t a, char32_t b) const {
  int k = TTF_GetFontKerningSizeGlyphs32(font_, a, b);
  return static_cast<float>(k) / kReferencePixels;
}

TTF_Font* TextSystem::Sized(const Font& font, int pixels) {
  auto key = std::make_pair(font.Path(), pixels);
  auto it = sized_.find(key);
  // A failed open is stored as null too, so drawing does not retry the file each frame while the
  // entry lasts.
  if (it == sized_.end()) {
    if (sized_.size() >= kMaxSizedFonts) {
      // Window resizes leave sizes nobody draws at any more; close the stalest.
      auto stalest = sized_.begin();
      for (auto j = sized_.begin(); j != sized_.end(); ++j)
        if (j->second.lastUse < stalest->second.lastUse) stalest = j;
      if (stalest->second.font) TTF_CloseFont(stalest->second.font);
      sized_.erase(stalest);
    }
    it = sized_.emplace(key, SizedFont{Open(font.Path(), pixels), 0}).first;
  }
  // A use counter stands in for a clock; a new entry's 0 is replaced at once, making it the most
  // recent.
  it->second.lastUse = ++uses_;
  return it->second.font;
}

TextSystem& Text(Engine& engine) {
  if (auto* s = engine.GetSystem<TextSystem>()) return *s;
  // Building the system here can throw LoadError when no default typeface is found.
  return *engine.AddSystem(std::make_unique<TextSystem>(engine.GetAssets()));
}

void RegisterText(Registries& r) {
  r.components.Register<TextLabel>("TextLabel", 0);
  r.systems.Add({"TextSystem", 11, [](Engine& e, const EngineConfig&) {
                   return std::make_unique<TextSystem>(e.GetAssets());
                 }});
}

}  // namespace engine
