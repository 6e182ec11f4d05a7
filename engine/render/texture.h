#pragma once
// A picture loaded from PNG or SVG (SVG is rasterised at load, at the display's scale, or on
// another thread while the game goes on). Pixels stay on the CPU until a renderer first draws
// the texture. A loaded picture that nothing has drawn for a while keeps its pixels packed
// (runs of equal pixels, a fraction of the size for flat art) and unpacks them, the same
// pixels, when it is next drawn: most of the town is off screen at any one time. A large
// picture rasterised on another thread comes packed, for the same reason.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/job_pool.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Assets;

class Texture {
 public:
  static constexpr const char* kAssetKind = "texture";
  // Takes the surface (converted to RGBA32 if it is in another format). Its design size is
  // its pixel size.
  Texture(SDL_Surface* surface, std::string path);
  // A surface rasterised at some scale of a picture whose own size is designWidth x
  // designHeight.
  Texture(SDL_Surface* surface, std::string path, int designWidth, int designHeight);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Reads a PNG or SVG file; SVGs are rasterised at their own size × svgScale.
  // Throws LoadError naming the file and what SDL_image said.
  static std::unique_ptr<Texture> Load(const std::string& fullPath, float svgScale = 1);
  // The same, with an SVG whose size its header gives rasterised by run (on another thread
  // as a rule): its design size is there at once, and whatever needs the pixels (Surface(),
  // PixelWidth(), For()) waits for them. A file that cannot be read, or whose size is not in
  // its header, is read here and now as by Load (so is everything when run is empty). A
  // rasterising that fails later is logged and leaves the texture without pixels (it draws
  // nothing).
  static std::unique_ptr<Texture> LoadInBackground(const std::string& fullPath, float svgScale,
                                                   const JobRunner& run);

  // Size in design pixels: an SVG's own size, a PNG's pixel size. The same on every
  // display, so layouts may rely on it.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Size of the pixels held (an SVG rasterised for a small window has fewer). Waits for
  // pixels being made, but neither unpacks them nor counts as drawing.
  int PixelWidth() const;
  int PixelHeight() const;
  // Whether there are pixels (false for a picture that could not be made): the same wait,
  // and no more. What draws from a copy of its own asks this rather than for Surface().
  bool HasPixels() const {
    if (pending_) TakePending();
    return surface_ || !packed_.empty();
  }
  // False while the pixels are still being made on another thread.
  bool Ready() const;
  const std::string& Path() const { return path_; }
  // RGBA32 pixels (waiting for them if they are being made, unpacking them if they were
  // packed); after changing them call PixelsChanged(). Asking counts as drawing the picture.
  SDL_Surface* Surface() const {
    if (pending_) TakePending();
    if (!packed_.empty()) Unpack();
    wantedAt_ = frames_;
    return surface_;
  }
  // The GPU copy for r, made on first use (nullptr if the renderer refused it; that is
  // logged once).
  SDL_Texture* For(SDL_Renderer* r);
  // Drops the GPU copy, so the next draw uploads the surface again.
  void PixelsChanged();
  // Whether every pixel is fully opaque (false without pixels). Worked out once for each
  // version of the pixels.
  bool Opaque();
  // Tells pixel contents apart: no two textures, and no texture before and after
  // PixelsChanged(), share a version. For caches of things made from the pixels.
  unsigned long long Version() const { return version_; }

  // Destroys every GPU copy made for r. The render system calls it before it destroys r
  // and when the device lost its textures; each texture makes its copy again when next
  // drawn.
  static void ReleaseAllFor(SDL_Renderer* r);

  // Whether the pixels may be packed once nobody has asked for them for kIdleFrames frames
  // (the loader's pictures may; pictures made in code, such as text, stay as they are).
  void PackWhenIdle(bool on);
  // Pixels of at least this many bytes are packed; smaller ones are not worth the work.
  static constexpr size_t kPackFrom = 64 * 1024;
  static constexpr long long kIdleFrames = 600;
  // Called once for each frame drawn: counts it, and packs at most one picture that has
  // been idle long enough (if packing saves at least half of its bytes).
  static void EndFrame();
  bool Packed() const {
    TakeMade();
    return !packed_.empty();
  }
  // Bytes held for the pixels (packed or not; 0 while they are being made).
  size_t PixelBytes() const;

 private:
  struct Pending;
  // Load and LoadInBackground; run may be nullptr.
  static std::unique_ptr<Texture> Read(const std::string& fullPath, float svgScale,
                                       const JobRunner* run);
  Texture(std::shared_ptr<Pending> pending, std::string path, int designWidth, int designHeight);
  void Release();
  void TakePending() const;
  // Takes the pixels of a finished background rasterising, if there are any (never waits).
  void TakeMade() const {
    if (pending_ && Ready()) TakePending();
  }
  void Unpack() const;
  // Packs the pixels if that saves half of them; false (and not tried again for these
  // pixels) otherwise.
  bool Pack();

  mutable SDL_Surface* surface_;
  mutable std::shared_ptr<Pending> pending_;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* owner_ = nullptr;
  SDL_Renderer* refusedBy_ = nullptr;  // the renderer that could not take the texture
  unsigned long long version_ = 0;
  unsigned long long opaqueVersion_ = 0;  // the version opaque_ was worked out for
  bool opaque_ = false;
  int width_ = 0, height_ = 0;
  std::string path_;
  // While packed: the pixels as runs (see Pack), their size and format; surface_ is null.
  mutable std::vector<unsigned> packed_;
  mutable int packedW_ = 0, packedH_ = 0;
  mutable unsigned packedFormat_ = 0;
  mutable long long wantedAt_ = 0;
  mutable unsigned long long packFailedVersion_ = 0;  // the pixels that did not pack well
  bool packWhenIdle_ = false;
  static long long frames_;
};

// Registers Texture's loader with assets. svgScale is asked at each load with the design
// height of the scene that wants the picture (the render system answers from the window's
// height); nullptr means 1. With rasterise, SVGs are rasterised by it (see LoadInBackground).
void RegisterTextureLoader(Assets& assets,
                           std::function<float(float designHeight)> svgScale = nullptr,
                           JobRunner rasterise = nullptr);

}  // namespace engine
