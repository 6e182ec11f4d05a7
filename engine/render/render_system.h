#pragma once
// Draws the current scene once a frame with SDL's renderer: hardware where the window
// allows, software otherwise; headless it draws into a surface of the window's size, so
// screenshots work without a display.
//
// A frame: clear the window black → the camera's background over the letterboxed
// picture (the scene's design resolution) → world drawables under the active camera → the camera's
// film grain → canvas drawables → screenshots due this frame → present.
//
// It also registers the Texture loader: SVGs are rasterised for the window's height.
//
// In software (headless, or a window without a GPU) SDL blends scaled textures slowly, so
// textured quads are drawn from copies already scaled to their size on screen, and the
// headless grain is added to the surface's pixels directly; a GPU draws both as they come,
// with small pictures from shared textures (detail/atlas.h) so that runs of them are one
// batch. Stats() counts what each frame hands SDL (render_stats.h).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/render_stats.h"

struct SDL_Renderer;

namespace engine {

class Drawable;
class Scene;

class RenderSystem : public EngineSystem {
 public:
  RenderSystem(Engine& engine, const EngineConfig& config);
  ~RenderSystem() override;

  void OnSceneLoaded(Scene& scene) override;
  // Draws and presents, unless a headless run without drawFrames has no screenshot due.
  void Render(Scene& scene) override;

  // Presents one frame of a plain colour at once: the window shows the game's night blue
  // while the first scene loads, instead of whatever was behind it.
  void PresentBlank(Color color);

  // Draws a frame of scene into the back buffer without presenting it.
  void Draw(Scene& scene);
  // Writes the last drawn frame as a PNG (parent folders are made). Logs
  // "screenshot FILE" or why it could not.
  bool SaveScreenshot(const std::string& file);

  // The last drawn frame's pixels, RGBA, rows from the top.
  struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Components 0..255 of pixel (x, y), origin top-left.
    struct Rgba {
      int r = 0, g = 0, b = 0, a = 0;
    };
    Rgba At(int x, int y) const;
  };
  Pixels ReadPixels();

  SDL_Renderer* Renderer() const;
  // Size of what is drawn into, in pixels (the window's pixels, or the headless surface).
  Vec2 OutputSize() const;
  bool Accelerated() const;
  long long FramesDrawn() const;
  // How many of them had their world and the canvas under a solid full-picture canvas
  // graphic left out (it hid them).
  long long CoveredFrames() const;
  // Draw calls, batches, texture switches and uploads, in all and of the last frame drawn.
  const RenderStats& Stats() const;
  // Pictures handed to the threads that rasterise on the side and not taken up yet.
  size_t PicturesQueued() const;
  // The scale SVGs of a scene of this design height are rasterised at now: the window's
  // height ÷ the design height, within 0.25 … 2.
  float SvgScale(float designHeight) const;

  // Software rendering draws textured quads from copies scaled to their size on screen
  // (SDL blends those several times faster). Off, every quad goes through
  // SDL_RenderGeometry as on a GPU: tests compare the two.
  void UseScaledCopies(bool on);
  // Where quads are not drawn from scaled copies (a GPU), small pictures that stay in use
  // are drawn from shared textures, so that a rig's parts are one batch. On by default; off,
  // each picture is drawn from its own texture: tests compare the two.
  void UseAtlas(bool on);
  // Headless only: the surface takes a new size, as a resized window would. pixelFormat (an
  // SDL_PIXELFORMAT_*; 0 for ARGB8888) lets tests draw into the kind of surface a window
  // without a GPU gives, which has no alpha.
  void ResizeHeadless(int width, int height, unsigned pixelFormat = 0);
  // Every GPU copy of a texture is dropped and made again when next drawn. Called when SDL
  // reports that the renderer lost its targets or its device.
  void DropTextures();

  // The drawables of scene that a frame draws, in drawing order: the world ones
  // (canvas = false) or the canvas ones. Only active and enabled ones.
  static std::vector<Drawable*> DrawOrder(const Scene& scene, bool canvas);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct Registries;
// Cameras, sprites, particles, the film grain and the system that draws them.
void RegisterRender(Registries& r);

}  // namespace engine
