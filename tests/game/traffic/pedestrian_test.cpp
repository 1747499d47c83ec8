// A pedestrian walks its loop of corners while its animator runs, waits at each corner
// and walks on to the next, and stands still while the animator is off.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/animator.h"
#include "game/traffic/pedestrian.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using limo::Pedestrian;

class PedestrianTest : public ::testing::Test {
 protected:
  PedestrianTest() {
    walker = w->CreateObject("Male 1");
    walker->transform().SetPosition({0, 0.15f, 0});
    animator = walker->AddComponent<engine::Animator>();
    animator->controllerName = "Civilian";
    left = w->CreateObject("Leg Left", walker);
    right = w->CreateObject("Leg Right", walker);
    pedestrian = walker->AddComponent<Pedestrian>();
    // A 10 m square, walked from its first corner's neighbour side.
    pedestrian->route = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    pedestrian->nextCorner = 1;
    pedestrian->speed = 2;
    pedestrian->waitAtCorner = 3;
    pedestrian->legLeft = left;
    pedestrian->legRight = right;
  }

  Vec3 At() const { return walker->transform().position(); }

  limo::testing::TestWorld w;
  GameObject* walker;
  GameObject* left;
  GameObject* right;
  engine::Animator* animator;
  Pedestrian* pedestrian;
};

TEST_F(PedestrianTest, WalksToTheCornerWaitsThereAndTurnsToTheNext) {
  w.Seconds(2.5f);
  // 2 m/s along the first side, at its own height, facing the way it walks.
  limo::testing::ExpectNear(At(), Vec3{5, 0.15f, 0}, 0.1f);
  EXPECT_NEAR(walker->transform().eulerAngles().y, 90, 0.5f);
  EXPECT_TRUE(animator->GetBool(Pedestrian::kWalking));
  EXPECT_NE(left->transform().localPosition().z, 0) << "legs swing while walking";
  EXPECT_NEAR(left->transform().localPosition().z, -right->transform().localPosition().z, 1e-4f);

  w.Seconds(3.0f);  // reaches the corner at 5 s and waits there
  limo::testing::ExpectNear(At(), Vec3{10, 0.15f, 0}, 1e-3f);
  EXPECT_TRUE(pedestrian->waiting());
  EXPECT_FALSE(animator->GetBool(Pedestrian::kWalking));
  EXPECT_EQ(left->transform().localPosition().z, 0) << "standing, feet together";

  w.Seconds(3.0f);  // 2.5 s of waiting left, then a metre on towards the third corner
  EXPECT_FALSE(pedestrian->waiting());
  limo::testing::ExpectNear(At(), Vec3{10, 0.15f, 1}, 0.1f);

  // Round the square and on along the first side again.
  w.Seconds(4.5f + 3 + 5 + 3 + 5 + 3 + 2);
  limo::testing::ExpectNear(At(), Vec3{4, 0.15f, 0}, 0.15f);
}

TEST_F(PedestrianTest, StandsStillWhileItsAnimatorIsOff) {
  animator->SetEnabled(false);
  w.Seconds(2);
  limo::testing::ExpectNear(At(), Vec3{0, 0.15f, 0}, 1e-4f);
  animator->SetEnabled(true);
  w.Seconds(1);
  limo::testing::ExpectNear(At(), Vec3{2, 0.15f, 0}, 0.1f);
}

}  // namespace
