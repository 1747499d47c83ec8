#include "tools/citygen/level_traffic.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "tools/citygen/city_plan.h"
#include "tools/citygen/traffic_vehicles.h"

namespace citygen {
namespace {

/// Levels per mission mode: mode 2's level n is traffic level number 10 + n − 1.
constexpr int kLevelsPerMode = 10;

using Corner = std::pair<int, int>;
/// A road stretch between two neighbouring junctions, smaller end first.
using Stretch = std::pair<Corner, Corner>;

Stretch Between(Corner a, Corner b) { return a < b ? Stretch{a, b} : Stretch{b, a}; }

struct Route {
  std::set<Stretch> stretches;
  std::set<Corner> junctions;
};

Route RouteOf(const LevelPlan& plan) {
  Route route;
  for (std::size_t k = 0; k + 1 < plan.path.size(); ++k) {
    Corner at{plan.path[k].i, plan.path[k].j};
    const Corner end{plan.path[k + 1].i, plan.path[k + 1].j};
    const int di = (end.first > at.first) - (end.first < at.first);
    const int dj = (end.second > at.second) - (end.second < at.second);
    route.junctions.insert(at);
    while (at != end) {
      const Corner next{at.first + di, at.second + dj};
      route.stretches.insert(Between(at, next));
      route.junctions.insert(next);
      at = next;
    }
  }
  return route;
}

std::vector<Corner> CornersOf(Corner block) {
  const auto [i, j] = block;
  return {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
}

/// Blocks whose four sides are off the route, no two sharing a corner, in order of block
/// row, then column: first up to kTrafficCircuits with a corner on the route, then, with
/// `all`, every block with no corner on it that still fits (more crossings of the drive
/// would hold the player's car up at every turn).
std::vector<Corner> TrafficBlocks(const LevelPlan& plan, bool all) {
  const Route route = RouteOf(plan);
  std::vector<Corner> picked;
  std::set<Corner> taken;
  auto pick = [&](bool near, std::size_t limit) {
    for (int j = 0; j < kBlocks; ++j) {
      for (int i = 0; i < kBlocks && picked.size() < limit; ++i) {
        const std::vector<Corner> corners = CornersOf({i, j});
        bool offRoute = true, touches = false, apart = true;
        for (std::size_t k = 0; k < corners.size(); ++k) {
          offRoute = offRoute && !route.stretches.contains(Between(corners[k], corners[(k + 1) % corners.size()]));
          touches = touches || route.junctions.contains(corners[k]);
          apart = apart && !taken.contains(corners[k]);
        }
        if (!offRoute || touches != near || !apart) continue;
        picked.push_back({i, j});
        taken.insert(corners.begin(), corners.end());
      }
    }
  };
  pick(true, kTrafficCircuits);
  if (all) pick(false, kBlocks * kBlocks);
  return picked;
}

std::string BlockName(Corner block, bool clockwise) {
  return "Block " + std::to_string(block.first) + " " + std::to_string(block.second) +
         (clockwise ? " Clockwise" : " Anticlockwise");
}

/// Traffic on paths first … first + count − 1, every vehicle model allowed: `vehicles`
/// released on each, one per `interval` seconds, and `along` spread over them all at
/// the start (the earlier paths take one more each while the split is uneven).
Json Setting(double speed, int first, int count, int vehicles, double interval, int along = 0) {
  Json models = Json::array();
  for (std::size_t k = 0; k < TrafficModels().size(); ++k) models.push_back(static_cast<int>(k));
  Json paths = Json::array();
  for (int k = 0; k < count; ++k) {
    Json path{{"pathIndex", first + k},
              {"vehicalIndexes", models},
              {"number_Of_vhecals_For_this_Path", vehicles},
              {"timeIntervalForSpawning", interval}};
    if (along > 0) path["vehiclesAlongPath"] = along / count + (k < along % count ? 1 : 0);
    paths.push_back(std::move(path));
  }
  return Json{{"vehicalSpeed", speed}, {"settingForDiffrentPath", paths}};
}

}  // namespace

SceneObject LevelTraffic(const LevelPlan& plan, int number, const std::string& levelPath, int vehiclesAlongPaths) {
  const bool heavy = vehiclesAlongPaths > 0;
  const std::vector<Corner> blocks = TrafficBlocks(plan, heavy);
  const int n = static_cast<int>(blocks.size());
  SceneObject paths = SceneObject::Named("Paths");
  Json pathRefs = Json::array();
  // Heavy traffic keeps clockwise, in the lanes next to each block: the other way round
  // it would turn through the middle of each junction the drive takes, and a car halted
  // there for the player's car would stand across the drive's turn.
  for (bool clockwise : {true, false}) {
    if (heavy && !clockwise) break;
    for (Corner b : blocks) {
      const std::string name = BlockName(b, clockwise);
      paths.Child(Waypoints(name, Circuit(b.first, b.second, b.first + 1, b.second + 1, clockwise), true));
      pathRefs.push_back(Ref(levelPath + "/Traffic/Paths/" + name));
    }
  }
  Json templates = Json::array();
  for (const TrafficModel& m : TrafficModels()) templates.push_back(Json{{"template", m.name}});
  // Clockwise at two paces, then the reverse for the night rides of mission mode 2. Heavy
  // traffic is on its paths from the start, in every setting (the night's as well, at the
  // slower pace), and slower: a queue behind the player's car clears one car per drive-on
  // delay and a little, so cars must come up behind it more seldom than that for the
  // queue to melt away.
  Json settings = heavy ? Json::array({Setting(5.5, 0, n, 0, 0, vehiclesAlongPaths), Setting(6, 0, n, 0, 0, vehiclesAlongPaths),
                                       Setting(5.5, 0, n, 0, 0, vehiclesAlongPaths)})
                        : Json::array({Setting(7, 0, n, 2, 6), Setting(8, 0, n, 3, 5), Setting(7, n, n, 2, 6)});
  SceneObject traffic = SceneObject::Named("Traffic");
  Json generator{{"path", pathRefs},
                 {"vehicleTemplates", templates},
                 {"trafficSettingPerLevel", settings},
                 {"reverseDirectionIndex", Json::array({kLevelsPerMode + number - 1})}};
  if (heavy) generator["cullDistance"] = kHeavyTrafficCullDistance;
  traffic.Component("TrafficGenerator", generator);
  traffic.Child(std::move(paths));
  return traffic;
}

}  // namespace citygen
