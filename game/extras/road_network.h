// The town's roads as a graph: junctions (nodes, world metres) and the two-way roads
// between them (links). The city generator writes it on the city's road graph object;
// the mini-map draws it and its route line on it, and the autopilot finds its way
// through town by it.
//
// A route runs along the roads' centre lines from the road point nearest its start to
// the road point nearest its goal, through the junctions of the shortest way (of ways
// as long, the one with fewer turns). A route never turns back at a junction, except
// at a dead end; setting off away from the way costs as much as a detour of
// kTurnBackMetres, so a route turns the car round only when that is much shorter; a
// goal with an arrival direction (a pick-up in one lane) is reached driving along it.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace limo {

/// A two-way road between nodes `from` and `to`.
struct RoadLink {
  int from = 0;
  int to = 0;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "from", from);
    engine::VisitField(v, "to", to);
  }
};

/// The road point nearest a place.
struct RoadPoint {
  /// Index into `links`; −1 when there are no (valid) links.
  int link = -1;
  /// Share of the way from the link's `from` node to its `to` node, 0 … 1.
  float along = 0;
  /// The point on the centre line, world metres.
  engine::Vec3 point;
  /// Ground metres from the place to `point`.
  float distance = 0;
};

class RoadNetwork : public engine::Behaviour {
  LIMO_COMPONENT(RoadNetwork, engine::Behaviour);

 public:
  /// Metres a route counts for setting off away from its way (a turn in the road).
  /// More than the way round a block of the town (three sides, 216 m): a limousine
  /// turns round the block rather than in the road.
  static constexpr float kTurnBackMetres = 250.0f;

  /// The road graph of the scene; set when it is created.
  static engine::Ref<RoadNetwork> instance;

  /// Junctions, world metres (y ignored).
  std::vector<engine::Vec3> nodes;
  /// Roads between junctions; a link naming a node that does not exist is ignored.
  std::vector<RoadLink> links;
  /// Metres of a carriageway, and of a lane's centre line from the road's.
  float roadWidth = 10.0f;
  float laneOffset = 2.5f;

  void Awake() override;

  /// The road point nearest `place` on the ground plane.
  RoadPoint Nearest(engine::Vec3 place) const;
  /// True when `place` lies on a carriageway: within half the road width (plus
  /// `margin` metres) of a link's centre line.
  bool OnRoad(engine::Vec3 place, float margin = 0) const;
  /// The shortest way along the centre lines from `from` (driving along `heading`) to
  /// `to`: the road point nearest `from`, the junctions passed, the road point nearest
  /// `to`. With a non-zero `arrival` the last stretch runs along `arrival`. Empty when
  /// there is no road, or no way.
  std::vector<engine::Vec3> Route(engine::Vec3 from, engine::Vec3 heading, engine::Vec3 to,
                                  engine::Vec3 arrival = {}) const;
};

/// Ground metres along a polyline.
float PathLength(const std::vector<engine::Vec3>& path);
/// Where a car keeping right turns along a centre-line route: at every junction of it
/// that turns (not straight on), the point where the lane it arrives in crosses the lane
/// it leaves by, `laneOffset` metres right of each centre line.
std::vector<engine::Vec3> LaneTurnPoints(const std::vector<engine::Vec3>& route, float laneOffset);

}  // namespace limo
