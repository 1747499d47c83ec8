/*
 * Answers questions about a graph of straight road links between nodes: the nearest road point,
 * whether a place is on a road, and the shortest drive between two places. Route snaps both ends
 * to links through Nearest, then searches over link and direction pairs rather than plain nodes.
 * Distances ignore height, and returned points lie at height zero. The free functions at the end
 * work on a finished path, giving its length and the lane positions at its turns.
 */
#include "game/extras/road_network.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace limo {

namespace {

using engine::Vec3;

Vec3 Ground(Vec3 v) { return {v.x, 0, v.z}; }
float GroundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
float GroundDot(Vec3 a, Vec3 b) { return a.x * b.x + a.z * b.z; }
/// The right-hand side of driving along the ground direction `d` (Y up).
Vec3 RightOf(Vec3 d) { return Vec3{d.z, 0, -d.x}; }

/// Dot products of unit directions beyond which a junction is passed straight on, or
/// turned back at.
constexpr float kStraightOn = 0.9f;
/// Metres a route counts for each turn at a junction.
constexpr float kTurnMetres = 2.0f;

}  // namespace

engine::Ref<RoadNetwork> RoadNetwork::instance;

LIMO_REGISTER(RoadNetwork)
void RoadNetwork::Reflect(engine::TypeBuilder<RoadNetwork>& t) {
  t.Field("nodes", &RoadNetwork::nodes)
      .Field("links", &RoadNetwork::links)
      .Field("roadWidth", &RoadNetwork::roadWidth)
      .Field("laneOffset", &RoadNetwork::laneOffset);
}

// The shared reference is set here, so it can be used only after this has run; a later instance
// replaces an earlier one.
void RoadNetwork::Awake() { instance = this; }

// Projects the place onto every valid link and keeps the closest result. On a tie the lower link
// index stays, because the comparison is strict.
RoadPoint RoadNetwork::Nearest(Vec3 place) const {
  RoadPoint best;
  best.distance = std::numeric_limits<float>::max();
  const int count = static_cast<int>(nodes.size());
  for (std::size_t k = 0; k < links.size(); ++k) {
    const RoadLink& link = links[k];
    if (link.from < 0 || link.to < 0 || link.from >= count || link.to >= count) continue;
    const Vec3 a = Ground(nodes[static_cast<std::size_t>(link.from)]);
    const Vec3 b = Ground(nodes[static_cast<std::size_t>(link.to)]);
    const Vec3 ab = b - a;
    const float length2 = GroundDot(ab, ab);
    // Clamping keeps the point on the link: 12 m along a 10 m link gives 1.2, held at 1. A link of
    // zero length counts as its first node and avoids a division by zero.
    const float along = length2 > 0 ? std::clamp(GroundDot(Ground(place) - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    const Vec3 point = a + ab * along;
    const float distance = GroundDistance(point, place);
    if (distance < best.distance) best = RoadPoint{static_cast<int>(k), along, point, distance};
  }
  // With no usable link the distance becomes 0, so callers have to test the link index and not the
  // distance.
  if (best.link < 0) best.distance = 0;
  return best;
}

bool RoadNetwork::OnRoad(Vec3 place, float margin) const {
  const RoadPoint nearest = Nearest(place);
  return nearest.link >= 0 && nearest.distance <= roadWidth * 0.5f + margin;
}

// The result runs from the road point nearest `from`, through the junctions passed, to the one
// nearest `to`. It is empty when either end has no link or the goal cannot be reached.
std::vector<Vec3> RoadNetwork::Route(Vec3 from, Vec3 heading, Vec3 to, Vec3 arrival) const {
  const RoadPoint start = Nearest(from);
  const RoadPoint goal = Nearest(to);
  if (start.link < 0 || goal.link < 0) return {};
  // A zero or purely vertical arrival direction lets the goal be entered from either side.
  const bool directed = GroundDot(arrival, arrival) > 1e-6f;
  const std::size_t nodeCount = nodes.size();
  auto valid = [&](const RoadLink& l) {
    return l.from >= 0 && l.to >= 0 && static_cast<std::size_t>(l.from) < nodeCount &&
           static_cast<std::size_t>(l.to) < nodeCount;
  };
  // Links at each junction, to turn into from there.
  std::vector<std::vector<std::size_t>> at(nodeCount);
  for (std::size_t k = 0; k < links.size(); ++k) {
    if (!valid(links[k])) continue;
    at[static_cast<std::size_t>(links[k].from)].push_back(k);
    at[static_cast<std::size_t>(links[k].to)].push_back(k);
  }

  // Dijkstra over "arrived at a junction along a link" (state 2k: at link k's `to`,
  // 2k + 1: at its `from`), so that no way turns back at a junction (except at a dead
  // end); then the start and the goal.
  const std::size_t stateCount = 2 * links.size();
  const std::size_t startState = stateCount;
  const std::size_t goalState = stateCount + 1;
  constexpr float kNone = std::numeric_limits<float>::max();
  std::vector<float> cost(stateCount + 2, kNone);
  // The initial value is one past the last state, meaning that no predecessor is known.
  std::vector<std::size_t> previous(stateCount + 2, stateCount + 2);
  std::vector<bool> done(stateCount + 2, false);
  auto arrivedAt = [&](std::size_t state) {
    const RoadLink& l = links[state / 2];
    return static_cast<std::size_t>(state % 2 == 0 ? l.to : l.from);
  };
  // The states reached and not yet done, nearest first (of two as near, the lower
  // state first); an entry whose state has since been reached more cheaply is passed over.
  using Reached = std::pair<float, std::size_t>;
  std::priority_queue<Reached, std::vector<Reached>, std::greater<>> open;
  // Keeps the cheaper way to a state and queues it again, since the queue cannot change an entry
  // already in it.
  auto relax = [&](std::size_t fromState, std::size_t toState, float metres) {
    if (cost[fromState] + metres < cost[toState]) {
      cost[toState] = cost[fromState] + metres;
      previous[toState] = fromState;
      open.emplace(cost[toState], toState);
    }
  };
  auto intoGoal = [&](Vec3 fromPoint) { return !directed || GroundDot(arrival, goal.point - fromPoint) > 0; };
  // Setting off against the heading costs extra, so a way ahead wins unless it is longer by more
  // than that. Targets within half a metre are exempt, as their direction says little.
  auto offStart = [&](Vec3 towards) {
    const float metres = GroundDistance(start.point, towards);
    return GroundDot(heading, towards - start.point) < 0 && metres > 0.5f ? metres + kTurnBackMetres : metres;
  };

  cost[startState] = 0;
  const auto startLink = static_cast<std::size_t>(start.link);
  const auto goalLink = static_cast<std::size_t>(goal.link);
  relax(startState, 2 * startLink, offStart(Ground(nodes[static_cast<std::size_t>(links[startLink].to)])));
  relax(startState, 2 * startLink + 1, offStart(Ground(nodes[static_cast<std::size_t>(links[startLink].from)])));
  // On a shared link the goal can be reached without passing a junction, provided the arrival side
  // fits; otherwise the way leads round through the nodes.
  if (startLink == goalLink && intoGoal(start.point)) relax(startState, goalState, offStart(goal.point));
  done[startState] = true;
  while (!open.empty()) {
    const auto [reached, next] = open.top();
    open.pop();
    if (done[next] || reached != cost[next]) continue;
    // No step has a negative cost, so the goal's cost is final once it leaves the queue.
    if (next == goalState) break;
    done[next] = true;
    const std::size_t came = next / 2;
    const std::size_t node = arrivedAt(next);
    const Vec3 here = Ground(nodes[node]);
    // A node with one link entry has no other way out, so there the link just driven may be taken
    // back.
    const bool deadEnd = at[node].size() == 1;
    const Vec3 cameFrom = Ground(nodes[static_cast<std::size_t>(next % 2 == 0 ? links[came].from : links[came].to)]);
    const Vec3 inward = (here - cameFrom).Normalized();
    for (std::size_t link : at[node]) {
      if (link == came && !deadEnd) continue;
      const RoadLink& l = links[link];
      const bool forwards = static_cast<std::size_t>(l.from) == node;
      const Vec3 there = Ground(nodes[static_cast<std::size_t>(forwards ? l.to : l.from)]);
      // Of two ways as long, the one with fewer turns.
      const float turn = GroundDot(inward, (there - here).Normalized()) > kStraightOn ? 0.0f : kTurnMetres;
      // The goal lies partway along this link, so only the stretch up to it is counted. The link
      // is also relaxed to its far end, for ways that pass the goal.
      if (link == goalLink && intoGoal(here)) relax(next, goalState, GroundDistance(here, goal.point) + turn);
      relax(next, 2 * link + (forwards ? 0 : 1), GroundDistance(here, there) + turn);
    }
  }
  if (cost[goalState] == kNone) return {};
  std::vector<Vec3> route{goal.point};
  // Predecessors lead from the goal back to the start, so the points are gathered in reverse and
  // turned round below.
  for (std::size_t k = previous[goalState]; k != startState; k = previous[k]) route.push_back(Ground(nodes[arrivedAt(k)]));
  route.push_back(start.point);
  std::reverse(route.begin(), route.end());
  return route;
}

float PathLength(const std::vector<Vec3>& path) {
  float metres = 0;
  for (std::size_t k = 1; k < path.size(); ++k) metres += GroundDistance(path[k - 1], path[k]);
  return metres;
}

// Gives one point per real turn, moved from the road's centre line into the right-hand lane for a
// positive offset. The first and last route points are skipped, having no way in or no way out.
std::vector<Vec3> LaneTurnPoints(const std::vector<Vec3>& route, float laneOffset) {
  std::vector<Vec3> points;
  for (std::size_t k = 1; k + 1 < route.size(); ++k) {
    const Vec3 in = Ground(route[k] - route[k - 1]);
    const Vec3 out = Ground(route[k + 1] - route[k]);
    if (in.Length() < 1e-3f || out.Length() < 1e-3f) continue;
    const Vec3 i = in.Normalized();
    const Vec3 o = out.Normalized();
    // The absolute value drops both nearly straight passages and reversals, leaving turns between
    // about 26 and 154 degrees.
    if (std::fabs(GroundDot(i, o)) > kStraightOn) continue;
    // Adding both right-hand offsets gives the crossing of the two lanes at a square corner.
    // Driving along +z and then +x with an offset of 2 moves the corner by (2, 0, -2).
    points.push_back(Ground(route[k]) + RightOf(i) * laneOffset + RightOf(o) * laneOffset);
  }
  return points;
}

}  // namespace limo
