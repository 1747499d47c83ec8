// The road graph the game routes on (the mini-map's route line, the autopilot's way
// through town): the junctions of the grid as nodes and every road between two
// neighbouring junctions as a two-way link, written as the fields of the RoadNetwork
// component on City/RoadGraph.
#pragma once

#include "tools/citygen/json_text.h"
#include "tools/citygen/scene_object.h"

namespace citygen {

/// Node of junction "J i j": j × 7 + i, the order of City/RoadGraph/Junctions.
int JunctionNode(int i, int j);
/// {"nodes": [...], "links": [{"from": a, "to": b}, ...]} (world metres, y 0).
Json RoadNetworkFields();

}  // namespace citygen
