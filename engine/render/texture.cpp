#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/assets.h"
#include "engine/core/files.h"
#include "engine/core/load_error.h"
#include "engine/core/log.h"
#include "engine/render/detail/svg_limits.h"
#include "engine/render/render_stats.h"

namespace engine {
namespace {

// Rasterised pictures larger than this on a side are scaled down: every renderer we meet
// takes textures this big.
constexpr int kMaxPixels = 4096;

// The textures holding a GPU copy, by the renderer that made it, so a renderer can drop
// them all before it goes away (SDL frees its textures with it) or after a device reset.
std::unordered_map<SDL_Renderer*, std::unordered_set<Texture*>>& Holders() {
  static std::unordered_map<SDL_Renderer*, std::unordered_set<Texture*>> holders;
  return holders;
}

// The loader's pictures, which may be packed while idle. The loader makes them on several
// threads at once while a scene loads.
std::mutex& PackableMutex() {
  static std::mutex m;
  return m;
}
std::unordered_set<Texture*>& Packable() {
  static std::unordered_set<Texture*> all;
  return all;
}

// Packed pixels, row by row: a word n | kRun followed by one pixel repeated n times, or a
// word n followed by n pixels as they are. Runs stay within a row.
constexpr unsigned kRun = 0x80000000u;
constexpr int kShortestRun = 3;  // shorter repeats go with the pixels around them

void PackRow(const Uint32* row, int w, std::vector<unsigned>& out) {
  int x = 0;
  while (x < w) {
    int same = 1;
    while (x + same < w && row[x + same] == row[x]) ++same;
    if (same >= kShortestRun) {
      out.push_back(kRun | static_cast<unsigned>(same));
      out.push_back(row[x]);
      x += same;
      continue;
    }
    // Pixels as they are, up to where a run begins.
    size_t head = out.size();
    out.push_back(0);
    int n = 0;
    while (x < w) {
      int ahead = 1;
      while (ahead < kShortestRun && x + ahead < w && row[x + ahead] == row[x]) ++ahead;
      if (ahead >= kShortestRun) break;
      out.push_back(row[x]);
      ++x;
      ++n;
    }
    out[head] = static_cast<unsigned>(n);
  }
}

// The pixels of s (RGBA32) packed, or false when packing would not save half of them.
bool PackPixels(const SDL_Surface* s, std::vector<unsigned>& out) {
  if (!s || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
  const size_t raw = static_cast<size_t>(s->w) * s->h;  // in pixels
  out.clear();
  out.reserve(raw / 8);
  for (int y = 0; y < s->h; ++y) {
    PackRow(reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s->pixels) +
                                            static_cast<size_t>(y) * s->pitch),
            s->w, out);
    if (out.size() > raw / 2) {
      std::vector<unsigned>().swap(out);
      return false;
    }
  }
  out.shrink_to_fit();
  return true;
}

unsigned long long NextVersion() {
  // Pictures may be loaded on several threads at once while a scene loads.
  static std::atomic<unsigned long long> next{0};
  return ++next;
}

SDL_Surface* ToRgba(SDL_Surface* s) {
  if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return c;
}

// Pictures read from files (PNG and the like) have at most this many pixels, and at most
// kMaxPixels * 2 on a side: a larger one takes memory without bound while it is decoded.
constexpr long long kMaxBitmapPixels = 4096LL * 4096;

// The size a PNG or JPEG file says it has, read from its header before anything is
// decoded; false when the format is another or the header is cut short.
bool BitmapHeaderSize(const std::string& b, long long& w, long long& h) {
  auto u8 = [&](size_t i) { return static_cast<long long>(static_cast<unsigned char>(b[i])); };
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 &&
      b.compare(12, 4, "IHDR") == 0) {
    w = (u8(16) << 24) | (u8(17) << 16) | (u8(18) << 8) | u8(19);
    h = (u8(20) << 24) | (u8(21) << 16) | (u8(22) << 8) | u8(23);
    return true;
  }
  if (b.size() >= 4 && u8(0) == 0xFF && u8(1) == 0xD8) {
    // JPEG: walk the segments to the first start-of-frame.
    size_t i = 2;
    while (i + 9 < b.size()) {
      if (u8(i) != 0xFF) return false;
      long long marker = u8(i + 1);
      long long length = (u8(i + 2) << 8) | u8(i + 3);
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        h = (u8(i + 5) << 8) | u8(i + 6);
        w = (u8(i + 7) << 8) | u8(i + 8);
        return true;
      }
      if (length < 2) return false;
      i += 2 + static_cast<size_t>(length);
    }
  }
  return false;
}

std::string BitmapSizeFault(long long w, long long h) {
  if (w > 2 * kMaxPixels || h > 2 * kMaxPixels || w * h > kMaxBitmapPixels)
    return "the picture has " + std::to_string(w) + "x" + std::to_string(h) +
           " pixels; a picture has at most " + std::to_string(kMaxBitmapPixels / 1000000) +
           " million, and " + std::to_string(2 * kMaxPixels) + " on a side";
  return "";
}

// A length attribute of the root <svg> element in pixels: a plain number, or one in px,
// pt, pc, mm, cm or in (at 96 pixels to the inch); 0 when absent or in other units (%, em).
float SvgLength(const std::string& tag, const char* name) {
  std::string key = std::string(" ") + name + "=";
  size_t at = tag.find(key);
  if (at == std::string::npos) return 0;
  at += key.size();
  if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return 0;
  char quote = tag[at];
  size_t end = tag.find(quote, at + 1);
  if (end == std::string::npos) return 0;
  std::string v = tag.substr(at + 1, end - at - 1);
  char* rest = nullptr;
  float f = std::strtof(v.c_str(), &rest);
  std::string unit = rest ? std::string(rest) : "";
  if (!(f > 0) || !std::isfinite(f)) return 0;
  static const std::pair<const char*, float> kUnits[] = {
      {"", 1},   {"px", 1}, {"pt", 96.0f / 72}, {"pc", 16}, {"mm", 96 / 25.4f}, {"cm", 96 / 2.54f},
      {"in", 96}};
  for (const auto& [name, pixels] : kUnits)
    if (unit == name) return f * pixels;
  return 0;
}

// The picture's own size from the root element: width/height, else the viewBox.
bool SvgOwnSize(const std::string& text, float& w, float& h) {
  size_t start = text.find("<svg");
  if (start == std::string::npos) return false;
  size_t end = text.find('>', start);
  if (end == std::string::npos) return false;
  std::string tag = text.substr(start, end - start);
  std::replace_if(
      tag.begin(), tag.end(), [](char c) { return c == '\n' || c == '\t' || c == '\r'; }, ' ');
  w = SvgLength(tag, "width");
  h = SvgLength(tag, "height");
  if (w > 0 && h > 0) return true;
  size_t vb = tag.find(" viewBox=");
  if (vb == std::string::npos) return false;
  vb += 9;
  if (vb >= tag.size()) return false;
  std::string rest = tag.substr(vb + 1);
  for (char& c : rest)
    if (c == ',') c = ' ';
  std::istringstream in(rest);
  float x, y, vw, vh;
  if (!(in >> x >> y >> vw >> vh) || !(vw > 0) || !(vh > 0)) return false;
  w = vw;
  h = vh;
  return true;
}

std::string ImageError() {
  std::string e = IMG_GetError();
  return e.empty() ? "not a picture SDL_image can read" : e;
}

// The picture at svgScale of its own size (within kMaxPixels), or nullptr with the reason.
SDL_Surface* RasteriseSvg(const std::string& bytes, float ownW, float ownH, float svgScale,
                          std::string& error) {
  if (!(svgScale > 0)) svgScale = 1;
  float scale = std::min(svgScale, kMaxPixels / std::max(ownW, ownH));
  int pw = std::max(1, static_cast<int>(std::lround(ownW * scale)));
  int ph = std::max(1, static_cast<int>(std::lround(ownH * scale)));
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, pw, ph);
  SDL_RWclose(rw);
  if (!s || s->w <= 0 || s->h <= 0) {
    if (s) SDL_FreeSurface(s);
    error = "cannot read the SVG picture: " + ImageError();
    return nullptr;
  }
  return s;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string path)
    : surface_(ToRgba(surface)), version_(NextVersion()), path_(std::move(path)) {
  if (surface_) {
    width_ = surface_->w;
    height_ = surface_->h;
  }
}

Texture::Texture(SDL_Surface* surface, std::string path, int designWidth, int designHeight)
    : surface_(ToRgba(surface)),
      version_(NextVersion()),
      width_(designWidth),
      height_(designHeight),
      path_(std::move(path)) {}

// What a background rasterising hands over. The job co-owns it, so a texture may go while
// its pixels are still being made; whatever nobody took is freed with it.
struct Texture::Pending {
  // What to make. Whoever claims it first makes it: the job, or a frame that needs the
  // pixels before the job got to them (then it need not wait behind other pictures).
  std::shared_ptr<const std::string> bytes;
  float ownW = 0, ownH = 0, scale = 1;
  std::atomic<bool> claimed{false};

  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  SDL_Surface* surface = nullptr;
  // Or the pixels packed, which the job does for a large picture: most of the town's
  // pictures are made long before they come into view, and packed they take a fraction of
  // the memory meanwhile.
  std::vector<unsigned> packed;
  int packedW = 0, packedH = 0;
  unsigned packedFormat = 0;
  bool packFailed = false;
  std::string error;

  // pack: whether to pack a large picture (not when the caller wants the pixels now).
  void Make(bool pack) {
    std::string why;
    SDL_Surface* s = RasteriseSvg(*bytes, ownW, ownH, scale, why);
    bytes.reset();  // the source text is not needed once the pixels are made
    if (s) {
      SDL_Surface* rgba = ToRgba(s);
      if (!rgba) why = std::string("cannot convert the picture: ") + SDL_GetError();
      s = rgba;
    }
    std::vector<unsigned> runs;
    bool failed = false;
    if (pack && s && static_cast<size_t>(s->pitch) * s->h >= kPackFrom)
      failed = !PackPixels(s, runs);
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!runs.empty()) {
        packed = std::move(runs);
        packedW = s->w;
        packedH = s->h;
        packedFormat = s->format->format;
        SDL_FreeSurface(s);
        s = nullptr;
      }
      surface = s;
      packFailed = failed;
      error = why;
      finished = true;
    }
    done.notify_all();
  }
  ~Pending() {
    if (surface) SDL_FreeSurface(surface);
  }
};

Texture::Texture(std::shared_ptr<Pending> pending, std::string path, int designWidth,
                 int designHeight)
    : surface_(nullptr),
      pending_(std::move(pending)),
      version_(NextVersion()),
      width_(designWidth),
      height_(designHeight),
      path_(std::move(path)) {}

long long Texture::frames_ = 0;

Texture::~Texture() {
  if (packWhenIdle_) {
    std::lock_guard<std::mutex> lock(PackableMutex());
    Packable().erase(this);
  }
  Release();
  if (surface_) SDL_FreeSurface(surface_);
}

void Texture::TakePending() const {
  std::shared_ptr<Pending> p = std::move(pending_);
  if (!p->claimed.exchange(true)) p->Make(/*pack=*/false);
  std::unique_lock<std::mutex> lock(p->mutex);
  p->done.wait(lock, [&] { return p->finished; });
  surface_ = p->surface;
  p->surface = nullptr;
  if (!p->packed.empty()) {
    packed_ = std::move(p->packed);
    packedW_ = p->packedW;
    packedH_ = p->packedH;
    packedFormat_ = p->packedFormat;
  }
  if (p->packFailed) packFailedVersion_ = version_;
  if (!p->error.empty()) Log("cannot draw the picture " + path_ + ": " + p->error);
}

void Texture::PackWhenIdle(bool on) {
  if (on == packWhenIdle_) return;
  packWhenIdle_ = on;
  wantedAt_ = frames_;  // idle from now on
  std::lock_guard<std::mutex> lock(PackableMutex());
  if (on)
    Packable().insert(this);
  else
    Packable().erase(this);
}

size_t Texture::PixelBytes() const {
  TakeMade();
  if (!packed_.empty()) return packed_.size() * sizeof(unsigned);
  return surface_ ? static_cast<size_t>(surface_->pitch) * surface_->h : 0;
}

bool Texture::Pack() {
  std::vector<unsigned> out;
  if (!PackPixels(surface_, out)) {
    packFailedVersion_ = version_;
    return false;
  }
  packed_ = std::move(out);
  packedW_ = surface_->w;
  packedH_ = surface_->h;
  packedFormat_ = surface_->format->format;
  SDL_FreeSurface(surface_);
  surface_ = nullptr;
  return true;
}

void Texture::Unpack() const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, packedW_, packedH_, 32, packedFormat_);
  if (!s) {
    Log("cannot unpack the picture " + path_ + ": " + SDL_GetError());
    return;  // tried again when next wanted
  }
  const unsigned* in = packed_.data();
  for (int y = 0; y < packedH_; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) +
                                          static_cast<size_t>(y) * s->pitch);
    for (int x = 0; x < packedW_;) {
      const unsigned word = *in++;
      const int n = static_cast<int>(word & ~kRun);
      if (word & kRun) {
        std::fill_n(row + x, n, *in++);
      } else {
        std::memcpy(row + x, in, static_cast<size_t>(n) * 4);
        in += n;
      }
      x += n;
    }
  }
  surface_ = s;
  std::vector<unsigned>().swap(packed_);
}

void Texture::EndFrame() {
  ++frames_;
  std::lock_guard<std::mutex> lock(PackableMutex());
  for (Texture* t : Packable()) {
    if (frames_ - t->wantedAt_ < kIdleFrames || !t->packed_.empty()) continue;
    if (t->pending_) {
      if (!t->Ready()) continue;
      t->TakePending();  // made but never drawn
    }
    if (!t->surface_ || t->packFailedVersion_ == t->version_ ||
        static_cast<size_t>(t->surface_->pitch) * t->surface_->h < kPackFrom)
      continue;
    if (t->Pack()) return;  // one a frame: packing takes a few milliseconds
  }
}

bool Texture::Ready() const {
  if (!pending_) return true;
  std::lock_guard<std::mutex> lock(pending_->mutex);
  return pending_->finished;
}

void Texture::PixelsChanged() {
  Release();
  refusedBy_ = nullptr;
  version_ = NextVersion();
}

bool Texture::Opaque() {
  if (opaqueVersion_ == version_) return opaque_;
  opaqueVersion_ = version_;
  opaque_ = false;
  SDL_Surface* s = Surface();
  if (!s || SDL_MUSTLOCK(s)) return false;
  // RGBA32: alpha is the fourth byte of each pixel.
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        static_cast<const unsigned char*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  opaque_ = true;
  return true;
}

int Texture::PixelWidth() const {
  if (!HasPixels()) return 0;
  return surface_ ? surface_->w : packedW_;
}
int Texture::PixelHeight() const {
  if (!HasPixels()) return 0;
  return surface_ ? surface_->h : packedH_;
}

SDL_Texture* Texture::For(SDL_Renderer* r) {
  // The GPU has its own copy: the pixels here may be packed while it is drawn.
  if (r && texture_ && owner_ == r) return texture_;
  if (!r || !Surface()) return nullptr;
  if (refusedBy_ == r) return nullptr;  // asked once; it will not change its mind
  Release();
  texture_ = SDL_CreateTextureFromSurface(r, surface_);
  RenderStats::CountUpload(r, static_cast<long long>(surface_->h) * surface_->pitch, version_);
  if (!texture_) {
    Log("could not make a GPU texture of " + path_ + ": " + SDL_GetError());
    refusedBy_ = r;
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  owner_ = r;
  Holders()[r].insert(this);
  return texture_;
}

void Texture::Release() {
  if (texture_) {
    SDL_DestroyTexture(texture_);
    auto it = Holders().find(owner_);
    if (it != Holders().end()) {
      it->second.erase(this);
      if (it->second.empty()) Holders().erase(it);
    }
  }
  texture_ = nullptr;
  owner_ = nullptr;
}

void Texture::ReleaseAllFor(SDL_Renderer* r) {
  auto it = Holders().find(r);
  if (it == Holders().end()) return;
  for (Texture* t : it->second) {
    SDL_DestroyTexture(t->texture_);
    t->texture_ = nullptr;
    t->owner_ = nullptr;
  }
  Holders().erase(it);
}

std::unique_ptr<Texture> Texture::Load(const std::string& fullPath, float svgScale) {
  return Read(fullPath, svgScale, nullptr);
}

std::unique_ptr<Texture> Texture::LoadInBackground(const std::string& fullPath, float svgScale,
                                                   const JobRunner& run) {
  return Read(fullPath, svgScale, run ? &run : nullptr);
}

std::unique_ptr<Texture> Texture::Read(const std::string& fullPath, float svgScale,
                                       const JobRunner* run) {
  std::ifstream in(FsPath(fullPath), std::ios::binary);
  if (!in) throw LoadError(fullPath, 0, "cannot open the picture");
  auto bytes = std::make_shared<std::string>((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
  if (bytes->empty()) throw LoadError(fullPath, 0, "the picture file is empty");

  auto open = [&] { return SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())); };
  SDL_ClearError();
  SDL_RWops* rw = open();
  auto endsWith = [&](const char* ext) {
    std::string e = ext;
    if (fullPath.size() < e.size()) return false;
    std::string tail = fullPath.substr(fullPath.size() - e.size());
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return tail == e;
  };
  bool svg = IMG_isSVG(rw) || endsWith(".svg");
  if (!svg) {
    // Only the formats whose headers are read here: a BMP, GIF, TGA or PNM header that
    // lies about its size has the decoder take gigabytes before it finds out. The game's
    // pictures are SVG.
    long long w = 0, h = 0;
    if (!BitmapHeaderSize(*bytes, w, h)) {
      SDL_RWclose(rw);
      throw LoadError(fullPath, 0,
                      "cannot read the picture: it is not SVG, PNG or JPEG (the formats the "
                      "game reads), or its header is cut short");
    }
    if (std::string fault = BitmapSizeFault(w, h); !fault.empty()) {
      SDL_RWclose(rw);
      throw LoadError(fullPath, 0, fault);
    }
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) throw LoadError(fullPath, 0, "cannot read the picture: " + ImageError());
    if (std::string fault = BitmapSizeFault(s->w, s->h); !fault.empty()) {
      SDL_FreeSurface(s);
      throw LoadError(fullPath, 0, fault);
    }
    auto t = std::make_unique<Texture>(s, fullPath);
    if (!t->Surface())
      throw LoadError(fullPath, 0, std::string("cannot convert the picture: ") + SDL_GetError());
    return t;
  }

  SDL_RWclose(rw);
  float ownW = 0, ownH = 0;
  // Without a size of its own the rasteriser would guess one from the drawing, which may be
  // of any size; the picture says it, or it is not read.
  if (!SvgOwnSize(*bytes, ownW, ownH))
    throw LoadError(
        fullPath, 0,
        "cannot read the SVG picture: it gives no size (width and height in px, pt, mm, cm or in, "
        "or a viewBox)");
  // A file cut short reads as a blank picture without a word from the rasteriser.
  if (bytes->find("</svg") == std::string::npos) {
    size_t start = bytes->find("<svg");
    size_t end = bytes->find('>', start);
    if (end == std::string::npos || end == 0 || (*bytes)[end - 1] != '/')
      throw LoadError(
          fullPath, 0,
          "cannot read the SVG picture: it has no closing </svg>; is the file cut short?");
  }
  if (std::string fault = detail::SvgCostFault(*bytes, ownW, ownH); !fault.empty())
    throw LoadError(fullPath, 0, "the SVG picture costs too much to draw: " + fault);
  const int designW = static_cast<int>(std::lround(ownW)),
            designH = static_cast<int>(std::lround(ownH));
  if (run) {
    auto pending = std::make_shared<Pending>();
    pending->bytes = std::move(bytes);
    pending->ownW = ownW;
    pending->ownH = ownH;
    pending->scale = svgScale;
    std::unique_ptr<Texture> t(new Texture(pending, fullPath, designW, designH));
    (*run)([pending] {
      if (!pending->claimed.exchange(true)) pending->Make(/*pack=*/true);
    });
    return t;
  }
  std::string error;
  SDL_Surface* s = RasteriseSvg(*bytes, ownW, ownH, svgScale, error);
  if (!s) throw LoadError(fullPath, 0, error);
  auto t = std::make_unique<Texture>(s, fullPath, designW, designH);
  if (!t->Surface())
    throw LoadError(fullPath, 0, std::string("cannot convert the picture: ") + SDL_GetError());
  return t;
}

void RegisterTextureLoader(Assets& assets, std::function<float(float designHeight)> svgScale,
                           JobRunner rasterise) {
  assets.RegisterLoaderPerDesignHeight<Texture>(
      [svgScale, rasterise](const std::string& fullPath, float designHeight) {
        auto t = Texture::LoadInBackground(fullPath, svgScale ? svgScale(designHeight) : 1.0f,
                                           rasterise);
        t->PackWhenIdle(true);
        return t;
      },
      /*threadSafe=*/true);
  assets.OnWorkerExit([] { SDL_TLSCleanup(); });
}

}  // namespace engine
