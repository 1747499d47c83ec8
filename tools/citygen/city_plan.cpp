#include "tools/citygen/city_plan.h"

namespace citygen {

double RoadLine(int i) { return (i - (kRoadLines - 1) / 2) * kPitch; }

double BlockCentre(int i) { return RoadLine(i) + kPitch / 2; }

BlockUse UseOf(int blockX, int blockZ) {
  // Four parks spread over the town, none on the edge, so each has streets all round.
  static constexpr int parks[][2] = {{1, 3}, {4, 2}, {2, 1}, {3, 4}};
  for (const auto& p : parks) {
    if (p[0] == blockX && p[1] == blockZ) return BlockUse::Park;
  }
  return BlockUse::Buildings;
}

const std::vector<FuelLot>& FuelLots() {
  // One station near each side of town, each on a corner lot facing a through road.
  static const std::vector<FuelLot> lots = {{0, 2, 0}, {5, 3, 3}, {3, 0, 1}, {2, 5, 2}};
  return lots;
}

V3 LotCentre(int blockX, int blockZ, int lot) {
  double half = kLot / 2;
  double dx = (lot % 2 == 0) ? -half : half;
  double dz = (lot < 2) ? -half : half;
  return {BlockCentre(blockX) + dx, 0, BlockCentre(blockZ) + dz};
}

double LotFrontYaw(int lot, bool alongX) {
  // Facing the road on the lot's own side of the block: west/east or south/north.
  if (alongX) return lot % 2 == 0 ? 270 : 90;
  return lot < 2 ? 180 : 0;
}

std::vector<V3> Circuit(int i0, int j0, int i1, int j1, bool clockwise) {
  const double o = kLaneOffset;
  double west = RoadLine(i0), east = RoadLine(i1), south = RoadLine(j0), north = RoadLine(j1);
  std::vector<V3> points;
  if (clockwise) {
    // North up the west side, east along the north side, south, then west.
    for (int j = j0; j < j1; ++j) points.push_back({west + o, 0, j == j0 ? south + o : RoadLine(j)});
    for (int i = i0; i < i1; ++i) points.push_back({i == i0 ? west + o : RoadLine(i), 0, north - o});
    for (int j = j1; j > j0; --j) points.push_back({east - o, 0, j == j1 ? north - o : RoadLine(j)});
    for (int i = i1; i > i0; --i) points.push_back({i == i1 ? east - o : RoadLine(i), 0, south + o});
  } else {
    // East along the south side, north up the east side, west, then south.
    for (int i = i0; i < i1; ++i) points.push_back({i == i0 ? west - o : RoadLine(i), 0, south - o});
    for (int j = j0; j < j1; ++j) points.push_back({east + o, 0, j == j0 ? south - o : RoadLine(j)});
    for (int i = i1; i > i0; --i) points.push_back({i == i1 ? east + o : RoadLine(i), 0, north + o});
    for (int j = j1; j > j0; --j) points.push_back({west - o, 0, j == j1 ? north + o : RoadLine(j)});
  }
  return points;
}

}  // namespace citygen
