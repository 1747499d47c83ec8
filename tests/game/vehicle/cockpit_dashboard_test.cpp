/*
 * Checks what the dashboard shows for a given vehicle state: gear and speed labels, rev needle and
 * boost bar. Most tests write the controller's fields directly and call ShowCarUI, which redraws
 * everything from those fields, so no frame has to run. The last one runs frames to prove that the
 * refresh also happens by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/game/vehicle/cockpit_scene.h"

namespace limo {
namespace {

using testing::CockpitScene;

class CockpitDashboard : public ::testing::Test {
 protected:
  CockpitScene scene;
  // Bound to the car inside scene, so it must stay declared after scene: members are initialised
  // in that order.
  engine::VehicleController& car = *scene.car;
};

TEST_F(CockpitDashboard, GearLabelShowsGearReverseOrNeutralInItsColour) {
  struct Case {
    const char* name;
    bool automatic;
    int gear;
    bool neutral;
    float speed;
    const char* text;
    engine::Color colour;
  };
  const engine::Color green = engine::Color::Green(), red = engine::Color::Red(), white = engine::Color::White();
  // An automatic goes by speed and ignores the neutral flag: up to 1 it shows N, above that R for
  // gear 0 or else the gear number. A manual ignores speed: the neutral flag comes first, then
  // gear 0 shows R.
  const Case cases[] = {
      {"automatic, driving in 2", true, 2, false, 50.0f, "2", green},
      {"automatic, gear 3 at speed exactly 1", true, 3, false, 1.0f, "N", white},
      {"automatic, standing in gear 0", true, 0, true, 0.0f, "N", white},
      {"automatic, moving at 3 in gear 0", true, 0, false, 3.0f, "R", red},
      {"automatic, reversing ignores the neutral flag", true, 0, true, 3.0f, "R", red},
      {"manual, gear 0 in neutral", false, 0, true, 20.0f, "N", white},
      {"manual, gear 0 out of neutral", false, 0, false, 0.0f, "R", red},
      {"manual, gear 3", false, 3, false, 0.0f, "3", green},
      {"manual, neutral wins over the gear", false, 3, true, 40.0f, "N", white},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    car.automaticGear = c.automatic;
    car.currentGear = c.gear;
    car.neutralGear = c.neutral;
    car.speed = c.speed;
    scene.cockpit->ShowCarUI();
    EXPECT_EQ(scene.gearText->text, c.text);
    EXPECT_EQ(scene.gearText->color, c.colour);
    // Holds the raw gear number even when the label reads N or R.
    EXPECT_EQ(scene.cockpit->gearst, c.gear);
  }
}

TEST_F(CockpitDashboard, SpeedLabelDropsTheFraction) {
  struct Case {
    float speed;
    const char* text;
  };
  // The fraction is cut off, not rounded: 12.9 shows 12.
  for (const Case& c : {Case{12.9f, "12"}, Case{0.99f, "0"}, Case{0.0f, "0"}, Case{250.5f, "250"}}) {
    SCOPED_TRACE(c.speed);
    car.speed = c.speed;
    scene.cockpit->ShowCarUI();
    EXPECT_EQ(scene.speedText->text, c.text);
  }
}

TEST_F(CockpitDashboard, NeedleFollowsTheRevolutionsWithinItsStops) {
  struct Case {
    float rpm;
    float needleAngle;  // thisAngle; the image turns by its negative
  };
  // The needle stands at rpm / 20 - 175, so 3500 gives 0 and 5300 gives 90. It is held between
  // -180 and 90: 9000 would give 275, and -200 would give -185.
  for (const Case& c : {Case{0.0f, -175.0f}, Case{3500.0f, 0.0f}, Case{5300.0f, 90.0f}, Case{9000.0f, 90.0f},
                        Case{-200.0f, -180.0f}}) {
    SCOPED_TRACE(c.rpm);
    car.engineRPM = c.rpm;
    scene.cockpit->ShowCarUI();
    EXPECT_FLOAT_EQ(scene.cockpit->thisAngle, c.needleAngle);
    const engine::Quat expected = engine::Quat::Euler(0.0f, 0.0f, -c.needleAngle);
    EXPECT_LT(engine::Angle(scene.needle->transform().rotation(), expected), 0.01f);
  }
}

TEST_F(CockpitDashboard, BoostBarWidthIsTheReserve) {
  for (float reserve : {100.0f, 35.0f, 0.0f}) {
    SCOPED_TRACE(reserve);
    car.boost = reserve;
    scene.cockpit->ShowCarUI();
    // Only the x scale changes, as a share of 100: a reserve of 35 gives 0.35, and an empty one
    // shrinks the bar to nothing.
    EXPECT_EQ(scene.boostBar->transform().localScale(), engine::Vec3(reserve / 100.0f, 1.0f, 1.0f));
  }
}

// The car stands frozen while the camera orbits it at a stop: the dashboard must say so,
// not keep the speed it had on arrival.
TEST_F(CockpitDashboard, RefreshesEachFrameAlsoDuringTheOrbit) {
  car.currentGear = 4;
  car.speed = 80.0f;
  scene.w.Frames(1);
  EXPECT_EQ(scene.gearText->text, "4");
  EXPECT_EQ(scene.speedText->text, "80");
  scene.cockpit->isEndingPoint = true;
  // The gear is still 4, so the N below comes from the speed alone.
  car.speed = 0.0f;
  scene.w.Frames(1);
  EXPECT_EQ(scene.speedText->text, "0");
  EXPECT_EQ(scene.gearText->text, "N");
}

}  // namespace
}  // namespace limo
