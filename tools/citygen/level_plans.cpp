#include "tools/citygen/level_plans.h"

namespace citygen {

namespace {

// A barrier's middle stands well to one side of a car keeping to its lane, so that
// the way round it is plain: over the centre line, or back into the own lane.
/// A barrier over the middle and the kerb side of the lane: pass it over the centre line.
Obstacle Kerbside(int leg, double metres) { return {{leg, metres}, 1.8}; }
/// A barrier in the oncoming lane: after a Kerbside one a little before it, back into
/// the own lane (a slalom).
Obstacle Oncoming(int leg, double metres) { return {{leg, metres}, -4.0}; }

}  // namespace

const std::vector<LevelPlan>& CareerLevelPlans() {
  // Time limits: the autopilot's time for the ride T (seconds on the clock, boarding
  // included) gives T × m + 10 s, rounded up to 5 s, with the margin m shrinking from
  // 2.0 at level 1 to 1.35 at level 10; see docs/levels.md.
  static const std::vector<LevelPlan> plans = {
      // 1: up the middle avenue, one right turn.
      {.path = {{3, 2}, {3, 3}, {4, 3}},
       .startMetres = 14,
       .pickUp = {0, 44},
       .destination = {1, 52},
       .passengers = 1,
       .rings = {{1, 20}, {1, 30}},
       .star = {1, 40},
       .starLateral = 0,
       .obstacles = {},
       .timeLimit = 35,
       .reward = 50},
      // 2: a long straight north, one left turn; one barrier on the way.
      {.path = {{5, 1}, {5, 3}, {4, 3}},
       .startMetres = 14,
       .pickUp = {0, 100},
       .destination = {1, 52},
       .passengers = 1,
       .rings = {{0, 116}, {0, 126}},
       .star = {1, 30},
       .starLateral = 0,
       .obstacles = {Kerbside(0, 40)},
       .timeLimit = 55,
       .reward = 60},
      // 3: right, then left.
      {.path = {{2, 1}, {2, 2}, {4, 2}, {4, 3}},
       .startMetres = 14,
       .pickUp = {1, 30},
       .destination = {2, 46},
       .passengers = 2,
       .rings = {{1, 90}, {1, 100}},
       .star = {1, 118},
       .starLateral = -1,
       .obstacles = {Kerbside(1, 50)},
       .timeLimit = 65,
       .reward = 70},
      // 4: south down the west side, across the centre, south again.
      {.path = {{2, 5}, {2, 3}, {4, 3}, {4, 2}},
       .startMetres = 14,
       .pickUp = {0, 100},
       .destination = {2, 50},
       .passengers = 2,
       .rings = {{1, 60}, {1, 120}},
       .star = {2, 30},
       .starLateral = 0,
       .obstacles = {Kerbside(1, 40), Kerbside(1, 100)},
       .timeLimit = 80,
       .reward = 80},
      // 5: a staircase north-east through the centre.
      {.path = {{1, 1}, {3, 1}, {3, 3}, {5, 3}, {5, 4}},
       .startMetres = 14,
       .pickUp = {1, 40},
       .destination = {3, 48},
       .passengers = 2,
       .rings = {{1, 120}, {2, 100}, {2, 110}},
       .star = {2, 60},
       .starLateral = -1,
       .obstacles = {Kerbside(0, 50), Kerbside(1, 100), Kerbside(2, 40)},
       .timeLimit = 105,
       .reward = 90},
      // 6: a staircase south-west from the north-east.
      {.path = {{5, 5}, {3, 5}, {3, 4}, {1, 4}, {1, 2}},
       .startMetres = 14,
       .pickUp = {0, 100},
       .destination = {3, 120},
       .passengers = 3,
       .rings = {{1, 30}, {1, 40}, {3, 40}},
       .star = {2, 120},
       .starLateral = 0,
       .obstacles = {Kerbside(0, 40), Kerbside(2, 40), Kerbside(2, 90), Oncoming(2, 112), Kerbside(3, 100)},
       .timeLimit = 105,
       .reward = 100},
      // 7: down the west side and round to the south-east.
      {.path = {{1, 5}, {1, 3}, {2, 3}, {2, 1}, {4, 1}, {4, 2}},
       .startMetres = 14,
       .pickUp = {0, 50},
       .destination = {4, 50},
       .passengers = 2,
       .rings = {{1, 30}, {1, 40}, {3, 88}, {3, 96}},
       .star = {2, 120},
       .starLateral = 0,
       .obstacles = {Kerbside(0, 110), Kerbside(2, 30), Oncoming(2, 52), Kerbside(2, 100), Kerbside(3, 50),
                     Kerbside(3, 110)},
       .timeLimit = 120,
       .reward = 110},
      // 8: from the south-east to the north-west, five turns.
      {.path = {{5, 1}, {5, 2}, {3, 2}, {3, 4}, {1, 4}, {1, 5}, {2, 5}},
       .startMetres = 14,
       .pickUp = {1, 100},
       .destination = {5, 50},
       .passengers = 3,
       .rings = {{2, 50}, {2, 60}, {3, 90}, {5, 20}},
       .star = {3, 30},
       .starLateral = -1,
       .obstacles = {Kerbside(1, 40), Kerbside(2, 30), Oncoming(2, 52), Kerbside(2, 100), Kerbside(3, 50), Kerbside(3, 110),
                     Kerbside(4, 40)},
       .timeLimit = 130,
       .reward = 120},
      // 9: a zig-zag from the south-west corner to the north-east.
      {.path = {{1, 1}, {1, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 5}, {5, 5}},
       .startMetres = 14,
       .pickUp = {1, 40},
       .destination = {5, 190},
       .passengers = 3,
       .rings = {{1, 120}, {1, 130}, {3, 60}, {5, 160}, {5, 170}},
       .star = {2, 90},
       .starLateral = -1,
       .obstacles = {Kerbside(1, 100), Kerbside(1, 170), Kerbside(2, 50), Kerbside(2, 110), Kerbside(3, 20), Oncoming(3, 42),
                     Kerbside(3, 100), Kerbside(5, 30), Oncoming(5, 52), Kerbside(5, 110)},
       .timeLimit = 160,
       .reward = 140},
      // 10: round most of the town, five turns.
      {.path = {{5, 5}, {5, 4}, {2, 4}, {2, 1}, {4, 1}, {4, 3}, {3, 3}},
       .startMetres = 14,
       .pickUp = {1, 130},
       .destination = {5, 50},
       .passengers = 3,
       .rings = {{2, 120}, {2, 130}, {4, 120}, {5, 20}, {5, 30}},
       .star = {3, 96},
       .starLateral = -1,
       .obstacles = {Kerbside(1, 30), Oncoming(1, 52), Kerbside(1, 170), Kerbside(2, 40), Kerbside(2, 100),
                     Kerbside(2, 180), Kerbside(3, 40), Kerbside(3, 110), Kerbside(4, 30), Oncoming(4, 52),
                     Kerbside(4, 100)},
       .timeLimit = 160,
       .reward = 160},
  };
  return plans;
}

}  // namespace citygen
