// The town's traffic: small cars, a van and a taxi that the career levels' traffic
// generators release along block circuits. Each is a kinematic body moved by its path
// follower, tagged "TrafficVehicle", with a proximity sensor ahead of its bonnet that
// halts it for the player's car and other traffic.
#pragma once

#include <string>
#include <vector>

#include "tools/citygen/scene_object.h"

namespace citygen {

struct TrafficModel {
  std::string name;
  std::string description;
  std::string paint;
  /// Metres: overall length and width, and the height of the roof.
  double length, width, roof;
  /// A van's cabin runs the whole length; a car's is its middle half.
  bool van = false;
  bool taxi = false;
};

const std::vector<TrafficModel>& TrafficModels();
SceneObject TrafficVehicleTemplate(const TrafficModel& model);

}  // namespace citygen
