// The OpenGL renderer: a world system that draws the world in the frame's render step.
//
// For each enabled camera, in order of depth, into its viewport: the sky gradient (or
// the clear colour), the static batches and the instanced mesh groups lit by the sun,
// the point lights and the ambient light and fogged by RenderSettings, the transparent
// surfaces, then the particles; over all cameras, the canvases. Below a render scale of 1
// the cameras draw into a smaller image, stretched over the target before the canvases. Then it serves pending
// screenshot requests, drawing the frame again offscreen at their size.
//
// It needs a current OpenGL 3.3 core context for its whole life (the app loop makes
// one, and destroys the world before the context).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/render_stats.h"

namespace engine {

struct RendererOptions {
  /// Draw each frame into the window (off: draw only for screenshots, offscreen).
  bool drawToScreen = true;
  /// Static batches and instancing; off draws every renderer with a draw call of its own.
  bool batching = true;
};

/// An image read back from the renderer: RGBA, 8 bits per channel, rows from the top.
struct RenderedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  /// The pixel at (x, y), x from the left and y from the top.
  Color PixelAt(int x, int y) const;
};

class Renderer final : public WorldSystem {
 public:
  /// Builds shaders and buffers; `ok()` tells whether that worked (the error is logged).
  explicit Renderer(RendererOptions options = {});
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// False when the shaders could not be built; nothing is drawn then.
  bool ok() const;
  const std::string& error() const;

  void SetBatching(bool on);
  bool batching() const;
  /// The scale the 3D view is drawn at now: Screen::renderScale(), or below it while
  /// Screen::autoRenderScale() lowers it for frames over their budget.
  float renderScale() const;
  /// What the last frame drawn did (the window's frame, else the last offscreen one).
  const RenderStats& stats() const;

  /// Draws the world as it is now into an offscreen image of `width` × `height` pixels.
  RenderedImage DrawToImage(World& world, int width, int height);

  void Render(World& world) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// The pixels along one side of the 3D view drawn at `scale` of a target `side` pixels
/// long: rounded, at least 1, and below `side` never a power of two (one pixel less
/// then). The software renderer compiles its scaling of the view apart for power-of-two
/// sizes, and the first frame at such a scale (1024 of 1280) stalled 60-80 ms for it.
int SceneImageSide(int side, float scale);

/// Writes an image as PNG; false (and logged) when the file cannot be written.
bool WritePng(const std::string& path, const RenderedImage& image);

}  // namespace engine
