/*
 * Bakes a font's glyphs into a one-byte-per-pixel bitmap and lays text out as quads that point
 * into it. Bake fills the metrics and the glyph table that the measuring and layout code reads;
 * before it has succeeded, advances are 0 and no quads come out. LayoutText decodes the bytes to
 * codepoints, breaks them into lines by summed advances, then walks each line with a pen in font
 * pixels and scales the result to layout units. Bitmap rows run downward while layout y runs up,
 * so Quad flips the vertical offsets.
 */
#include "engine/render/font_atlas.h"

#include <algorithm>
#include <cmath>

// The packer stb_truetype was built with: its boxes are the ones we hand it.
#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace engine {
namespace {

// Font files store numbers with the most significant byte first. The caller must already know that
// the bytes up to at + 3 exist.
std::uint32_t ReadU32(std::span<const std::uint8_t> d, std::size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// stb_truetype trusts its input: before handing it bytes, check that they start like a
// font and that every table the header lists lies inside them.
bool LooksLikeAFont(std::span<const std::uint8_t> d) {
  if (d.size() < 12) return false;
  std::size_t start = 0;
  if (ReadU32(d, 0) == 0x74746366u) {  // "ttcf": a collection; check its first font
    if (d.size() < 16) return false;
    start = ReadU32(d, 12);
    // The header at the collection's offset needs its own 12 bytes inside the data before it is
    // read.
    if (start + 12 > d.size()) return false;
  }
  std::uint32_t version = ReadU32(d, start);
  if (version != 0x00010000u && version != 0x74727565u && version != 0x4F54544Fu) return false;  // 1.0, "true", "OTTO"
  std::size_t tables = (std::size_t{d[start + 4]} << 8) | d[start + 5];
  // The header is 12 bytes and each table record 16, so 10 tables need 172 bytes from the start.
  if (tables == 0 || start + 12 + tables * 16 > d.size()) return false;
  for (std::size_t i = 0; i < tables; ++i) {
    std::size_t record = start + 12 + i * 16;
    // Held in 64 bits so that the sum cannot wrap: offset 0xFFFFFFF0 plus length 0x20 would come
    // to 0x10 in 32 bits and pass the test.
    std::uint64_t offset = ReadU32(d, record + 8), length = ReadU32(d, record + 12);
    if (offset + length > d.size()) return false;
  }
  return true;
}

}  // namespace

bool FontAtlas::Bake(std::span<const std::uint8_t> ttf, float pixelHeight, std::string& error) {
  stbtt_fontinfo info;
  // The check stands first so that, by short circuit, stb_truetype never sees bytes that failed
  // it.
  if (!LooksLikeAFont(ttf) || stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
    error = "not a TrueType font";
    return false;
  }
  const int count = static_cast<int>(kLastCodepoint - kFirstCodepoint + 1);
  std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(count));
  std::vector<stbrp_rect> rects(static_cast<std::size_t>(count));
  stbtt_pack_range range{};
  range.font_size = pixelHeight;
  range.first_unicode_codepoint_in_range = static_cast<int>(kFirstCodepoint);
  range.num_chars = count;
  range.chardata_for_range = packed.data();
  // Places the glyphs' boxes in a square of `size` pixels, drawing them into `bitmap`
  // when one is given; false when they do not all fit.
  auto pack = [&](int size, std::uint8_t* bitmap) {
    stbtt_pack_context context;
    // Stride 0 means tightly packed rows, and the padding of 1 keeps a pixel between neighbouring
    // glyphs.
    if (stbtt_PackBegin(&context, bitmap, size, size, 0, 1, nullptr) == 0) return false;
    stbtt_PackSetOversampling(&context, 1, 1);
    const int boxes = stbtt_PackFontRangesGatherRects(&context, &info, &range, 1, rects.data());
    stbtt_PackFontRangesPackRects(&context, rects.data(), boxes);
    bool fits = std::all_of(rects.begin(), rects.begin() + boxes, [](const stbrp_rect& r) { return r.was_packed != 0; });
    if (fits && bitmap != nullptr) fits = stbtt_PackFontRangesRenderIntoRects(&context, &info, &range, 1, rects.data()) != 0;
    stbtt_PackEnd(&context);
    return fits;
  };
  // The smallest square, doubling from 128 pixels, that holds every glyph: found by
  // placing boxes alone, so that the glyphs are drawn once, into that square.
  for (int size = 128; size <= 4096; size *= 2) {
    if (!pack(size, nullptr)) continue;
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    // Packing starts afresh here, but from the same boxes and size, so the glyphs land where the
    // trial run placed them.
    if (!pack(size, bitmap.data())) break;
    // Members change only from here on, so a failed Bake leaves the glyphs of an earlier one in
    // place.
    width_ = height_ = size;
    alpha_ = std::move(bitmap);
    glyphs_.clear();
    usedHeight_ = 0;
    for (const stbtt_packedchar& p : packed) {
      // Pushed in codepoint order, which GlyphOf depends on to index by codepoint minus
      // kFirstCodepoint.
      glyphs_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
      // One empty row below the lowest glyph, so that filtering at its edge reads none.
      usedHeight_ = std::max(usedHeight_, std::min(p.y1 + 1, size));
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    ascent_ = static_cast<float>(ascent) * scale;
    // The font gives the descent as a negative number below the baseline; the sign is turned so
    // that lineAdvance can add it.
    descent_ = -static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;
    return true;
  }
  error = "glyphs do not fit a 4096-pixel atlas at this size";
  return false;
}

const FontAtlas::Glyph& FontAtlas::GlyphOf(std::uint32_t codepoint) const {
  // The replacement lies in the baked range, so the index is valid whenever the table is not
  // empty; callers check for that first.
  if (codepoint < kFirstCodepoint || codepoint > kLastCodepoint) codepoint = kReplacement;
  return glyphs_[codepoint - kFirstCodepoint];
}

float FontAtlas::Advance(std::uint32_t codepoint) const { return glyphs_.empty() ? 0 : GlyphOf(codepoint).advance; }

bool FontAtlas::Quad(std::uint32_t codepoint, float& penX, float baseline, GlyphQuad& out) const {
  if (glyphs_.empty()) return false;
  const Glyph& g = GlyphOf(codepoint);
  float x = penX;
  // The pen moves before the empty-box test, so a space still takes up its width.
  penX += g.advance;
  if (g.x1 <= g.x0 || g.y1 <= g.y0) return false;
  float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // The baked offsets are y down from the baseline, so top and bottom swap: yoff -10 and yoff2 2
  // at baseline 0 span y from -2 to 10. As a result uvMin.y belongs to max.y, the top edge.
  out.min = {x + g.xoff, baseline - g.yoff2};
  out.max = {x + g.xoff2, baseline - g.yoff};
  out.uvMin = {static_cast<float>(g.x0) / w, static_cast<float>(g.y0) / h};
  out.uvMax = {static_cast<float>(g.x1) / w, static_cast<float>(g.y1) / h};
  return true;
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    auto byte = static_cast<unsigned char>(text[i]);
    int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
    // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte and
    // yields one replacement.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
      out.push_back(FontAtlas::kReplacement);
      ++i;
      continue;
    }
    // The shifted mask keeps the lead byte's payload bits. For C3 A9 it keeps 3, and the loop
    // makes (3 << 6) | 0x29 = 233.
    std::uint32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(FontAtlas::kReplacement);
      // Only the lead byte is skipped, so what follows is decoded in its own right: E2 41 42 gives
      // a replacement, then A and B.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

TextLayout LayoutText(const FontAtlas& atlas, std::string_view text, float minX, float minY, float maxX, float maxY,
                      Vec2 alignment, float unitsPerPixel) {
  std::vector<std::uint32_t> cps = DecodeUtf8(text);
  const float boxWidth = maxX - minX;
  auto width = [&](std::size_t from, std::size_t to) {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) w += atlas.Advance(cps[i]) * unitsPerPixel;
    return w;
  };
  // Lines as [first, last) ranges of codepoints, broken at '\n' and wrapped at spaces.
  struct Line {
    std::size_t first, last;
    float width;
  };
  std::vector<Line> lines;
  std::size_t start = 0;
  // The test includes start equal to the size, so empty text gives one empty line and a trailing
  // '\n' adds an empty last line.
  while (start <= cps.size()) {
    std::size_t end = start;
    while (end < cps.size() && cps[end] != '\n') ++end;
    // Greedy wrap of the paragraph [start, end).
    std::size_t lineStart = start;
    while (true) {
      std::size_t lineEnd = end;
      // A box without positive width turns wrapping off.
      if (width(lineStart, end) > boxWidth && boxWidth > 0) {
        std::size_t lastBreak = lineStart;
        for (std::size_t i = lineStart; i < end; ++i) {
          // Keeps the last space whose text before it still fits. With advances of 10 and a box of
          // 55, "ab cd ef" breaks at index 5 (width 50), leaving "ef" for the next line. Requiring
          // i > lineStart ensures that each break moves forward.
          if (cps[i] == ' ' && i > lineStart && width(lineStart, i) <= boxWidth) lastBreak = i;
        }
        if (lastBreak > lineStart) lineEnd = lastBreak;
      }
      lines.push_back({lineStart, lineEnd, width(lineStart, lineEnd)});
      if (lineEnd >= end) break;
      lineStart = lineEnd + 1;  // the space where the line broke is dropped
    }
    if (end >= cps.size()) break;
    start = end + 1;
  }

  TextLayout layout;
  layout.lines = static_cast<int>(lines.size());
  const float ascent = atlas.ascent() * unitsPerPixel, advance = atlas.lineAdvance() * unitsPerPixel;
  // The gap lies only between lines, so one is taken off: ascent 8, descent 2 and gap 1 over three
  // lines make 3 × 11 - 1 = 32.
  const float blockHeight = static_cast<float>(lines.size()) * advance - atlas.lineGap() * unitsPerPixel;
  // Alignment 0 puts the block's top at minY + blockHeight, so it rests on the bottom of the box;
  // 1 puts it at maxY.
  const float top = minY + blockHeight + ((maxY - minY) - blockHeight) * alignment.y;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    layout.size.x = std::max(layout.size.x, line.width);
    float penPixels = 0;
    float x0 = minX + (boxWidth - line.width) * alignment.x;
    float baseline = (top - ascent - static_cast<float>(l) * advance);
    for (std::size_t i = line.first; i < line.last; ++i) {
      GlyphQuad q;
      // Laid out at baseline 0 in font pixels and scaled afterwards, so pen and offsets share one
      // unit. A skipped glyph has already moved the pen.
      if (!atlas.Quad(cps[i], penPixels, 0, q)) continue;
      q.min = {x0 + q.min.x * unitsPerPixel, baseline + q.min.y * unitsPerPixel};
      q.max = {x0 + q.max.x * unitsPerPixel, baseline + q.max.y * unitsPerPixel};
      layout.quads.push_back(q);
    }
  }
  layout.size.y = blockHeight;
  return layout;
}

}  // namespace engine
