// Draws the canvases over the 3-D view: images as coloured or sprite quads cut to their
// fill, text labels with glyphs baked from their TrueType fonts. Canvas units map to the
// target's pixels as CanvasSpace describes (1280 × 720 reference, origin at the centre).
// Renderer internals: needs a current OpenGL 3.3 core context.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/math.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl_program.h"
#include "engine/render/render_stats.h"

namespace engine {

class Font;
class Image;
class Sprite;
class Text;
class World;
struct Affine2;

class CanvasRenderer {
 public:
  CanvasRenderer() = default;
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  /// Builds the shader and buffers; false with `error` set.
  bool Init(std::string& error);
  /// Draws every active canvas of `world`, lowest sort order first, over a target of
  /// `width` × `height` pixels (the bound framebuffer).
  void Draw(World& world, int width, int height, RenderStats& stats);

 private:
  struct Vertex {
    float x, y;  // target pixels, origin top left, y down
    float s, t;  // texture coordinates, t down from the first row
    float r, g, b, a;
  };
  struct Atlas {
    std::shared_ptr<Font> font;  // kept alive while its atlas is cached
    FontAtlas glyphs;
    GLuint texture = 0;
  };

  void DrawImage(const Image& image, float match);
  void DrawText(const Text& text, float match);
  void Emit(GLuint texture, const Vertex& v);
  void Flush();
  GLuint SpriteTexture(const std::shared_ptr<Sprite>& sprite);
  Atlas* AtlasFor(const std::shared_ptr<Font>& font, bool bold, int pixelHeight);
  Vec2 ToTarget(const Affine2& placement, Vec2 local, float match) const;
  void ReleaseUnused();

  GlProgram program_;
  // For runs of untextured images: the software renderer pays for a texture fetch per
  // pixel even from a 1×1 white texture.
  GlProgram plainProgram_;
  GLuint vao_ = 0, vbo_ = 0, white_ = 0;
  std::vector<Vertex> vertices_;
  GLuint batchTexture_ = 0;
  Vec2 target_;
  RenderStats* stats_ = nullptr;
  std::map<const Sprite*, std::pair<std::shared_ptr<Sprite>, GLuint>> sprites_;
  std::map<std::tuple<const Font*, bool, int>, std::unique_ptr<Atlas>> atlases_;
  int framesSinceRelease_ = 0;
};

}  // namespace engine
