/*
 * Checks the way from bytes to placed glyphs: UTF-8 decoding, baking a font into an alpha atlas,
 * and laying text out as quads in a box. The layout fixture loads the font file and bakes it
 * before each test, and the tests then measure the quads or read the atlas pixels. Layout
 * coordinates have y pointing up from the bottom left of the box, so an alignment of (0, 1) means
 * upper left. Decoding and the refusal of bad data need no installed font and run everywhere.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/ui/font.h"

namespace engine {
namespace {

struct Utf8Case {
  const char* text;
  std::vector<std::uint32_t> expected;
  // Going through std::string prints the quoted contents with unprintable bytes escaped; a bare
  // char pointer would print its address as well.
  friend void PrintTo(const Utf8Case& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.text)); }
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesCodepointsAndReplacesBrokenBytes) {
  EXPECT_EQ(DecodeUtf8(GetParam().text), GetParam().expected);
}

// The bytes C3 A9 carry the bits 3 and 0x29, so 3 · 64 + 41 = 233 = 0xE9. A lead byte cut off by
// the end becomes one '?'. When the byte after a lead does not continue it, only the lead is
// replaced and the '(' is kept as a character of its own.
INSTANTIATE_TEST_SUITE_P(Texts, Utf8Test,
                         ::testing::Values(Utf8Case{"Go!", {'G', 'o', '!'}}, Utf8Case{"caf\xc3\xa9", {'c', 'a', 'f', 0xE9}},
                                           Utf8Case{"\xe2\x82\xac 5", {0x20AC, ' ', '5'}},
                                           Utf8Case{"\xf0\x9f\x9a\x97", {0x1F697}},
                                           Utf8Case{"a\xc3", {'a', '?'}}, Utf8Case{"\xc3(", {'?', '('}},
                                           Utf8Case{"\xff", {'?'}}));

// The system font, baked at 32 pixels per line; the tests skip without it.
class LayoutTest : public ::testing::Test {
 protected:
  // A skip or a failed assertion in here also keeps the test body from running, so the tests can
  // rely on a baked atlas.
  void SetUp() override {
    auto path = Font::FindSystemFont("DejaVuSans.ttf");
    if (!path) GTEST_SKIP() << "DejaVu Sans is not installed";
    std::ifstream in(*path, std::ios::binary);
    data_.assign(std::istreambuf_iterator<char>(in), {});
    std::string error;
    ASSERT_TRUE(atlas_.Bake(data_, 32, error)) << error;
  }
  // The box has its corner at the origin and one unit per pixel, so results compare directly with
  // the atlas metrics.
  TextLayout Lay(std::string_view text, Vec2 alignment, float width = 1000, float height = 200) {
    return LayoutText(atlas_, text, 0, 0, width, height, alignment, 1.0f);
  }
  // Lower left corner of the box around all quads. Without quads the starting value of 1e9 comes
  // back, so this and Max suit only text that draws something.
  static Vec2 Min(const TextLayout& l) {
    Vec2 m{1e9f, 1e9f};
    for (const GlyphQuad& q : l.quads) m = {std::min(m.x, q.min.x), std::min(m.y, q.min.y)};
    return m;
  }
  static Vec2 Max(const TextLayout& l) {
    Vec2 m{-1e9f, -1e9f};
    for (const GlyphQuad& q : l.quads) m = {std::max(m.x, q.max.x), std::max(m.y, q.max.y)};
    return m;
  }

  // Kept after the bake so that a test can bake the same font at other sizes.
  std::vector<std::uint8_t> data_;
  FontAtlas atlas_;
};

TEST_F(LayoutTest, ALineOfTypeIsThePixelHeightAsked) {
  // Descent counts as a positive length here, and the gap between lines is not part of the 32
  // pixels.
  EXPECT_NEAR(atlas_.ascent() + atlas_.descent(), 32.0f, 0.5f);
  EXPECT_GT(atlas_.Advance('W'), atlas_.Advance('i'));
  std::size_t covered = 0;
  for (std::uint8_t a : atlas_.alpha()) covered += a > 128;
  EXPECT_GT(covered, 1000u) << "glyphs were drawn into the atlas";
}

TEST_F(LayoutTest, SpacesTakeRoomButDrawNothing) {
  TextLayout l = Lay("a b", {0, 1});
  EXPECT_EQ(l.quads.size(), 2u);
  // The width is the plain sum of the advances, with the space included though it has no quad.
  EXPECT_NEAR(l.size.x, atlas_.Advance('a') + atlas_.Advance(' ') + atlas_.Advance('b'), 1e-3f);
}

struct AlignCase {
  friend void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.alignment.x << "," << c.alignment.y; }
  Vec2 alignment;
  // Where the ink of "Mm" must sit in a 1000 × 200 box: 0 left/bottom third,
  // 1 middle third, 2 right/top third.
  int column, row;
};

class AlignmentTest : public LayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTest, PlacesTheBlockInTheBox) {
  TextLayout l = Lay("Mm", GetParam().alignment);
  Vec2 centre = (Min(l) + Max(l)) * 0.5f;
  // Dividing by a third of the box and truncating gives the third the centre is in: a centre at x
  // = 900 gives 900 / 333.3 = 2.7, so column 2.
  EXPECT_EQ(static_cast<int>(centre.x / (1000.0f / 3)), GetParam().column);
  EXPECT_EQ(static_cast<int>(centre.y / (200.0f / 3)), GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(Anchors, AlignmentTest,
                         ::testing::Values(AlignCase{{0, 1}, 0, 2}, AlignCase{{0.5f, 1}, 1, 2}, AlignCase{{1, 1}, 2, 2},
                                           AlignCase{{0, 0.5f}, 0, 1}, AlignCase{{0.5f, 0.5f}, 1, 1},
                                           AlignCase{{1, 0}, 2, 0}),
                         [](const auto& testCase) { return std::to_string(testCase.index); });

TEST_F(LayoutTest, UpperLeftTextStartsAtTheCornerWithItsFirstLineBelowTheTop) {
  TextLayout l = Lay("Hello", {0, 1});
  // The slack allows for the blank margin a font leaves to the left of a letter.
  EXPECT_NEAR(Min(l).x, 0.0f, 4.0f);
  EXPECT_LE(Max(l).y, 200.0f);
  // The baseline of the first line is one ascent below the top of the box, and the letters must
  // rise above it.
  EXPECT_GT(Max(l).y, 200.0f - atlas_.ascent() - 1);
}

TEST_F(LayoutTest, NewlinesAndNarrowBoxesMakeMoreLines) {
  EXPECT_EQ(Lay("one\ntwo", {0, 1}).lines, 2);
  EXPECT_EQ(Lay("one\n\nthree", {0, 1}).lines, 3);
  float wordWidth = atlas_.Advance('w') * 4;
  // The box holds six letters. Two words need eight and a space, so each of the three words takes
  // a line.
  TextLayout wrapped = Lay("wwww wwww wwww", {0, 1}, wordWidth * 1.5f);
  EXPECT_EQ(wrapped.lines, 3);
  EXPECT_LE(wrapped.size.x, wordWidth * 1.5f);
  // A single word wider than the box stays on one line.
  EXPECT_EQ(Lay("wwwwwwwwwwww", {0, 1}, wordWidth).lines, 1);
  TextLayout two = Lay("ab\ncd", {0, 1});
  // The gap counts only between lines, so the last line adds none.
  EXPECT_NEAR(two.size.y, 2 * atlas_.lineAdvance() - atlas_.lineGap(), 1e-3f);
}

TEST_F(LayoutTest, UnitsPerPixelScalesTheLayout) {
  TextLayout pixels = LayoutText(atlas_, "Go", 0, 0, 1000, 200, {0, 0}, 1.0f);
  TextLayout halves = LayoutText(atlas_, "Go", 0, 0, 1000, 200, {0, 0}, 0.5f);
  EXPECT_NEAR(halves.size.x, pixels.size.x * 0.5f, 1e-3f);
  // Ink width is a difference of two edges, so it checks the scale of the quads whatever their
  // position.
  EXPECT_NEAR(Max(halves).x - Min(halves).x, (Max(pixels).x - Min(pixels).x) * 0.5f, 1e-3f);
}

// Small and large type: each glyph's box lies in the rows that hold glyphs and has ink in
// it, however many times the square had to grow to take them all.
TEST_F(LayoutTest, EveryGlyphIsDrawnInItsBoxAtEachSize) {
  for (float pixels : {12.0f, 60.0f, 150.0f}) {
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.Bake(data_, pixels, error)) << error;
    for (std::uint32_t codepoint : {std::uint32_t{'A'}, std::uint32_t{'g'}, std::uint32_t{'@'}, std::uint32_t{0xE9}}) {
      float pen = 0;
      GlyphQuad q;
      ASSERT_TRUE(atlas.Quad(codepoint, pen, 0, q)) << codepoint;
      const int x0 = static_cast<int>(q.uvMin.x * static_cast<float>(atlas.width()));
      const int x1 = static_cast<int>(q.uvMax.x * static_cast<float>(atlas.width()));
      const int y0 = static_cast<int>(q.uvMin.y * static_cast<float>(atlas.height()));
      const int y1 = static_cast<int>(q.uvMax.y * static_cast<float>(atlas.height()));
      // Asserted before the pixels are read, since the loop below indexes the atlas by these rows.
      ASSERT_LE(y1, atlas.usedHeight()) << pixels << " px, codepoint " << codepoint;
      int ink = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) ink += atlas.alpha()[static_cast<std::size_t>(y * atlas.width() + x)] > 128 ? 1 : 0;
      }
      // More than a tenth of the box must be inked: a 20 × 30 box needs over 60 pixels. An empty
      // box fails too, as 0 is not greater than 0.
      EXPECT_GT(ink, (x1 - x0) * (y1 - y0) / 10) << pixels << " px, codepoint " << codepoint;
    }
  }
}

TEST(FontAtlasBake, RefusesDataThatIsNotAFont) {
  FontAtlas atlas;
  std::string error;
  // Parentheses make 64 bytes of value 7; braces would make a vector of two elements.
  std::vector<std::uint8_t> junk(64, 7);
  EXPECT_FALSE(atlas.Bake(junk, 20, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
