#pragma once
// A GPU draws a run of quads of one texture as one batch, and a rig is a score of small
// pictures drawn one after another: each of its own texture, each its own batch. Small
// pictures that stay in use are packed into a few shared textures (pages) instead, so that
// such a run is one batch. Each picture keeps a border of its own edge texels around it,
// so that linear filtering at its edges reads what it would read from a texture of its
// own (which SDL clamps at the edge): the pixels drawn are the same.
//
// A picture goes in only after it has been drawn on a number of frames (the lines being
// typed make a new picture every few frames, and must not fill the pages), and when the
// pages are full they are emptied and filled again as pictures are drawn.

#include <cstddef>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

namespace detail {

class Atlas {
 public:
  // Pictures no larger than this each way go in.
  static constexpr int kMaxSide = 256;
  // Pages are this large each way; there are at most kMaxPages of them.
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 2;
  // Frames a picture is drawn on before it goes in.
  static constexpr int kSettleFrames = 30;

  Atlas() = default;
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  // Where t's pixels are in its page: the page, and the page's texture coordinates of the
  // picture's top-left and bottom-right corners.
  struct Place {
    SDL_Texture* page = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Texture coordinates of t (0..1 across the picture) in the page's.
    float U(float u) const { return u0 + u * (u1 - u0); }
    float V(float v) const { return v0 + v * (v1 - v0); }
  };
  // t's place in r's pages, packing it there if it is due; false when t is drawn from its
  // own texture (too large, not drawn long enough yet, or no page could be made).
  bool Find(SDL_Renderer* r, Texture& t, Place* out);
  // Counts a frame: pictures not drawn for a while stop being candidates.
  void EndFrame();
  // Drops every page (the renderer is going, or lost its textures).
  void Clear();
  size_t Pages() const { return pages_.size(); }
  size_t Pictures() const { return placed_.size(); }

 private:
  struct Page {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, rowHeight = 0;  // the shelf being filled
  };
  struct Candidate {
    int frames = 0;
    long long lastFrame = -1;
  };
  bool Pack(SDL_Renderer* r, Texture& t, Place* out);
  bool Room(Page& p, int w, int h, int* x, int* y);

  SDL_Renderer* renderer_ = nullptr;
  std::vector<Page> pages_;
  std::unordered_map<unsigned long long, Place> placed_;  // by the pictures' versions
  std::unordered_map<unsigned long long, Candidate> candidates_;
  std::vector<unsigned char> scratch_;
  long long frame_ = 0;
};

}  // namespace detail
}  // namespace engine
