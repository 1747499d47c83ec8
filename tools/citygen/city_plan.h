// The ground plan of the city: a square grid of two-lane roads with blocks between
// them. Traffic keeps to the right. Metres; +X east, +Z north, the centre junction at
// the origin.
//
//   road lines   7 north-south (column i = 0 … 6, x = (i − 3) × 72) and 7 east-west
//                (row j = 0 … 6, z = (j − 3) × 72); a carriageway of 10 m, one lane of
//                5 m each way, lane centres 2.5 m either side of the road's centre line
//   junctions    where two road lines cross: 49, "J i j"
//   blocks       6 × 6 raised pavement slabs of 62 × 62 m between the roads (block
//                column i between road columns i and i + 1, row j likewise), kerb 0.15 m
//                high, 3 m of pavement around a 56 × 56 m interior cut into four 28 m lots
//   edge         a pavement strip outside the outer roads and the bounding walls at
//                ±225.5 m
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/scene_object.h"

namespace citygen {

inline constexpr int kRoadLines = 7;
inline constexpr int kBlocks = kRoadLines - 1;
/// Distance between neighbouring road centre lines.
inline constexpr double kPitch = 72;
inline constexpr double kCarriageway = 10;
inline constexpr double kLaneOffset = 2.5;
inline constexpr double kSlab = kPitch - kCarriageway;
inline constexpr double kKerbHeight = 0.15;
/// The layer of small props (benches, bins, hydrants, lane dashes): the gameplay camera
/// stops drawing it a little way off, where they would be a few pixels.
inline constexpr int kPropsLayer = 8;
/// The layer of the buildings' colliders: the gameplay camera's line of sight
/// (`lineOfSightMask` 512) pulls the chase camera in front of them.
inline constexpr int kBuildingsLayer = 9;
inline constexpr double kPavementWidth = 3;
inline constexpr double kLot = (kSlab - 2 * kPavementWidth) / 2;
/// Centre line of the outermost roads, and the inner face of the bounding walls.
inline constexpr double kOuterRoad = (kRoadLines - 1) / 2 * kPitch;
inline constexpr double kWallInner = kOuterRoad + kCarriageway / 2 + 4;

/// Centre line of road column or row `i` (x for columns, z for rows).
double RoadLine(int i);
/// Centre of block column or row `i` along its axis.
double BlockCentre(int i);

/// A closed circuit on the roads around the rectangle of junctions (i0, j0)–(i1, j1),
/// keeping right, with a waypoint at every junction it passes: clockwise runs in the
/// lanes next to the rectangle, anticlockwise in the lanes facing it.
std::vector<V3> Circuit(int i0, int j0, int i1, int j1, bool clockwise);

/// How the interior of a block is used.
enum class BlockUse { Buildings, Park };

/// A lot that holds a fuel station instead of a building.
struct FuelLot {
  int blockX, blockZ;
  /// Lot of the block: 0 south-west, 1 south-east, 2 north-west, 3 north-east.
  int lot;
};

BlockUse UseOf(int blockX, int blockZ);
const std::vector<FuelLot>& FuelLots();
/// Centre of lot `lot` of block (bx, bz), on the ground plan (y 0).
V3 LotCentre(int blockX, int blockZ, int lot);

/// Yaw (degrees) that turns +Z to face the road nearest to the lot, away from the block.
double LotFrontYaw(int lot, bool alongX);

}  // namespace citygen
