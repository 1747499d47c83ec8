// Rectangles of user-interface objects: anchors, pivots, sizes, nesting, the Transform
// kept in step with the anchored position, and the canvas following the window.
#include <gtest/gtest.h>

#include "engine/input/canvas_space.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "support/test_world.h"

namespace ui_rect_transform_test {
namespace {

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;
using limo::testing::TestWorld;

// Compares edge by edge with a small tolerance for rounding. The label tells which table row or
// step failed, as the helper's own line is the same for all.
void ExpectRect(const Rect& got, const Rect& want, const char* label) {
  EXPECT_NEAR(got.min.x, want.min.x, 1e-3f) << label;
  EXPECT_NEAR(got.min.y, want.min.y, 1e-3f) << label;
  EXPECT_NEAR(got.max.x, want.max.x, 1e-3f) << label;
  EXPECT_NEAR(got.max.y, want.max.y, 1e-3f) << label;
}

// Every test starts with an empty canvas. Objects made by Add hang directly under it unless a
// parent is given, and the world owns them, so the returned reference lasts as long as the object
// does.
class RectTest : public ::testing::Test {
 protected:
  RectTest() {
    canvas = tw->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  RectTransform& Add(const char* name, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = tw->CreateObject(name, parent != nullptr ? parent : canvas);
    return *o->AddComponent<RectTransform>();
  }
  TestWorld tw;
  engine::GameObject* canvas;
};

// The size is the span between the anchors plus sizeDelta, and the pivot stands at its place
// within that span plus anchoredPosition. For the left column the height is 720 - 100 = 620, from
// -310 to 310. Its left edge is -640 + 20 = -620 and its right edge 100 further, at -520.
struct Placement {
  const char* label;
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect expected;  // in canvas units, on the 1280 × 720 reference canvas
};

const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{-50, -25}, {50, 25}}},
    {"offset from the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, -100}, {100, 50}, {{150, -125}, {250, -75}}},
    {"pivot at its top-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {{0, -50}, {100, 0}}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{-630, -340}, {-530, -290}}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {200, 100}, {{430, 250}, {630, 350}}},
    {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {{-640, -360}, {640, 360}}},
    {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {{-620, -350}, {620, 350}}},
    {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {{-640, -350}, {640, -270}}},
    {"left column", {0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {100, -100}, {{-620, -310}, {-520, 310}}},
};

TEST_F(RectTest, AnchorsPivotAndSizePlaceTheRectangle) {
  for (const Placement& p : kPlacements) {
    RectTransform& rt = Add(p.label);
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.anchoredPosition;
    rt.sizeDelta = p.sizeDelta;
    // No frame is run between setting the fields and asking, so canvasRect must take in the new
    // values by itself.
    ExpectRect(rt.canvasRect(), p.expected, p.label);
    EXPECT_TRUE(rt.ContainsCanvasPoint(p.expected.center())) << p.label;
    EXPECT_FALSE(rt.ContainsCanvasPoint(p.expected.max + Vec2(1, 1))) << p.label;
  }
}

TEST_F(RectTest, ChildIsPlacedInItsParentsRectangle) {
  // The panel keeps its default centred anchors and pivot, so it spans (-100, -100) to (300, 100).
  // The children's expected values start from those edges.
  RectTransform& panel = Add("panel");
  panel.anchoredPosition = {100, 0};
  panel.sizeDelta = {400, 200};
  RectTransform& corner = Add("corner", &panel.gameObject());
  corner.anchorMin = corner.anchorMax = {0, 1};
  corner.pivot = {0, 1};
  corner.anchoredPosition = {10, -10};
  corner.sizeDelta = {50, 50};
  // The panel's top-left is (-100, 100). Moved by (10, -10), the child's own top-left is (-90,
  // 90), and 50 units right and down end at (-40, 40).
  ExpectRect(corner.canvasRect(), {{-90, 40}, {-40, 90}}, "top-left of the panel");
  RectTransform& fill = Add("fill", &panel.gameObject());
  fill.anchorMin = {0, 0};
  fill.anchorMax = {0.5f, 1};
  fill.sizeDelta = {0, 0};
  ExpectRect(fill.canvasRect(), {{-100, -100}, {100, 100}}, "left half of the panel");
  EXPECT_EQ(fill.size(), Vec2(200, 200));
  fill.SetSize({120, 200});
  EXPECT_EQ(fill.size(), Vec2(120, 200));
  // SetSize sets the final size by adjusting sizeDelta against the anchor span: 120 - 200 = -80
  // across and 200 - 200 = 0 up.
  EXPECT_EQ(fill.sizeDelta, Vec2(-80, 0));
}

// A deep nest of squares, each 10 units wide and centred on its parent's top-right
// corner: however deep, the innermost stands where the levels above put it (a shallow
// nest and one deeper than the layout does in one pass alike).
TEST_F(RectTest, DeeplyNestedRectanglesAddUpTheirLevels) {
  for (int depth : {5, 40}) {
    SCOPED_TRACE(depth);
    engine::GameObject* parent = canvas;
    RectTransform* inner = nullptr;
    // Each square becomes the parent of the next, so the canvas itself gains one child per pass.
    for (int level = 0; level < depth; ++level) {
      RectTransform& rt = Add("Square", parent);
      rt.anchorMin = rt.anchorMax = {1, 1};
      rt.sizeDelta = {10, 10};
      parent = &rt.gameObject();
      inner = &rt;
    }
    // The first on the canvas's corner (640, 360), each further one 5 units up and right.
    const Vec2 centre = Vec2{640, 360} + Vec2{5, 5} * static_cast<float>(depth - 1);
    // Five levels put the centre at (660, 380), forty at (835, 555).
    ExpectRect(inner->canvasRect(), {centre - Vec2{5, 5}, centre + Vec2{5, 5}}, "innermost");
    // Removing the outermost square takes the whole nest along, so child(0) is the new nest's root
    // in the next pass.
    tw->DestroyImmediate(canvas->child(0));
  }
}

TEST_F(RectTest, TransformMirrorsTheAnchoredPositionBothWays) {
  RectTransform& back = Add("back");
  back.anchorMin = back.anchorMax = {0, 0};
  back.anchoredPosition = {50, 60};
  // The anchor is the canvas's lower-left corner, (-640, -360), while the local position counts
  // from its centre: -640 + 50 = -590 and -360 + 60 = -300.
  EXPECT_EQ(back.localPosition(), Vec2(-590, -300));
  EXPECT_FLOAT_EQ(back.transform().localPosition().x, -590);

  // Game code moves the Transform: the rectangle follows, the anchored position too.
  engine::Vec3 lp = back.transform().localPosition();
  // Only x changes. Going back to the anchor, -448.4 + 640 gives the anchored x of 191.6 expected
  // below.
  back.transform().SetLocalPosition({-448.4f, lp.y, lp.z});
  EXPECT_NEAR(back.canvasRect().center().x, -448.4f, 1e-3f);
  EXPECT_NEAR(back.anchoredPosition.x, 191.6f, 1e-3f);
  EXPECT_FLOAT_EQ(back.anchoredPosition.y, 60);

  // Then the anchored position changes: it wins and moves the Transform.
  back.anchoredPosition = {0, 0};
  EXPECT_EQ(back.canvasRect().center(), Vec2(-640, -360));
  EXPECT_FLOAT_EQ(back.transform().localPosition().x, -640);
}

TEST_F(RectTest, TransformMovedByGameCodeBeforeAnyLayoutIsKept) {
  // As loaded from a scene: placed by its anchored position, then moved by a component's
  // start-up work before anything has asked for its rectangle.
  auto back = engine::GameObject::Create("back");
  auto* rt = back->AddComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = {0.5f, 1};
  rt->anchoredPosition = {275, -40};
  // Ownership passes to the world here; from now on the object is reached through the returned
  // pointer and rt.
  engine::GameObject* placed = tw->Add(std::move(back), canvas);
  EXPECT_FLOAT_EQ(placed->transform().localPosition().x, 275);
  // Anchored to the middle of the top edge: 360 - 40 = 320.
  EXPECT_FLOAT_EQ(placed->transform().localPosition().y, 320);
  engine::Vec3 lp = placed->transform().localPosition();
  // The anchored position still says 275 at this point. The first layout must not put that back
  // over the move.
  placed->transform().SetLocalPosition({-448.4f, lp.y, lp.z});
  EXPECT_NEAR(rt->canvasRect().center().x, -448.4f, 1e-3f);
  EXPECT_NEAR(rt->canvasRect().center().y, 320, 1e-3f);
}

TEST_F(RectTest, ScaleAndRotationActAboutThePivot) {
  RectTransform& bar = Add("bar");
  bar.pivot = {0, 0.5f};
  bar.anchoredPosition = {-100, 0};
  bar.sizeDelta = {200, 20};
  bar.transform().SetLocalScale({0.5f, 1, 1});
  // The pivot is the left end at x = -100. Half of 200 units is drawn from there, so the right end
  // comes to 0 and the left does not move.
  ExpectRect(bar.canvasRect(), {{-100, -10}, {0, 10}}, "a half-full bar keeps its left end");

  RectTransform& needle = Add("needle");
  needle.pivot = {0.5f, 0};
  needle.sizeDelta = {10, 100};
  needle.transform().SetLocalEulerAngles({0, 0, -90});
  ExpectRect(needle.canvasRect(), {{0, -5}, {100, 5}}, "turned a quarter clockwise, pointing right");
  EXPECT_TRUE(needle.ContainsCanvasPoint({90, 0}));
  // Unrotated, the needle would reach up to (0, 100) and contain this point. The hit test must
  // follow the rotation.
  EXPECT_FALSE(needle.ContainsCanvasPoint({0, 90}));

  RectTransform& tip = Add("tip", &needle.gameObject());
  tip.anchorMin = tip.anchorMax = {0.5f, 1};
  tip.sizeDelta = {4, 4};
  // The tip sits on the needle's top edge, 100 units from the pivot, and the quarter turn carries
  // that to (100, 0).
  EXPECT_NEAR(tip.canvasRect().center().x, 100, 1e-3f) << "children turn with their parent";
  EXPECT_NEAR(tip.canvasRect().center().y, 0, 1e-3f);
}

TEST_F(RectTest, CornerAnchoredButtonsStayInTheirCornerOnAWiderWindow) {
  RectTransform& pedal = Add("pedal");
  pedal.anchorMin = pedal.anchorMax = {1, 0};
  pedal.pivot = {1, 0};
  pedal.anchoredPosition = {-20, 20};
  pedal.sizeDelta = {150, 150};
  engine::Input::Of(tw.world()).Feed(engine::InputEvent::Resize(2560, 1080));
  // The resize is an input event, so a frame runs before the canvas is asked for its new size.
  tw.Frames(1);
  engine::Canvas& c = *canvas->GetComponent<engine::Canvas>();
  Rect whole = c.rect();
  // The window's ratio is 2560 / 1080, about 2.37, against 1.78 for the reference canvas.
  EXPECT_GT(whole.width() / whole.height(), 2.3f) << "the canvas widens with the window";
  Rect r = pedal.canvasRect();
  EXPECT_NEAR(r.max.x, whole.max.x - 20, 1e-3f);
  EXPECT_NEAR(r.min.y, whole.min.y + 20, 1e-3f);
  // Its lower-right corner lands 20 units in from the window's corner, in pixels too.
  Vec2 px = c.CanvasToScreen({r.max.x, r.min.y});
  EXPECT_NEAR(px.x, 2560 - 20 * c.scale(), 1e-2f);
  // Canvas margins become pixels when multiplied by the scale. Pixels count downwards, so the
  // distance from the bottom is taken off the full height.
  EXPECT_NEAR(px.y, 1080 - 20 * c.scale(), 1e-2f);
}

// A match of 0 fits the reference width and 1 the reference height: 1280 × 1024 at 0 keeps 1280
// across and grows to 1024 high, while 1440 × 720 at 1 keeps 720 high and grows to 1440 across. In
// the two rows at 0.5 both ratios agree.
struct Screen {
  Vec2 pixels;
  float match;
  Vec2 canvasSize;
};

TEST(CanvasSpace, ScalesToTheWindowAndMapsPixelsBothWays) {
  const Screen screens[] = {
      {{1280, 720}, 0.5f, {1280, 720}},
      {{2560, 1440}, 0.5f, {1280, 720}},
      {{1440, 720}, 1.0f, {1440, 720}},
      {{1280, 1024}, 0.0f, {1280, 1024}},
  };
  for (const Screen& s : screens) {
    Vec2 size = engine::CanvasSpace::Size(s.pixels, s.match);
    EXPECT_NEAR(size.x, s.canvasSize.x, 1e-2f) << s.pixels.x << "x" << s.pixels.y;
    EXPECT_NEAR(size.y, s.canvasSize.y, 1e-2f) << s.pixels.x << "x" << s.pixels.y;
    Vec2 topLeft = engine::CanvasSpace::FromPixels({0, 0}, s.pixels, s.match);
    EXPECT_NEAR(topLeft.x, -size.x / 2, 1e-2f);
    EXPECT_NEAR(topLeft.y, size.y / 2, 1e-2f) << "pixels grow down, canvas units up";
    // Mapping the corner back must give pixel (0, 0) again, which needs the same screen size and
    // match in both directions.
    Vec2 back = engine::CanvasSpace::ToPixels(topLeft, s.pixels, s.match);
    EXPECT_NEAR(back.x, 0, 1e-2f);
    EXPECT_NEAR(back.y, 0, 1e-2f);
  }
}

}  // namespace
}  // namespace ui_rect_transform_test
