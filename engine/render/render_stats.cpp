/*
 * Counts draws and uploads for the current frame and adds them to a running total when the next
 * begins. Draw calls reach a RenderStats directly, while uploads find theirs through a static map
 * keyed by renderer. That map holds bare pointers, so a renderer must be detached before its stats
 * are destroyed.
 */
#include "engine/render/render_stats.h"

#include <unordered_map>

namespace engine {
namespace {

std::unordered_map<SDL_Renderer*, RenderStats*>& Attached() {
  static std::unordered_map<SDL_Renderer*, RenderStats*> stats;
  return stats;
}

}  // namespace

void RenderStats::BeginFrame() {
  const long long frame = Totals().frames;
  if (frame % 64 == 0)
    std::erase_if(recent_, [&](const auto& r) { return r.second < frame - kRepeatFrames; });
  done_ = done_ + current_;
  current_ = {};
  current_.frames = 1;
  open_ = false;
  lastTexture_ = nullptr;
}

void RenderStats::Draw(DrawKey key) {
  ++current_.drawCalls;
  // Textures A, A, B with equal blending make two batches; a Break between the two A draws makes
  // three, without adding a texture switch.
  if (!open_ || !(key == lastKey_)) ++current_.batches;
  if (key.texture != lastTexture_) ++current_.textureSwitches;
  open_ = true;
  lastKey_ = key;
  lastTexture_ = key.texture;
}

void RenderStats::Upload(long long bytes, unsigned long long pixels) {
  ++current_.uploads;
  current_.uploadBytes += bytes;
  if (pixels == 0) return;
  auto [it, fresh] = recent_.try_emplace(pixels, done_.frames);
  if (!fresh) {
    ++current_.repeatUploads;
    current_.repeatUploadBytes += bytes;
    it->second = done_.frames;
  }
}

void RenderStats::Attach(SDL_Renderer* r, RenderStats* stats) {
  if (!r) return;
  if (stats) {
    stats->recent_.clear();  // a new renderer has none of the pixels yet
    Attached()[r] = stats;
  } else {
    Attached().erase(r);
  }
}

void RenderStats::CountUpload(SDL_Renderer* r, long long bytes, unsigned long long pixels) {
  auto it = Attached().find(r);
  if (it != Attached().end()) it->second->Upload(bytes, pixels);
}

}  // namespace engine
