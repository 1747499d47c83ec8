// The real window drawing test scenes: sky, ground, lighting, fog, particles, cameras,
// the canvas, batching and screenshots, checked at known pixels of the screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/app/app.h"
#include "engine/input/canvas_space.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/render/screenshot.h"
#include "engine/render/static_mesh_batch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "window_fixture.h"

namespace limo::e2e {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

constexpr int kRenderWidth = 640;
constexpr int kRenderHeight = 360;

/// A test window of kRenderWidth × kRenderHeight that runs `frames` frames flat out, silent, and
/// goes on drawing without the focus.
engine::AppOptions TestWindow(int frames) {
  engine::AppOptions options;
  options.width = kRenderWidth;
  options.height = kRenderHeight;
  options.frames = frames;
  options.vsync = false;
  options.pauseWithoutFocus = false;
  options.sound = false;
  return options;
}

class WindowRenderTest : public ::testing::Test {
 public:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display to open a window on";
  }

  /// Runs the window for a few frames on the scene `setup` builds and returns the
  /// screenshot of the last one.
  engine::RenderedImage Shoot(std::function<void(engine::World&)> setup, int frames = 3) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::path shot = TempFile(name + ".png");
    engine::AppOptions options = TestWindow(frames);
    options.screenshotPath = shot.string();
    options.setup = std::move(setup);
    EXPECT_EQ(engine::RunGame(options), 0);
    engine::RenderedImage image = ReadPng(shot);
    EXPECT_EQ(image.width, kRenderWidth);
    EXPECT_EQ(image.height, kRenderHeight);
    return image;
  }

  /// The test sky's colour for a view whose elevation has sine `s`.
  static Color SkyAt(float s) {
    auto sky = TestSky();
    auto mix = [](Color a, Color b, float t) {
      return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t);
    };
    return s >= 0 ? mix(sky->skyHorizon, sky->skyTop, s) : mix(sky->skyHorizon, sky->skyBottom, -s);
  }

  /// The sine of the elevation seen through the centre of pixel row `row` (from the top)
  /// by the level test camera (60 degrees of view).
  static float ElevationOfRow(int row) {
    float ndc = 1.0f - 2.0f * (static_cast<float>(row) + 0.5f) / kRenderHeight;
    float up = ndc * std::tan(30.0f * engine::kDegToRad);
    return up / std::sqrt(1.0f + up * up);
  }

  /// Window pixel (origin top left) of a canvas point.
  static Vec2 CanvasPixel(Vec2 canvas) {
    return engine::CanvasSpace::ToPixels(canvas, {static_cast<float>(kRenderWidth), static_cast<float>(kRenderHeight)});
  }

  /// The colour of `image` at a canvas point.
  static Color AtCanvas(const engine::RenderedImage& image, Vec2 canvas) {
    Vec2 p = CanvasPixel(canvas);
    return image.PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
  }

  /// Runs the window for `frames` frames on the scene `setup` builds, and draws the last
  /// one again into an image, with the renderer's figures of that draw in `stats`.
  static engine::RenderedImage DrawLast(std::function<void(engine::World&)> setup, int frames,
                                        engine::RenderStats& stats) {
    engine::RenderedImage image;
    engine::AppOptions options = TestWindow(frames);
    options.setup = std::move(setup);
    options.afterFrame = [&](engine::World& world) {
      auto* renderer = world.GetSystem<engine::Renderer>();
      image = renderer->DrawToImage(world, kRenderWidth, kRenderHeight);
      stats = renderer->stats();
      return false;
    };
    EXPECT_EQ(engine::RunGame(options), 0);
    return image;
  }
};

engine::GameObject* AddCanvas(engine::World& world) {
  engine::GameObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  return canvas;
}

engine::RectTransform& Place(engine::GameObject& o, Vec2 position, Vec2 size) {
  engine::RectTransform& rt = engine::RectTransform::Ensure(o);
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return rt;
}

TEST_F(WindowRenderTest, SkyGroundAndCanvasInTheirColours) {
  const Color ground{0.2f, 0.6f, 0.2f}, panel{1, 0, 1}, label{1, 1, 0};
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, TestSky());
    AddGround(world, ground);
    engine::GameObject* canvas = AddCanvas(world);
    engine::GameObject* panelObject = world.CreateObject("Panel", canvas);
    panelObject->AddComponent<engine::Image>()->color = panel;
    Place(*panelObject, {400, 200}, {200, 100});
    engine::GameObject* labelObject = world.CreateObject("Label", canvas);
    auto* text = labelObject->AddComponent<engine::Text>();
    text->text = "MMMM";
    text->fontSize = 80;
    text->color = label;
    text->alignment = engine::TextAnchor::MiddleCenter;
    Place(*labelObject, {-300, 200}, {400, 120});
  });
  ASSERT_FALSE(image.pixels.empty());

  // The sky's gradient: the top row looks 30 degrees up, the row above the middle
  // almost level.
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2, 0), SkyAt(ElevationOfRow(0))), 3);
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2, 170), SkyAt(ElevationOfRow(170))), 3);
  // The ground below the horizon, unlit and unfogged.
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2, kRenderHeight - 1), ground), 2);
  EXPECT_LE(ColorDistance(image.PixelAt(20, kRenderHeight - 60), ground), 2);

  Vec2 panelCentre = CanvasPixel({400, 200});
  EXPECT_LE(ColorDistance(image.PixelAt(static_cast<int>(panelCentre.x), static_cast<int>(panelCentre.y)), panel), 1);
  Vec2 pastPanel = CanvasPixel({520, 200});
  EXPECT_GT(ColorDistance(image.PixelAt(static_cast<int>(pastPanel.x), static_cast<int>(pastPanel.y)), panel), 100);

  // The label's glyphs are there, in its colour, inside its rectangle and nowhere else.
  auto yellowIn = [&](Vec2 canvasMin, Vec2 canvasMax) {
    Vec2 a = CanvasPixel({canvasMin.x, canvasMax.y}), b = CanvasPixel({canvasMax.x, canvasMin.y});
    int n = 0;
    for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y) {
      for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) n += ColorDistance(image.PixelAt(x, y), label) <= 8;
    }
    return n;
  };
  EXPECT_GT(yellowIn({-500, 140}, {-100, 260}), 300);
  EXPECT_EQ(yellowIn({-100, 140}, {100, 260}), 0);
}

TEST_F(WindowRenderTest, SpritesAreDrawnTheRightWayUpAndTinted) {
  // Rows from the top: red, green / blue, white.
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->width = 2;
  sprite->height = 2;
  sprite->pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::GameObject* canvas = AddCanvas(world);
    engine::GameObject* plain = world.CreateObject("Plain", canvas);
    plain->AddComponent<engine::Image>()->sprite = sprite;
    Place(*plain, {-200, 0}, {200, 200});
    engine::GameObject* tinted = world.CreateObject("Tinted", canvas);
    auto* tint = tinted->AddComponent<engine::Image>();
    tint->sprite = sprite;
    tint->color = Color(0.5f, 0.5f, 0.5f, 1);
    Place(*tinted, {200, 0}, {200, 200});
  });
  ASSERT_FALSE(image.pixels.empty());
  // Sprites are filtered: a pixel near a texel's centre takes a little of its neighbours.
  const int kBlend = 10;
  auto at = [&](Vec2 canvas) { return AtCanvas(image, canvas); };
  EXPECT_LE(ColorDistance(at({-250, 50}), Color::Red()), kBlend) << "upper left";
  EXPECT_LE(ColorDistance(at({-150, 50}), Color::Green()), kBlend) << "upper right";
  EXPECT_LE(ColorDistance(at({-250, -50}), Color::Blue()), kBlend) << "lower left";
  EXPECT_LE(ColorDistance(at({-150, -50}), Color::White()), kBlend) << "lower right";
  EXPECT_LE(ColorDistance(at({150, 50}), Color(0.5f, 0, 0)), kBlend) << "tinted upper left";
  EXPECT_LE(ColorDistance(at({250, -50}), Color(0.5f, 0.5f, 0.5f)), kBlend) << "tinted lower right";
}

// Sprites and text share the canvas's atlas and plain images draw untextured: an image
// joins the last batch of its kind unless something drawn since lies under it, so the
// picture keeps painter's order in three draws (two panels; the sprite and the label;
// the cover over the sprite).
TEST_F(WindowRenderTest, ACanvasDrawsInFewBatchesInPaintersOrder) {
  // Red with one yellow corner texel: not of one colour, so it is read from the atlas.
  auto sprite = engine::Sprite::Flat(Color::Red(), 8, 8);
  sprite->pixels[1] = 255;
  engine::RenderStats stats;
  const engine::RenderedImage image = DrawLast(
      [&](engine::World& world) {
        AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
        engine::GameObject* canvas = AddCanvas(world);
        engine::GameObject* panel = world.CreateObject("Panel", canvas);
        panel->AddComponent<engine::Image>()->color = Color::Blue();
        Place(*panel, {-200, 0}, {300, 300});
        engine::GameObject* picture = world.CreateObject("Picture", canvas);
        picture->AddComponent<engine::Image>()->sprite = sprite;
        Place(*picture, {-200, 0}, {100, 100});
        engine::GameObject* label = world.CreateObject("Label", canvas);
        auto* text = label->AddComponent<engine::Text>();
        text->text = "Limo";
        text->fontSize = 40;
        Place(*label, {200, 0}, {300, 100});
        engine::GameObject* other = world.CreateObject("Other Panel", canvas);
        other->AddComponent<engine::Image>()->color = Color::Blue();
        Place(*other, {200, 250}, {200, 100});
        engine::GameObject* cover = world.CreateObject("Cover", canvas);
        cover->AddComponent<engine::Image>()->color = Color::Green();
        Place(*cover, {-150, 0}, {50, 50});
      },
      2, stats);
  ASSERT_FALSE(image.pixels.empty());
  EXPECT_EQ(stats.drawCalls, 3);
  EXPECT_EQ(stats.canvasGraphics, 5);
  auto at = [&](Vec2 canvas) { return AtCanvas(image, canvas); };
  EXPECT_LE(ColorDistance(at({-320, 0}), Color::Blue()), 2) << "panel";
  EXPECT_LE(ColorDistance(at({-230, 0}), Color::Red()), 2) << "sprite over the panel";
  EXPECT_LE(ColorDistance(at({-150, 0}), Color::Green()), 2) << "cover over the sprite";
  EXPECT_LE(ColorDistance(at({200, 250}), Color::Blue()), 2) << "other panel";
  int lit = 0;
  for (int y = kRenderHeight / 2 - 20; y < kRenderHeight / 2 + 20; ++y) {
    for (int x = kRenderWidth / 2 + 40; x < kRenderWidth; ++x) lit += ColorDistance(image.PixelAt(x, y), Color::Black()) > 128;
  }
  EXPECT_GT(lit, 40) << "the label's glyphs";
}

// A HUD that did not change since the last frame draws from the vertices it uploaded
// then; one that changed (here only a colour, so the vertices keep their count) is
// uploaded again and shows the change.
TEST_F(WindowRenderTest, ACanvasUploadsItsVerticesOnlyWhenTheyChange) {
  std::vector<int> uploads;
  engine::RenderedImage changed;
  engine::Image* panel = nullptr;
  engine::AppOptions options = TestWindow(4);
  options.setup = [&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::GameObject* object = world.CreateObject("Panel", AddCanvas(world));
    panel = object->AddComponent<engine::Image>();
    panel->color = Color::Blue();
    Place(*object, {0, 0}, {300, 200});
  };
  options.afterFrame = [&](engine::World& world) {
    auto* renderer = world.GetSystem<engine::Renderer>();
    uploads.push_back(renderer->stats().canvasVertexUploads);
    if (uploads.size() == 2) panel->color = Color::Red();
    if (uploads.size() == 3) changed = renderer->DrawToImage(world, kRenderWidth, kRenderHeight);
    return true;
  };
  ASSERT_EQ(engine::RunGame(options), 0);
  EXPECT_EQ(uploads, (std::vector<int>{1, 0, 1, 0}));
  ASSERT_FALSE(changed.pixels.empty());
  Vec2 centre = CanvasPixel({0, 0});
  EXPECT_LE(ColorDistance(changed.PixelAt(static_cast<int>(centre.x), static_cast<int>(centre.y)), Color::Red()), 2);
}

// Where a sprite is of one colour (the middle of a nine-slice panel) it is drawn without
// its texture, in a draw of its own, and looks the same; a middle that is not of one
// colour keeps its texture. The sprite: 16 × 16, border 6, a blue ring three texels wide
// round white, and in the second case red in the right half of what the ring holds.
struct SlicedCase {
  const char* name;
  bool redColumn;
  int draws;
  Color middleLeft, middleRight;  // a quarter and three quarters across the middle
};

std::shared_ptr<engine::Sprite> RingSprite(bool redColumn) {
  constexpr int kSide = 16;
  auto sprite = engine::Sprite::Flat(Color::White(), kSide, kSide);
  sprite->border = 6;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      std::uint8_t* p = &sprite->pixels[static_cast<std::size_t>(y * kSide + x) * 4];
      const bool ring = std::min({x, y, kSide - 1 - x, kSide - 1 - y}) < 3;
      if (ring) {
        p[0] = p[1] = 0;  // blue
      } else if (redColumn && x >= kSide / 2) {
        p[1] = p[2] = 0;
      }
    }
  }
  return sprite;
}

class SlicedTest : public WindowRenderTest, public ::testing::WithParamInterface<SlicedCase> {};

TEST_P(SlicedTest, ANineSliceLooksTheSameWhereverItsMiddleIsOfOneColour) {
  const SlicedCase& c = GetParam();
  auto sprite = RingSprite(c.redColumn);
  const Color tint(0.5f, 1, 1, 1);
  engine::RenderStats stats;
  const engine::RenderedImage image = DrawLast(
      [&](engine::World& world) {
        AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
        engine::GameObject* panel = world.CreateObject("Panel", AddCanvas(world));
        auto* picture = panel->AddComponent<engine::Image>();
        picture->sprite = sprite;
        picture->color = tint;
        Place(*panel, {0, 0}, {400, 200});
      },
      2, stats);
  ASSERT_FALSE(image.pixels.empty());
  auto at = [&](Vec2 canvas) { return AtCanvas(image, canvas); };
  EXPECT_EQ(stats.drawCalls, c.draws);
  // The middle runs from 6 units inside the left edge to 6 inside the right.
  EXPECT_LE(ColorDistance(at({-97, 0}), c.middleLeft), 3) << "a quarter across the middle";
  EXPECT_LE(ColorDistance(at({97, 0}), c.middleRight), 3) << "three quarters across";
  EXPECT_LE(ColorDistance(at({-97, 60}), c.middleLeft), 3) << "the middle's upper part";
  EXPECT_LE(ColorDistance(at({-199.5f, 99.5f}), Color(0, 0, 1)), 3) << "the corner keeps its texture";
}

INSTANTIATE_TEST_SUITE_P(
    Middles, SlicedTest,
    ::testing::Values(SlicedCase{"OneColour", false, 2, Color(0.5f, 1, 1), Color(0.5f, 1, 1)},
                      SlicedCase{"RedColumn", true, 1, Color(0.5f, 1, 1), Color(0.5f, 0, 0)}),
    [](const ::testing::TestParamInfo<SlicedCase>& info) { return std::string(info.param.name); });

// A row of nine-slice buttons with labels on them draws in two batches: the untextured
// middles, then the rims and the labels over them.
TEST_F(WindowRenderTest, NineSliceButtonsWithLabelsDrawInTwoBatches) {
  auto sprite = RingSprite(false);
  engine::RenderStats stats;
  engine::AppOptions options = TestWindow(2);
  options.setup = [&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::GameObject* canvas = AddCanvas(world);
    for (float x : {-400.0f, 0.0f, 400.0f}) {
      engine::GameObject* button = world.CreateObject("Button", canvas);
      button->AddComponent<engine::Image>()->sprite = sprite;
      Place(*button, {x, 0}, {300, 100});
      engine::GameObject* label = world.CreateObject("Label", button);
      auto* text = label->AddComponent<engine::Text>();
      text->text = "GO";
      text->fontSize = 40;
      Place(*label, {0, 0}, {200, 60});
    }
  };
  options.afterFrame = [&](engine::World& world) {
    stats = world.GetSystem<engine::Renderer>()->stats();
    return false;
  };
  ASSERT_EQ(engine::RunGame(options), 0);
  EXPECT_EQ(stats.canvasGraphics, 6);
  EXPECT_EQ(stats.drawCalls, 2);
}

// A text size whose glyphs are baked larger than the atlas draws from a texture of its
// own, whole: the left stem of a large "H" runs unbroken.
TEST_F(WindowRenderTest, TextTooLargeForTheAtlasIsDrawnWhole) {
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::GameObject* label = world.CreateObject("Label", AddCanvas(world));
    auto* text = label->AddComponent<engine::Text>();
    text->text = "H";
    text->fontSize = 512;
    text->alignment = engine::TextAnchor::MiddleCenter;
    Place(*label, {0, 0}, {1200, 700});
  });
  ASSERT_FALSE(image.pixels.empty());
  auto lit = [&](int x, int y) { return ColorDistance(image.PixelAt(x, y), Color::Black()) > 200; };
  int left = kRenderWidth, right = -1, top = kRenderHeight, bottom = -1;
  for (int y = 0; y < kRenderHeight; ++y) {
    for (int x = 0; x < kRenderWidth; ++x) {
      if (!lit(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GT(bottom - top, kRenderHeight / 4) << "no large letter drawn";
  // The left stem runs the letter's whole height; a quarter of the way down, a row
  // crosses the two stems and nothing else.
  int stem = 0;
  for (int y = top; y <= bottom; ++y) stem += lit(left + 2, y);
  EXPECT_GE(stem, (bottom - top) * 9 / 10) << "rows of the left stem lit";
  int runs = 0;
  const int row = top + (bottom - top) / 4;
  for (int x = left; x <= right; ++x) runs += lit(x, row) && (x == left || !lit(x - 1, row));
  EXPECT_EQ(runs, 2) << "stems crossed a quarter of the way down";
}

struct SunCase {
  const char* what;
  Vec3 sunEuler;  // the sun shines along its +Z
  float lambert;  // cosine between the cube's front face and the light
  friend void PrintTo(const SunCase& c, std::ostream* os) { *os << c.what; }
};

class SunTest : public WindowRenderTest, public ::testing::WithParamInterface<SunCase> {};

TEST_P(SunTest, TheFaceTowardsTheCameraIsLitByTheSunAndTheAmbientLight) {
  const Color base{0.8f, 0.8f, 0.8f};
  const float ambient = 0.2f, sun = 0.5f;
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::RenderSettings::Of(world).ambientLight = Color(ambient, ambient, ambient);
    engine::GameObject* sunObject = world.CreateObject("Sun");
    sunObject->transform().SetEulerAngles(GetParam().sunEuler);
    auto* light = sunObject->AddComponent<engine::Light>();
    light->intensity = sun;
    engine::GameObject* cube = world.CreateObject("Cube");
    cube->transform().SetPosition({0, 1.5f, 5});
    cube->transform().SetLocalScale({2, 2, 2});
    cube->AddComponent<engine::MeshRenderer>()->material = engine::Material::Solid(base);
  });
  ASSERT_FALSE(image.pixels.empty());
  float expected = base.r * (ambient + sun * GetParam().lambert);
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2, kRenderHeight / 2), Color(expected, expected, expected)), 2)
      << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Suns, SunTest,
                         ::testing::Values(SunCase{"shining along the view", {0, 0, 0}, 1.0f},
                                           SunCase{"from 60 degrees to the side", {0, 60, 0}, 0.5f},
                                           SunCase{"across the face", {0, 90, 0}, 0.0f},
                                           SunCase{"from behind the cube", {0, 180, 0}, 0.0f}),
                         [](const auto& testCase) { return std::to_string(testCase.index); });

// A wall 5 m ahead of the test camera, lit by nothing but a red lamp at `lamp` reaching
// `range` metres.
constexpr Color kWallColour{0.8f, 0.8f, 0.8f};

engine::RenderedImage ShootWallAndLamp(WindowRenderTest& test, Vec3 lamp, float range);

TEST_F(WindowRenderTest, PointLightsLightWhatIsWithinTheirRange) {
  // A lamp 1 m in front of the wall's left half and nothing lighting the right half.
  engine::RenderedImage image = ShootWallAndLamp(*this, {-1.5f, 1.5f, 3.9f}, 2);
  ASSERT_FALSE(image.pixels.empty());
  // The wall's face is at 4.9 m; the lamp 1 m from it, so the light reaching it is
  // (1 - 1/2)² of the lamp's, straight on.
  Vec2 lit{kRenderWidth / 2 - 1.5f / (4.9f * std::tan(30.0f * engine::kDegToRad)) * kRenderHeight / 2, kRenderHeight / 2};
  Color c = image.PixelAt(static_cast<int>(lit.x), static_cast<int>(lit.y));
  EXPECT_LE(ColorDistance(c, Color(kWallColour.r * 0.25f, 0, 0)), 3);
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2 + 80, kRenderHeight / 2), Color::Black()), 1) << "out of the lamp's reach";
}

TEST_F(WindowRenderTest, APointLightOutOfViewStillLightsWhatItReachesInView) {
  // The lamp 1 m behind the camera; its reach of 8 m crosses the wall's face at 5.9 m.
  engine::RenderedImage image = ShootWallAndLamp(*this, {0, 1.5f, -1}, 8);
  ASSERT_FALSE(image.pixels.empty());
  float fade = 1 - 5.9f / 8;
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2, kRenderHeight / 2), Color(kWallColour.r * fade * fade, 0, 0)), 3);
}

engine::RenderedImage ShootWallAndLamp(WindowRenderTest& test, Vec3 lamp, float range) {
  return test.Shoot([&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::RenderSettings::Of(world).ambientLight = Color::Black();
    engine::GameObject* wall = world.CreateObject("Wall");
    wall->transform().SetPosition({0, 1.5f, 5});
    wall->transform().SetLocalScale({8, 4, 0.2f});
    wall->AddComponent<engine::MeshRenderer>()->material = engine::Material::Solid(kWallColour);
    engine::GameObject* lampObject = world.CreateObject("Lamp");
    lampObject->transform().SetPosition(lamp);
    auto* light = lampObject->AddComponent<engine::Light>();
    light->lightType = engine::LightType::Point;
    light->color = Color::Red();
    light->range = range;
  });
}

/// Fog of `color` from `start` (none) to `end` metres (all fog).
void LinearFog(engine::World& world, float start, float end, Color color) {
  engine::RenderSettings& settings = engine::RenderSettings::Of(world);
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogStartDistance = start;
  settings.fogEndDistance = end;
  settings.fogColor = color;
}

TEST_F(WindowRenderTest, FogTurnsTheDistantGroundIntoTheFogColour) {
  const Color ground{0.2f, 0.6f, 0.2f}, fog{0.7f, 0.2f, 0.2f};
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, TestSky());
    AddGround(world, ground);
    LinearFog(world, 0, 10, fog);
  });
  ASSERT_FALSE(image.pixels.empty());
  // Just below the horizon the ground is some 80 m away; at the bottom about 3 m.
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2, kRenderHeight / 2 + 6), fog), 2);
  Color near = image.PixelAt(kRenderWidth / 2, kRenderHeight - 1);
  EXPECT_GT(ColorDistance(near, fog), 60);
  EXPECT_GT(ColorDistance(near, ground), 20) << "some fog even close by";
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth / 2, 0), SkyAt(ElevationOfRow(0))), 3) << "the sky is not fogged";
}

// Fog goes by depth in front of the camera, worked out for perspective and orthographic
// views alike: a wall 4 m away before the fog starts keeps its colour, one 40 m away past
// its end is the fog colour.
TEST_F(WindowRenderTest, FogThickensWithDepthInPerspectiveAndOrthographicViews) {
  const Color wall{0.2f, 0.6f, 0.2f}, fog{0.7f, 0.2f, 0.2f};
  struct Case {
    const char* name;
    bool orthographic;
    int nearColumn, farColumn;  // where the walls' centres are on screen
  };
  // Perspective: 60 degrees of view, 4.1 m either side of the middle at 4 m, 41 m at 40 m.
  // Orthographic: 5 m half-height, 8.9 m either side.
  for (const Case& c : {Case{"perspective", false, 86, 343}, Case{"orthographic", true, 212, 428}}) {
    SCOPED_TRACE(c.name);
    engine::RenderedImage image = Shoot([&](engine::World& world) {
      auto* camera = AddCamera(world, nullptr)->GetComponent<engine::Camera>();
      camera->backgroundColor = Color::Black();
      camera->orthographic = c.orthographic;
      camera->orthographicSize = 5;
      for (float z : {4.0f, 40.0f}) {
        engine::GameObject* o = world.CreateObject("Wall");
        o->transform().SetPosition({z < 10 ? -3.0f : 3.0f, 1.5f, z});
        o->transform().SetLocalScale({4, 3, 1});
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->shape = engine::PrimitiveShape::Quad;  // faces the camera
        r->material = engine::Material::Solid(wall, "Wall");
        r->material->unlit = true;
      }
      LinearFog(world, 10, 30, fog);
    });
    ASSERT_FALSE(image.pixels.empty());
    EXPECT_LE(ColorDistance(image.PixelAt(c.nearColumn, kRenderHeight / 2), wall), 2);
    EXPECT_LE(ColorDistance(image.PixelAt(c.farColumn, kRenderHeight / 2), fog), 2);
  }
}

// A static part wholly nearer than the fog's start is drawn without the fog's blend; one
// that reaches into the fog is fogged along its length, though it begins before the fog.
TEST_F(WindowRenderTest, StaticPartsReachingIntoTheFogAreFoggedAndOnlyThey) {
  const Color wall{0.2f, 0.6f, 0.2f}, fog{0.7f, 0.2f, 0.2f};
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    auto material = engine::Material::Solid(wall, "Wall");
    material->unlit = true;
    engine::GameObject* city = world.CreateObject("City");
    auto add = [&](engine::PrimitiveShape shape, Vec3 at, Vec3 scale) {
      engine::GameObject* o = world.CreateObject("Wall", city);
      o->transform().SetPosition(at);
      o->transform().SetLocalScale(scale);
      auto* r = o->AddComponent<engine::MeshRenderer>();
      r->shape = shape;
      r->material = material;
    };
    add(engine::PrimitiveShape::Quad, {-3, 1.5f, 4}, {4, 3, 1});   // 4 m ahead, on the left
    add(engine::PrimitiveShape::Cube, {3, 1.5f, 25}, {0.5f, 3, 40});  // from 5 to 45 m, on the right
    engine::CombineStaticMeshes(*city);
    LinearFog(world, 10, 30, fog);
  });
  ASSERT_FALSE(image.pixels.empty());
  const int middle = kRenderHeight / 2;
  EXPECT_LE(ColorDistance(image.PixelAt(86, middle), wall), 2) << "the near wall";
  // The long wall's inner face, 2.75 m to the right: about 34 m away at column 345,
  // past the fog's end, and 7 m away at column 440, before its start.
  EXPECT_LE(ColorDistance(image.PixelAt(345, middle), fog), 2) << "the long wall's far end";
  EXPECT_LE(ColorDistance(image.PixelAt(440, middle), wall), 2) << "the long wall's near end";
}

TEST_F(WindowRenderTest, ParticlesAreDrawnAsDiscsOfTheirColour) {
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::GameObject* o = world.CreateObject("Spark");
    o->transform().SetPosition({0, 1.5f, 4});
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->Stop();
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->startSize = 2;
    ps->fadeOut = false;
    ps->startLifetime = 100;
    ps->startColor = Color::Red();
    ps->Emit(1);
  });
  ASSERT_FALSE(image.pixels.empty());
  Color centre = image.PixelAt(kRenderWidth / 2, kRenderHeight / 2);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.g, 0.05f);
  // A 2 m disc at 4 m reaches about 0.43 of the half-height up; its corner square is
  // left out, so the pixel a little inside the disc's bounding square's corner is dark.
  int reach = static_cast<int>(kRenderHeight / 2 * (1.0f / 4.0f) / std::tan(30.0f * engine::kDegToRad));
  EXPECT_LT(image.PixelAt(kRenderWidth / 2 + reach - 3, kRenderHeight / 2 - reach + 3).r, 0.1f);
}

// A stretched particle is a streak: as tall as its stretch times its width, no wider.
TEST_F(WindowRenderTest, StretchedParticlesAreDrawnAsUprightStreaks) {
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    AddCamera(world, nullptr)->GetComponent<engine::Camera>()->backgroundColor = Color::Black();
    engine::GameObject* o = world.CreateObject("Drop");
    o->transform().SetPosition({0, 1.5f, 4});
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->Stop();
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->startSize = 0.4f;
    ps->stretch = 8;
    ps->fadeOut = false;
    ps->startLifetime = 100;
    ps->startColor = Color::White();
    ps->Emit(1);
  });
  ASSERT_FALSE(image.pixels.empty());
  // Pixels per metre at 4 m; the streak is 0.4 m wide and 3.2 m tall.
  const float perMetre = kRenderHeight / 2 / (4.0f * std::tan(30.0f * engine::kDegToRad));
  const int halfWidth = static_cast<int>(0.2f * perMetre), halfHeight = static_cast<int>(1.6f * perMetre);
  EXPECT_GT(image.PixelAt(kRenderWidth / 2, kRenderHeight / 2).r, 0.9f);
  EXPECT_GT(image.PixelAt(kRenderWidth / 2, kRenderHeight / 2 - halfHeight / 2).r, 0.5f) << "tall";
  EXPECT_LT(image.PixelAt(kRenderWidth / 2 + halfWidth + 3, kRenderHeight / 2).r, 0.05f) << "narrow";
  EXPECT_LT(image.PixelAt(kRenderWidth / 2, kRenderHeight / 2 - halfHeight - 3).r, 0.05f) << "and no taller";
}

TEST_F(WindowRenderTest, ASecondCameraDrawsOverItsViewportInDepthOrder) {
  engine::RenderedImage image = Shoot([&](engine::World& world) {
    engine::GameObject* overlay = world.CreateObject("Map Camera");
    auto* map = overlay->AddComponent<engine::Camera>();
    map->depth = 1;
    map->clearFlags = engine::CameraClearFlags::SolidColor;
    map->backgroundColor = Color::Blue();
    map->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    auto* main = AddCamera(world, nullptr)->GetComponent<engine::Camera>();
    main->clearFlags = engine::CameraClearFlags::SolidColor;
    main->backgroundColor = Color::Green();
  });
  ASSERT_FALSE(image.pixels.empty());
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth - 10, 10), Color::Blue()), 1) << "top right: the map camera";
  EXPECT_LE(ColorDistance(image.PixelAt(10, kRenderHeight - 10), Color::Green()), 1);
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth * 3 / 4 - 5, 10), Color::Green()), 1) << "just outside the map";
}

TEST_F(WindowRenderTest, BatchingDrawsTheSamePictureWithFarFewerDraws) {
  engine::RenderStats batched, unbatched;
  int differing = -1;
  engine::AppOptions options = TestWindow(2);
  options.setup = [](engine::World& world) {
    AddCamera(world, TestSky());
    auto stone = engine::Material::Solid({0.6f, 0.55f, 0.5f}, "Stone");
    auto paint = engine::Material::Solid({0.8f, 0.1f, 0.1f}, "Paint");
    engine::GameObject* city = world.CreateObject("City");
    for (int i = 0; i < 200; ++i) {
      engine::GameObject* box = world.CreateObject("Building", city);
      box->transform().SetPosition({static_cast<float>(i % 20 - 10) * 1.2f, 1, 20.0f + static_cast<float>(i / 20) * 4});
      box->transform().SetLocalScale({0.8f, 2 + static_cast<float>(i % 3), 0.8f});
      box->AddComponent<engine::MeshRenderer>()->material = i % 2 ? stone : paint;
    }
    engine::CombineStaticMeshes(*city);
    for (int i = 0; i < 50; ++i) {
      engine::GameObject* car = world.CreateObject("Car");
      car->transform().SetPosition({static_cast<float>(i % 10 - 5) * 1.2f, 0.5f, 8.0f + static_cast<float>(i / 10) * 6});
      car->transform().SetEulerAngles({0, static_cast<float>(i * 17), 0});
      car->AddComponent<engine::MeshRenderer>()->material = paint;
    }
    world.CreateObject("Sun")->AddComponent<engine::Light>()->transform().SetEulerAngles({50, 30, 0});
  };
  options.afterFrame = [&](engine::World& world) {
    auto* renderer = world.GetSystem<engine::Renderer>();
    renderer->SetBatching(true);
    engine::RenderedImage a = renderer->DrawToImage(world, kRenderWidth, kRenderHeight);
    batched = renderer->stats();
    renderer->SetBatching(false);
    engine::RenderedImage b = renderer->DrawToImage(world, kRenderWidth, kRenderHeight);
    unbatched = renderer->stats();
    differing = 0;
    for (int y = 0; y < kRenderHeight; ++y) {
      for (int x = 0; x < kRenderWidth; ++x) differing += ColorDistance(a.PixelAt(x, y), b.PixelAt(x, y)) > 8;
    }
    return false;
  };
  ASSERT_EQ(engine::RunGame(options), 0);
  EXPECT_LE(differing, kRenderWidth * kRenderHeight / 200) << "pixels that differ between the two ways of drawing";
  EXPECT_LE(batched.drawCalls, 10);
  EXPECT_GE(unbatched.drawCalls, 250);
  EXPECT_GT(batched.staticParts, 0);
  EXPECT_EQ(batched.instances, 50);
}

// A static crown far off is drawn with its far mesh, a cube here so that the picture
// tells them apart: the corners of the crown's square are filled, which a sphere leaves
// to the sky. Near, it is the sphere.
TEST_F(WindowRenderTest, AStaticMeshFarOffIsDrawnWithItsFarMesh) {
  const Color leaves{0.1f, 0.5f, 0.1f};
  struct Case {
    float distance;
    bool cornerFilled;
  };
  for (const Case c : {Case{60, false}, Case{2.5f * engine::StaticMeshBatch::kFarDistance, true}}) {
    SCOPED_TRACE(::testing::Message() << c.distance << " m off");
    const float side = c.distance / 4;  // a quarter of the distance: 78 pixels across
    engine::RenderedImage image = Shoot([&](engine::World& world) {
      AddCamera(world, TestSky());
      engine::GameObject* tree = world.CreateObject("Tree");
      engine::GameObject* crown = world.CreateObject("Crown", tree);
      crown->transform().SetPosition({0, 1.5f, c.distance});
      crown->transform().SetLocalScale({side, side, side});
      auto* r = crown->AddComponent<engine::MeshRenderer>();
      r->mesh = engine::Mesh::Primitive(engine::PrimitiveShape::Sphere);
      r->farMesh = engine::Mesh::Primitive(engine::PrimitiveShape::Cube);
      r->material = engine::Material::Solid(leaves, "Leaves");
      r->material->unlit = true;
      engine::CombineStaticMeshes(*tree);
    });
    ASSERT_FALSE(image.pixels.empty());
    const int half = static_cast<int>(0.5f * side / c.distance * (kRenderHeight / 2) / std::tan(30.0f * engine::kDegToRad));
    const int x = kRenderWidth / 2, y = kRenderHeight / 2, corner = half * 4 / 5;
    EXPECT_LE(ColorDistance(image.PixelAt(x, y), leaves), 2) << "the middle of the crown";
    EXPECT_EQ(ColorDistance(image.PixelAt(x + corner, y - corner), leaves) <= 2, c.cornerFilled) << "a corner";
  }
}

// Asks for a screenshot from game code, as the developer screenshot key does.
class ShotKey : public engine::Behaviour {
  LIMO_COMPONENT(ShotKey, engine::Behaviour);

 public:
  std::string path;
  void Update() override {
    if (world()->time().frameCount == 2) engine::Screenshot::Capture(path, 2);
  }
};
LIMO_REGISTER(ShotKey)
void ShotKey::Reflect(engine::TypeBuilder<ShotKey>&) {}

TEST_F(WindowRenderTest, GameCodeScreenshotsAreEnlargedByTheirFactor) {
  std::filesystem::path shot = TempFile("enlarged.png");
  engine::AppOptions options = TestWindow(4);
  options.setup = [&](engine::World& world) {
    AddCamera(world, TestSky());
    AddGround(world, {0.2f, 0.6f, 0.2f});
    world.CreateObject("Developer")->AddComponent<ShotKey>()->path = shot.string();
  };
  ASSERT_EQ(engine::RunGame(options), 0);
  engine::RenderedImage image = ReadPng(shot);
  EXPECT_EQ(image.width, 2 * kRenderWidth);
  EXPECT_EQ(image.height, 2 * kRenderHeight);
  ASSERT_FALSE(image.pixels.empty());
  EXPECT_LE(ColorDistance(image.PixelAt(kRenderWidth, 2 * kRenderHeight - 1), {0.2f, 0.6f, 0.2f}), 2);
}

TEST_F(WindowRenderTest, ALowerRenderScaleSoftensTheViewAndLeavesTheCanvasSharp) {
  const Color ground{0.2f, 0.6f, 0.2f}, panel{1, 0, 1};
  // Of `n` pixels from (x0, y0) in steps of (dx, dy), those that blend colours `a` and `b`.
  auto blended = [](const engine::RenderedImage& image, int x0, int y0, int dx, int dy, int n, Color a, Color b) {
    int count = 0;
    for (int i = 0; i < n; ++i) {
      Color c = image.PixelAt(x0 + i * dx, y0 + i * dy);
      count += ColorDistance(c, a) > 8 && ColorDistance(c, b) > 8;
    }
    return count;
  };
  engine::RenderedImage full, half;
  engine::RenderStats halfStats;
  engine::AppOptions options = TestWindow(2);
  options.setup = [&](engine::World& world) {
    auto* camera = AddCamera(world, nullptr)->GetComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::Black();
    AddGround(world, ground);
    engine::GameObject* panelObject = world.CreateObject("Panel", AddCanvas(world));
    panelObject->AddComponent<engine::Image>()->color = panel;
    Place(*panelObject, {0, 250}, {301, 101});
  };
  options.afterFrame = [&](engine::World& world) {
    auto* renderer = world.GetSystem<engine::Renderer>();
    engine::Screen::SetRenderScale(1.0f);
    full = renderer->DrawToImage(world, kRenderWidth, kRenderHeight);
    engine::Screen::SetRenderScale(0.5f);
    half = renderer->DrawToImage(world, kRenderWidth, kRenderHeight);
    halfStats = renderer->stats();
    engine::Screen::SetRenderScale(1.0f);
    return false;
  };
  ASSERT_EQ(engine::RunGame(options), 0);
  ASSERT_EQ(half.width, kRenderWidth) << "the picture keeps the screen's size";
  ASSERT_EQ(half.height, kRenderHeight);
  EXPECT_FLOAT_EQ(halfStats.renderScale, 0.5f);
  // The far edge of the ground against the black: hard at full resolution, stretched
  // from half the pixels below it.
  EXPECT_EQ(blended(full, 40, kRenderHeight / 2 - 20, 0, 1, 60, ground, Color::Black()), 0);
  EXPECT_GE(blended(half, 40, kRenderHeight / 2 - 20, 0, 1, 60, ground, Color::Black()), 1);
  EXPECT_LE(ColorDistance(half.PixelAt(kRenderWidth / 2, kRenderHeight - 5), ground), 2) << "the view's colours stay";
  // The canvas panel's sides are hard at either scale.
  Vec2 panelCentre = CanvasPixel({0, 250});
  int row = static_cast<int>(panelCentre.y);
  for (const engine::RenderedImage* image : {&full, &half}) {
    EXPECT_EQ(blended(*image, 0, row, 1, 0, kRenderWidth, panel, Color::Black()), 0);
    EXPECT_LE(ColorDistance(image->PixelAt(static_cast<int>(panelCentre.x), row), panel), 1);
  }
}

}  // namespace
}  // namespace limo::e2e
