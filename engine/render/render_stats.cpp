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
  done_ = done_ + current_;
  current_ = {};
  current_.frames = 1;
  open_ = false;
  lastTexture_ = nullptr;
}

void RenderStats::Draw(DrawKey key) {
  ++current_.drawCalls;
  if (!open_ || !(key == lastKey_)) ++current_.batches;
  if (key.texture != lastTexture_) ++current_.textureSwitches;
  open_ = true;
  lastKey_ = key;
  lastTexture_ = key.texture;
}

void RenderStats::Upload(long long bytes) {
  ++current_.uploads;
  current_.uploadBytes += bytes;
}

void RenderStats::Attach(SDL_Renderer* r, RenderStats* stats) {
  if (!r) return;
  if (stats)
    Attached()[r] = stats;
  else
    Attached().erase(r);
}

void RenderStats::CountUpload(SDL_Renderer* r, long long bytes) {
  auto it = Attached().find(r);
  if (it != Attached().end()) it->second->Upload(bytes);
}

}  // namespace engine
