// The vehicle's health: the bar, the percentage and the smoke after each counted hit,
// pedestrians, the 1.5-second re-arming of a struck obstacle, and the reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/resources/health_manager.h"
#include "support/test_world.h"

namespace {

using limo::HealthManager;

// Each MakeVehicle call points health, smoke, label and bar at a new vehicle and leaves the
// earlier one in the world, so one test can run several cases and Hit acts on the latest vehicle.
class HealthTest : public ::testing::Test {
 protected:
  /// A vehicle with `total` hit points, its display and its smoke, started.
  void MakeVehicle(float total) {
    engine::GameObject* vehicle = w->CreateObject("Limo");
    // The vehicle stays inactive while its hit points and display are filled in, so activation and
    // the frame after it find every field set.
    vehicle->SetActive(false);
    health = vehicle->AddComponent<HealthManager>();
    health->totalHeath = total;
    smoke = w->CreateObject("Smoke", vehicle);
    label = w->CreateObject("HealthLabel")->AddComponent<engine::Text>();
    bar = w->CreateObject("HealthBar")->AddComponent<engine::Image>();
    health->smoke = smoke;
    health->HeathText = label;
    health->HeathImage = bar;
    vehicle->SetActive(true);
    w.Frames(1);
  }

  /// An obstacle tagged "Hurdles"; a pedestrian when `controller` is "Civilian".
  engine::BoxCollider* MakeObstacle(const std::string& controller = {}) {
    // A fresh object per call matters because a struck obstacle loses its "Hurdles" tag for a
    // while. The counter gives each one its own name.
    engine::GameObject* o = w->CreateObject("Obstacle " + std::to_string(++obstacles));
    o->tag = "Hurdles";
    if (!controller.empty()) o->AddComponent<engine::Animator>()->controllerName = controller;
    return o->AddComponent<engine::BoxCollider>();
  }

  // Calls SetHeath directly with a hand-made collision in which only the collider is filled in, so
  // no physics step is involved. Returns the hit points left.
  float Hit(engine::BoxCollider* obstacle) {
    engine::Collision c;
    c.collider = obstacle;
    return health->SetHeath(c);
  }

  limo::testing::TestWorld w;
  HealthManager* health = nullptr;
  engine::GameObject* smoke = nullptr;
  engine::Text* label = nullptr;
  engine::Image* bar = nullptr;
  int obstacles = 0;
};

struct HitStep {
  float left;
  const char* label;
  float fill;
  bool smoke;
};

struct HitsCase {
  const char* what;
  float total;
  std::vector<HitStep> steps;
};

// One hit costs one point, and both text and bar show left / total: 3 of 4 gives "75 %" and 0.75.
// The smoke is still off at 50 % and on at a third, so the cases hold its threshold between those
// two.
TEST_F(HealthTest, EachHitLowersTheDisplayBySteps) {
  const HitsCase cases[] = {
      {"four points",
       4,
       {{3, "75 %", 0.75f, false}, {2, "50 %", 0.5f, false}, {1, "25 %", 0.25f, true}, {0, "0 %", 0, true}}},
      {"the constructor's single point", 1, {{0, "0 %", 0, true}}},
      {"thirds keep seven digits", 3, {{2, "66.66667 %", 2 / 3.0f, false}, {1, "33.33334 %", 1 / 3.0f, true}}},
      {"never below zero", 1, {{0, "0 %", 0, true}, {0, "0 %", 0, true}}},
  };
  for (const HitsCase& c : cases) {
    MakeVehicle(c.total);
    EXPECT_EQ(label->text, "100 %") << c.what;
    EXPECT_FALSE(smoke->activeSelf()) << c.what;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const HitStep& step = c.steps[i];
      EXPECT_EQ(Hit(MakeObstacle()), step.left) << c.what << ", hit " << i + 1;
      EXPECT_EQ(health->currentHeath, step.left) << c.what << ", hit " << i + 1;
      EXPECT_EQ(label->text, step.label) << c.what << ", hit " << i + 1;
      EXPECT_FLOAT_EQ(bar->fillAmount, step.fill) << c.what << ", hit " << i + 1;
      EXPECT_EQ(smoke->activeSelf(), step.smoke) << c.what << ", hit " << i + 1;
    }
  }
}

// The controller name must match "Civilian" exactly, including the capital. Any other name costs
// the usual single point, 4 to 3.
TEST_F(HealthTest, APedestrianWrecksTheVehicleAtOnce) {
  const struct {
    const char* controller;
    float left;
  } cases[] = {{"Civilian", 0}, {"civilian", 3}, {"Dog", 3}};
  for (const auto& c : cases) {
    MakeVehicle(4);
    EXPECT_EQ(Hit(MakeObstacle(c.controller)), c.left) << c.controller;
    EXPECT_EQ(smoke->activeSelf(), c.left == 0) << c.controller;
  }
  // The label belongs to the last vehicle made, the one hit by "Dog": 3 of 4 points.
  EXPECT_EQ(label->text, "75 %");
}

TEST_F(HealthTest, AStruckObstacleIsRearmedAfterOneAndAHalfSeconds) {
  MakeVehicle(4);
  engine::BoxCollider* cone = MakeObstacle();
  Hit(cone);
  EXPECT_EQ(cone->gameObject().tag, "Untagged");
  w.Seconds(1.4f);
  EXPECT_EQ(cone->gameObject().tag, "Untagged");
  // 1.4 s plus 0.15 s makes 1.55 s, just past the 1.5 s wait, so the two checks bracket the moment
  // of re-arming.
  w.Seconds(0.15f);
  EXPECT_EQ(cone->gameObject().tag, "Hurdles");
  EXPECT_TRUE(cone->enabled());
}

TEST_F(HealthTest, RearmingWaitsWhileTheGameIsPaused) {
  MakeVehicle(4);
  engine::BoxCollider* cone = MakeObstacle();
  Hit(cone);
  w->time().timeScale = 0;
  // Twice the wait passes in frames, but at time scale 0 none of it counts.
  w.Seconds(3);
  EXPECT_EQ(cone->gameObject().tag, "Untagged");
}

TEST_F(HealthTest, AnObstacleStruckJustBeforeTheVehicleGoesKeepsItsUntaggedState) {
  MakeVehicle(4);
  engine::BoxCollider* cone = MakeObstacle();
  Hit(cone);
  health->gameObject().SetActive(false);
  // 2 s would be enough to re-arm the cone; with the vehicle inactive the pending change does not
  // happen.
  w.Seconds(2);
  EXPECT_EQ(cone->gameObject().tag, "Untagged");
}

TEST_F(HealthTest, ResetGivesFullHealthBack) {
  MakeVehicle(3);
  // The pedestrian hit takes the vehicle to 0 points with smoke showing, so the reset has to
  // restore the points, the text, the bar and the smoke.
  Hit(MakeObstacle("Civilian"));
  health->ResetHealth();
  EXPECT_EQ(health->currentHeath, 3);
  EXPECT_EQ(label->text, "100 %");
  EXPECT_EQ(bar->fillAmount, 1.0f);
  EXPECT_FALSE(smoke->activeSelf());
}

}  // namespace
