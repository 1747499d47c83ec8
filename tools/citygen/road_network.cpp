/*
 * Writes the square junction grid as a JSON graph, pushing nodes row by row in the order
 * JunctionNode numbers them, so a link's ends are indices into the node array.
 */
#include "tools/citygen/road_network.h"

#include "tools/citygen/city_plan.h"

namespace citygen {

int JunctionNode(int i, int j) { return j * kRoadLines + i; }

Json RoadNetworkFields() {
  Json nodes = Json::array();
  Json links = Json::array();
  for (int j = 0; j < kRoadLines; ++j) {
    for (int i = 0; i < kRoadLines; ++i) {
      nodes.push_back(ToJson(V3{RoadLine(i), 0, RoadLine(j)}));
      // Linking just towards higher i and j lists each road once.
      if (i + 1 < kRoadLines) links.push_back(Json{{"from", JunctionNode(i, j)}, {"to", JunctionNode(i + 1, j)}});
      if (j + 1 < kRoadLines) links.push_back(Json{{"from", JunctionNode(i, j)}, {"to", JunctionNode(i, j + 1)}});
    }
  }
  return Json{{"nodes", nodes}, {"links", links}, {"roadWidth", kCarriageway}, {"laneOffset", kLaneOffset}};
}

}  // namespace citygen
