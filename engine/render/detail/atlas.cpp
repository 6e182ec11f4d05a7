/*
 * Packs small pictures that stay in use into shared page textures, filled shelf by shelf. Find
 * looks a picture up by its version, counts the frames it is drawn on, and once it has settled has
 * Pack take a box from Room and upload the pixels. The count runs on the number EndFrame advances,
 * so EndFrame has to run once a frame. A Place holds only until a later Find refills the pages or
 * Clear drops them, so it is asked for again at each draw.
 */
#include "engine/render/detail/atlas.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/render_stats.h"
#include "engine/render/texture.h"

namespace engine::detail {

Atlas::~Atlas() { Clear(); }

void Atlas::Clear() {
  for (Page& p : pages_)
    if (p.texture) SDL_DestroyTexture(p.texture);
  pages_.clear();
  placed_.clear();
  candidates_.clear();
  renderer_ = nullptr;
}

void Atlas::EndFrame() {
  ++frame_;
  // A picture drawn now and then (a line shown again later) starts its count afresh.
  if (frame_ % 64 == 0)
    std::erase_if(candidates_, [&](const auto& c) { return c.second.lastFrame < frame_ - 2; });
}

bool Atlas::Find(SDL_Renderer* r, Texture& t, Place* out) {
  if (!r) return false;
  if (r != renderer_) {
    Clear();
    renderer_ = r;
  }
  const unsigned long long version = t.Version();
  if (auto it = placed_.find(version); it != placed_.end()) {
    *out = it->second;
    return true;
  }
  if (t.PixelWidth() < 1 || t.PixelWidth() > kMaxSide || t.PixelHeight() < 1 ||
      t.PixelHeight() > kMaxSide)
    return false;
  Candidate& c = candidates_[version];
  // Several draws in one frame count once; the picture is packed on its 30th counted frame.
  if (c.lastFrame != frame_) {
    ++c.frames;
    c.lastFrame = frame_;
  }
  if (c.frames < kSettleFrames) return false;
  candidates_.erase(version);
  return Pack(r, t, out);
}

// Takes a w x h box from the page's current shelf, or from a new shelf above which the tallest box
// so far has ended. Boxes of 100 x 50 fit ten to a shelf; the eleventh would reach 1100, past
// 1024, so it goes to x 0, y 50.
bool Atlas::Room(Page& p, int w, int h, int* x, int* y) {
  if (p.x + w > kPageSize) {  // the next shelf
    p.y += p.rowHeight;
    p.x = 0;
    p.rowHeight = 0;
  }
  if (p.x + w > kPageSize || p.y + h > kPageSize) return false;
  *x = p.x;
  *y = p.y;
  p.x += w;
  p.rowHeight = std::max(p.rowHeight, h);
  return true;
}

bool Atlas::Pack(SDL_Renderer* r, Texture& t, Place* out) {
  const SDL_Surface* s = t.Surface();
  // The rows below are copied as raw four-byte texels, so the surface must already have the page's
  // format and be readable without a lock.
  if (!s || SDL_MUSTLOCK(s) || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  const int w = s->w, h = s->h, bw = w + 2, bh = h + 2;
  int x = 0, y = 0;
  Page* page = nullptr;
  for (Page& p : pages_)
    if (Room(p, bw, bh, &x, &y)) {
      page = &p;
      break;
    }
  if (!page && static_cast<int>(pages_.size()) < kMaxPages) {
    SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                         kPageSize, kPageSize);
    if (!tex) return false;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    pages_.push_back({tex});
    page = &pages_.back();
    if (!Room(*page, bw, bh, &x, &y)) return false;
  }
  if (!page) {
    // Full: the pages are filled afresh by what is drawn from now on. SDL draws what it has
    // queued from a page before the page's pixels change.
    for (Page& p : pages_) p.x = p.y = p.rowHeight = 0;
    placed_.clear();
    page = &pages_.front();
    if (!Room(*page, bw, bh, &x, &y)) return false;
  }
  // The picture with a border of its own edge texels.
  scratch_.resize(static_cast<size_t>(bw) * bh * 4);
  for (int row = 0; row < bh; ++row) {
    // Rows 0 and 1 both read the picture's first row, and the last two both read its last.
    const int sy = std::clamp(row - 1, 0, h - 1);
    const auto* src = static_cast<const unsigned char*>(s->pixels) + sy * s->pitch;
    unsigned char* dst = scratch_.data() + static_cast<size_t>(row) * bw * 4;
    std::memcpy(dst, src, 4);
    std::memcpy(dst + 4, src, static_cast<size_t>(w) * 4);
    std::memcpy(dst + (bw - 1) * 4, src + (w - 1) * 4, 4);
  }
  SDL_Rect rect{x, y, bw, bh};
  if (SDL_UpdateTexture(page->texture, &rect, scratch_.data(), bw * 4) != 0) return false;
  // Told apart from the picture's own texture, which holds the same pixels.
  constexpr unsigned long long kInPage = 1ull << 63;
  RenderStats::CountUpload(r, static_cast<long long>(scratch_.size()), t.Version() | kInPage);
  const float size = static_cast<float>(kPageSize);
  // The coordinates leave the border out: a picture 30 wide in a box at x 0 spans 1/1024 to
  // 31/1024.
  Place place{page->texture, (x + 1) / size, (y + 1) / size, (x + 1 + w) / size,
              (y + 1 + h) / size};
  placed_[t.Version()] = place;
  *out = place;
  return true;
}

}  // namespace engine::detail
