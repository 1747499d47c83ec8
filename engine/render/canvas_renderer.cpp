/*
 * Draws the images and texts of a world's canvases as coloured triangles in target pixels. Draw
 * walks the objects in drawing order; DrawImage and DrawText turn each graphic into vertices, and
 * Add gathers these into batches by texture without changing what covers what. Flush uploads and
 * draws the batches. Sprites and baked glyphs share one atlas texture, filled by Pack; when it is
 * full, ResetAtlas raises generation_, and each cached entry is packed again when next used. Init
 * must succeed before anything is drawn, and the GL context must be current throughout, the
 * destructor included.
 */
#include "engine/render/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/canvas_space.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Positions arrive in pixels from the top left with y down, and are turned to clip space here. On
// an 800 by 600 target, (0, 0) becomes (-1, 1) and (400, 300) becomes (0, 0).
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
  vTexCoord = aTexCoord;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uTargetSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uTargetSize.y * 2.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vTexCoord;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vTexCoord) * vColor; }
)";

// Used for batches of texture 0: the vertex colour is the final colour, so these triangles need no
// texture and can share a batch whichever sprite they came from.
const char* kPlainFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Line heights of text are baked at whole pixel sizes within these bounds.
constexpr int kSmallestGlyphPixels = 4;
constexpr int kLargestGlyphPixels = 256;
// Textures of sprites and fonts no longer used are released this often (frames).
constexpr int kReleaseInterval = 300;
// The atlas's side in pixels: every sprite of the game (128 pixels at most) and the
// glyphs of the text sizes on screen at once, with room to spare.
constexpr int kAtlasSide = 2048;

// The caller owns the returned texture, which is left bound. Clamping to the edge makes filtered
// reads at the rim repeat the outermost texels instead of wrapping round to the opposite side.
GLuint MakeTexture(int width, int height, const std::uint8_t* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// The first `rows` rows of baked glyphs as white of their coverage's opacity (tinted by
// the vertex colour).
std::vector<std::uint8_t> CoverageToRgba(const FontAtlas& glyphs, int rows) {
  const std::size_t pixels = static_cast<std::size_t>(glyphs.width()) * static_cast<std::size_t>(rows);
  // All four channels start at 255, so the loop needs to write only the opacity.
  std::vector<std::uint8_t> rgba(pixels * 4, 255);
  for (std::size_t i = 0; i < pixels; ++i) rgba[i * 4 + 3] = glyphs.alpha()[i];
  return rgba;
}

}  // namespace

// Generation 0 marks an entry with a texture of its own, which is deleted here. The others point
// into the shared atlas, which must be deleted just once, after the loops. A null glyph entry
// records a font that failed to bake.
CanvasRenderer::~CanvasRenderer() {
  for (auto& [sprite, entry] : sprites_) {
    if (entry.at.generation == 0) glDeleteTextures(1, &entry.at.texture);
  }
  for (auto& [key, entry] : glyphs_) {
    if (entry != nullptr && entry->at.generation == 0) glDeleteTextures(1, &entry->at.texture);
  }
  if (atlas_ != 0) glDeleteTextures(1, &atlas_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

// When a shader fails to build, `error` tells why and no buffer or atlas has been made yet.
bool CanvasRenderer::Init(std::string& error) {
  if (!program_.Build("canvas", kVertexShader, kFragmentShader, error) ||
      !plainProgram_.Build("canvas plain", kVertexShader, kPlainFragmentShader, error)) {
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The attribute numbers and sizes must match the layout locations in kVertexShader and the
  // fields of Vertex. The vertex array remembers vbo_ for each attribute, so drawing later needs
  // only the array bound.
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, s)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  const std::vector<std::uint8_t> clear(static_cast<std::size_t>(kAtlasSide) * kAtlasSide * 4, 0);
  atlas_ = MakeTexture(kAtlasSide, kAtlasSide, clear.data());
  return true;
}

// stats_ points at the caller's counters only while this runs. Pack and ResetAtlas test it to
// learn whether a draw is in progress, so it must be set before the first graphic and cleared
// after the last Flush.
void CanvasRenderer::Draw(World& world, int width, int height, RenderStats& stats) {
  std::vector<Canvas*> canvases = Canvas::InDrawOrder(world);
  // Runs even when there is no canvas to draw, so that unused textures still go. It comes before
  // any graphic is added: batches_ is empty here, so no waiting batch can name a texture that is
  // deleted.
  if (++framesSinceRelease_ >= kReleaseInterval) ReleaseUnused();
  if (canvases.empty()) return;
  target_ = {static_cast<float>(width), static_cast<float>(height)};
  stats_ = &stats;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Colour is blended by the source's opacity, while opacity itself accumulates: a half opaque
  // graphic over a half opaque target leaves 0.5 + 0.5 * 0.5 = 0.75. With the colour factors used
  // for both, it would fall to 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  plainProgram_.Use();
  plainProgram_.Set("uTargetSize", target_);
  program_.Use();
  program_.Set("uTargetSize", target_);
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // Image and Text are final: their type tells them apart without a cast search.
  const TypeInfo* imageType = &Image::StaticType();
  const TypeInfo* textType = &Text::StaticType();
  for (Canvas* canvas : canvases) {
    float match = canvas->matchWidthOrHeight;
    canvas->ForEachInDrawOrder([&](GameObject& object) {
      for (const auto& component : object.components()) {
        if (!component->alive()) continue;
        const TypeInfo* type = &component->type();
        if (type == imageType) {
          const auto& image = static_cast<const Image&>(*component);
          if (image.isActiveAndEnabled()) DrawImage(image, match);
        } else if (type == textType) {
          const auto& text = static_cast<const Text&>(*component);
          if (text.isActiveAndEnabled()) DrawText(text, match);
        }
      }
    });
  }
  // Until here the graphics may only have been gathered, so this must come before blending is
  // switched off and stats_ is cleared.
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  stats_ = nullptr;
}

// Issues one draw with each program, so that work a driver puts off until a program's first draw
// happens here. The triangle covers the upper left half of the target and the plain program paints
// it opaque white, so the target's contents do not survive. No counters are touched.
void CanvasRenderer::Warm(int width, int height) {
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const Vertex corner[3] = {{0, 0, 0, 0, 1, 1, 1, 1}, {w, 0, 1, 0, 1, 1, 1, 1}, {0, h, 0, 1, 1, 1, 1, 1}};
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, width, height);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corner), corner, GL_STREAM_DRAW);
  uploaded_.clear();  // the buffer no longer holds the last flush's vertices
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  for (GlProgram* program : {&plainProgram_, &program_}) {
    program->Use();
    program->Set("uTargetSize", Vec2{w, h});
    program->Set("uTexture", 0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

Vec2 CanvasRenderer::ToTarget(const Affine2& placement, Vec2 local, float match) const {
  return CanvasSpace::ToPixels(placement.Apply(local), target_, match);
}

// The sprite is looked up before any vertex is built. That lookup may empty the atlas and flush,
// which is harmless to earlier graphics, whereas coordinates already computed from an older
// packing would be wrong.
void CanvasRenderer::DrawImage(const Image& image, float match) {
  RectTransform* rt = image.rectTransform();
  if (rt == nullptr) return;
  Color c = image.drawColor();
  if (c.a <= 0) return;
  std::vector<UiVertex> triangles = BuildImageMesh(image, rt->rect());
  if (triangles.empty()) return;
  // Without a sprite the texture stays 0, so the whole mesh goes to the plain program in the
  // image's own colour.
  Placement plain{0, {}, {0, 0}, generation_};
  const SpriteEntry* entry = image.sprite ? &SpriteFor(image.sprite) : nullptr;
  const Placement& at = entry != nullptr ? entry->at : plain;
  const FlatRegion* flat = entry != nullptr && entry->flat.found && at.texture != 0 ? &entry->flat : nullptr;
  // The sprite's single colour is multiplied into the tint here, giving what the textured shader
  // would compute for those pixels.
  const Color fc = flat != nullptr ? Color(c.r * flat->color.r, c.g * flat->color.g, c.b * flat->color.b, c.a * flat->color.a) : c;
  Affine2 placement = rt->localToCanvas();
  item_.clear();
  flatItem_.clear();
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    // Sprite rows are stored from the top; the mesh's v runs up from the bottom.
    Vec2 st[3];
    for (int k = 0; k < 3; ++k) st[k] = {triangles[i + k].uv.x, 1.0f - triangles[i + k].uv.y};
    // The flat region is a rectangle, so a triangle with all three corners inside it lies inside
    // it entirely.
    const bool untextured = flat != nullptr && flat->Contains(st[0]) && flat->Contains(st[1]) && flat->Contains(st[2]);
    for (int k = 0; k < 3; ++k) {
      Vec2 p = ToTarget(placement, triangles[i + k].position, match);
      if (untextured) {
        flatItem_.push_back({p.x, p.y, 0, 0, fc.r, fc.g, fc.b, fc.a});
      } else {
        Vec2 uv = at.Map(st[k]);
        item_.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a});
      }
    }
  }
  // The middle first: the rim's box covers it, and added after the rim it could not join
  // an earlier untextured batch (nor could the label over it join the rim's).
  Add(0, flatItem_);
  Add(at.texture, item_);
  ++stats_->canvasGraphics;
}

// Glyphs are baked at the nearest whole pixel size and laid out in canvas units. Size 20 at scale
// 1.5 bakes 30 pixels, with 20 / 30 units to each. Size 300 at scale 1 is held to 256 pixels, with
// 300 / 256 units to each, so the text keeps its size and the glyphs are stretched.
void CanvasRenderer::DrawText(const Text& text, float match) {
  RectTransform* rt = text.rectTransform();
  if (rt == nullptr || text.text.empty() || text.fontSize <= 0) return;
  Color c = text.drawColor();
  if (c.a <= 0) return;
  std::shared_ptr<Font> font = text.resolvedFont();
  if (!font) return;
  float scale = CanvasSpace::Scale(target_, match);
  int pixels = std::clamp(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)),
                          kSmallestGlyphPixels, kLargestGlyphPixels);
  // This too may empty the atlas and flush, so it has to come before any texture coordinate is
  // mapped.
  GlyphEntry* atlas = GlyphsFor(font, text.bold, pixels);
  if (atlas == nullptr) return;
  Rect box = rt->rect();
  float unitsPerPixel = static_cast<float>(text.fontSize) / static_cast<float>(pixels);
  TextLayout layout =
      LayoutText(atlas->glyphs, text.text, box.min.x, box.min.y, box.max.x, box.max.y, text.alignmentPoint(), unitsPerPixel);
  Affine2 placement = rt->localToCanvas();
  item_.clear();
  for (const GlyphQuad& q : layout.quads) {
    // The corners are a top left, b top right, d bottom left and e bottom right. Canvas y runs up
    // while bitmap rows run down, so the quad's max.y goes with uvMin.y. All four corners are
    // transformed, so a turned label stays correct.
    Vec2 a = ToTarget(placement, {q.min.x, q.max.y}, match), b = ToTarget(placement, {q.max.x, q.max.y}, match);
    Vec2 d = ToTarget(placement, {q.min.x, q.min.y}, match), e = ToTarget(placement, {q.max.x, q.min.y}, match);
    Vec2 uvMin = atlas->at.Map(q.uvMin), uvMax = atlas->at.Map(q.uvMax);
    Vertex va{a.x, a.y, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a};
    Vertex vb{b.x, b.y, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a};
    Vertex vd{d.x, d.y, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a};
    Vertex ve{e.x, e.y, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a};
    for (const Vertex& v : {va, vb, ve, va, ve, vd}) item_.push_back(v);
  }
  Add(atlas->at.texture, item_);
  ++stats_->canvasGraphics;
}

// Joins the vertices to an earlier batch of the same texture where that cannot change the picture.
// Take a panel, a label over it, then a second panel beside both: the second panel joins the first
// one's batch, as its box misses the label's. Were it to overlap the label, it would need a new
// batch to be drawn on top.
void CanvasRenderer::Add(GLuint texture, const std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  std::array<float, 4> box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (const Vertex& v : vertices) {
    box = {std::min(box[0], v.x), std::min(box[1], v.y), std::max(box[2], v.x), std::max(box[3], v.y)};
  }
  auto overlaps = [&box](const std::array<float, 4>& b) {
    // The comparisons are strict, so boxes that merely share an edge do not overlap and neighbours
    // can still be batched.
    return box[0] < b[2] && b[0] < box[2] && box[1] < b[3] && b[1] < box[3];
  };
  // The last batch of this texture, unless what was added after it lies under this.
  std::size_t join = batches_.size();
  // Batches are drawn in order, so joining batch i draws these vertices before every batch after
  // i. The walk back therefore stops at the first batch with an overlapping box.
  for (std::size_t i = batches_.size(); i-- > 0;) {
    if (batches_[i].texture == texture) {
      join = i;
      break;
    }
    if (std::any_of(batches_[i].boxes.begin(), batches_[i].boxes.end(), overlaps)) break;
  }
  if (join == batches_.size()) batches_.push_back({texture, {}, {}});
  Batch& batch = batches_[join];
  batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
  // Each addition keeps its own box. One box round the whole batch would also cover the gaps
  // between its graphics and block joins that are harmless.
  batch.boxes.push_back(box);
}

// Runs at the end of Draw, and also in the middle of it when the atlas fills up. It relies on the
// vertex array, blending and uniforms that Draw has set, and on stats_ not being null.
void CanvasRenderer::Flush() {
  if (batches_.empty()) return;
  // Every batch's vertices in one upload, drawn from their ranges of it; a still HUD
  // draws from last frame's upload.
  stream_.clear();
  for (const Batch& batch : batches_) stream_.insert(stream_.end(), batch.vertices.begin(), batch.vertices.end());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = stream_.size() * sizeof(Vertex);
  // uploaded_ mirrors what vbo_ holds. Sizes are compared first, so memcmp never reads past the
  // shorter vector.
  if (stream_.size() != uploaded_.size() || std::memcmp(stream_.data(), uploaded_.data(), bytes) != 0) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), stream_.data(), GL_STREAM_DRAW);
    // Swapping instead of copying leaves the old mirror's memory in stream_ for the next flush to
    // fill. From here on stream_ no longer holds this flush's vertices, so the loop below takes
    // its counts from the batches.
    std::swap(stream_, uploaded_);
    ++stats_->canvasVertexUploads;
  }
  // The ranges follow the order in which the batches were appended to stream_, so both loops must
  // walk batches_ the same way.
  GLint first = 0;
  for (Batch& batch : batches_) {
    if (batch.texture == 0) {
      plainProgram_.Use();
    } else {
      program_.Use();
      glBindTexture(GL_TEXTURE_2D, batch.texture);
    }
    const auto count = static_cast<GLsizei>(batch.vertices.size());
    glDrawArrays(GL_TRIANGLES, first, count);
    first += count;
    ++stats_->drawCalls;
    stats_->triangles += count / 3;
  }
  batches_.clear();
}

// The region of `sprite` where filtered reads see one colour. A read at a coordinate
// reaches the texels on either side of it, so the texels one step beyond a nine-slice's
// middle (into its border) must match too; reads past the sprite's edge repeat the edge.
CanvasRenderer::FlatRegion CanvasRenderer::FindFlatRegion(const Sprite& sprite) {
  // For a 32 by 32 sprite with border 8 the inset is 7, so texels 7 to 24 are compared. The region
  // runs from 7.5 / 32 to 24.5 / 32, the centres of the outermost matching texels, and so contains
  // the middle's 8 / 32 to 24 / 32. The caller must have checked that `pixels` holds width *
  // height * 4 bytes.
  const int w = sprite.width, h = sprite.height;
  const int inset = std::max(sprite.border - 1, 0);
  const int x0 = inset, y0 = inset, x1 = w - inset, y1 = h - inset;
  // A border that leaves no middle gives a region with nothing found, and the sprite is then drawn
  // textured throughout.
  if (x1 <= x0 || y1 <= y0) return {};
  auto texel = [&](int x, int y) { return &sprite.pixels[(static_cast<std::size_t>(y) * w + x) * 4]; };
  const std::uint8_t* first = texel(x0, y0);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (!std::equal(first, first + 4, texel(x, y))) return {};
    }
  }
  const auto fw = static_cast<float>(w), fh = static_cast<float>(h);
  FlatRegion flat;
  flat.found = true;
  // Half a texel is left out on inner sides, where a read would begin to blend in a texel that was
  // not compared. At the sprite's own edge nothing is left out.
  flat.min = {x0 == 0 ? 0.0f : (static_cast<float>(x0) + 0.5f) / fw, y0 == 0 ? 0.0f : (static_cast<float>(y0) + 0.5f) / fh};
  flat.max = {x1 == w ? 1.0f : (static_cast<float>(x1) - 0.5f) / fw, y1 == h ? 1.0f : (static_cast<float>(y1) - 0.5f) / fh};
  flat.color = {first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
  return flat;
}

// The key is a raw pointer, and the shared pointer in the entry keeps that address from being
// reused while the entry exists. An entry is good when it has its own texture or belongs to the
// current generation; otherwise its pixels are packed again. Pixels changed while an entry is good
// are not uploaded.
const CanvasRenderer::SpriteEntry& CanvasRenderer::SpriteFor(const std::shared_ptr<Sprite>& sprite) {
  auto [it, added] = sprites_.try_emplace(sprite.get());
  SpriteEntry& entry = it->second;
  if (!added && (entry.at.generation == 0 || entry.at.generation == generation_)) return entry;
  entry.sprite = sprite;
  const std::size_t w = static_cast<std::size_t>(std::max(sprite->width, 0));
  const std::size_t h = static_cast<std::size_t>(std::max(sprite->height, 0));
  if (w == 0 || h == 0 || sprite->pixels.size() != w * h * 4) {
    // The warning is given only when the entry is first made, not each time a new generation
    // brings the sprite back here.
    if (added) LogWarning("canvas: sprite '" + sprite->name + "' has no pixels of its size; drawn plain");
    entry.at = {0, {}, {0, 0}, generation_};
    return entry;
  }
  if (added) entry.flat = FindFlatRegion(*sprite);
  // One pixel of the sprite's own edge round it.
  const std::size_t bw = w + 2, bh = h + 2;
  std::vector<std::uint8_t> bordered(bw * bh * 4);
  for (std::size_t y = 0; y < bh; ++y) {
    const std::size_t sy = std::clamp<std::size_t>(y, 1, h) - 1;
    for (std::size_t x = 0; x < bw; ++x) {
      const std::size_t sx = std::clamp<std::size_t>(x, 1, w) - 1;
      std::copy_n(&sprite->pixels[(sy * w + sx) * 4], 4, &bordered[(y * bw + x) * 4]);
    }
  }
  entry.at = Pack(static_cast<int>(bw), static_cast<int>(bh), bordered, 1);
  return entry;
}

// A font without bold data uses its regular face, and because the key holds useBold, bold and
// regular labels then share one bake. After the atlas has been emptied the kept bitmap is only
// packed again, not baked again.
CanvasRenderer::GlyphEntry* CanvasRenderer::GlyphsFor(const std::shared_ptr<Font>& font, bool bold, int pixelHeight) {
  bool useBold = bold && !font->boldData.empty();
  auto key = std::make_tuple(font.get(), useBold, pixelHeight);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) {
    GlyphEntry* entry = it->second.get();
    if (entry != nullptr && entry->at.generation != 0 && entry->at.generation != generation_) PackGlyphs(*entry);
    return entry;
  }
  auto entry = std::make_unique<GlyphEntry>();
  std::string error;
  if (!entry->glyphs.Bake(useBold ? font->boldData : font->data, static_cast<float>(pixelHeight), error)) {
    LogWarning("canvas: font '" + font->name + "': " + error);
    // Remembering the failure as null keeps the font from being baked, and the warning from being
    // logged, on every frame.
    glyphs_.emplace(key, nullptr);
    return nullptr;
  }
  entry->font = font;
  PackGlyphs(*entry);
  GlyphEntry* raw = entry.get();
  glyphs_.emplace(key, std::move(entry));
  return raw;
}

// Glyphs need no added border, hence the 0 passed to Pack.
void CanvasRenderer::PackGlyphs(GlyphEntry& entry) {
  // The glyphs are baked with empty pixels between them and at the bitmap's edges. Only
  // the rows that hold glyphs are packed; coordinates still count the whole bitmap.
  const FontAtlas& glyphs = entry.glyphs;
  const int rows = std::clamp(glyphs.usedHeight(), 1, glyphs.height());
  entry.at = Pack(glyphs.width(), rows, CoverageToRgba(glyphs, rows), 0);
  // Glyph coordinates are fractions of the full bitmap height, but Pack saw only `rows`. With 128
  // of 512 rows packed, the scale of 128 / 2048 is multiplied by 4 to give 512 / 2048.
  entry.at.scale.y *= static_cast<float>(glyphs.height()) / static_cast<float>(rows);
}

// Fills the atlas in shelves: bitmaps go side by side from the left, and a new shelf starts below
// the tallest one of the last. The placement leaves out the border: a 34 by 34 bitmap with border
// 1 at shelf x 100 starts at 101 / 2048 and spans 32 / 2048.
CanvasRenderer::Placement CanvasRenderer::Pack(int width, int height, const std::vector<std::uint8_t>& rgba,
                                               int border) {
  const Vec2 inner{static_cast<float>(width - 2 * border), static_cast<float>(height - 2 * border)};
  if (stats_ != nullptr) ++stats_->canvasTextureUploads;
  // A bitmap larger than the atlas gets a texture of its own. Generation 0 says that emptying the
  // atlas does not affect it and that the cache entry has to delete it.
  if (width > kAtlasSide || height > kAtlasSide) {
    GLuint texture = MakeTexture(width, height, rgba.data());
    float w = static_cast<float>(width), h = static_cast<float>(height);
    return {texture, {static_cast<float>(border) / w, static_cast<float>(border) / h}, {inner.x / w, inner.y / h}, 0};
  }
  if (shelfX_ + width > kAtlasSide) {
    shelfX_ = 0;
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
  }
  // After the reset the shelf starts at the origin, where the bitmap fits, as larger ones have
  // returned above.
  if (shelfY_ + height > kAtlasSide) ResetAtlas();
  // The atlas is bound only now because the reset may flush, which can leave another texture
  // bound. The generation is likewise read after the reset, so the new placement counts as
  // current.
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const float side = kAtlasSide;
  Placement at{atlas_,
               {static_cast<float>(shelfX_ + border) / side, static_cast<float>(shelfY_ + border) / side},
               {inner.x / side, inner.y / side},
               generation_};
  shelfX_ += width;
  shelfHeight_ = std::max(shelfHeight_, height);
  return at;
}

// Nothing is erased: the shelf simply starts over and later packing overwrites the old pixels.
// Raising the generation is what makes the cached placements stale.
void CanvasRenderer::ResetAtlas() {
  // What was emitted from the old packing is drawn before the atlas changes under it.
  if (stats_ != nullptr) Flush();
  ++generation_;
  shelfX_ = shelfY_ = shelfHeight_ = 0;
}

// An entry is dropped when its own reference is the last one to the sprite or font. The texture
// has to be deleted before erase, which destroys the entry holding its name. Null glyph entries
// are kept.
void CanvasRenderer::ReleaseUnused() {
  framesSinceRelease_ = 0;
  // Only the cache holds these: no image or label uses them any more. Their room in the
  // atlas comes back when it is next emptied.
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.sprite.use_count() == 1) {
      if (it->second.at.generation == 0) glDeleteTextures(1, &it->second.at.texture);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = glyphs_.begin(); it != glyphs_.end();) {
    if (it->second != nullptr && it->second->font.use_count() == 1) {
      if (it->second->at.generation == 0) glDeleteTextures(1, &it->second->at.texture);
      it = glyphs_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
