#pragma once
// A picture loaded from PNG or SVG (SVG is rasterised at load, at the display's scale).
// Pixels stay on the CPU until a renderer first draws the texture.

#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
 public:
  static constexpr const char* kAssetKind = "texture";
  Texture(SDL_Surface* surface, std::string path);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Path() const { return path_; }
  SDL_Surface* Surface() const { return surface_; }
  // The GPU copy for r, made on first use.
  SDL_Texture* For(SDL_Renderer* r);

 private:
  SDL_Surface* surface_;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* owner_ = nullptr;
  int width_ = 0, height_ = 0;
  std::string path_;
};

}  // namespace engine
