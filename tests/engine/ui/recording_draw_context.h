/*
 * Copies the arguments of each Quad and Mesh call into two public lists, in call order, for a test
 * to read after drawing; the scale given at construction only affects what ToPixels and
 * PixelsPerUnit answer, not the recorded corners.
 */
#pragma once
// A DrawContext that records what drawables ask for, in their own (world or canvas) units,
// so drawing can be checked without a window.

#include <vector>

#include "engine/render/drawable.h"

namespace testing_support {

class RecordingDrawContext : public engine::DrawContext {
 public:
  struct QuadCall {
    engine::Texture* texture;
    engine::Vec2 corners[4];
    engine::Color color;
    engine::Vec2 uvMin, uvMax;
  };
  struct MeshCall {
    engine::Texture* texture;
    std::vector<engine::Vertex> vertices;
    std::vector<int> indices;
  };

  explicit RecordingDrawContext(float pixelsPerUnit = 1) : pixelsPerUnit_(pixelsPerUnit) {}

  // There is no renderer behind this context, so a drawable tested with it has to draw through
  // Quad and Mesh.
  SDL_Renderer* Renderer() override { return nullptr; }
  engine::Vec2 ToPixels(engine::Vec2 p) const override { return p * pixelsPerUnit_; }
  float PixelsPerUnit() const override { return pixelsPerUnit_; }
  void Quad(engine::Texture* texture, const engine::Vec2 corners[4], engine::Color color,
            engine::Vec2 uvMin, engine::Vec2 uvMax) override {
    // The corners arrive as a pointer, so they are copied one by one to outlive the call.
    QuadCall q{texture, {corners[0], corners[1], corners[2], corners[3]}, color, uvMin, uvMax};
    quads.push_back(q);
  }
  void Mesh(engine::Texture* texture, const std::vector<engine::Vertex>& vertices,
            const std::vector<int>& indices) override {
    meshes.push_back({texture, vertices, indices});
  }
  void Clear() {
    quads.clear();
    meshes.clear();
  }

  std::vector<QuadCall> quads;
  std::vector<MeshCall> meshes;

 private:
  float pixelsPerUnit_;
};

}  // namespace testing_support
