// Glyphs of a TrueType font baked into one alpha bitmap at a pixel height, and the
// layout of a text label with them: lines broken at '\n' and wrapped at spaces, aligned
// in a box. No graphics card involved: the canvas renderer uploads the bitmap and draws
// the quads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// One glyph to draw: a box in layout units (y up) and its place in the atlas (s to the
/// right, t down from the atlas's first row, both 0..1).
struct GlyphQuad {
  Vec2 min, max;
  Vec2 uvMin, uvMax;
};

class FontAtlas {
 public:
  /// Codepoints baked: printable ASCII and Latin-1.
  static constexpr std::uint32_t kFirstCodepoint = 32;
  static constexpr std::uint32_t kLastCodepoint = 255;
  /// Drawn for codepoints outside the baked range.
  static constexpr std::uint32_t kReplacement = '?';

  /// Bakes the font file's glyphs so that a line of type (ascent to descent) is
  /// `pixelHeight` pixels; false with `error` set when the data is not a font.
  bool Bake(std::span<const std::uint8_t> ttf, float pixelHeight, std::string& error);

  int width() const { return width_; }
  int height() const { return height_; }
  /// Rows from the top that hold any glyph (the rest of the bitmap is empty).
  int usedHeight() const { return usedHeight_; }
  /// Coverage, one byte per pixel, rows from the top.
  const std::vector<std::uint8_t>& alpha() const { return alpha_; }
  /// Pixels above the baseline, below it (positive), and between lines.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  /// Pixels from one baseline to the next.
  float lineAdvance() const { return ascent_ + descent_ + lineGap_; }
  /// Pixels the pen moves after `codepoint`.
  float Advance(std::uint32_t codepoint) const;
  /// The quad of `codepoint` with the pen at (penX, baseline) in pixels, y up; moves
  /// the pen on. False (pen still moved) for a glyph with nothing to draw, like a space.
  bool Quad(std::uint32_t codepoint, float& penX, float baseline, GlyphQuad& out) const;

 private:
  struct Glyph {
    std::uint16_t x0, y0, x1, y1;  // atlas pixels
    float xoff, yoff, xoff2, yoff2, advance;
  };
  const Glyph& GlyphOf(std::uint32_t codepoint) const;

  int width_ = 0, height_ = 0, usedHeight_ = 0;
  std::vector<std::uint8_t> alpha_;
  std::vector<Glyph> glyphs_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

/// Codepoints of UTF-8 text; malformed bytes become FontAtlas::kReplacement.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

struct TextLayout {
  std::vector<GlyphQuad> quads;
  /// Number of lines after wrapping.
  int lines = 0;
  /// Width of the widest line and height of the block, in layout units.
  Vec2 size;
};

/// Lays `text` out in `box` (layout units, y up) with glyphs of `atlas` scaled by
/// `unitsPerPixel`: lines wrap at spaces when wider than the box, and the block is
/// placed by `alignment` (x: 0 left … 1 right, y: 0 bottom … 1 top) inside the box.
TextLayout LayoutText(const FontAtlas& atlas, std::string_view text, float minX, float minY, float maxX, float maxY,
                      Vec2 alignment, float unitsPerPixel);

}  // namespace engine
