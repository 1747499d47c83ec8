/*
 * Runs the cockpit camera in a small scene and checks where it stands, where it looks and how wide
 * it sees. The view number chooses between the chase view (0) and the vehicle's fixed points (from
 * 1), while isEndingPoint replaces both with an orbit. The chase stands 5 m from a pivot 1 m above
 * the vehicle, or nearer when a collider on a masked layer is in the way. The camera moves only as
 * frames run, so tests change state, advance the scene and then read the transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "tests/game/vehicle/cockpit_scene.h"

namespace limo {
namespace {

using testing::CockpitScene;

// The heading of one point from another, measured from +Z towards +X and ignoring height: a point
// straight along +X gives 90.
float HorizontalAngle(engine::Vec3 from, engine::Vec3 to) {
  return std::atan2(to.x - from.x, to.z - from.z) * engine::kRadToDeg;
}

TEST(CockpitCamera, StartFindsTheVehicleAndItsFixedPoints) {
  CockpitScene scene({.fixedPoints = 2});
  EXPECT_EQ(scene.cockpit->target.get(), scene.vehicle);
  EXPECT_EQ(scene.cockpit->carScript.get(), scene.car);
  EXPECT_EQ(scene.cockpit->myRigidbody.get(), scene.body);
  ASSERT_EQ(scene.cockpit->cameraSwitchView.size(), 2u);
  // The list counts from 0 while view numbers count from 1, so view 2 uses entry 1.
  EXPECT_EQ(scene.cockpit->cameraSwitchView[1].get(), scene.car->cameraPoints[1].get());
}

TEST(CockpitCamera, ViewsCycleThroughTheFixedPointsAndBackToTheChase) {
  CockpitScene scene({.fixedPoints = 2});
  const engine::Vec3 point1 = scene.car->cameraPoints[0]->transform().position();
  const engine::Vec3 point2 = scene.car->cameraPoints[1]->transform().position();
  // The button and the C key advance the view alike.
  scene.cockpit->CameraSwitch();
  scene.w.Frames(1);
  EXPECT_EQ(scene.cockpit->Switch, 1);
  EXPECT_EQ(scene.cameraObject->transform().position(), point1);
  scene.Tap(engine::Key::C);
  EXPECT_EQ(scene.cockpit->Switch, 2);
  EXPECT_EQ(scene.cameraObject->transform().position(), point2);
  scene.cockpit->CameraSwitch();
  scene.w.Frames(1);
  EXPECT_EQ(scene.cockpit->Switch, 0);
  // After the last fixed point the view number wraps to 0, and the camera is back at the chase
  // distance of 5 from the pivot at (0, 1, 0).
  EXPECT_NEAR(engine::Distance(scene.cameraObject->transform().position(), {0, 1, 0}), 5.0f, 1e-3f);
}

TEST(CockpitCamera, WithoutFixedPointsTheCameraStaysInChase) {
  CockpitScene scene;
  scene.cockpit->CameraSwitch();
  scene.Tap(engine::Key::C);
  // With no fixed points the cycle has only view 0, so each advance wraps straight back to it.
  EXPECT_EQ(scene.cockpit->Switch, 0);
}

TEST(CockpitCamera, AFixedViewSnapsInPlaceAndTurnsSmoothly) {
  CockpitScene scene({.fixedPoints = 1});
  const engine::Quat start = scene.cameraObject->transform().rotation();
  const engine::Quat goal = scene.car->cameraPoints[0]->transform().rotation();
  scene.cockpit->CameraSwitch();
  scene.w.Frames(1);
  // The angle still to turn after one frame: more than half a degree proves that the rotation did
  // not snap, and less than the full angle proves that it started.
  const float left = engine::Angle(scene.cameraObject->transform().rotation(), goal);
  EXPECT_GT(left, 0.5f);
  EXPECT_LT(left, engine::Angle(start, goal));
  scene.w.Seconds(3.0f);
  EXPECT_LT(engine::Angle(scene.cameraObject->transform().rotation(), goal), 0.1f);
}

TEST(CockpitCamera, AViewNumberPastTheFixedPointsFallsBackToTheChase) {
  CockpitScene scene({.fixedPoints = 2});
  // Set directly, not through CameraSwitch, so it skips the wrap there. The next frame must notice
  // the bad number, log it and go back to 0.
  scene.cockpit->Switch = 5;
  scene.w.Frames(1);
  EXPECT_EQ(scene.cockpit->Switch, 0);
  EXPECT_TRUE(scene.w.log().Contains("no fixed camera point 5"));
}

TEST(CockpitCamera, TheChaseSettlesBehindAndAboveTheVehicle) {
  CockpitScene scene;
  scene.vehicle->transform().SetPosition({10.0f, 0.0f, -4.0f});
  scene.vehicle->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  scene.w.Seconds(4.0f);
  const engine::Vec3 angles = scene.cameraObject->transform().eulerAngles();
  EXPECT_NEAR(angles.x, 20.0f, 0.05f);
  EXPECT_NEAR(angles.y, 90.0f, 0.05f);
  // Roll just below zero may read as nearly 360; this maps it back, so 359.99 becomes -0.01.
  EXPECT_NEAR(std::fmod(angles.z + 180.0f, 360.0f) - 180.0f, 0.0f, 0.05f);
  // The pivot plus 5 m backwards along the view direction. Facing +X and pitched 20 degrees down,
  // that is about (5.30, 2.71, -4).
  const engine::Vec3 expected =
      engine::Vec3{10.0f, 1.0f, -4.0f} + engine::Quat::Euler(20.0f, 90.0f, 0.0f) * engine::Vec3{0, 0, -5.0f};
  EXPECT_LT(engine::Distance(scene.cameraObject->transform().position(), expected), 0.01f);
}

TEST(CockpitCamera, TheChaseTurnsTheShortWayRoundWhenTheVehicleCrossesNorth) {
  CockpitScene scene;
  scene.vehicle->transform().SetEulerAngles({0.0f, 350.0f, 0.0f});
  scene.w.Seconds(3.0f);
  scene.vehicle->transform().SetEulerAngles({0.0f, 10.0f, 0.0f});
  float worst = 0.0f;
  for (int frame = 0; frame < 120; ++frame) {
    scene.w.Frames(1);
    const float yaw = scene.cameraObject->transform().eulerAngles().y;
    // Maps the yaw to -180..180 and keeps its greatest distance from north. The short way from 350
    // to 10 stays within 10 degrees; the long way would reach 180.
    worst = std::max(worst, std::abs(std::fmod(yaw + 180.0f, 360.0f) - 180.0f));
  }
  EXPECT_LE(worst, 10.5f) << "the camera never swings round through 180";
}

TEST(CockpitCamera, FieldOfViewWidensWithSpeed) {
  struct Case {
    float speed, fov;
  };
  CockpitScene scene;
  // From 60 degrees the view gains one degree per 10 units of speed, so 150 gives 75, and it stops
  // at 90. In reverse, -100 gives 52, not the 50 that slope would yield.
  for (const Case& c : {Case{0, 60}, Case{150, 75}, Case{300, 90}, Case{450, 90}, Case{-100, 52}}) {
    SCOPED_TRACE(c.speed);
    scene.car->speed = c.speed;
    scene.w.Frames(1);
    EXPECT_FLOAT_EQ(scene.camera->fieldOfView, c.fov);
  }
}

class CockpitLineOfSight : public ::testing::Test {
 protected:
  static constexpr int kBuildings = 8;

  CockpitLineOfSight() {
    // A wall 3 m behind the pivot of a vehicle facing +Z: its near face is 2.75 m away.
    wall = scene.w->CreateObject("Wall");
    wall->layer = kBuildings;
    wall->transform().SetPosition({0.0f, 1.0f, -3.0f});
    wall->AddComponent<engine::BoxCollider>()->size = {10.0f, 10.0f, 0.5f};
  }

  CockpitScene scene;
  engine::GameObject* wall;
};

TEST_F(CockpitLineOfSight, OnlyLayersInTheMaskPullTheCameraIn) {
  struct Case {
    const char* name;
    int mask;
    float distance;
  };
  const Case cases[] = {
      {"empty mask", 0, 5.0f},
      {"the wall's layer", 1 << kBuildings, 2.75f},
      {"another layer", 1 << 9, 5.0f},
      {"every layer", engine::kAllLayers, 2.75f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene.cockpit->lineOfSightMask = c.mask;
    // Called directly with the pivot and a backward direction, so no frame is needed. It returns
    // the distance the camera may take: the full 5 if nothing in the mask is hit.
    EXPECT_NEAR(scene.cockpit->AdjustLineOfSight({0, 1, 0}, {0, 0, -1}), c.distance, 1e-3f);
  }
}

TEST_F(CockpitLineOfSight, TheChaseCameraStandsInFrontOfTheWall) {
  // A level camera looks straight at the wall, so the expected distance is exactly 2.75; at a
  // pitch of 20 degrees the slanted line would meet it at about 2.93.
  scene.cockpit->Angle = 0.0f;
  scene.cockpit->lineOfSightMask = 1 << kBuildings;
  scene.w.Seconds(3.0f);
  EXPECT_NEAR(engine::Distance(scene.cameraObject->transform().position(), {0, 1, 0}), 2.75f, 0.01f);
  wall->SetActive(false);
  // Once the wall is inactive, the camera must be back at full distance within two frames.
  scene.w.Frames(2);
  EXPECT_NEAR(engine::Distance(scene.cameraObject->transform().position(), {0, 1, 0}), 5.0f, 0.01f);
}

TEST_F(CockpitLineOfSight, AWallBeyondTheChaseDistanceIsIgnored) {
  // The near face is now 7.75 m from the pivot, past the 5 m chase distance.
  wall->transform().SetPosition({0.0f, 1.0f, -8.0f});
  scene.cockpit->lineOfSightMask = 1 << kBuildings;
  EXPECT_FLOAT_EQ(scene.cockpit->AdjustLineOfSight({0, 1, 0}, {0, 0, -1}), 5.0f);
}

TEST(CockpitOrbit, TheCameraCirclesTheVehicleFromWhereItWas) {
  CockpitScene scene;
  scene.vehicle->transform().SetPosition({3.0f, 0.0f, 2.0f});
  // Lets the chase settle first, so the orbit starts from a camera at rest.
  scene.w.Seconds(3.0f);
  const engine::Vec3 centre = scene.vehicle->transform().position();
  const engine::Vec3 before = scene.cameraObject->transform().position();
  const float yawBefore = scene.cameraObject->transform().eulerAngles().y;
  scene.cockpit->isEndingPoint = true;
  scene.w.Frames(1);
  EXPECT_LT(engine::Distance(scene.cameraObject->transform().position(), before), 0.1f) << "no jump";
  // With the frame above this makes 60 frames, one second, in which the orbit turns 20 degrees.
  scene.w.Frames(59);
  const engine::Vec3 after = scene.cameraObject->transform().position();
  const float turned = HorizontalAngle(centre, after) - HorizontalAngle(centre, before);
  // Brings the difference of two headings into -180..180, so a raw -340 counts as 20. Height and
  // distance must stay as they were.
  EXPECT_NEAR(std::fmod(turned + 540.0f, 360.0f) - 180.0f, 20.0f, 0.01f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  EXPECT_NEAR(engine::Distance(after, centre), engine::Distance(before, centre), 1e-3f);
  const float yawTurned = scene.cameraObject->transform().eulerAngles().y - yawBefore;
  EXPECT_NEAR(std::fmod(yawTurned + 540.0f, 360.0f) - 180.0f, 20.0f, 0.01f) << "keeps facing the vehicle";
}

TEST(CockpitOrbit, FieldOfViewEasesTowards45UnlessItIsExactly30) {
  struct Case {
    float start;
    float afterOneSecond;  // (11/12)^60 = 0.005406 of the gap is left
  };
  // Each frame closes a twelfth of the gap to 45, so after 60 frames 60 has come down to about
  // 45.08 and 20 has risen to about 44.86. A value of exactly 30 is left alone.
  for (const Case& c : {Case{60.0f, 45.0f + 15.0f * 0.005406f}, Case{30.0f, 30.0f}, Case{20.0f, 45.0f - 25.0f * 0.005406f}}) {
    SCOPED_TRACE(c.start);
    CockpitScene scene;
    scene.camera->fieldOfView = c.start;
    scene.cockpit->isEndingPoint = true;
    scene.w.Frames(60);
    EXPECT_NEAR(scene.camera->fieldOfView, c.afterOneSecond, 1e-3f);
  }
}

TEST(CockpitOrbit, TheOrbitHoldsAtTimeScaleZero) {
  CockpitScene scene;
  scene.cockpit->isEndingPoint = true;
  // The orbit gets under way first, so the position compared below is one it has already taken up.
  scene.w.Frames(2);
  const engine::Vec3 at = scene.cameraObject->transform().position();
  scene.w->time().timeScale = 0.0f;
  scene.w.Frames(30);
  EXPECT_EQ(scene.cameraObject->transform().position(), at);
}

}  // namespace
}  // namespace limo
