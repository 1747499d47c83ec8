// Draws the canvases over the 3-D view: images as coloured or sprite quads cut to their
// fill, text labels with glyphs baked from their TrueType fonts. Canvas units map to the
// target's pixels as CanvasSpace describes (1280 × 720 reference, origin at the centre).
//
// Sprites and baked glyphs share one texture atlas, packed as they are first drawn (a
// font baked too large for it has a texture of its own); when the atlas is full it is
// emptied and packed again from what is drawn next. Plain images are drawn without a
// texture (the software renderer pays for a texture read at every pixel). An image or
// label joins the last batch of its kind unless something drawn after that batch
// overlaps it, so painter's order holds where it shows and a HUD is two or three draws.
// Renderer internals: needs a current OpenGL 3.3 core context.
#pragma once

#include <array>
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
  /// Draws a plain and a textured triangle over the corner of the bound target of
  /// `width` × `height` pixels, so that the driver compiles both shaders for its format
  /// before they are needed.
  void Warm(int width, int height);

 private:
  struct Vertex {
    float x, y;  // target pixels, origin top left, y down
    float s, t;  // texture coordinates, t down from the first row
    float r, g, b, a;
  };
  /// Where a picture lies in a texture: its texture coordinates are
  /// offset + coordinate × scale.
  struct Placement {
    GLuint texture = 0;  // 0: drawn plain
    Vec2 offset;
    Vec2 scale{1, 1};
    /// The atlas's emptying it was packed in (a texture of its own has 0).
    int generation = 0;
    Vec2 Map(Vec2 uv) const { return {offset.x + uv.x * scale.x, offset.y + uv.y * scale.y}; }
  };
  /// Where a sprite is one colour: the middle of a nine-slice panel, or the whole of a
  /// plain sprite. Its triangles there are drawn untextured in that colour, which shades
  /// the same pixels for less than a filtered read of the texture.
  struct FlatRegion {
    bool found = false;
    /// Sprite coordinates, t down from the first row: every filtered read between them
    /// reaches only texels of `color`.
    Vec2 min, max;
    Color color;
    bool Contains(Vec2 st) const {
      constexpr float kSlack = 1e-6f;
      return st.x >= min.x - kSlack && st.x <= max.x + kSlack && st.y >= min.y - kSlack && st.y <= max.y + kSlack;
    }
  };
  struct SpriteEntry {
    std::shared_ptr<Sprite> sprite;  // kept alive while it is cached
    Placement at;
    FlatRegion flat;
  };
  struct GlyphEntry {
    std::shared_ptr<Font> font;  // kept alive while its glyphs are cached
    FontAtlas glyphs;
    Placement at;
  };

  void DrawImage(const Image& image, float match);
  void DrawText(const Text& text, float match);
  struct Batch {
    GLuint texture = 0;  // 0: plain
    std::vector<Vertex> vertices;
    // Target boxes of what it holds: min x, min y, max x, max y.
    std::vector<std::array<float, 4>> boxes;
  };
  // Adds one image's or label's triangles, drawn from `texture` (0 plain).
  void Add(GLuint texture, const std::vector<Vertex>& vertices);
  // Draws the batches in order and empties them.
  void Flush();
  const SpriteEntry& SpriteFor(const std::shared_ptr<Sprite>& sprite);
  static FlatRegion FindFlatRegion(const Sprite& sprite);
  GlyphEntry* GlyphsFor(const std::shared_ptr<Font>& font, bool bold, int pixelHeight);
  // Packs `width` × `height` RGBA pixels (rows from the top) into the atlas, or into a
  // texture of their own when they cannot fit even an empty one. `border` pixels at each
  // edge of the picture are copies of its edge, so that filtering at the edge reads no
  // neighbour; the placement covers the picture inside them.
  Placement Pack(int width, int height, const std::vector<std::uint8_t>& rgba, int border);
  // Packs the rows of `entry`'s bitmap that hold glyphs.
  void PackGlyphs(GlyphEntry& entry);
  // Empties the atlas (drawing what was emitted from it first).
  void ResetAtlas();
  Vec2 ToTarget(const Affine2& placement, Vec2 local, float match) const;
  void ReleaseUnused();

  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
  // The shelf packer: shelves fill from the top, each as tall as its tallest picture.
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int generation_ = 1;
  GlProgram plainProgram_;
  std::vector<Batch> batches_;
  std::vector<Vertex> item_, flatItem_;
  // Every batch's vertices of a flush, in draw order, and those last uploaded.
  std::vector<Vertex> stream_, uploaded_;
  Vec2 target_;
  RenderStats* stats_ = nullptr;
  std::map<const Sprite*, SpriteEntry> sprites_;
  std::map<std::tuple<const Font*, bool, int>, std::unique_ptr<GlyphEntry>> glyphs_;
  int framesSinceRelease_ = 0;
};

}  // namespace engine
