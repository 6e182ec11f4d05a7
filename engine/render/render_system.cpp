// The render system and its draw context.
//
//   Counted          the SDL calls that draw, each counted in the frame's RenderStats
//   SdlDrawContext   world / canvas points → window pixels; quads and meshes
//   Grain            the film grain: noise tiles, or straight into the headless surface
//   RenderSystem     renderer set-up, the frame, screenshots, resets

#include "engine/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/files.h"
#include "engine/core/job_pool.h"
#include "engine/core/log.h"
#include "engine/core/registries.h"
#include "engine/core/scene.h"
#include "engine/core/system_registry.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/detail/adapter_name.h"
#include "engine/render/detail/atlas.h"
#include "engine/render/detail/blend.h"
#include "engine/render/detail/scaled_copies.h"
#include "engine/render/drawable.h"
#include "engine/render/film_grain.h"
#include "engine/render/follows_while_active.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_path.h"
#include "engine/render/render_stats.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

// A pipe with no reader fails at once instead of holding the frame until one comes.
std::FILE* OpenWithoutWaiting(const std::string& file) {
#ifdef _WIN32
  return OpenFile(file, "wb");  // no pipes to wait on there
#else
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* out = ::fdopen(fd, "wb");
  if (!out) ::close(fd);
  return out;
#endif
}

constexpr int kGrainTiles = 4;
constexpr int kGrainSize = 256;

Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

unsigned NextRandom(unsigned& s) {
  // xorshift32: cheap, and the same sequence on every machine.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// Kept from frame to frame, so that a mesh or a run of quads allocates nothing.
struct DrawScratch {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// Every SDL call that draws goes through here, so that the counts are those of the frame.
class Counted {
 public:
  Counted(SDL_Renderer* r, RenderStats& stats) : r_(r), stats_(stats) {}
  SDL_Renderer* Renderer() const { return r_; }
  RenderStats& Stats() const { return stats_; }

  void Geometry(SDL_Texture* t, const SDL_Vertex* v, int n, const int* indices, int count) {
    Note(t);
    SDL_RenderGeometry(r_, t, v, n, indices, count);
  }
  void Copy(SDL_Texture* t, const SDL_Rect* src, const SDL_Rect* dst) {
    Note(t);
    SDL_RenderCopy(r_, t, src, dst);
  }
  void CopyEx(SDL_Texture* t, const SDL_FRect* dst, double angle) {
    Note(t);
    SDL_RenderCopyExF(r_, t, nullptr, dst, angle, nullptr, SDL_FLIP_NONE);
  }
  void Fill(const SDL_FRect& rect) {
    Note(nullptr);
    SDL_RenderFillRectF(r_, &rect);
  }
  void Fill(const SDL_Rect& rect) {
    Note(nullptr);
    SDL_RenderFillRect(r_, &rect);
  }
  void Clear() {
    // A clear is a command of its own: it neither joins nor continues a batch.
    stats_.Break();
    stats_.Draw({nullptr, -1});
    stats_.Break();
    SDL_RenderClear(r_);
  }
  void Flush() {
    stats_.Break();
    SDL_RenderFlush(r_);
  }
  void Clip(const SDL_Rect* rect) {
    stats_.Break();
    SDL_RenderSetClipRect(r_, rect);
  }

 private:
  void Note(SDL_Texture* t) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (t)
      SDL_GetTextureBlendMode(t, &blend);
    else
      SDL_GetRenderDrawBlendMode(r_, &blend);
    stats_.Draw({t, static_cast<int>(blend)});
  }
  SDL_Renderer* r_;
  RenderStats& stats_;
};

class SdlDrawContext final : public DrawContext {
 public:
  // copies: for software renderers, where scaled blending is slow; else nullptr. target: the
  // surface a software renderer draws into, where the copies are blended by hand (SDL's own
  // blend is several times slower); nullptr to leave it all to SDL.
  // atlas: where small pictures are drawn from when copies are not (nullptr: from their own
  // textures).
  SdlDrawContext(Counted draw, Vec2 output, const Letterbox& box, const SDL_Rect& picture,
                 DrawScratch& scratch, detail::ScaledCopies* copies, SDL_Surface* target,
                 detail::Atlas* atlas = nullptr)
      : draw_(draw),
        renderer_(draw.Renderer()),
        output_(output),
        box_(box),
        picture_(picture),
        scratch_(scratch),
        copies_(copies),
        target_(copies ? target : nullptr),
        atlas_(copies ? nullptr : atlas) {}

  // World space under a camera at centre, designPerUnit design pixels per world unit.
  void UseWorld(Vec2 centre, float designPerUnit) {
    centre_ = centre;
    designPerUnit_ = designPerUnit;
  }
  void UseCanvas() {
    centre_ = {0, 0};
    designPerUnit_ = 1;
  }

  SDL_Renderer* Renderer() override { return renderer_; }

  Vec2 ToPixels(Vec2 p) const override {
    Vec2 design = box_.design;
    Vec2 d{(p.x - centre_.x) * designPerUnit_ + design.x / 2,
           (p.y - centre_.y) * designPerUnit_ + design.y / 2};
    Vec2 w = box_.DesignToWindow(d);
    return {w.x, output_.y - w.y};
  }

  float PixelsPerUnit() const override { return designPerUnit_ * box_.scale; }

  void Quad(Texture* texture, const Vec2 corners[4], Color color, Vec2 uvMin, Vec2 uvMax) override {
    if (texture && !texture->HasPixels()) return;
    SDL_Color c = ToSdl(color);
    SDL_Vertex v[4];
    if (!QuadVertices(corners, c, uvMin, uvMax, v)) return;
    if (copies_ && texture && CopyQuad(*texture, v, c, uvMin, uvMax)) return;
    if (copies_ && !texture && FillUpright(v, c)) return;
    SDL_Texture* tex = nullptr;
    if (texture && !(tex = Bind(*texture, v, 4))) return;
    if (tex) KeepOffRectanglePath(v);
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    draw_.Geometry(tex, v, 4, kIndices, 6);
  }

  // A GPU takes the quads as one call (SDL would have merged their calls into one batch, so
  // the pixels are the same); software draws each from its scaled copy, as Quad does.
  void Quads(Texture* texture, const std::vector<Vec2>& corners,
             const std::vector<Color>& colors) override {
    if (copies_) {
      DrawContext::Quads(texture, corners, colors);
      return;
    }
    if (texture && !texture->HasPixels()) return;
    const size_t n = std::min(corners.size() / 4, colors.size());
    SDL_Texture* tex = nullptr;
    detail::Atlas::Place place;
    bool placed = false;
    scratch_.vertices.clear();
    scratch_.indices.clear();
    for (size_t q = 0; q < n; ++q) {
      SDL_Vertex v[4];
      if (!QuadVertices(&corners[q * 4], ToSdl(colors[q]), {0, 0}, {1, 1}, v)) continue;
      if (texture && !tex) {
        placed = atlas_ && atlas_->Find(renderer_, *texture, &place);
        if (!(tex = placed ? place.page : texture->For(renderer_))) return;
      }
      if (placed) InPage(place, v, 4);
      if (tex) KeepOffRectanglePath(v);
      const int first = static_cast<int>(scratch_.vertices.size());
      scratch_.vertices.insert(scratch_.vertices.end(), v, v + 4);
      for (int i : {0, 1, 2, 0, 2, 3}) scratch_.indices.push_back(first + i);
    }
    if (scratch_.vertices.empty()) return;
    draw_.Geometry(tex, scratch_.vertices.data(), static_cast<int>(scratch_.vertices.size()),
                   scratch_.indices.data(), static_cast<int>(scratch_.indices.size()));
  }

  void Mesh(Texture* texture, const std::vector<Vertex>& vertices,
            const std::vector<int>& indices) override {
    if (vertices.empty() || indices.size() < 3) return;
    if (texture && !texture->HasPixels()) return;
    const int n = static_cast<int>(vertices.size());
    for (int i : indices)
      if (i < 0 || i >= n) return;  // a broken mesh draws nothing rather than garbage
    auto& out = scratch_.vertices;
    out.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      Vec2 p = ToPixels(vertices[i].position);
      out[i] = {{p.x, p.y}, ToSdl(vertices[i].color), {vertices[i].uv.x, vertices[i].uv.y}};
    }
    if (!Visible(out.data(), n)) return;
    SDL_Texture* tex = nullptr;
    if (texture && !(tex = Bind(*texture, out.data(), n))) return;
    int count = static_cast<int>(indices.size() / 3 * 3);
    draw_.Geometry(tex, out.data(), n, indices.data(), count);
  }

 private:
  // The GPU texture to draw texture with: its place in the atlas (and then the vertices'
  // texture coordinates are moved there) or its own.
  SDL_Texture* Bind(Texture& texture, SDL_Vertex* v, int n) {
    detail::Atlas::Place place;
    if (atlas_ && atlas_->Find(renderer_, texture, &place)) {
      InPage(place, v, n);
      return place.page;
    }
    return texture.For(renderer_);
  }
  static void InPage(const detail::Atlas::Place& place, SDL_Vertex* v, int n) {
    for (int i = 0; i < n; ++i)
      v[i].tex_coord = {place.U(v[i].tex_coord.x), place.V(v[i].tex_coord.y)};
  }

  // The quad's window-pixel vertices; false when it shows nothing (clear, or off the
  // picture).
  bool QuadVertices(const Vec2 corners[4], SDL_Color c, Vec2 uvMin, Vec2 uvMax,
                    SDL_Vertex v[4]) const {
    if (c.a == 0) return false;
    const Vec2 uv[4] = {
        {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMin.y}};
    for (int i = 0; i < 4; ++i) {
      Vec2 p = ToPixels(corners[i]);
      v[i] = {{p.x, p.y}, c, {uv[i].x, uv[i].y}};
    }
    return Visible(v, 4);
  }

  // SDL's software renderer copies an upright one-colour quad as a rectangle, taking the
  // texture rectangle from two opposite corners: that mirrors a picture turned a
  // quarter. A hundredth of a pixel keeps such a quad on the triangle path.
  static void KeepOffRectanglePath(SDL_Vertex v[4]) {
    if (std::fabs(v[1].position.x - v[0].position.x) < std::fabs(v[1].position.y - v[0].position.y))
      v[2].position.x += 0.01f;
  }

  // Whether the vertices' bounding box touches the picture.
  bool Visible(const SDL_Vertex* v, int n) const {
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < n; ++i) {
      x0 = std::min(x0, v[i].position.x);
      x1 = std::max(x1, v[i].position.x);
      y0 = std::min(y0, v[i].position.y);
      y1 = std::max(y1, v[i].position.y);
    }
    return x1 >= picture_.x && x0 <= picture_.x + picture_.w && y1 >= picture_.y &&
           y0 <= picture_.y + picture_.h;
  }

  // Software: a flat upright quad as a filled rectangle, a third of the cost of the same
  // quad as triangles (which SDL turns into that rectangle after some work).
  bool FillUpright(const SDL_Vertex v[4], SDL_Color c) {
    const SDL_FPoint &bl = v[0].position, &br = v[1].position, &tl = v[3].position;
    constexpr float kFlat = 0.01f;
    if (std::fabs(br.y - bl.y) > kFlat || std::fabs(tl.x - bl.x) > kFlat) return false;
    SDL_FRect r{std::min(bl.x, br.x), std::min(bl.y, tl.y), std::fabs(br.x - bl.x),
                std::fabs(tl.y - bl.y)};
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    draw_.Fill(r);
    return true;
  }

  // Draws a rectangular quad (upright or turned) as a copy of its texture at its size on
  // screen, turned by SDL when it must be; false when the quad is no rectangle (a skewed
  // mesh) or its uvs reach outside the texture, so that triangles must draw it.
  bool CopyQuad(Texture& texture, const SDL_Vertex v[4], SDL_Color c, Vec2 uvMin, Vec2 uvMax) {
    const SDL_FPoint &bl = v[0].position, &br = v[1].position, &tl = v[3].position;
    const float e1x = br.x - bl.x, e1y = br.y - bl.y;  // along the picture's width
    const float e2x = tl.x - bl.x, e2y = tl.y - bl.y;  // up the picture's height
    const float w = std::hypot(e1x, e1y), h = std::hypot(e2x, e2y);
    if (w < 0.5f || h < 0.5f) return true;  // thinner than a pixel: nothing to show
    if (std::fabs(e1x * e2x + e1y * e2y) > 0.01f * w * h) return false;
    // The texture rectangle, in texels.
    float u0 = std::min(uvMin.x, uvMax.x), u1 = std::max(uvMin.x, uvMax.x);
    float w0 = std::min(uvMin.y, uvMax.y), w1 = std::max(uvMin.y, uvMax.y);
    if (u0 < 0 || w0 < 0 || u1 > 1 || w1 > 1) return false;
    const int pw = texture.PixelWidth(), ph = texture.PixelHeight();
    int sx = static_cast<int>(std::lround(u0 * pw)), sx1 = static_cast<int>(std::lround(u1 * pw));
    int sy = static_cast<int>(std::lround(w0 * ph)), sy1 = static_cast<int>(std::lround(w1 * ph));
    if (sx1 <= sx || sy1 <= sy) return false;

    constexpr float kFlat = 0.01f;
    const bool upright = (std::fabs(e1y) < kFlat && std::fabs(e2x) < kFlat);
    bool mirrorX = uvMax.x < uvMin.x, mirrorY = uvMax.y < uvMin.y;
    if (upright) {
      // Snapped to whole pixels, as SDL's own rectangle copies are: each end on its own, so
      // that pictures side by side meet without a seam (a moving picture is then a pixel
      // wider on some frames than on others; the copies keep both sizes).
      int x0 = static_cast<int>(std::lround(std::min(bl.x, br.x)));
      int x1 = static_cast<int>(std::lround(std::max(bl.x, br.x)));
      int y0 = static_cast<int>(std::lround(std::min(tl.y, bl.y)));
      int y1 = static_cast<int>(std::lround(std::max(tl.y, bl.y)));
      if (x1 <= x0 || y1 <= y0) return true;
      mirrorX ^= e1x < 0;
      mirrorY ^= e2y > 0;
      if (WholeCopyOfPart(texture, c, u0, u1, w0, w1, w, h, x0, y0, x1, y1, mirrorX, mirrorY))
        return true;
      if (target_ && c.r == 255 && c.g == 255 && c.b == 255) {
        bool solid = false;
        const SDL_Surface* pixels = copies_->GetPixels(texture, sx, sy, sx1 - sx, sy1 - sy, x1 - x0,
                                                       y1 - y0, mirrorX, mirrorY, &solid, {w, h});
        if (pixels && detail::CanBlendOnto(target_, pixels)) {
          draw_.Flush();  // what SDL still has queued goes under this
          detail::BlendOnto(target_, picture_, pixels, x0, y0, c.a, solid);
          return true;
        }
      }
      bool opaque = false;
      SDL_Texture* from = copies_->Get(renderer_, texture, sx, sy, sx1 - sx, sy1 - sy, x1 - x0,
                                       y1 - y0, mirrorX, mirrorY, &opaque, {w, h});
      if (!from) return false;
      SDL_SetTextureColorMod(from, c.r, c.g, c.b);
      SDL_SetTextureAlphaMod(from, c.a);
      // A solid picture at full strength covers what is under it: a plain copy will do.
      SDL_SetTextureBlendMode(from,
                              opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
      draw_.Copy(from, nullptr, &dst);
      return true;
    }
    // Turned: the copy is upright along the width edge, and SDL turns it by that edge's
    // angle (clockwise on screen). Height pointing "down" from the width edge is a mirror.
    mirrorY ^= (e1x * e2y - e1y * e2x) > 0;
    const int iw = std::max(1, static_cast<int>(std::lround(w)));
    const int ih = std::max(1, static_cast<int>(std::lround(h)));
    SDL_Texture* from =
        copies_->Get(renderer_, texture, sx, sy, sx1 - sx, sy1 - sy, iw, ih, mirrorX, mirrorY);
    if (!from) return false;
    SDL_SetTextureColorMod(from, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(from, c.a);
    const float cx = (v[0].position.x + v[2].position.x) / 2,
                cy = (v[0].position.y + v[2].position.y) / 2;
    SDL_FRect dst{cx - iw / 2.0f, cy - ih / 2.0f, static_cast<float>(iw), static_cast<float>(ih)};
    double angle = std::atan2(e1y, e1x) * 180.0 / 3.14159265358979;
    draw_.CopyEx(from, &dst, angle);
    return true;
  }

  // A part of a picture (a strip sliding in, a fill) takes a different rectangle of it each
  // frame: copies of each part would be made anew every frame and crowd out the others. The
  // part is drawn instead from one copy of the whole picture at the part's scale, clipped.
  // False when that copy would be much larger than the part (then the part is copied).
  bool WholeCopyOfPart(Texture& texture, SDL_Color c, float u0, float u1, float v0, float v1,
                       float w, float h, int x0, int y0, int x1, int y1, bool mirrorX,
                       bool mirrorY) {
    constexpr float kEdge = 1e-4f;
    if (u0 < kEdge && u1 > 1 - kEdge && v0 < kEdge && v1 > 1 - kEdge) return false;  // whole
    // The whole picture's size on screen, from the quad's own (unsnapped) size: the same
    // from frame to frame while the scale stays.
    const int fullW = static_cast<int>(std::lround(w / (u1 - u0)));
    const int fullH = static_cast<int>(std::lround(h / (v1 - v0)));
    const double fullBytes = 4.0 * fullW * fullH, partBytes = 4.0 * (x1 - x0) * (y1 - y0);
    if (fullW < 1 || fullH < 1 || fullBytes > 4 * partBytes || fullBytes > 16.0 * 1024 * 1024)
      return false;
    // Where the part starts in the (mirrored) whole copy.
    const int offX = static_cast<int>(std::lround((mirrorX ? 1 - u1 : u0) * fullW));
    const int offY = static_cast<int>(std::lround((mirrorY ? 1 - v1 : v0) * fullH));
    const int pw = texture.PixelWidth(), ph = texture.PixelHeight();
    SDL_Rect part{x0, y0, x1 - x0, y1 - y0};
    if (target_ && c.r == 255 && c.g == 255 && c.b == 255) {
      bool solid = false;
      const SDL_Surface* pixels =
          copies_->GetPixels(texture, 0, 0, pw, ph, fullW, fullH, mirrorX, mirrorY, &solid);
      if (pixels && detail::CanBlendOnto(target_, pixels)) {
        SDL_Rect clip;
        if (!SDL_IntersectRect(&part, &picture_, &clip)) return true;
        draw_.Flush();
        detail::BlendOnto(target_, clip, pixels, x0 - offX, y0 - offY, c.a, solid);
        return true;
      }
    }
    bool opaque = false;
    SDL_Texture* from =
        copies_->Get(renderer_, texture, 0, 0, pw, ph, fullW, fullH, mirrorX, mirrorY, &opaque);
    if (!from) return false;
    SDL_SetTextureColorMod(from, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(from, c.a);
    SDL_SetTextureBlendMode(from, opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect src{offX, offY, part.w, part.h};
    draw_.Copy(from, &src, &part);
    return true;
  }

  Counted draw_;
  SDL_Renderer* renderer_;
  Vec2 output_;
  Letterbox box_;
  SDL_Rect picture_;
  DrawScratch& scratch_;
  detail::ScaledCopies* copies_;
  SDL_Surface* target_;
  detail::Atlas* atlas_;
  Vec2 centre_;
  float designPerUnit_ = 1;
};

// One speck of grain, -1 (dark) … 1 (light): triangular noise, with the third of it
// nearest mid grey left clear.
float GrainSpeck(unsigned& state) {
  float u = ((NextRandom(state) & 0xffff) + (NextRandom(state) & 0xffff)) / 131070.0f;
  float dev = u - 0.5f;
  float a = std::max(0.0f, std::fabs(dev) * 2 - 0.25f) / 0.75f;
  return dev > 0 ? a : -a;
}

// Monochrome specks as a texture: white or black, as opaque as the speck is strong.
std::unique_ptr<Texture> MakeGrainTile(unsigned seed) {
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, kGrainSize, kGrainSize, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  unsigned state = seed * 2654435761u + 1;
  for (int y = 0; y < kGrainSize; ++y) {
    auto* row = reinterpret_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < kGrainSize; ++x) {
      float speck = GrainSpeck(state);
      Uint8 grey = speck > 0 ? 255 : 0;
      row[x * 4 + 0] = grey;
      row[x * 4 + 1] = grey;
      row[x * 4 + 2] = grey;
      row[x * 4 + 3] = static_cast<Uint8>(std::lround(std::fabs(speck) * 255));
    }
  }
  return std::make_unique<Texture>(s, "film grain " + std::to_string(seed));
}

// p = p + up - down per byte, held within 0..255.
void AddSaturated(unsigned char* p, const unsigned char* up, const unsigned char* down, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    v = _mm_adds_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(up + i)));
    v = _mm_subs_epu8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
  }
#endif
  for (; i < n; ++i) {
    int v = p[i] + up[i] - down[i];
    p[i] = static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
  }
}

bool PathExists(const char* path) {
  std::error_code ec;
  return std::filesystem::exists(FsPath(path), ec);
}

// Whether d is a solid quad, upright on screen, over every pixel of the picture.
bool Covers(const Drawable& d, const DrawContext& ctx, const SDL_Rect& picture) {
  Vec2 corners[4];
  if (!d.SolidQuad(corners)) return false;
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = ctx.ToPixels(corners[i]);
  // Upright: each edge runs along x or along y.
  constexpr float kFlat = 0.01f;
  for (int i = 0; i < 4; ++i) {
    const Vec2 &a = p[i], &b = p[(i + 1) % 4];
    if (std::fabs(a.x - b.x) > kFlat && std::fabs(a.y - b.y) > kFlat) return false;
  }
  float x0 = std::min({p[0].x, p[1].x, p[2].x, p[3].x}),
        x1 = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
  float y0 = std::min({p[0].y, p[1].y, p[2].y, p[3].y}),
        y1 = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
  // Within half a pixel, as SDL rounds a rectangle's edges.
  return x0 <= picture.x + 0.5f && y0 <= picture.y + 0.5f && x1 >= picture.x + picture.w - 0.5f &&
         y1 >= picture.y + picture.h - 0.5f;
}

int RenderEventWatch(void* userdata, SDL_Event* e) {
  if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET)
    static_cast<std::atomic<bool>*>(userdata)->store(true);
  return 0;
}

}  // namespace

struct RenderSystem::Impl {
  Engine& engine;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // headless target
  SDL_Renderer* renderer = nullptr;
  bool accelerated = false;
  std::atomic<bool> resetPending{false};
  std::vector<std::unique_ptr<Texture>> grain;
  unsigned grainRandom = 0x2545F491u;
  std::vector<bool> shotsTaken;
  long long framesDrawn = 0;
  long long coveredFrames = 0;  // frames whose world was hidden under a solid canvas graphic
  DrawScratch scratch;
  std::set<const Drawable*> failedDrawables;
  detail::ScaledCopies copies;
  bool useCopies = true;
  detail::Atlas atlas;
  bool useAtlas = true;
  RenderStats stats;
  // Rasterises pictures on the side; paused until the first frame is out (see the constructor).
  std::shared_ptr<JobPool> rasteriser;
  // Headless grain: signed noise added straight to the surface. Each tile keeps its
  // bytes to add and to take away at the strength and cell size it was last used with.
  struct NoiseTile {
    std::vector<signed char> noise;
    std::vector<unsigned char> up, down;
    int strength256 = -1, cell = 0;
  };
  std::vector<NoiseTile> grainNoise;

  explicit Impl(Engine& e) : engine(e) {}
  void GrainIntoSurface(SDL_Surface* into, float strength, const SDL_Rect& picture,
                        const Letterbox& box);

  void MakeHeadless(int w, int h, unsigned format = 0) {
    DestroyRenderer();
    surface = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, w), std::max(1, h), 32,
        format ? format : static_cast<unsigned>(SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
      Log(std::string("no surface to draw into: ") + SDL_GetError());
      return;
    }
    renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) Log(std::string("no software renderer: ") + SDL_GetError());
    RenderStats::Attach(renderer, &stats);
    accelerated = false;
    copies.SetFormat(surface->format->format);
  }

  void MakeWindowed(RenderPath asked) {
    // A software renderer named from outside is a wish for the software path.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked == RenderPath::Auto && driver && SDL_strcasecmp(driver, "software") == 0)
      asked = RenderPath::Software;
#ifdef __EMSCRIPTEN__
    // A page always draws with WebGL, whatever rasterises it underneath: once the canvas has
    // given out a WebGL context it has no 2D one for SDL's software renderer, and a software
    // WebGL still draws the game at its speed. Without WebGL the game cannot draw at all.
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
      throw std::runtime_error(std::string("the browser could not draw with WebGL: ") +
                               SDL_GetError());
    RenderStats::Attach(renderer, &stats);
    accelerated = true;
    Log("drawing with WebGL");
    (void)asked;
#else
    std::optional<std::string> gpu;
    if (asked == RenderPath::Auto) {
      // Where the answer is certain without loading OpenGL (which stays in memory once
      // loaded, some 60 MiB for a software rasteriser), it is not asked.
      if (auto known = SoftwareGlWithoutAsking(&SDL_getenv, &PathExists)) gpu = *known;
      // Wine's Direct3D, which would be made and thrown away, costs as much again.
      else if (auto wine = detail::AdapterBeforeMaking(); wine && IsSoftwareRasteriser(*wine))
        gpu = *wine;
    }
    if (asked != RenderPath::Software && !gpu) {
      // No vsync: the frame loop paces itself.
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
      if (renderer)
        gpu = detail::AdapterName(renderer);
      else
        Log(std::string("no accelerated renderer: ") + SDL_GetError());
    }
    RenderPathChoice choice = ChooseRenderPath(asked, gpu);
    if (choice.software) {
      if (renderer) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
      }
      // SDL would otherwise present the window's surface through OpenGL: on a software
      // rasteriser that costs as much again as drawing the frame. A setting from outside
      // (SDL_FRAMEBUFFER_ACCELERATION) still wins.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
      if (!renderer) {
        Log(std::string("no renderer at all, nothing will be drawn: ") + SDL_GetError());
        return;
      }
    }
    RenderStats::Attach(renderer, &stats);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    accelerated = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    Log(std::string(accelerated ? "drawing with the GPU (" : "drawing in software (") +
        (info.name ? info.name : "?") + "): " + choice.reason);
    // The software renderer draws into the window's surface.
    if (!accelerated) copies.SetFormat(SDL_GetWindowPixelFormat(window));
#endif
  }

  void DestroyRenderer() {
    copies.Clear();
    atlas.Clear();
    if (renderer) {
      Texture::ReleaseAllFor(renderer);
      RenderStats::Attach(renderer, nullptr);
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
    if (surface) {
      SDL_FreeSurface(surface);
      surface = nullptr;
    }
  }

  Vec2 Output() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
  }

  void DrawSafely(Drawable* d, DrawContext& ctx) {
    try {
      d->Draw(ctx);
    } catch (const std::exception& e) {
      if (failedDrawables.insert(d).second)
        Log("drawing " + d->TypeName() + " on " + d->Object().Path() + " failed: " + e.what());
    }
  }

  // target: the surface a software renderer draws into (headless or a window's), else null.
  void DrawGrain(const FilmGrain& g, const SDL_Rect& picture, const Letterbox& box,
                 SDL_Surface* target) {
    float strength = Clamp01(g.grainSize * g.intensity);
    Uint8 alpha = ToByte(strength);
    if (alpha == 0) return;
    // Blending a full-screen texture costs SDL's software renderer several milliseconds;
    // into the surface it draws into the noise goes in a fraction of one.
    if (target && target->format->BytesPerPixel == 4) {
      GrainIntoSurface(target, strength, picture, box);
      return;
    }
    if (grain.empty())
      for (int i = 0; i < kGrainTiles; ++i)
        if (auto t = MakeGrainTile(static_cast<unsigned>(i + 1))) grain.push_back(std::move(t));
    if (grain.empty()) return;
    Texture& tile = *grain[NextRandom(grainRandom) % grain.size()];
    SDL_Texture* tex = tile.For(renderer);
    if (!tex) return;
    // Grains about one design pixel big, never below one window pixel.
    int cell = std::max(1, static_cast<int>(std::lround(box.scale)));
    int step = kGrainSize * cell;
    int ox = static_cast<int>(NextRandom(grainRandom) % kGrainSize) * cell;
    int oy = static_cast<int>(NextRandom(grainRandom) % kGrainSize) * cell;
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    for (int y = picture.y - oy; y < picture.y + picture.h; y += step)
      for (int x = picture.x - ox; x < picture.x + picture.w; x += step) {
        SDL_Rect dst{x, y, step, step};
        Counted(renderer, stats).Copy(tex, nullptr, &dst);
      }
  }
};

// Adds signed noise to the picture's pixels: the same specks as the tiles (light and
// dark, about a third of the pixels clear), strength 1 moving a channel by up to 128.
void RenderSystem::Impl::GrainIntoSurface(SDL_Surface* surface, float strength,
                                          const SDL_Rect& picture, const Letterbox& box) {
  if (grainNoise.empty()) {
    grainNoise.resize(kGrainTiles);
    for (int i = 0; i < kGrainTiles; ++i) {
      auto& tile = grainNoise[i].noise;
      tile.resize(kGrainSize * kGrainSize);
      unsigned state = static_cast<unsigned>(i + 1) * 2654435761u + 1;
      for (auto& n : tile) n = static_cast<signed char>(std::lround(GrainSpeck(state) * 127));
    }
  }
  NoiseTile& tile = grainNoise[NextRandom(grainRandom) % grainNoise.size()];
  const int ox = static_cast<int>(NextRandom(grainRandom) % kGrainSize);
  const int oy = static_cast<int>(NextRandom(grainRandom) % kGrainSize);
  const int cell = std::max(1, static_cast<int>(std::lround(box.scale)));
  const int period = kGrainSize * cell;  // window pixels across one tile
  const size_t rowBytes = static_cast<size_t>(period) * 4;
  Counted(renderer, stats).Flush();
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const SDL_PixelFormat* f = surface->format;
  const int alphaByte = f->Amask == 0xff000000u ? 3 : f->Amask == 0xffu ? 0 : -1;
  // The tile at this strength, widened to whole cells and to the bytes of a pixel, as
  // what to add and what to take away (three channels; alpha is left alone).
  const int s256 = static_cast<int>(std::lround(strength * 256));
  if (tile.strength256 != s256 || tile.cell != cell) {
    tile.strength256 = s256;
    tile.cell = cell;
    tile.up.resize(kGrainSize * rowBytes);
    tile.down.resize(kGrainSize * rowBytes);
    unsigned char* up = tile.up.data();
    unsigned char* down = tile.down.data();
    for (int i = 0; i < kGrainSize * kGrainSize; ++i) {
      int d = tile.noise[i] * s256 / 256;
      auto u = static_cast<unsigned char>(d > 0 ? d : 0),
           w = static_cast<unsigned char>(d < 0 ? -d : 0);
      for (int k = 0; k < cell; ++k, up += 4, down += 4)
        for (int c = 0; c < 4; ++c) {
          up[c] = c == alphaByte ? 0 : u;
          down[c] = c == alphaByte ? 0 : w;
        }
    }
  }
  for (int y = 0; y < picture.h; ++y) {
    const size_t ty = static_cast<size_t>(((y / cell) + oy) % kGrainSize);
    auto* row = static_cast<unsigned char*>(surface->pixels) + (picture.y + y) * surface->pitch +
                picture.x * 4;
    int start = (ox * cell) % period;
    for (int x = 0; x < picture.w;) {
      const int run = std::min(picture.w - x, period - start);
      AddSaturated(row + x * 4, tile.up.data() + ty * rowBytes + start * 4,
                   tile.down.data() + ty * rowBytes + start * 4, run * 4);
      x += run;
      start = 0;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

RenderSystem::RenderSystem(Engine& engine, const EngineConfig& config)
    : impl_(std::make_unique<Impl>(engine)) {
  if (auto* sdl = dynamic_cast<SdlPlatform*>(&engine.GetPlatform())) impl_->window = sdl->Window();
  if (impl_->window)
    impl_->MakeWindowed(config.renderPath);
  else
    impl_->MakeHeadless(config.windowWidth, config.windowHeight);
  SDL_AddEventWatch(&RenderEventWatch, &impl_->resetPending);
  // Pictures are rasterised on a few threads: a frame that needs one before its turn makes
  // it itself, and the wide scenery strips of later scenes come while the opening plays.
  // Until the first frame is out the threads wait, so that on a machine of two cores
  // rasterising the whole town does not hold up the few pictures that frame draws. The
  // loader keeps the pool, so it lasts as long as anything can load a picture.
  auto pool = std::make_shared<JobPool>(JobPool::SpareCores(8));
  pool->OnThreadExit([] { SDL_TLSCleanup(); });
  pool->Pause();
  impl_->rasteriser = pool;
  RegisterTextureLoader(
      engine.GetAssets(), [this](float designHeight) { return SvgScale(designHeight); },
      [pool](std::function<void()> job) { pool->Run(std::move(job)); });
}

RenderSystem::~RenderSystem() {
  SDL_DelEventWatch(&RenderEventWatch, &impl_->resetPending);
  impl_->grain.clear();
  impl_->DestroyRenderer();
}

void RenderSystem::OnSceneLoaded(Scene& /*scene*/) { impl_->failedDrawables.clear(); }

SDL_Renderer* RenderSystem::Renderer() const { return impl_->renderer; }
Vec2 RenderSystem::OutputSize() const { return impl_->Output(); }
bool RenderSystem::Accelerated() const { return impl_->accelerated; }
long long RenderSystem::FramesDrawn() const { return impl_->framesDrawn; }
long long RenderSystem::CoveredFrames() const { return impl_->coveredFrames; }
const RenderStats& RenderSystem::Stats() const { return impl_->stats; }
size_t RenderSystem::PicturesQueued() const { return impl_->rasteriser->Queued(); }

float RenderSystem::SvgScale(float designHeight) const {
  Vec2 out = impl_->Output();
  if (out.y <= 0 || !(designHeight > 0)) return 1;
  return std::clamp(out.y / designHeight, 0.25f, 2.0f);
}

void RenderSystem::ResizeHeadless(int width, int height, unsigned pixelFormat) {
  if (impl_->window) return;
  impl_->MakeHeadless(width, height, pixelFormat);
}

void RenderSystem::UseAtlas(bool on) {
  impl_->useAtlas = on;
  if (!on) impl_->atlas.Clear();
}

void RenderSystem::UseScaledCopies(bool on) {
  impl_->useCopies = on;
  if (!on) impl_->copies.Clear();
}

void RenderSystem::DropTextures() {
  impl_->copies.Clear();
  impl_->atlas.Clear();
  if (impl_->renderer) Texture::ReleaseAllFor(impl_->renderer);
  impl_->resetPending = false;
}

std::vector<Drawable*> RenderSystem::DrawOrder(const Scene& scene, bool canvas) {
  struct Item {
    Drawable* d;
    float z;
  };
  // The scene keeps its drawables by type, so a frame does not cast every component.
  const std::vector<Drawable*> drawables = scene.FindAll<Drawable>();
  std::vector<Item> items;
  items.reserve(drawables.size());
  for (Drawable* d : drawables) {
    if (!d->IsActiveAndEnabled() || d->OnCanvas() != canvas) continue;
    items.push_back({d, d->Object().WorldPosition().z});
  }
  // FindAll keeps creation order, and the sort is stable.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.d->sortingOrder != b.d->sortingOrder) return a.d->sortingOrder < b.d->sortingOrder;
    return a.z > b.z;
  });
  std::vector<Drawable*> out;
  out.reserve(items.size());
  for (auto& i : items) out.push_back(i.d);
  return out;
}

void RenderSystem::Draw(Scene& scene) {
  Impl& m = *impl_;
  SDL_Renderer* r = m.renderer;
  if (!r) return;
  if (m.resetPending.exchange(false)) {
    Log("the renderer lost its textures; they are made again as they are drawn");
    m.copies.Clear();
    m.atlas.Clear();
    Texture::ReleaseAllFor(r);
  }
  m.stats.BeginFrame();
  Counted draw(r, m.stats);
  draw.Clip(nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  ++m.framesDrawn;

  Vec2 out = m.Output();
  Letterbox box = Letterbox::For(out, scene.DesignSize());
  Vec2 design = box.design;
  int left = static_cast<int>(std::lround(box.offset.x));
  int right = static_cast<int>(std::lround(box.offset.x + design.x * box.scale));
  int top = static_cast<int>(std::lround(out.y - box.offset.y - design.y * box.scale));
  int bottom = static_cast<int>(std::lround(out.y - box.offset.y));
  SDL_Rect picture{left, top, right - left, bottom - top};
  // The bars are black; where the picture fills the window there are none to clear.
  if (picture.x > 0 || picture.y > 0 || picture.w < out.x || picture.h < out.y) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    draw.Clear();
  }
  if (out.x < 1 || out.y < 1 || picture.w < 1 || picture.h < 1) return;  // minimised, or tiny
  draw.Clip(&picture);

  // A solid canvas graphic over the whole picture (the shade of the opening, a fade to
  // black) hides the world and what the canvas draws before it: the frame starts there,
  // and the pictures under it are neither drawn nor waited for.
  std::vector<Drawable*> canvas = DrawOrder(scene, true);
  size_t firstCanvas = 0;
  bool covered = false;
  {
    SdlDrawContext probe(draw, out, box, picture, m.scratch, nullptr, nullptr);
    probe.UseCanvas();
    for (size_t i = canvas.size(); i-- > 0;)
      if (Covers(*canvas[i], probe, picture)) {
        firstCanvas = i;
        covered = true;
        break;
      }
  }
  m.coveredFrames += covered;

  Camera* cam = Camera::Active(scene);
  const bool drawWorld = !covered && cam && cam->orthographicSize > 0;
  std::vector<Drawable*> world;
  if (drawWorld) world = DrawOrder(scene, false);
  // The background colour shows only where the world leaves gaps: under a solid sky that
  // fills the picture there are none, and filling it would write every pixel once more.
  bool skyCovers = false;
  if (drawWorld && !world.empty()) {
    SdlDrawContext probe(draw, out, box, picture, m.scratch, nullptr, nullptr);
    Vec3 p = cam->Object().WorldPosition();
    probe.UseWorld({p.x, p.y}, design.y / (2 * cam->orthographicSize));
    skyCovers = Covers(*world.front(), probe, picture);
  }
  SDL_Color bg = cam ? ToSdl(cam->backgroundColor) : SDL_Color{0, 0, 0, 255};
  if (!covered && !skyCovers) {
    SDL_SetRenderDrawColor(r, bg.r, bg.g, bg.b, 255);
    draw.Fill(picture);
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);

  // A software renderer draws into the headless surface or into the window's own surface
  // (asking a window drawn by a GPU for its surface would break its renderer).
  const bool software = !m.accelerated && m.useCopies;
  SDL_Surface* target = !software   ? nullptr
                        : m.surface ? m.surface
                        : m.window  ? SDL_GetWindowSurface(m.window)
                                    : nullptr;
  SdlDrawContext ctx(draw, out, box, picture, m.scratch, software ? &m.copies : nullptr, target,
                     m.useAtlas ? &m.atlas : nullptr);
  if (drawWorld) {
    Vec3 p = cam->Object().WorldPosition();
    ctx.UseWorld({p.x, p.y}, design.y / (2 * cam->orthographicSize));
    for (Drawable* d : world) m.DrawSafely(d, ctx);
    auto* grain = cam->Object().GetComponent<FilmGrain>();
    if (grain && grain->enabled && grain->grainSize > 0)
      m.DrawGrain(*grain, picture, box,
                  m.accelerated ? nullptr
                  : m.surface   ? m.surface
                  : m.window    ? SDL_GetWindowSurface(m.window)
                                : nullptr);
  }
  ctx.UseCanvas();
  for (size_t i = firstCanvas; i < canvas.size(); ++i) m.DrawSafely(canvas[i], ctx);
  draw.Clip(nullptr);
  m.atlas.EndFrame();
}

void RenderSystem::Render(Scene& scene) {
  Impl& m = *impl_;
  if (!m.renderer) {
    m.rasteriser->Resume();
    return;
  }
  const EngineConfig& cfg = m.engine.Config();
  double now = m.engine.Time().Now();
  m.shotsTaken.resize(cfg.screenshots.size(), false);
  bool shotDue = false;
  for (size_t i = 0; i < cfg.screenshots.size(); ++i)
    if (!m.shotsTaken[i] && now >= cfg.screenshots[i].time) shotDue = true;
  if (!cfg.drawFrames && !shotDue) {
    m.rasteriser->Resume();  // no frame to wait for
    return;
  }
  Draw(scene);
  for (size_t i = 0; i < cfg.screenshots.size(); ++i)
    if (!m.shotsTaken[i] && now >= cfg.screenshots[i].time) {
      m.shotsTaken[i] = true;
      SaveScreenshot(cfg.screenshots[i].file);
    }
  SDL_RenderPresent(m.renderer);
  m.copies.EndFrame();
  Texture::EndFrame();
  m.rasteriser->Resume();
}

void RenderSystem::PresentBlank(Color c) {
  SDL_Renderer* r = impl_->renderer;
  if (!r) return;
  auto byte = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255 + 0.5f); };
  SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
}

RenderSystem::Pixels RenderSystem::ReadPixels() {
  Pixels p;
  SDL_Renderer* r = impl_->renderer;
  if (!r) return p;
  Vec2 out = impl_->Output();
  p.width = static_cast<int>(out.x);
  p.height = static_cast<int>(out.y);
  p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 0);
  if (p.rgba.empty() ||
      SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, p.rgba.data(), p.width * 4) != 0) {
    Log(std::string("could not read the frame's pixels: ") + SDL_GetError());
    p = Pixels{};
  }
  return p;
}

RenderSystem::Pixels::Rgba RenderSystem::Pixels::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const unsigned char* q = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {q[0], q[1], q[2], q[3]};
}

bool RenderSystem::SaveScreenshot(const std::string& file) {
  Pixels p = ReadPixels();
  if (p.rgba.empty()) {
    impl_->engine.OutputFailed("could not take screenshot " + file);
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), p.width, p.height, 32,
                                                      p.width * 4, SDL_PIXELFORMAT_RGBA32);
  // The picture is made in memory and written here: the PNG writer does not report a file
  // that fills up or refuses its bytes, and "saved" must mean saved.
  std::vector<unsigned char> png(p.rgba.size() + p.rgba.size() / 64 +
                                 static_cast<size_t>(p.height) * 8 + (1 << 20));
  SDL_RWops* mem = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
  bool made = s && mem && IMG_SavePNG_RW(s, mem, 0) == 0;
  const Sint64 size = mem ? SDL_RWtell(mem) : -1;
  if (mem) SDL_RWclose(mem);
  if (s) SDL_FreeSurface(s);
  if (!made || size <= 0) {
    impl_->engine.OutputFailed("could not make screenshot " + file + ": " + IMG_GetError());
    return false;
  }
  errno = 0;
  std::FILE* out = OpenWithoutWaiting(file);
  bool written = out && std::fwrite(png.data(), 1, static_cast<size_t>(size), out) ==
                            static_cast<size_t>(size);
  written = out && std::fflush(out) == 0 && written;
  if (out && std::fclose(out) != 0) written = false;
  if (!written) {
    impl_->engine.OutputFailed("could not write screenshot " + file + ": " +
                               std::strerror(errno ? errno : EIO));
    return false;
  }
  Log("screenshot " + file);
  return true;
}

void RegisterRender(Registries& r) {
  r.components.Register<Camera>("Camera", -100);
  r.components.Register<FilmGrain>("FilmGrain", 0);
  r.components.Register<FollowsWhileActive>("FollowsWhileActive", 0);
  r.components.Register<ParticleSystem>("ParticleSystem", 0);
  r.components.Register<SpriteRenderer>("SpriteRenderer", 0);
  r.systems.Add({"RenderSystem", 1000, [](Engine& e, const EngineConfig& c) {
                   return std::unique_ptr<EngineSystem>(new RenderSystem(e, c));
                 }});
}

}  // namespace engine
