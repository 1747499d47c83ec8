#include "engine/render/canvas_renderer.h"

#include <algorithm>
#include <cmath>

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

GLuint MakeTexture(int width, int height, GLenum format, const std::uint8_t* pixels) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLenum internal = format == GL_RED ? GL_R8 : GL_RGBA8;
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (format == GL_RED) {
    // Glyph coverage becomes white of that opacity, tinted by the vertex colour.
    GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  return texture;
}

}  // namespace

CanvasRenderer::~CanvasRenderer() {
  for (auto& [sprite, entry] : sprites_) glDeleteTextures(1, &entry.second);
  for (auto& [key, atlas] : atlases_) {
    if (atlas != nullptr) glDeleteTextures(1, &atlas->texture);
  }
  if (white_ != 0) glDeleteTextures(1, &white_);
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool CanvasRenderer::Init(std::string& error) {
  if (!program_.Build("canvas", kVertexShader, kFragmentShader, error) ||
      !plainProgram_.Build("canvas plain", kVertexShader, kPlainFragmentShader, error)) {
    return false;
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, s)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, GL_RGBA, white);
  return true;
}

void CanvasRenderer::Draw(World& world, int width, int height, RenderStats& stats) {
  std::vector<Canvas*> canvases = Canvas::InDrawOrder(world);
  if (++framesSinceRelease_ >= kReleaseInterval) ReleaseUnused();
  if (canvases.empty()) return;
  target_ = {static_cast<float>(width), static_cast<float>(height)};
  stats_ = &stats;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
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
  Flush();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  stats_ = nullptr;
}

Vec2 CanvasRenderer::ToTarget(const Affine2& placement, Vec2 local, float match) const {
  return CanvasSpace::ToPixels(placement.Apply(local), target_, match);
}

void CanvasRenderer::DrawImage(const Image& image, float match) {
  RectTransform* rt = image.rectTransform();
  if (rt == nullptr) return;
  Color c = image.drawColor();
  if (c.a <= 0) return;
  std::vector<UiVertex> triangles = BuildImageMesh(image, rt->rect());
  if (triangles.empty()) return;
  GLuint texture = image.sprite ? SpriteTexture(image.sprite) : white_;
  Affine2 placement = rt->localToCanvas();
  for (const UiVertex& v : triangles) {
    Vec2 p = ToTarget(placement, v.position, match);
    // Sprite rows are stored from the top; the mesh's v runs up from the bottom.
    Emit(texture, {p.x, p.y, v.uv.x, 1.0f - v.uv.y, c.r, c.g, c.b, c.a});
  }
  ++stats_->canvasGraphics;
}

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
  Atlas* atlas = AtlasFor(font, text.bold, pixels);
  if (atlas == nullptr) return;
  Rect box = rt->rect();
  float unitsPerPixel = static_cast<float>(text.fontSize) / static_cast<float>(pixels);
  TextLayout layout =
      LayoutText(atlas->glyphs, text.text, box.min.x, box.min.y, box.max.x, box.max.y, text.alignmentPoint(), unitsPerPixel);
  Affine2 placement = rt->localToCanvas();
  for (const GlyphQuad& q : layout.quads) {
    Vec2 a = ToTarget(placement, {q.min.x, q.max.y}, match), b = ToTarget(placement, {q.max.x, q.max.y}, match);
    Vec2 d = ToTarget(placement, {q.min.x, q.min.y}, match), e = ToTarget(placement, {q.max.x, q.min.y}, match);
    Vertex va{a.x, a.y, q.uvMin.x, q.uvMin.y, c.r, c.g, c.b, c.a};
    Vertex vb{b.x, b.y, q.uvMax.x, q.uvMin.y, c.r, c.g, c.b, c.a};
    Vertex vd{d.x, d.y, q.uvMin.x, q.uvMax.y, c.r, c.g, c.b, c.a};
    Vertex ve{e.x, e.y, q.uvMax.x, q.uvMax.y, c.r, c.g, c.b, c.a};
    for (const Vertex& v : {va, vb, ve, va, ve, vd}) Emit(atlas->texture, v);
  }
  ++stats_->canvasGraphics;
}

void CanvasRenderer::Emit(GLuint texture, const Vertex& v) {
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
  vertices_.push_back(v);
}

void CanvasRenderer::Flush() {
  if (vertices_.empty()) return;
  if (batchTexture_ == white_) {
    plainProgram_.Use();
  } else {
    program_.Use();
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++stats_->drawCalls;
  stats_->triangles += static_cast<int>(vertices_.size() / 3);
  vertices_.clear();
}

GLuint CanvasRenderer::SpriteTexture(const std::shared_ptr<Sprite>& sprite) {
  auto it = sprites_.find(sprite.get());
  if (it != sprites_.end()) return it->second.second;
  GLuint texture = white_;
  if (sprite->width > 0 && sprite->height > 0 &&
      sprite->pixels.size() == static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4) {
    texture = MakeTexture(sprite->width, sprite->height, GL_RGBA, sprite->pixels.data());
  } else {
    LogWarning("canvas: sprite '" + sprite->name + "' has no pixels of its size; drawn plain");
  }
  sprites_.emplace(sprite.get(), std::make_pair(sprite, texture));
  return texture;
}

CanvasRenderer::Atlas* CanvasRenderer::AtlasFor(const std::shared_ptr<Font>& font, bool bold, int pixelHeight) {
  bool useBold = bold && !font->boldData.empty();
  auto key = std::make_tuple(font.get(), useBold, pixelHeight);
  auto it = atlases_.find(key);
  if (it != atlases_.end()) return it->second.get();
  auto atlas = std::make_unique<Atlas>();
  std::string error;
  if (!atlas->glyphs.Bake(useBold ? font->boldData : font->data, static_cast<float>(pixelHeight), error)) {
    LogWarning("canvas: font '" + font->name + "': " + error);
    atlases_.emplace(key, nullptr);
    return nullptr;
  }
  atlas->font = font;
  atlas->texture = MakeTexture(atlas->glyphs.width(), atlas->glyphs.height(), GL_RED, atlas->glyphs.alpha().data());
  Atlas* raw = atlas.get();
  atlases_.emplace(key, std::move(atlas));
  return raw;
}

void CanvasRenderer::ReleaseUnused() {
  framesSinceRelease_ = 0;
  // Only the cache holds these: no image or label uses them any more.
  for (auto it = sprites_.begin(); it != sprites_.end();) {
    if (it->second.first.use_count() == 1) {
      if (it->second.second != white_) glDeleteTextures(1, &it->second.second);
      it = sprites_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = atlases_.begin(); it != atlases_.end();) {
    if (it->second != nullptr && it->second->font.use_count() == 1) {
      glDeleteTextures(1, &it->second->texture);
      it = atlases_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
