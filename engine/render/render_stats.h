// What the renderer did in the last frame it drew: for benchmarks, tests and the
// developer overlay.
#pragma once

namespace engine {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int triangles = 0;
  /// Renderers drawn instanced (not from static batches).
  int instances = 0;
  /// Static batch parts drawn.
  int staticParts = 0;
  int particles = 0;
  /// Canvas images and text labels drawn.
  int canvasGraphics = 0;
  /// Share of the target's width and height the cameras drew at (the canvas draws at 1).
  float renderScale = 1.0f;
  /// Wall time the calling thread spent handing the frame to OpenGL, milliseconds. A
  /// software driver shades the vertices and sorts the triangles into tiles in this
  /// time; its pixels are shaded on its own threads, until the frame is shown.
  double submitMilliseconds = 0;
  /// Of that, the canvas's share, milliseconds.
  double canvasMilliseconds = 0;
  /// Sprites and baked glyphs the canvas packed into textures.
  int canvasTextureUploads = 0;
  /// Uploads of the canvas's vertices: none in a frame whose HUD did not change.
  int canvasVertexUploads = 0;
  /// Static batches rebuilt and uploaded because a member changed.
  int batchesRebuilt = 0;
};

}  // namespace engine
