/*
 * Checks how a camera maps world points to the viewport, to pixels and back to rays, which camera
 * counts as the main one, and what its frustum keeps. A test builds cameras in its own world
 * through the fixture, sets their public fields, and then queries the camera or the static lookups
 * over that world. The screen is static state shared by the tests, so its backend is cleared on
 * both sides of each one. Tests that depend on screen size set a resolution first, while others
 * fix the aspect themselves. Tables of cases drive the viewport and main camera tests.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/screen.h"
#include "support/test_world.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetBackend(nullptr); }
  void TearDown() override { Screen::SetBackend(nullptr); }

  // The world owns the camera, so the reference is good only until its object is destroyed. Angles
  // are in degrees, and names may repeat.
  Camera& MakeCamera(const char* name, Vec3 position = {}, Vec3 euler = {}) {
    GameObject* o = world->CreateObject(name);
    o->transform().SetPosition(position);
    o->transform().SetEulerAngles(euler);
    return *o->AddComponent<Camera>();
  }

  limo::testing::TestWorld world;
};

struct ViewportCase {
  // GoogleTest finds this friend by argument-dependent lookup and prints the label in failures
  // instead of the raw bytes of the struct.
  friend void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.what; }
  const char* what;
  Vec3 cameraEuler;
  Vec3 point;
  Vec3 expected;  // viewport x, y and distance in front
};

class CameraProjectionTest : public CameraTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(CameraProjectionTest, PlacesWorldPointsInTheViewport) {
  Camera& camera = MakeCamera("Eye", {0, 0, 0}, GetParam().cameraEuler);
  camera.fieldOfView = 90;
  camera.aspect = 2;
  // With yaw 90 the camera faces +X, so the point (10, 0, 10) is 10 m ahead and 10 m to the left.
  // The view is 40 m wide there, which gives x = 0.5 - 10/40 = 0.25.
  Vec3 v = camera.WorldToViewportPoint(GetParam().point);
  EXPECT_NEAR(v.x, GetParam().expected.x, 1e-4f) << GetParam().what;
  EXPECT_NEAR(v.y, GetParam().expected.y, 1e-4f) << GetParam().what;
  EXPECT_NEAR(v.z, GetParam().expected.z, 1e-4f) << GetParam().what;
}

// With 90 degrees of vertical view and aspect 2, at 10 m the view spans 40 m across and
// 20 m up and down.
INSTANTIATE_TEST_SUITE_P(
    Points, CameraProjectionTest,
    ::testing::Values(ViewportCase{"straight ahead", {}, {0, 0, 10}, {0.5f, 0.5f, 10}},
                      ViewportCase{"+X is to the right", {}, {10, 0, 10}, {0.75f, 0.5f, 10}},
                      ViewportCase{"+Y is up", {}, {0, 10, 10}, {0.5f, 1.0f, 10}},
                      ViewportCase{"left edge", {}, {-20, 0, 10}, {0.0f, 0.5f, 10}},
                      ViewportCase{"turned to face +X", {0, 90, 0}, {10, 0, 0}, {0.5f, 0.5f, 10}},
                      ViewportCase{"turned, +Z is now on the left", {0, 90, 0}, {10, 0, 10}, {0.25f, 0.5f, 10}},
                      ViewportCase{"pitched down 90, the ground is ahead", {90, 0, 0}, {0, -10, 0}, {0.5f, 0.5f, 10}}),
    [](const auto& testCase) { return std::to_string(testCase.index); });

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDistance) {
  Camera& camera = MakeCamera("Eye");
  EXPECT_LT(camera.WorldToViewportPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, AspectFollowsTheScreenAndTheViewportUnlessSet) {
  Camera& camera = MakeCamera("Eye");
  Screen::SetResolution(1000, 500, false);
  EXPECT_FLOAT_EQ(camera.EffectiveAspect(), 2.0f);
  // Half of the 1000 pixel width over the full 500 pixel height gives 500/500 = 1.
  camera.rect.width = 0.5f;
  EXPECT_FLOAT_EQ(camera.EffectiveAspect(), 1.0f);
  camera.aspect = 0.75f;
  EXPECT_FLOAT_EQ(camera.EffectiveAspect(), 0.75f);
  // In a perspective matrix element (1,1) over (0,0) is the aspect. Getting 0.75 back shows that
  // the camera's own aspect wins over the 3.0 passed in.
  EXPECT_FLOAT_EQ(camera.ProjectionMatrixFor(3.0f)(1, 1) / camera.ProjectionMatrixFor(3.0f)(0, 0), 0.75f);
}

TEST_F(CameraTest, ScreenPointsAreInPixelsOfTheViewportFromTheBottomLeft) {
  Screen::SetResolution(800, 600, false);
  Camera& camera = MakeCamera("Eye");
  // The rect is in fractions of the screen: x runs from 400 to 800 and y from 0 to 300. A point
  // straight ahead lands in the middle of that, at (600, 150).
  camera.rect = {0.5f, 0.0f, 0.5f, 0.5f};
  Vec3 p = camera.WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(p.x, 600.0f, 1e-3f);
  EXPECT_NEAR(p.y, 150.0f, 1e-3f);
}

TEST_F(CameraTest, TheRayThroughAScreenPointPassesThroughWhatIsDrawnThere) {
  Screen::SetResolution(800, 600, false);
  for (bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
    Camera& camera = MakeCamera("Eye", {1, 2, -3}, {10, 30, 0});
    camera.orthographic = orthographic;
    camera.orthographicSize = 6;
    camera.rect = {0.25f, 0.1f, 0.5f, 0.8f};
    for (Vec3 target : {Vec3{4, 3, 12}, Vec3{-2, 0, 8}, Vec3{6, 5, 30}}) {
      const Vec3 screen = camera.WorldToScreenPoint(target);
      const Camera::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
      EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-5f);
      // The point of the ray nearest to the target. The dot product is a distance along the ray
      // only because the direction has unit length, hence the check before it. Nothing here
      // assumes that the ray starts at the camera's position, so the same test serves both
      // projections.
      const Vec3 along = ray.origin + ray.direction * Dot(target - ray.origin, ray.direction);
      EXPECT_NEAR(Distance(along, target), 0.0f, 1e-3f);
    }
  }
}

TEST_F(CameraTest, OrthographicViewsSpanTheirSizeAtAnyDistance) {
  Camera& camera = MakeCamera("Map", {0, 0, 0});
  camera.orthographic = true;
  camera.orthographicSize = 5;
  camera.aspect = 2;
  for (float distance : {2.0f, 50.0f}) {
    // The size is half the height, so the view reaches 5 up and 5 · 2 = 10 to the right. The point
    // is therefore the top right corner (1, 1) at both distances.
    Vec3 v = camera.WorldToViewportPoint({10, 5, distance});
    EXPECT_NEAR(v.x, 1.0f, 1e-4f);
    EXPECT_NEAR(v.y, 1.0f, 1e-4f);
  }
}

struct MainCameraCase {
  friend void PrintTo(const MainCameraCase& c, std::ostream* os) { *os << c.what; }
  const char* what;
  // Three cameras: tagged MainCamera?, enabled?, active?
  bool tagged[3];
  // Enabled belongs to the component and active to its object; losing either one rules a camera
  // out.
  bool enabled[3];
  bool active[3];
  int expected;  // index, or -1 for none
};

class MainCameraTest : public CameraTest, public ::testing::WithParamInterface<MainCameraCase> {};

TEST_P(MainCameraTest, IsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  const MainCameraCase& c = GetParam();
  Camera* cameras[3];
  // Cameras are made in index order, so "first" in the cases means first created.
  for (int i = 0; i < 3; ++i) {
    cameras[i] = &MakeCamera("Cam");
    if (c.tagged[i]) cameras[i]->gameObject().tag = "MainCamera";
    cameras[i]->SetEnabled(c.enabled[i]);
    cameras[i]->gameObject().SetActive(c.active[i]);
  }
  Camera* expected = c.expected < 0 ? nullptr : cameras[c.expected];
  EXPECT_EQ(Camera::main(world.world()), expected) << c.what;
}

// In the disabled case camera 1 is usable and older than camera 2, yet 2 is expected because a tag
// beats order. In the inactive case no usable camera has the tag, so the choice falls back to the
// first usable one, 1.
INSTANTIATE_TEST_SUITE_P(
    Choices, MainCameraTest,
    ::testing::Values(
        MainCameraCase{"no tags: the first", {false, false, false}, {true, true, true}, {true, true, true}, 0},
        MainCameraCase{"a tagged one wins", {false, true, false}, {true, true, true}, {true, true, true}, 1},
        MainCameraCase{"the first tagged one", {false, true, true}, {true, true, true}, {true, true, true}, 1},
        MainCameraCase{"a disabled tagged one is passed over", {true, false, true}, {false, true, true},
                       {true, true, true}, 2},
        MainCameraCase{"an inactive tagged one is passed over", {true, false, false}, {true, true, true},
                       {false, true, true}, 1},
        MainCameraCase{"none enabled", {true, true, true}, {false, false, false}, {true, true, true}, -1}),
    [](const auto& testCase) { return std::to_string(testCase.index); });

TEST_F(CameraTest, MainCameraIsForgottenWhenDestroyed) {
  Camera& a = MakeCamera("A");
  Camera& b = MakeCamera("B");
  a.gameObject().tag = "MainCamera";
  // Asking once before the destruction makes sure that an answer remembered from here would show
  // up as a stale pointer below.
  EXPECT_EQ(Camera::main(world.world()), &a);
  world->Destroy(&a.gameObject());
  // A frame passes before the next query, so nothing is claimed about the answer within the frame
  // of the destruction. The reference a must not be used from here on.
  world.Frames(1);
  EXPECT_EQ(Camera::main(world.world()), &b);
}

TEST_F(CameraTest, CamerasDrawInOrderOfDepthThenLoad) {
  Camera& overlay = MakeCamera("Overlay");
  overlay.depth = 5;
  Camera& first = MakeCamera("First");
  Camera& second = MakeCamera("Second");
  Camera& off = MakeCamera("Off");
  off.SetEnabled(false);
  // The overlay is created first but has the greatest depth, so it must come last. The equal
  // depths of the other two leave creation order to decide, and the disabled camera is left out.
  first.depth = second.depth = -1;
  EXPECT_EQ(Camera::AllCameras(world.world()), (std::vector<Camera*>{&first, &second, &overlay}));
}

TEST_F(CameraTest, FrustumKeepsWhatTheCameraSeesAndDropsTheRest) {
  Camera& camera = MakeCamera("Eye", {0, 0, 0});
  camera.fieldOfView = 60;
  camera.aspect = 1;
  camera.farClipPlane = 100;
  Frustum f = Frustum::FromMatrix(camera.ViewProjectionMatrix());
  EXPECT_TRUE(f.IntersectsSphere({0, 0, 10}, 0.5f));
  EXPECT_FALSE(f.IntersectsSphere({0, 0, -10}, 0.5f));
  EXPECT_FALSE(f.IntersectsSphere({0, 0, 150}, 1.0f));
  // The side plane at 10 m is tan(30°)·10 ≈ 5.77 m out: a sphere reaching over it counts.
  EXPECT_FALSE(f.IntersectsSphere({8, 0, 10}, 1.0f));
  // The centre is 8·cos 30° - 10·sin 30° ≈ 1.93 m outside the slanted side plane. A radius of 1
  // falls short of it and 2.5 reaches over.
  EXPECT_TRUE(f.IntersectsSphere({8, 0, 10}, 2.5f));
  // At 20 m the view is only about 11.5 m to each side, so all corners of this box lie outside
  // although its middle crosses the view. A test of corners alone would drop it.
  EXPECT_TRUE(f.IntersectsBox({-100, -1, 20}, {100, 1, 21}));
  EXPECT_FALSE(f.IntersectsBox({-100, -1, -21}, {100, 1, -20}));
}

}  // namespace
}  // namespace engine
