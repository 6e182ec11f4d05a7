#include "engine/render/detail/scaled_copies.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "engine/render/render_stats.h"
#include "engine/render/texture.h"

namespace engine::detail {
namespace {

constexpr long long kKeepFrames = 90;  // unused this long: dropped

void MirrorRows(SDL_Surface* s) {
  std::vector<unsigned char> tmp(static_cast<size_t>(s->pitch));
  auto* p = static_cast<unsigned char*>(s->pixels);
  for (int a = 0, b = s->h - 1; a < b; ++a, --b) {
    std::memcpy(tmp.data(), p + a * s->pitch, s->pitch);
    std::memcpy(p + a * s->pitch, p + b * s->pitch, s->pitch);
    std::memcpy(p + b * s->pitch, tmp.data(), s->pitch);
  }
}

void MirrorColumns(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
    std::reverse(row, row + s->w);
  }
}

bool Opaque(const SDL_Surface* s) {
  const Uint32 a = s->format->Amask;
  if (a == 0 || s->format->BytesPerPixel != 4) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s->pixels) +
                                                      y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] & a) != a) return false;
  }
  return true;
}

// Both 32-bit layouts with 8-bit channels, the one's alpha where the other has it or none.
bool SameChannelsRearranged(const SDL_PixelFormat& a, const SDL_PixelFormat& b) {
  auto eight = [](const SDL_PixelFormat& f) {
    return f.BytesPerPixel == 4 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0 && f.Aloss == 0;
  };
  return eight(a) && eight(b) && a.Amask != 0 && b.Amask != 0;
}

// Moves each pixel's channels from the layout `from` to the surface's own, in place.
void Rearrange(SDL_Surface* s, const SDL_PixelFormat& from) {
  const SDL_PixelFormat& to = *s->format;
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      row[x] = (((p & from.Rmask) >> from.Rshift) << to.Rshift) |
               (((p & from.Gmask) >> from.Gshift) << to.Gshift) |
               (((p & from.Bmask) >> from.Bshift) << to.Bshift) |
               (((p & from.Amask) >> from.Ashift) << to.Ashift);
    }
  }
}

// The texels `from` of src stretched to w x h (linear filtering: the smooth look a GPU gives
// the same quad), in the pixel format `format` (0: src's own). Where the formats differ only
// in the order of the channels, the stretch is made in the copy's own pixels and the channels
// put in order there: a whole second copy at once would double what a large zoom costs.
SDL_Surface* StretchInto(SDL_Surface* src, SDL_Rect from, int w, int h, unsigned format) {
  const unsigned own = src->format->format;
  if (format == 0) format = own;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
  if (!out) return nullptr;
  if (format != own && SameChannelsRearranged(*src->format, *out->format)) {
    SDL_Surface* alias = SDL_CreateRGBSurfaceWithFormatFrom(out->pixels, w, h, 32, out->pitch, own);
    const bool made = alias && SDL_SoftStretchLinear(src, &from, alias, nullptr) == 0;
    if (alias) SDL_FreeSurface(alias);  // the pixels stay with out
    if (made) {
      Rearrange(out, *src->format);
      return out;
    }
    SDL_FreeSurface(out);
    return nullptr;
  }
  SDL_FreeSurface(out);
  out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, own);
  if (!out) return nullptr;
  if (SDL_SoftStretchLinear(src, &from, out, nullptr) != 0) {
    SDL_FreeSurface(out);
    return nullptr;
  }
  if (format == own) return out;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(out, format, 0);
  SDL_FreeSurface(out);
  return converted;
}

}  // namespace

size_t ScaledCopies::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<unsigned long long>()(k.version);
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.mirrorX ? 1 : 0, k.mirrorY ? 1 : 0})
    h = h * 1000003u ^ std::hash<int>()(v);
  return h;
}

ScaledCopies::~ScaledCopies() { Clear(); }

void ScaledCopies::SetFormat(unsigned pixelFormat) {
  // A window's surface has no alpha as a rule (XRGB). The copies must keep theirs, or every
  // picture would cover its whole rectangle: the same layout with alpha blends as fast.
  switch (pixelFormat) {
    case SDL_PIXELFORMAT_RGB888:
      pixelFormat = SDL_PIXELFORMAT_ARGB8888;
      break;
    case SDL_PIXELFORMAT_BGR888:
      pixelFormat = SDL_PIXELFORMAT_ABGR8888;
      break;
    case SDL_PIXELFORMAT_RGBX8888:
      pixelFormat = SDL_PIXELFORMAT_RGBA8888;
      break;
    case SDL_PIXELFORMAT_BGRX8888:
      pixelFormat = SDL_PIXELFORMAT_BGRA8888;
      break;
    default:
      if (SDL_ISPIXELFORMAT_ALPHA(pixelFormat) == 0) pixelFormat = 0;  // keep the picture's own
  }
  if (pixelFormat != format_) Clear();
  format_ = pixelFormat;
}

ScaledCopies::Entry* ScaledCopies::Find(Texture& t, int sx, int sy, int sw, int sh, int w, int h,
                                        bool mirrorX, bool mirrorY, Shown shown) {
  if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return nullptr;
  if (shown.w <= 0 || shown.h <= 0) shown = {static_cast<float>(w), static_cast<float>(h)};
  Key key{t.Version(), sx, sy, sw, sh, w, h, mirrorX, mirrorY};
  // A copy made is drawn without asking for the picture's own pixels, which may then be
  // packed while only the copy is in use.
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    it->second.shown = shown;
    return &it->second;
  }
  SDL_Surface* src = t.Surface();
  if (!src) return nullptr;
  DropOutgrown(key, shown);
  MakeRoom(static_cast<size_t>(w) * h * 4);
  SDL_Surface* scaled = StretchInto(src, {sx, sy, sw, sh}, w, h, format_);
  if (!scaled) return nullptr;
  ++made_;
  const bool solid = Opaque(scaled);
  if (mirrorX) MirrorColumns(scaled);
  if (mirrorY) MirrorRows(scaled);
  size_t bytes = static_cast<size_t>(w) * h * 4;
  bytes_ += bytes;
  return &entries_.emplace(key, Entry{scaled, nullptr, frame_, bytes, solid, shown}).first->second;
}

SDL_Texture* ScaledCopies::Get(SDL_Renderer* r, Texture& t, int sx, int sy, int sw, int sh, int w,
                               int h, bool mirrorX, bool mirrorY, bool* opaque, Shown shown) {
  Entry* e = Find(t, sx, sy, sw, sh, w, h, mirrorX, mirrorY, shown);
  if (!e) return nullptr;
  if (!e->texture) {
    MakeRoom(e->bytes);
    e->texture = SDL_CreateTextureFromSurface(r, e->surface);
    RenderStats::CountUpload(r, static_cast<long long>(e->bytes));
    if (!e->texture) return nullptr;
    SDL_SetTextureBlendMode(e->texture, SDL_BLENDMODE_BLEND);
    bytes_ += e->bytes;  // the renderer keeps pixels of its own
    e->bytes *= 2;
  }
  if (opaque) *opaque = e->opaque;
  return e->texture;
}

const SDL_Surface* ScaledCopies::GetPixels(Texture& t, int sx, int sy, int sw, int sh, int w, int h,
                                           bool mirrorX, bool mirrorY, bool* opaque, Shown shown) {
  Entry* e = Find(t, sx, sy, sw, sh, w, h, mirrorX, mirrorY, shown);
  if (!e) return nullptr;
  if (opaque) *opaque = e->opaque;
  return e->surface;
}

void ScaledCopies::Drop(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  if (e.surface) SDL_FreeSurface(e.surface);
  bytes_ -= e.bytes;
}

namespace {
auto PartOf(const auto& k) {
  return std::tuple{k.version, k.sx, k.sy, k.sw, k.sh, k.mirrorX, k.mirrorY};
}
}  // namespace

bool ScaledCopies::SamePart(const Key& a, const Key& b) { return PartOf(a) == PartOf(b); }
bool ScaledCopies::PartLess(const Key& a, const Key& b) { return PartOf(a) < PartOf(b); }

bool ScaledCopies::Snapped(const Key& a, const Entry& e, const Key& b, Shown shown) {
  // Sizes worked out from the same scale differ by float rounding alone.
  constexpr float kSame = 0.01f;
  return std::abs(a.w - b.w) <= 1 && std::abs(a.h - b.h) <= 1 &&
         std::fabs(e.shown.w - shown.w) <= kSame && std::fabs(e.shown.h - shown.h) <= kSame;
}

void ScaledCopies::DropOutgrown(const Key& wanted, Shown shown) {
  // Not where the part was drawn at several sizes in the last frame (particles, a picture
  // shared by sprites of different sizes): it may yet want each of them this frame.
  int drawnLastFrame = 0;
  for (const auto& [k, e] : entries_)
    if (SamePart(k, wanted) && e.lastUsed == frame_ - 1 && ++drawnLastFrame > 1) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (SamePart(it->first, wanted) && it->second.lastUsed < frame_ &&
        !Snapped(it->first, it->second, wanted, shown)) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ScaledCopies::MakeRoom(size_t wanted) {
  if (bytes_ + wanted <= budget_) return;
  std::vector<std::pair<long long, Key>> byAge;
  for (auto& [k, e] : entries_)
    if (e.lastUsed < frame_) byAge.push_back({e.lastUsed, k});
  std::sort(byAge.begin(), byAge.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [age, k] : byAge) {
    if (bytes_ + wanted <= budget_) break;
    auto it = entries_.find(k);
    Drop(it->second);
    entries_.erase(it);
  }
}

void ScaledCopies::EndFrame() {
  // The copies drawn this frame, by part: a copy of one of those parts at a size not drawn
  // this frame, other than one only snapped differently, has been outgrown.
  using Drawn = std::pair<const Key*, const Entry*>;
  std::vector<Drawn> drawn;
  for (const auto& [k, e] : entries_)
    if (e.lastUsed == frame_) drawn.push_back({&k, &e});
  auto byPart = [](const Drawn& a, const Drawn& b) { return PartLess(*a.first, *b.first); };
  std::sort(drawn.begin(), drawn.end(), byPart);
  auto outgrown = [&](const Key& k, const Entry& e) {
    auto [first, last] = std::equal_range(drawn.begin(), drawn.end(), Drawn{&k, &e}, byPart);
    return first != last && std::none_of(first, last, [&](const Drawn& d) {
             return Snapped(k, e, *d.first, d.second->shown);
           });
  };
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    if ((e.lastUsed < frame_ && outgrown(it->first, e)) || frame_ - e.lastUsed >= kKeepFrames) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
  MakeRoom(0);
}

void ScaledCopies::Clear() {
  for (auto& [k, e] : entries_) Drop(e);
  entries_.clear();
  bytes_ = 0;
}

}  // namespace engine::detail
