// The free-mode rides the city generator plans: enough of them, one marker group per
// limousine, each group spread over the town, every pick-up and destination in a lane
// of a road, and time enough for a ride answered on a call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "tools/citygen/city_plan.h"
#include "tools/citygen/free_rides.h"
#include "tools/citygen/vehicles.h"

namespace {

using citygen::FreeRidePlan;
using citygen::V3;

double Ground(V3 a, V3 b) { return std::fabs(a.x - b.x) + std::fabs(a.z - b.z); }

/// True when `p` lies on a lane centre line of the grid (2.5 m off a road line).
bool InALane(V3 p) {
  auto offLine = [](double v) {
    const double line = std::round(v / citygen::kPitch) * citygen::kPitch;
    return std::fabs(std::fabs(v - line) - citygen::kLaneOffset) < 1e-6;
  };
  return offLine(p.x) || offLine(p.z);
}

TEST(FreeRides, EnoughRidesInOneGroupPerLimousineEachSpreadOverTheTown) {
  const std::vector<FreeRidePlan> plans = citygen::FreeRidePlans();
  EXPECT_GE(plans.size(), 15u);
  const std::size_t groups = citygen::Limousines().size();
  for (std::size_t g = 0; g < groups; ++g) {
    std::vector<V3> pickUps;
    for (const FreeRidePlan& p : plans) {
      if (p.minimumVehicle == static_cast<int>(g)) pickUps.push_back(citygen::SpotPosition(p.pickUp));
    }
    SCOPED_TRACE("group " + std::to_string(g));
    ASSERT_GE(pickUps.size(), 4u);
    // The group's pick-ups reach across most of the town's 432 m.
    double widest = 0;
    for (V3 a : pickUps) {
      for (V3 b : pickUps) widest = std::max(widest, Ground(a, b));
    }
    EXPECT_GT(widest, 400);
  }
  for (const FreeRidePlan& p : plans) {
    EXPECT_LT(p.minimumVehicle, static_cast<int>(groups));
  }
}

TEST(FreeRides, RidesWaitAndEndInALaneAwayFromEachOther) {
  const std::vector<FreeRidePlan> plans = citygen::FreeRidePlans();
  std::set<std::tuple<double, double>> pickUps;
  for (const FreeRidePlan& p : plans) {
    const V3 from = citygen::SpotPosition(p.pickUp);
    const V3 to = citygen::SpotPosition(p.destination);
    EXPECT_TRUE(InALane(from)) << from.x << ", " << from.z;
    EXPECT_TRUE(InALane(to)) << to.x << ", " << to.z;
    EXPECT_TRUE(pickUps.insert({from.x, from.z}).second) << "two rides wait at " << from.x << ", " << from.z;
    EXPECT_GE(Ground(from, to), 200) << "a ride of a few metres";
    EXPECT_TRUE(p.passengers >= 1 && p.passengers <= 3);
    // A ride answered on a call starts from the middle of town: the clock allows a
    // brisk 8 m/s for the whole way there and on.
    EXPECT_GE(p.timeLimit, (Ground({0, 0, 0}, from) + Ground(from, to)) / 8);
  }
}

}  // namespace
