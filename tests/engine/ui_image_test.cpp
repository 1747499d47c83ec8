// Images: the filled part of gauges, sprites read from the content folder (or a flat
// stand-in when the file is missing) and the default font.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/image_mesh.h"
#include "engine/ui/text.h"
#include "support/temp_folder.h"

namespace ui_image_test {
namespace {

using engine::FillMethod;
using engine::ImageType;
using engine::Rect;
using engine::Vec2;

// A row is copied into one Image and checked two ways: areaShare against the area of the mesh,
// centroidSign against the mean of its vertices. What an origin number means depends on the
// method. Horizontal takes 0 for left and 1 for right, vertical 0 for bottom and 1 for top, and
// radial counts 0 bottom, 1 right, 2 top, 3 left.
struct FillCase {
  const char* label;
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  // Kept apart from amount because the amount may lie outside 0 to 1: 1.5 is expected to cover the
  // whole rectangle and -0.5 none of it.
  float areaShare;  // of the whole rectangle
  Vec2 centroidSign;  // which side of the centre the filled part lies on (0: centred)
};

// To work out a radial row, start at the origin's edge and sweep. From the bottom, a clockwise
// quarter goes towards the left and fills the lower-left quadrant, {-1, -1}; counter-clockwise it
// fills the lower right, {1, -1}. From the right, three counter-clockwise quarters leave just the
// lower right empty, so the mean lies up and to the left.
const FillCase kFills[] = {
    {"horizontal from the left", FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {-1, 0}},
    {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {1, 0}},
    {"vertical from the bottom", FillMethod::Vertical, 0, true, 0.5f, 0.5f, {0, -1}},
    {"vertical from the top", FillMethod::Vertical, 1, true, 0.1f, 0.1f, {0, 1}},
    {"radial from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, 0.25f, {-1, -1}},
    {"radial from the bottom, counter-clockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {1, -1}},
    {"radial from the top, clockwise", FillMethod::Radial360, 2, true, 0.125f, 0.125f, {1, 1}},
    {"radial half from the left", FillMethod::Radial360, 3, true, 0.5f, 0.5f, {0, 1}},
    {"radial three quarters", FillMethod::Radial360, 1, false, 0.75f, 0.75f, {-1, 1}},
    {"radial full", FillMethod::Radial360, 0, true, 1.0f, 1.0f, {0, 0}},
    {"empty", FillMethod::Radial360, 0, true, 0.0f, 0.0f, {0, 0}},
    {"over-full is full", FillMethod::Horizontal, 0, true, 1.5f, 1.0f, {0, 0}},
    {"below empty is empty", FillMethod::Vertical, 0, true, -0.5f, 0.0f, {0, 0}},
};

TEST(ImageMesh, FilledImagesShowTheirShareOnTheRightSide) {
  // Centred on the origin, so the sign of a mean coordinate tells the side directly. It is twice
  // as wide as high, which makes a radial fill that ignores the proportions show up in the area.
  const Rect rect{{-100, -50}, {100, 50}};
  for (const FillCase& c : kFills) {
    engine::Image image;
    image.imageType = ImageType::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    std::vector<engine::UiVertex> mesh = engine::BuildImageMesh(image, rect);
    // The mesh is a plain list of triangles, three vertices each. A remainder would make the area
    // meaningless, so the test stops here.
    ASSERT_EQ(mesh.size() % 3, 0u) << c.label;
    // The eighth from the top should cover 2500 of the 20000 square units: the triangle from the
    // centre to the middle of the top edge and the top-right corner. A true 45 degree sweep would
    // cover 1250, so the sweep has to be measured in the rectangle's own proportions.
    EXPECT_NEAR(engine::MeshArea(mesh), c.areaShare * 200 * 100, 1.0f) << c.label << " (counter-clockwise triangles)";
    Vec2 sum;
    for (const auto& v : mesh) {
      EXPECT_TRUE(rect.Contains(v.position)) << c.label;
      // Sprite coordinates follow the position across the rectangle.
      EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-5f) << c.label;
      // v is 0 at the bottom edge and 1 at the top. A partial fill therefore cuts the sprite off,
      // as at u = 0.25 for a quarter from the left, and does not squeeze the whole picture into
      // the filled part.
      EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-5f) << c.label;
      sum = sum + v.position;
    }
    // The empty rows yield no vertices, and the mean would divide by zero. Their centroidSign is
    // not looked at.
    if (!mesh.empty()) {
      Vec2 mean = sum * (1.0f / static_cast<float>(mesh.size()));
      // Vertices that balance around the centre can leave a tiny rounding remainder, so anything
      // below 0.001 counts as centred.
      auto side = [](float v) { return std::fabs(v) < 1e-3f ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
      EXPECT_EQ(side(mean.x), c.centroidSign.x) << c.label;
      EXPECT_EQ(side(mean.y), c.centroidSign.y) << c.label;
    }
  }
}

// The image type is left at its default. The full area of 100 shows that this default does not
// read the amount; a filled image at 0.2 would cover 20.
TEST(ImageMesh, SimpleImagesIgnoreTheFillAmount) {
  engine::Image image;
  image.fillAmount = 0.2f;
  EXPECT_NEAR(engine::MeshArea(engine::BuildImageMesh(image, {{0, 0}, {10, 10}})), 100, 1e-3f);
}

// A sprite with a border is drawn in nine parts: its corners keep their size however the
// rectangle is stretched (so round corners stay round), down to half the smaller side.
TEST(ImageMesh, ABorderedSpriteKeepsItsCornersAndStretchesItsMiddle) {
  // With 64 pixels a side, a border of 16 is a quarter of the sprite, so a whole corner ends at
  // texture coordinate 0.25.
  auto sprite = engine::Sprite::Flat(engine::Color::White(), 64, 64);
  sprite->border = 16;
  engine::Image image;
  image.sprite = sprite;
  struct Case {
    Rect rect;
    float corner;  // rect units the corner takes
  };
  // In the first rectangle 16 fits well within half the height of 100. The second is only 20 high,
  // so the corners are held to 10 and meet in the middle.
  for (const Case& c : {Case{{{0, 0}, {300, 100}}, 16}, Case{{{-50, -10}, {50, 10}}, 10}}) {
    const std::vector<engine::UiVertex> mesh = engine::BuildImageMesh(image, c.rect);
    // Nine quads of two triangles each. The vertex indexes used below rely on this size, hence the
    // assert.
    ASSERT_EQ(mesh.size(), 9u * 6u);
    EXPECT_NEAR(engine::MeshArea(mesh), c.rect.width() * c.rect.height(), 1e-2f) << "the whole rect, once";
    // The first quad is the lower-left corner: `corner` units square, showing the
    // sprite's 16-pixel corner (or as much of it as fits).
    EXPECT_NEAR(mesh[2].position.x - mesh[0].position.x, c.corner, 1e-4f);
    // Vertices 0 and 2 are opposite corners of the quad, lower left and upper right, so their
    // difference gives its width and height.
    EXPECT_NEAR(mesh[2].position.y - mesh[0].position.y, c.corner, 1e-4f);
    // The texture is cropped along with the corner: 16 / 64 = 0.25 in the first case, 10 / 64 =
    // 0.15625 in the second. Squeezing the full corner in would give 0.25 both times.
    EXPECT_NEAR(mesh[2].uv.x, c.corner / 64, 1e-5f);
    EXPECT_NEAR(mesh[2].uv.y, c.corner / 64, 1e-5f);
  }
  // The image points to this same sprite, so the change reaches the next mesh without assigning it
  // again.
  sprite->border = 0;
  EXPECT_EQ(engine::BuildImageMesh(image, {{0, 0}, {300, 100}}).size(), 6u) << "no border: one stretched quad";
}

// The asset library is shared by the whole process, so the fixture points it at a temporary folder
// for one test and puts the earlier root back afterwards. Tests write their files under root /
// "images" and then load them by name without the extension.
class SpriteLoading : public ::testing::Test {
 protected:
  SpriteLoading() {
    // Opening a file for writing does not create its folders, so they have to exist before a test
    // writes an image.
    std::filesystem::create_directories(root / "images" / "hud");
    previousRoot = engine::AssetLibrary::Get().contentRoot();
    engine::AssetLibrary::Get().SetContentRoot(root);
    // Loaded assets are shared by name. Without this, a name loaded under the previous root could
    // be answered from the cache and not from the temporary folder.
    engine::AssetLibrary::Get().ClearCache();
  }
  // The body runs before the members are destroyed, so the library has already left the temporary
  // folder when that goes away. Clearing the cache keeps this test's sprites from answering later
  // loads.
  ~SpriteLoading() override {
    engine::AssetLibrary::Get().SetContentRoot(previousRoot);
    engine::AssetLibrary::Get().ClearCache();
  }
  // An uncompressed 32-bit TGA, top row first; `bgra` holds width × height pixels.
  void WriteTga(const std::filesystem::path& path, int w, int h, const std::vector<std::uint8_t>& bgra) {
    // Width and height are written as a low byte followed by a fixed 0, so neither may exceed 255.
    std::vector<std::uint8_t> bytes{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    static_cast<std::uint8_t>(w), 0, static_cast<std::uint8_t>(h), 0, 32, 0x28};
    // The pixels are appended as given, four bytes each: a 2 × 2 image needs 16.
    bytes.insert(bytes.end(), bgra.begin(), bgra.end());
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before a test loads it. Binary mode keeps bytes that look like line ends unchanged.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
  }
  // Must stay above root, which is initialised from it; members are set up in the order they are
  // declared.
  limo::testing::TempFolder folder{"limo-ui-image-test"};
  const std::filesystem::path& root = folder.path();
  std::filesystem::path previousRoot;
};

TEST_F(SpriteLoading, ReadsImagesByNameFromTheContentFolder) {
  // Red then green on the top row, blue then half-transparent white below.
  WriteTga(root / "images" / "hud" / "gauge.tga", 2, 2,
           {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 128});
  std::string error;
  auto sprite = engine::AssetLibrary::Get().Load<engine::Sprite>("hud/gauge", error);
  ASSERT_NE(sprite, nullptr) << error;
  // A failed read also gives a sprite, so a non-null pointer alone would not prove that the file
  // was used.
  EXPECT_FALSE(sprite->missing);
  EXPECT_EQ(sprite->width, 2);
  EXPECT_EQ(sprite->height, 2);
  // The file stores blue, green, red, alpha: the first pixel's bytes 0, 0, 255, 255 must come out
  // as red. PixelAt counts x from the left and y from the top.
  EXPECT_EQ(sprite->PixelAt(0, 0), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(sprite->PixelAt(1, 0), engine::Color(0, 1, 0, 1));
  EXPECT_EQ(sprite->PixelAt(0, 1), engine::Color(0, 0, 1, 1));
  EXPECT_NEAR(sprite->PixelAt(1, 1).a, 128 / 255.0f, 1e-6f);
  // The second load must return the very same object, not an equal copy.
  EXPECT_EQ(engine::AssetLibrary::Get().Load<engine::Sprite>("hud/gauge", error), sprite) << "shared by name";
}

// A sprite's settings file gives its border; a file that says anything else is an error
// of the sprite, not a silent stretch.
TEST_F(SpriteLoading, ASettingsFileBesideTheImageGivesItsBorder) {
  const std::vector<std::uint8_t> pixels(8 * 8 * 4, 255);
  // All four images are sound and alike, so whatever differs between the loads comes from the
  // settings files.
  for (const char* name : {"round", "wrong", "wide", "typo"}) WriteTga(root / "images" / (std::string(name) + ".tga"), 8, 8, pixels);
  std::ofstream(root / "images" / "round.json") << R"({"border": 3})";
  std::ofstream(root / "images" / "wrong.json") << R"({"border": "3"})";
  // Two borders of 5 need 10 pixels and the image has 8; the 3 of the good file needs 6.
  std::ofstream(root / "images" / "wide.json") << R"({"border": 5})";
  std::ofstream(root / "images" / "typo.json") << R"({"boarder": 3})";
  std::string error;
  auto round = engine::AssetLibrary::Get().Load<engine::Sprite>("round", error);
  ASSERT_NE(round, nullptr) << error;
  EXPECT_EQ(round->border, 3);
  for (const char* name : {"wrong", "wide", "typo"}) {
    // Emptied for each name, so the message checked below belongs to this load.
    error.clear();
    EXPECT_EQ(engine::AssetLibrary::Get().Load<engine::Sprite>(name, error), nullptr) << name;
    // The message has to name the settings file, since that is what must be corrected and not the
    // image.
    EXPECT_NE(error.find(std::string(name) + ".json"), std::string::npos) << error;
  }
}

TEST_F(SpriteLoading, MissingOrBrokenImagesBecomeAFlatStandIn) {
  std::ofstream(root / "images" / "broken.png") << "not an image";
  for (const char* name : {"nowhere", "broken"}) {
    engine::LogCapture log;
    std::string error;
    auto sprite = engine::AssetLibrary::Get().Load<engine::Sprite>(name, error);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->missing) << name;
    EXPECT_EQ(sprite->PixelAt(0, 0), engine::Color::White()) << "the image's colour shows through";
    EXPECT_TRUE(log.Contains(std::string("sprite '") + name + "'")) << name;
  }
  std::string error;
  EXPECT_EQ(engine::AssetLibrary::Get().Load<engine::Sprite>("../outside", error), nullptr)
      << "a name that leaves the content folder is refused outright";
  EXPECT_NE(error.find("is not a name inside the content folder"), std::string::npos) << error;
  EXPECT_EQ(engine::Sprite::FromMemory(std::vector<std::uint8_t>{1, 2, 3}, error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST(Fonts, DefaultFontIsFoundAmongTheSystemFonts) {
  auto font = engine::Font::Default();
  // The result depends on the machine, so the test skips itself where the font file is not
  // installed, before it asks for a non-null default.
  if (!engine::Font::FindSystemFont("DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  ASSERT_NE(font, nullptr);
  EXPECT_GT(font->data.size(), 1000u);
  EXPECT_EQ(font->file.filename(), "DejaVuSans.ttf");
  EXPECT_FALSE(font->boldData.empty()) << "DejaVu Sans has a bold face";
  engine::Text label;
  EXPECT_EQ(label.resolvedFont(), font) << "labels without a font use the default";
  engine::LogCapture log;
  std::string error;
  // An unknown font name still yields a font. The files are compared and not the pointers, so the
  // fallback may be an object of its own.
  auto fallback = engine::AssetLibrary::Get().Load<engine::Font>("NoSuchFont", error);
  ASSERT_NE(fallback, nullptr) << error;
  EXPECT_EQ(fallback->file, font->file);
  EXPECT_TRUE(log.Contains("font 'NoSuchFont' not found"));
}

// The point is given in fractions of the rectangle, with (0, 0) at the lower left and (1, 1) at
// the upper right. Upper anchors therefore have y = 1.
struct AnchorCase {
  engine::TextAnchor anchor;
  Vec2 point;
};

TEST(TextAlignment, NamesItsPointInTheRectangle) {
  const AnchorCase cases[] = {{engine::TextAnchor::UpperLeft, {0, 1}},
                              {engine::TextAnchor::MiddleCenter, {0.5f, 0.5f}},
                              {engine::TextAnchor::LowerRight, {1, 0}},
                              {engine::TextAnchor::UpperCenter, {0.5f, 1}},
                              {engine::TextAnchor::MiddleLeft, {0, 0.5f}}};
  for (const AnchorCase& c : cases) {
    engine::Text t;
    t.alignment = c.anchor;
    EXPECT_EQ(t.alignmentPoint(), c.point) << static_cast<int>(c.anchor);
  }
}

}  // namespace
}  // namespace ui_image_test
