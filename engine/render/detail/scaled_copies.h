#pragma once
// SDL's software renderer blends a scaled texture, or one in another pixel format than its
// target, several times slower than a same-format texture at its own size. For software
// rendering, upright quads are drawn from copies of their texture already scaled (and
// mirrored) to the size they take on screen, in the target's format; the copies are kept
// while they are in use and dropped a little after, within a memory budget.

#include <cstddef>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture;

namespace detail {

class ScaledCopies {
 public:
  ScaledCopies() = default;
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // The pixel format copies are made in (SDL_PIXELFORMAT_*; 0: the texture's own).
  void SetFormat(unsigned pixelFormat);
  // The texels [sx, sx+sw) x [sy, sy+sh) of t at w x h pixels, mirrored as asked, for r.
  // nullptr if it could not be made. opaque, when given, tells whether every pixel of the
  // copy is fully opaque (then it can be drawn without blending, several times faster).
  SDL_Texture* Get(SDL_Renderer* r, Texture& t, int sx, int sy, int sw, int sh, int w, int h,
                   bool mirrorX, bool mirrorY, bool* opaque = nullptr);
  // The same copy as pixels (in the copies' format), for blending by hand.
  const SDL_Surface* GetPixels(Texture& t, int sx, int sy, int sw, int sh, int w, int h,
                               bool mirrorX, bool mirrorY, bool* opaque = nullptr);
  // Ages the copies; those unused for a while, or the oldest past the budget, go.
  void EndFrame();
  // Drops every copy (the renderer is going, or lost its textures).
  void Clear();
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }

 private:
  struct Key {
    unsigned long long version;
    int sx, sy, sw, sh, w, h;
    bool mirrorX, mirrorY;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Surface* surface;  // the copy's pixels
    SDL_Texture* texture;  // made from them when the renderer first draws the copy
    long long lastUsed;
    size_t bytes;
    bool opaque;
  };
  Entry* Find(Texture& t, int sx, int sy, int sw, int sh, int w, int h, bool mirrorX, bool mirrorY);
  void Drop(Entry& e);
  std::unordered_map<Key, Entry, KeyHash> entries_;
  size_t bytes_ = 0;
  long long frame_ = 0;
  unsigned format_ = 0;
};

}  // namespace detail
}  // namespace engine
