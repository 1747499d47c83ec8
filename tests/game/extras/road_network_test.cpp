// Routes over the town's road graph as the city generator writes it: every stretch of a
// route lies on a road, a route is the shortest way, sets off the way the car faces
// unless turning back saves a long detour, and arrives in the goal's lane; the lane
// points of its turns are where a car keeping right turns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/extras/road_network.h"
#include "support/test_world.h"
#include "tools/citygen/road_network.h"

namespace {

using engine::Vec3;
using limo::RoadNetwork;

class RoadNetworkTest : public ::testing::Test {
 protected:
  RoadNetworkTest() {
    roads = w->CreateObject("RoadGraph")->AddComponent<RoadNetwork>();
    const citygen::Json fields = citygen::RoadNetworkFields();
    for (const auto& node : fields["nodes"]) roads->nodes.push_back({node[0].get<float>(), node[1].get<float>(), node[2].get<float>()});
    for (const auto& link : fields["links"]) roads->links.push_back({link["from"].get<int>(), link["to"].get<int>()});
    roads->roadWidth = fields["roadWidth"].get<float>();
    roads->laneOffset = fields["laneOffset"].get<float>();
  }

  /// Every point along every stretch of `route`, a metre apart, is on a road.
  void ExpectOnRoads(const std::vector<Vec3>& route) {
    for (std::size_t k = 1; k < route.size(); ++k) {
      const Vec3 a = route[k - 1], b = route[k];
      const int steps = std::max(1, static_cast<int>((b - a).Length()));
      for (int s = 0; s <= steps; ++s) {
        const Vec3 p = a + (b - a) * (static_cast<float>(s) / static_cast<float>(steps));
        ASSERT_TRUE(roads->OnRoad(p)) << "stretch " << k << " leaves the roads at " << p.x << ", " << p.z;
      }
    }
  }

  limo::testing::TestWorld w;
  RoadNetwork* roads = nullptr;
};

struct RouteCase {
  std::string name;
  Vec3 from, heading, to, arrival;
  /// Ground metres of the route.
  float metres;
};

TEST_F(RoadNetworkTest, RoutesRunAlongTheRoadsTheShortestWay) {
  const Vec3 north{0, 0, 1}, east{1, 0, 0}, west{-1, 0, 0}, none{};
  const RouteCase cases[] = {
      // Up the middle road: straight on, no junction to pass.
      {"straight on", {2.5f, 0, 10}, north, {2.5f, 0, 60}, none, 50},
      // One turn: north to the centre junction's row 1 (z 72), then east to x 100.
      {"one turn", {2.5f, 0, 10}, north, {100, 0, 69.5f}, east, 62 + 100},
      // Across town, corner to corner: 432 m each way.
      {"across town", {-216, 0, -216}, north, {216, 0, 216}, none, 864},
      // The goal lies behind, in the same lane, reached driving north: round a block
      // rather than turning on the spot (32 m to the junction, the block's 72 + 72 + 72, 8 on).
      {"behind, in its lane", {2.5f, 0, 40}, north, {2.5f, 0, 8}, north, 32 + 72 * 3 + 8},
      // Off the roads (inside a block): from and to the nearest road points.
      {"from inside a block", {36, 0, 36}, west, {-36, 0, -36}, none, 36 + 36 + 72},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Vec3> route = roads->Route(c.from, c.heading, c.to, c.arrival);
    ASSERT_GE(route.size(), 2u);
    ExpectOnRoads(route);
    EXPECT_NEAR(limo::PathLength(route), c.metres, 0.6f);
    EXPECT_NEAR((route.front() - roads->Nearest(c.from).point).Length(), 0, 1e-3f);
    EXPECT_NEAR((route.back() - roads->Nearest(c.to).point).Length(), 0, 1e-3f);
    if (c.arrival.Length() > 0) {
      const Vec3 last = route.back() - route[route.size() - 2];
      EXPECT_GT(last.x * c.arrival.x + last.z * c.arrival.z, 0) << "the route arrives against the goal's lane";
    }
  }
}

TEST_F(RoadNetworkTest, TurnPointsLieWhereTheLanesCrossAndStraightJunctionsHaveNone) {
  // North up the middle road across row 1 (straight on), then right at row 2 (z 144).
  const std::vector<Vec3> route = roads->Route({2.5f, 0, 10}, {0, 0, 1}, {100, 0, 141.5f}, {1, 0, 0});
  const std::vector<Vec3> turns = limo::LaneTurnPoints(route, roads->laneOffset);
  ASSERT_EQ(turns.size(), 1u);
  // Arriving north-bound (lane at x + 2.5), leaving east-bound (lane at z − 2.5).
  EXPECT_NEAR(turns[0].x, 2.5f, 1e-3f);
  EXPECT_NEAR(turns[0].z, 141.5f, 1e-3f);
}

TEST_F(RoadNetworkTest, WithoutRoadsThereIsNoRouteAndBrokenLinksAreLeftOut) {
  RoadNetwork* empty = w->CreateObject("Nothing")->AddComponent<RoadNetwork>();
  EXPECT_TRUE(empty->Route({0, 0, 0}, {0, 0, 1}, {50, 0, 50}).empty());
  EXPECT_FALSE(empty->OnRoad({0, 0, 0}));

  empty->nodes = {{0, 0, 0}, {100, 0, 0}};
  empty->links = {{0, 7}, {-1, 1}, {0, 1}};
  const std::vector<Vec3> route = empty->Route({10, 0, 0}, {1, 0, 0}, {90, 0, 3});
  ASSERT_EQ(route.size(), 2u);
  EXPECT_NEAR(limo::PathLength(route), 80, 1e-3f);
}

}  // namespace
