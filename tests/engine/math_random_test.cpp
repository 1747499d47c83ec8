// Placement maths and the seeded random numbers.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace {

using engine::Quat;
using engine::Vec3;

// The direction is compared component by component, so the expected vector has to be of unit
// length.
struct EulerCase {
  Vec3 degrees;
  Vec3 forward;  // where +Z points afterwards
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

// Several sets of angles can describe one rotation, above all at a pitch of 90, so the round trip
// compares the two rotations by the angle between them and not the angles themselves.
TEST_P(EulerTest, RotatesForwardAndRoundTrips) {
  const EulerCase& c = GetParam();
  Quat q = Quat::Euler(c.degrees);
  Vec3 f = q * Vec3::Forward();
  EXPECT_NEAR(f.x, c.forward.x, 1e-5);
  EXPECT_NEAR(f.y, c.forward.y, 1e-5);
  EXPECT_NEAR(f.z, c.forward.z, 1e-5);
  Quat back = Quat::Euler(q.EulerAngles());
  EXPECT_NEAR(engine::Angle(q, back), 0, 0.05);
}

// In the last case a pitch of 30 gives y = -sin 30 = -0.5 and leaves cos 30 = 0.866 level; a yaw
// of 45 splits that into 0.866 × 0.7071 = 0.61237 on X and Z. The roll turns about Z first, so it
// leaves +Z alone.
INSTANTIATE_TEST_SUITE_P(Angles, EulerTest,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}}, EulerCase{{0, 90, 0}, {1, 0, 0}},
                                           EulerCase{{0, -90, 0}, {-1, 0, 0}}, EulerCase{{90, 0, 0}, {0, -1, 0}},
                                           EulerCase{{0, 0, 90}, {0, 0, 1}},
                                           EulerCase{{30, 45, 10}, {0.61237f, -0.5f, 0.61237f}}));

TEST(MathTest, RollThenPitchThenYaw) {
  // Roll 90 turns +X to +Y; pitch then yaw must not see it as the first rotation.
  Quat q = Quat::Euler(0, 90, 90);
  // Yaw about Y leaves +Y where it is, so y stays 1. With yaw first, +X would go to -Z, which the
  // roll does not move, and y would be 0.
  Vec3 right = q * Vec3::Right();
  EXPECT_NEAR(right.y, 1, 1e-5);
}

TEST(MathTest, LookRotationFacesTheTarget) {
  Vec3 dir = Vec3{3, 1, -2}.Normalized();
  Vec3 f = Quat::LookRotation(dir) * Vec3::Forward();
  EXPECT_NEAR(engine::Dot(f, dir), 1, 1e-5);
  Vec3 up = Quat::LookRotation(Vec3::Up()) * Vec3::Forward();
  EXPECT_NEAR(up.y, 1, 1e-5) << "looking straight up still gives a rotation";
}

TEST(RandomTest, WholeNumbersCoverBothBoundsUniformly) {
  engine::Random r(42);
  std::map<int, int> counts;
  // A fair draw gives each value about 10000 times with a standard deviation near 82, so the
  // margin of 500 below is wide, and the fixed seed makes the counts repeatable.
  for (int i = 0; i < 30000; ++i) counts[r.Range(1, 3)]++;
  ASSERT_EQ(counts.size(), 3u);
  for (auto [value, n] : counts) {
    EXPECT_GE(value, 1);
    EXPECT_LE(value, 3);
    EXPECT_NEAR(n, 10000, 500);
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  int swapped = r.Range(9, 7);
  EXPECT_TRUE(swapped >= 7 && swapped <= 9);
}

TEST(RandomTest, ASeedMakesTheSequenceRepeatable) {
  engine::Random a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int x = a.Range(0, 1000000);
    EXPECT_EQ(x, b.Range(0, 1000000));
    differs |= x != c.Range(0, 1000000);
    // All three generators draw a float as well, so they stay at the same place in their sequences
    // for the next whole number.
    float f = a.Value();
    b.Value();
    c.Value();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
