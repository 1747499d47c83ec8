// The traffic cars of a world and which of them overlap, for the tests that drive
// traffic through the real levels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace limo::testing {

/// Every traffic car (tagged "TrafficVehicle", with a path follower) in `world`.
std::vector<engine::GameObject*> TrafficCars(engine::World& world);

/// The pairs of `cars` whose boxes overlap on the ground plan by more than a few
/// centimetres, each as "A and B at x, z".
std::vector<std::string> Overlaps(const std::vector<engine::GameObject*>& cars);

}  // namespace limo::testing
