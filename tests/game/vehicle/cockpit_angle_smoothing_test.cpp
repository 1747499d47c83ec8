/*
 * Checks three helpers that ease angles and rotations: DeltaAngle gives the signed shorter turn in
 * degrees, SmoothDampAngle moves an angle one frame nearer its target, and Nlerp blends two
 * quaternions. SmoothDampAngle keeps its state in the velocity passed by reference, so a caller
 * must hand back the same variable each frame.
 */
#include "game/vehicle/angle_smoothing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace limo {
namespace {

TEST(CockpitAngleSmoothing, DeltaAngleTakesTheShorterWayAround) {
  struct Case {
    float current, target, delta;
  };
  // From 350 to 10 is +20, not -340. From -90 to 630 is 720, two whole turns, so nothing is left.
  // An exact half turn comes out as +180.
  const Case cases[] = {
      {10, 30, 20}, {30, 10, -20}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {-90, 630, 0}, {720, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.delta, 1e-3f);
  }
}

TEST(CockpitAngleSmoothing, SmoothingCrossesZeroTowardsANearTargetAndSettlesWithoutOvershoot) {
  float angle = 350.0f;
  float velocity = 0.0f;
  float previous = angle;
  for (int frame = 0; frame < 300; ++frame) {
    // The result is not wrapped into 0 to 360: the target 10 is approached as 370, which is why
    // the limits below use 370.
    angle = SmoothDampAngle(angle, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
    ASSERT_GE(angle, previous) << "moves the short way, up through 360, at frame " << frame;
    ASSERT_LE(angle, 370.0f + 1e-3f) << "never passes the target, at frame " << frame;
    previous = angle;
  }
  EXPECT_NEAR(angle, 370.0f, 0.01f);
  EXPECT_NEAR(velocity, 0.0f, 0.01f);
}

TEST(CockpitAngleSmoothing, TheSmoothingTimeSetsHowFarOneSecondGets) {
  struct Case {
    float smoothTime;
    float minShare, maxShare;  // of a 90 degree turn, after one second at 60 frames
  };
  // With a smoothing time of 0.3 s, for example, the angle must lie between 85.5 and 89.91 degrees
  // after one second.
  const Case cases[] = {{0.1f, 0.99f, 1.0f}, {0.3f, 0.95f, 0.999f}, {1.0f, 0.5f, 0.7f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.smoothTime);
    float angle = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 60; ++frame) angle = SmoothDampAngle(angle, 90.0f, velocity, c.smoothTime, 1.0f / 60.0f);
    EXPECT_GE(angle / 90.0f, c.minShare);
    EXPECT_LE(angle / 90.0f, c.maxShare);
  }
}

TEST(CockpitAngleSmoothing, APausedFrameChangesNothing) {
  float velocity = 42.0f;
  // With no time elapsed, both the angle and the stored velocity must come back exactly, so motion
  // resumes unchanged after a pause.
  EXPECT_EQ(SmoothDampAngle(12.0f, 80.0f, velocity, 0.3f, 0.0f), 12.0f);
  EXPECT_EQ(velocity, 42.0f);
  EXPECT_FALSE(std::isnan(SmoothDampAngle(12.0f, 80.0f, velocity, 0.0f, 1.0f / 60.0f)));
}

TEST(CockpitAngleSmoothing, NlerpBlendsTheShorterWayAndStaysUnit) {
  const engine::Quat a = engine::Quat::Euler(0, 10, 0);
  const engine::Quat b = engine::Quat::Euler(0, 50, 0);
  // Its dot product with a is negative, so a plain component blend would take the long way round;
  // Nlerp must allow for the sign.
  const engine::Quat flipped{-b.x, -b.y, -b.z, -b.w};  // the same rotation as b
  for (engine::Quat target : {b, flipped}) {
    const engine::Quat half = Nlerp(a, target, 0.5f);
    EXPECT_NEAR(engine::Angle(half, engine::Quat::Euler(0, 30, 0)), 0.0f, 0.1f);
    EXPECT_NEAR(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w, 1.0f, 1e-5f);
  }
  // A blend factor above 1 is held at 1, so the result stops at b.
  EXPECT_NEAR(engine::Angle(Nlerp(a, b, 3.0f), b), 0.0f, 0.1f);
}

}  // namespace
}  // namespace limo
