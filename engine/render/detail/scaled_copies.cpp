#include "engine/render/detail/scaled_copies.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/render_stats.h"
#include "engine/render/texture.h"

namespace engine::detail {
namespace {

constexpr long long kKeepFrames = 90;          // unused this long: dropped
constexpr size_t kBudget = 40u * 1024 * 1024;  // bytes of copies at most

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
                                        bool mirrorX, bool mirrorY) {
  SDL_Surface* src = t.Surface();
  if (!src || sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return nullptr;
  Key key{t.Version(), sx, sy, sw, sh, w, h, mirrorX, mirrorY};
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, src->format->format);
  if (!scaled) return nullptr;
  SDL_Rect from{sx, sy, sw, sh};
  // Linear filtering: the smooth look a GPU gives the same quad.
  if (SDL_SoftStretchLinear(src, &from, scaled, nullptr) != 0) {
    SDL_FreeSurface(scaled);
    return nullptr;
  }
  const bool solid = Opaque(scaled);
  // In the renderer's own format the copy takes the fastest blending path.
  if (format_ != 0 && format_ != scaled->format->format) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(scaled, format_, 0);
    SDL_FreeSurface(scaled);
    if (!converted) return nullptr;
    scaled = converted;
  }
  if (mirrorX) MirrorColumns(scaled);
  if (mirrorY) MirrorRows(scaled);
  size_t bytes = static_cast<size_t>(w) * h * 4;
  bytes_ += bytes;
  return &entries_.emplace(key, Entry{scaled, nullptr, frame_, bytes, solid}).first->second;
}

SDL_Texture* ScaledCopies::Get(SDL_Renderer* r, Texture& t, int sx, int sy, int sw, int sh, int w,
                               int h, bool mirrorX, bool mirrorY, bool* opaque) {
  Entry* e = Find(t, sx, sy, sw, sh, w, h, mirrorX, mirrorY);
  if (!e) return nullptr;
  if (!e->texture) {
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
                                           bool mirrorX, bool mirrorY, bool* opaque) {
  Entry* e = Find(t, sx, sy, sw, sh, w, h, mirrorX, mirrorY);
  if (!e) return nullptr;
  if (opaque) *opaque = e->opaque;
  return e->surface;
}

void ScaledCopies::Drop(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  if (e.surface) SDL_FreeSurface(e.surface);
  bytes_ -= e.bytes;
}

void ScaledCopies::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  if (bytes_ <= kBudget) return;
  // Over budget (a zoom makes new sizes every frame): the least recently used go first.
  std::vector<std::pair<long long, Key>> byAge;
  for (auto& [k, e] : entries_) byAge.push_back({e.lastUsed, k});
  std::sort(byAge.begin(), byAge.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [age, k] : byAge) {
    if (bytes_ <= kBudget / 2) break;
    auto it = entries_.find(k);
    Drop(it->second);
    entries_.erase(it);
  }
}

void ScaledCopies::Clear() {
  for (auto& [k, e] : entries_) Drop(e);
  entries_.clear();
  bytes_ = 0;
}

}  // namespace engine::detail
