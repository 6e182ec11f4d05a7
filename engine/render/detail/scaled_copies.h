#pragma once
// SDL's software renderer blends a scaled texture, or one in another pixel format than its
// target, several times slower than a same-format texture at its own size. For software
// rendering, upright quads are drawn from copies of their texture already scaled (and
// mirrored) to the size they take on screen, in the target's format; the copies are kept
// while they are in use and dropped a little after, within a memory budget. A copy whose
// picture was drawn at another size in the last frame (a zoom, a part scaled by its
// animation) is dropped: it would only be made again at yet another size. But a picture
// moving by fractions of a pixel at one scale takes two sizes a pixel apart in turn (its
// ends are snapped to whole pixels each on its own): both of those stay.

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
  static constexpr size_t kDefaultBudget = 24u * 1024 * 1024;
  // budget: bytes of copies at most; a frame that needs more than that at once still gets
  // them, and they go again as soon as that frame is over.
  explicit ScaledCopies(size_t budget = kDefaultBudget) : budget_(budget) {}
  ~ScaledCopies();
  ScaledCopies(const ScaledCopies&) = delete;
  ScaledCopies& operator=(const ScaledCopies&) = delete;

  // The pixel format copies are made in (SDL_PIXELFORMAT_*; 0: the texture's own).
  void SetFormat(unsigned pixelFormat);
  // The size a copy is drawn for on screen before its ends were snapped to whole pixels;
  // 0 for exactly the copy's own size.
  struct Shown {
    float w, h;
  };
  // The texels [sx, sx+sw) x [sy, sy+sh) of t at w x h pixels, mirrored as asked, for r.
  // nullptr if it could not be made. opaque, when given, tells whether every pixel of the
  // copy is fully opaque (then it can be drawn without blending, several times faster).
  SDL_Texture* Get(SDL_Renderer* r, Texture& t, int sx, int sy, int sw, int sh, int w, int h,
                   bool mirrorX, bool mirrorY, bool* opaque = nullptr, Shown shown = {0, 0});
  // The same copy as pixels (in the copies' format), for blending by hand.
  const SDL_Surface* GetPixels(Texture& t, int sx, int sy, int sw, int sh, int w, int h,
                               bool mirrorX, bool mirrorY, bool* opaque = nullptr,
                               Shown shown = {0, 0});
  // Ages the copies; those unused for a while, those of a picture now drawn at another size,
  // and the oldest past the budget go.
  void EndFrame();
  // Drops every copy (the renderer is going, or lost its textures).
  void Clear();
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }
  // How many copies have been made since the cache was.
  long long Made() const { return made_; }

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
    Shown shown;  // as last drawn
  };
  Entry* Find(Texture& t, int sx, int sy, int sw, int sh, int w, int h, bool mirrorX, bool mirrorY,
              Shown shown);
  void Drop(Entry& e);
  static bool SamePart(const Key& a, const Key& b);
  static bool PartLess(const Key& a, const Key& b);
  // Whether a copy of a part and another size of it are one picture at one scale, snapped
  // to whole pixels at different places: at most a pixel apart, drawn for the same size.
  static bool Snapped(const Key& a, const Entry& e, const Key& b, Shown shown);
  // Before a part is copied at a new size: its copies at other sizes that were not drawn
  // this frame go now rather than at the frame's end (a zoom would otherwise hold two copies
  // of every picture on screen for the frame), but for one only snapped differently.
  void DropOutgrown(const Key& wanted, Shown shown);
  // Drops copies not used this frame, the least recently used first, until `wanted` more
  // bytes fit in the budget (or none such is left).
  void MakeRoom(size_t wanted);
  std::unordered_map<Key, Entry, KeyHash> entries_;
  size_t budget_;
  size_t bytes_ = 0;
  long long frame_ = 0;
  long long made_ = 0;
  unsigned format_ = 0;
};

}  // namespace detail
}  // namespace engine
