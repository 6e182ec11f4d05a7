#pragma once
// What the frames hand the renderer, counted: draw calls, the batches a GPU gets out of
// them, texture switches, and textures made or filled from the CPU (uploads) with their
// bytes. SDL's GPU renderers merge consecutive draws of the same texture and blend mode
// into one batch; anything else between them (another texture, another blend mode, a clip
// change, a flush) starts a new one. The counts are the same whichever renderer draws, so
// the GPU path's figures can be read from a headless run too, as far as it draws alike.

#include <cstdint>
#include <unordered_map>

struct SDL_Renderer;

namespace engine {

struct RenderCounts {
  long long frames = 0;
  long long drawCalls = 0;        // SDL calls that submit geometry, copies or fills
  long long batches = 0;          // runs of draw calls a GPU renderer submits as one
  long long textureSwitches = 0;  // draws whose texture (or none) differs from the last one's
  long long uploads = 0;          // textures made from (or filled with) CPU pixels
  long long uploadBytes = 0;
  // Of those, pixels that had gone up to the same renderer shortly before (within
  // RenderStats::kRepeatFrames): a picture that did not change, sent again.
  long long repeatUploads = 0;
  long long repeatUploadBytes = 0;

  RenderCounts operator+(const RenderCounts& o) const {
    return {frames + o.frames,
            drawCalls + o.drawCalls,
            batches + o.batches,
            textureSwitches + o.textureSwitches,
            uploads + o.uploads,
            uploadBytes + o.uploadBytes,
            repeatUploads + o.repeatUploads,
            repeatUploadBytes + o.repeatUploadBytes};
  }
};

class RenderStats {
 public:
  // What is to be counted as one draw: the texture (nullptr for a flat colour) and the
  // blend mode (an SDL_BlendMode).
  struct DrawKey {
    const void* texture = nullptr;
    int blend = 0;
    bool operator==(const DrawKey&) const = default;
  };

  // Starts a frame: Frame() counts from here.
  void BeginFrame();
  // One draw call.
  void Draw(DrawKey key);
  // Something that ends a batch whatever comes next (a clip change, a flush).
  void Break() { open_ = false; }
  // An upload of bytes; pixels tells what went up (as Texture::Version() does: the same
  // value, the same pixels; 0 when not known).
  void Upload(long long bytes, unsigned long long pixels = 0);
  // How long an upload is remembered to tell a repeat.
  static constexpr long long kRepeatFrames = 600;

  // Since the stats were made, including the frame being drawn (uploads before the first
  // frame count there too).
  RenderCounts Totals() const { return done_ + current_; }
  // The frame being drawn, or the last one drawn.
  const RenderCounts& Frame() const { return current_; }

  // Uploads are counted where textures are made, which knows only the renderer: the render
  // system tells which stats count for its renderer (nullptr: none any more).
  static void Attach(SDL_Renderer* r, RenderStats* stats);
  // Counts an upload of bytes (of pixels, as Upload takes it) for r's stats, if any.
  static void CountUpload(SDL_Renderer* r, long long bytes, unsigned long long pixels = 0);

 private:
  RenderCounts done_, current_;  // the frames before the one being drawn; that one
  DrawKey lastKey_;
  bool open_ = false;  // a batch is open and lastKey_ says what it draws
  // The texture bound last this frame; a frame starts with none (flat colour).
  const void* lastTexture_ = nullptr;
  // The pixels uploaded lately and the frame each went up in.
  std::unordered_map<unsigned long long, long long> recent_;
};

}  // namespace engine
