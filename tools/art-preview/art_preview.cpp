// art-preview: shows how the game's image loader sees our SVG art.
//
// The game rasterises SVG at run time through SDL2_image, whose SVG reader is
// a small parser that silently drops what it does not understand (filters,
// masks, clip paths, <use>, text, CSS blocks...). A picture that looks right in
// a browser can therefore come out blank or wrong in the game; this tool
// renders each file through the very same loader so we look at what the
// player will see.
//
//   art-preview [--out DIR] FILE...            one PNG per file, into DIR
//   art-preview --sheet OUT.png [--cell PX] [--columns N] FILE...
//                                              all files on one contact sheet
//   --scale F   rasterise at F times the document size (as on a dense screen)
//   --seam PX   on the sheet, show each picture's right end joined to its left
//               end at full size, PX wide in all, to check that a strip tiles
//
// Every file is also scanned for elements the loader ignores; those are
// reported as warnings, and any file that fails to load makes the exit code 1.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
  fs::path outDir = "art-preview-out";
  fs::path sheet;  // empty: one PNG per file
  int cell = 240;
  int columns = 0;  // 0: choose from the count
  float scale = 1.0f;
  int seam = 0;  // sheet only: show each picture's two ends meeting, this many pixels wide
  std::vector<fs::path> files;
};

void usage() {
  std::fprintf(
      stderr,
      "usage: art-preview [--out DIR] [--scale F] FILE...\n"
      "       art-preview --sheet OUT.png [--cell PX] [--columns N] [--seam PX] FILE...\n");
}

bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "art-preview: %s needs a value\n", what);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--out") {
      const char* v = next("--out");
      if (!v) return false;
      o.outDir = v;
    } else if (a == "--sheet") {
      const char* v = next("--sheet");
      if (!v) return false;
      o.sheet = v;
    } else if (a == "--cell" || a == "--columns" || a == "--seam") {
      const char* v = next(a.c_str());
      if (!v) return false;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (*end != '\0' || n <= 0 || n > 4096) {
        std::fprintf(stderr, "art-preview: %s wants a positive whole number, got '%s'\n", a.c_str(),
                     v);
        return false;
      }
      (a == "--cell" ? o.cell : a == "--columns" ? o.columns : o.seam) = static_cast<int>(n);
    } else if (a == "--scale") {
      const char* v = next("--scale");
      if (!v) return false;
      char* end = nullptr;
      float f = std::strtof(v, &end);
      if (*end != '\0' || !(f > 0.0f) || f > 8.0f) {
        std::fprintf(stderr, "art-preview: --scale wants a number in (0, 8], got '%s'\n", v);
        return false;
      }
      o.scale = f;
    } else if (a == "-h" || a == "--help") {
      return false;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "art-preview: unknown option '%s'\n", a.c_str());
      return false;
    } else {
      o.files.emplace_back(a);
    }
  }
  return !o.files.empty();
}

bool isSvg(const fs::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Elements the loader drops without a word; finding one means the picture
// will not look as its author meant.
void warnUnsupported(const fs::path& p, const std::string& text) {
  if (text.empty()) return;  // unreadable: the load itself reports it
  static const char* const kIgnored[] = {"filter",  "mask",          "clipPath", "use",
                                         "symbol",  "text",          "image",    "style",
                                         "pattern", "foreignObject", "tspan"};
  for (const char* tag : kIgnored) {
    std::string open = std::string("<") + tag;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
      char after = at + open.size() < text.size() ? text[at + open.size()] : '>';
      if (after == ' ' || after == '>' || after == '/' || after == '\n' || after == '\t' ||
          after == '\r') {
        size_t line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
        std::fprintf(stderr, "%s:%zu: warning: <%s> is ignored by the game's SVG loader\n",
                     p.string().c_str(), line, tag);
        break;
      }
    }
  }
  if (text.find("viewBox") == std::string::npos)
    std::fprintf(stderr, "%s: warning: no viewBox\n", p.string().c_str());
}

// The size the document asks for, as the loader would rasterise it unscaled.
bool nativeSize(const fs::path& p, int& w, int& h) {
  SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
  if (!rw) return false;
  SDL_Surface* s = IMG_LoadSVG_RW(rw);
  SDL_RWclose(rw);
  if (!s) return false;
  w = s->w;
  h = s->h;
  SDL_FreeSurface(s);
  return true;
}

// Loads any image as 32-bit ARGB. SVGs can be rasterised at a given size,
// which is how a thumbnail stays as crisp as the game's own rendering.
SDL_Surface* loadArgb(const fs::path& p, int wantW, int wantH) {
  SDL_Surface* raw = nullptr;
  if (isSvg(p) && wantW > 0 && wantH > 0) {
    SDL_RWops* rw = SDL_RWFromFile(p.string().c_str(), "rb");
    if (rw) {
      raw = IMG_LoadSizedSVG_RW(rw, wantW, wantH);
      SDL_RWclose(rw);
    }
  } else {
    raw = IMG_Load(p.string().c_str());
  }
  if (!raw) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  return argb;
}

// Share of pixels that are at least half covered: 0 means the loader drew
// nothing, 1 means the picture is opaque (as a backdrop must be).
double coverage(SDL_Surface* s) {
  SDL_LockSurface(s);
  long covered = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) >= 128) ++covered;
  }
  SDL_UnlockSurface(s);
  return s->w * s->h > 0 ? static_cast<double>(covered) / (static_cast<double>(s->w) * s->h) : 0.0;
}

fs::path uniqueName(const fs::path& file, std::map<std::string, int>& used) {
  std::string stem = file.stem().string();
  if (used[stem]++ > 0) stem = file.parent_path().filename().string() + "_" + stem;
  return fs::path(stem + ".png");
}

int renderEach(const Options& o) {
  std::error_code ec;
  fs::create_directories(o.outDir, ec);
  if (ec) {
    std::fprintf(stderr, "art-preview: cannot create %s: %s\n", o.outDir.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  int failures = 0;
  std::map<std::string, int> used;
  for (const fs::path& f : o.files) {
    if (isSvg(f)) warnUnsupported(f, readText(f));
    int w = 0, h = 0;
    bool sized = isSvg(f) && nativeSize(f, w, h);
    SDL_Surface* s = sized ? loadArgb(f, static_cast<int>(std::lround(w * o.scale)),
                                      static_cast<int>(std::lround(h * o.scale)))
                           : loadArgb(f, 0, 0);
    if (!s) {
      std::fprintf(stderr, "%s: error: cannot load: %s\n", f.string().c_str(), IMG_GetError());
      ++failures;
      continue;
    }
    fs::path out = o.outDir / uniqueName(f, used);
    if (IMG_SavePNG(s, out.string().c_str()) != 0) {
      std::fprintf(stderr, "%s: error: %s\n", out.string().c_str(), IMG_GetError());
      ++failures;
    } else {
      std::printf("%s: %dx%d, %.0f%% covered -> %s\n", f.string().c_str(), s->w, s->h,
                  100.0 * coverage(s), out.string().c_str());
    }
    SDL_FreeSurface(s);
  }
  return failures == 0 ? 0 : 1;
}

void fill(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Rect rc{x, y, w, h};
  SDL_FillRect(s, &rc, SDL_MapRGB(s->format, r, g, b));
}

// A tileable strip is judged where it meets itself: the right end of the
// picture followed by its left end, at full size.
SDL_Surface* seamView(SDL_Surface* s, int half) {
  half = std::min(half, s->w);
  SDL_Surface* v = SDL_CreateRGBSurfaceWithFormat(0, 2 * half, s->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!v) return nullptr;
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
  SDL_Rect right{s->w - half, 0, half, s->h};
  SDL_Rect left{0, 0, half, s->h};
  SDL_Rect at{0, 0, half, s->h};
  SDL_BlitSurface(s, &right, v, &at);
  at.x = half;
  SDL_BlitSurface(s, &left, v, &at);
  return v;
}

int renderSheet(const Options& o) {
  const int n = static_cast<int>(o.files.size());
  const int cols =
      o.columns > 0 ? o.columns : std::max(1, static_cast<int>(std::ceil(std::sqrt(n * 1.0))));
  const int pad = 12;

  // Thumbnails first, so each row is only as tall as its tallest picture.
  std::vector<SDL_Surface*> thumbs(static_cast<size_t>(n), nullptr);
  int failures = 0;
  for (int i = 0; i < n; ++i) {
    const fs::path& f = o.files[static_cast<size_t>(i)];
    if (isSvg(f)) warnUnsupported(f, readText(f));
    int w = 0, h = 0;
    SDL_Surface* s = nullptr;
    bool svg = isSvg(f) && nativeSize(f, w, h) && w > 0 && h > 0;
    if (svg && o.seam == 0) {
      double k = std::min(o.cell / static_cast<double>(w), o.cell / static_cast<double>(h));
      s = loadArgb(f, std::max(1, static_cast<int>(w * k)), std::max(1, static_cast<int>(h * k)));
    } else {
      s = loadArgb(f, svg ? w : 0, svg ? h : 0);
      if (s && o.seam > 0) {
        SDL_Surface* v = seamView(s, o.seam / 2);
        SDL_FreeSurface(s);
        s = v;
      }
    }
    if (!s) {
      std::fprintf(stderr, "%s: error: cannot load: %s\n", f.string().c_str(), IMG_GetError());
      ++failures;
      continue;
    }
    std::printf("%s: %dx%d native\n", f.string().c_str(), svg ? w : s->w, svg ? h : s->h);
    thumbs[static_cast<size_t>(i)] = s;
  }
  const int cellW = o.seam > 0 ? o.seam : o.cell;
  const int rows = (n + cols - 1) / cols;
  std::vector<int> rowH(static_cast<size_t>(rows), 0);
  for (int i = 0; i < n; ++i) {
    SDL_Surface* s = thumbs[static_cast<size_t>(i)];
    int h = s ? std::min(s->h, o.seam > 0 ? s->h : o.cell) : o.cell / 4;
    rowH[static_cast<size_t>(i / cols)] = std::max(rowH[static_cast<size_t>(i / cols)], h);
  }
  int sheetH = pad;
  for (int h : rowH) sheetH += h + pad;
  SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, cols * (cellW + pad) + pad, sheetH, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!sheet) {
    std::fprintf(stderr, "art-preview: cannot make the sheet: %s\n", SDL_GetError());
    return 1;
  }
  fill(sheet, 0, 0, sheet->w, sheet->h, 128, 128, 128);

  int y = pad;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      int i = r * cols + c;
      if (i >= n) break;
      int cx = pad + c * (cellW + pad);
      SDL_Surface* s = thumbs[static_cast<size_t>(i)];
      if (!s) {
        fill(sheet, cx, y, cellW, rowH[static_cast<size_t>(r)], 200, 40,
             40);  // a red cell cannot be missed
        continue;
      }
      SDL_Rect dst{cx + (cellW - s->w) / 2, y + (rowH[static_cast<size_t>(r)] - s->h) / 2, s->w,
                   s->h};
      // A slightly darker backing shows the picture's full extent, so empty
      // margins and transparent holes are visible against the grey.
      fill(sheet, dst.x, dst.y, dst.w, dst.h, 112, 112, 112);
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(s, nullptr, sheet, &dst);
      if (o.seam > 0)
        fill(sheet, dst.x + dst.w / 2, dst.y - 6, 1, 5, 255, 60, 60);  // where the ends meet
      SDL_FreeSurface(s);
    }
    y += rowH[static_cast<size_t>(r)] + pad;
  }
  if (o.sheet.has_parent_path()) {
    std::error_code ec;
    fs::create_directories(o.sheet.parent_path(), ec);
  }
  if (IMG_SavePNG(sheet, o.sheet.string().c_str()) != 0) {
    std::fprintf(stderr, "%s: error: %s\n", o.sheet.string().c_str(), IMG_GetError());
    ++failures;
  } else {
    std::printf("sheet: %d pictures -> %s\n", n, o.sheet.string().c_str());
  }
  SDL_FreeSurface(sheet);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) {
    usage();
    return 2;
  }
  // Surfaces only: no window, no video driver needed.
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "art-preview: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  int rc = o.sheet.empty() ? renderEach(o) : renderSheet(o);
  SDL_Quit();
  return rc;
}
