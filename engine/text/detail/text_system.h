#pragma once
// The text system owns SDL_ttf: the library, every opened font size, the metrics used for
// layout, the default typeface and the loader of font assets. Labels reach it through
// Text(engine). Internal to engine/text.

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/text/text_label.h"

namespace engine {

class TextSystem : public EngineSystem {
 public:
  // The default typeface is DejaVu Sans: the game's data folder may carry it (kDefaultFontFile),
  // else it is the system's, from Debian's fonts-dejavu-core or where other systems put it.
  static constexpr const char* kDefaultFontFile = "fonts/DejaVuSans.ttf";
  static constexpr const char* kSystemFontPaths[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",    // Debian, Ubuntu
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",  // Fedora
      "/usr/share/fonts/TTF/DejaVuSans.ttf",                // Arch
      "/usr/share/fonts/truetype/DejaVuSans.ttf",           // openSUSE
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
  };
  static constexpr const char* kDefaultFontPackage = "fonts-dejavu-core";
  // The first of the places above that holds the typeface; "" if none does.
  static std::string FindDefaultFont(const Assets& assets);
  // Layout is measured at this pixel size and scaled, so it is the same in every window.
  static constexpr int kReferencePixels = 128;
  // Largest pixel size a label is rasterised at; bigger labels are stretched.
  static constexpr int kMaxDrawPixels = 512;

  // Registers the font loader with assets. Throws LoadError when the default typeface is
  // missing or unreadable. An empty path looks for it with FindDefaultFont.
  explicit TextSystem(Assets& assets, std::string defaultFontPath = "");
  ~TextSystem() override;

  const Font& DefaultFont() const { return defaultFont_; }

  // Font metrics at the reference size, in ems (divide by nothing: multiply by fontSize).
  class Metrics {
   public:
    float lineHeight = 0, ascent = 0;
    float Advance(char32_t c);
    float Kerning(char32_t a, char32_t b) const;

   private:
    friend class TextSystem;
    TTF_Font* font_ = nullptr;
    std::unordered_map<char32_t, float> advance_;
  };
  // Throws LoadError if the font file cannot be opened.
  Metrics& MetricsFor(const Font& font);
  // The font opened at a pixel size, for drawing; nullptr if it cannot be opened.
  TTF_Font* Sized(const Font& font, int pixels);

 private:
  TTF_Font* Open(const std::string& path, int pixels) const;

  Font defaultFont_;
  std::map<std::string, Metrics> metrics_;
  struct SizedFont {
    TTF_Font* font = nullptr;
    long long lastUse = 0;
  };
  std::map<std::pair<std::string, int>, SizedFont> sized_;
  long long uses_ = 0;
};

// The engine's text system, made on first use when the engine was set up without it.
TextSystem& Text(Engine& engine);

// UTF-8 to code points; a malformed byte becomes U+FFFD and decoding goes on.
std::u32string DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::u32string& s);

}  // namespace engine
