#include "game/support/traffic_boxes.h"

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/path_follower.h"
#include "game/progress/names.h"

namespace limo::testing {

using engine::GameObject;
using engine::Vec3;

namespace {

/// A traffic car's box on the ground plan: centre, half extents along its own right and
/// forward axes, and those axes.
struct Footprint {
  Vec3 centre, right, forward;
  float halfWidth, halfLength;
};

Footprint FootprintOf(const GameObject& car) {
  const auto* box = car.GetComponent<engine::BoxCollider>();
  const engine::Transform& t = car.transform();
  const Vec3 size = box != nullptr ? Vec3(box->size) : Vec3{};
  const Vec3 centre = box != nullptr ? Vec3(box->center) : Vec3{};
  Footprint f;
  f.right = t.rotation() * Vec3{1, 0, 0};
  f.forward = t.rotation() * Vec3{0, 0, 1};
  f.right.y = f.forward.y = 0;
  f.centre = t.position() + t.rotation() * centre;
  f.centre.y = 0;
  f.halfWidth = size.x / 2;
  f.halfLength = size.z / 2;
  return f;
}

/// Separating axes on the ground plan; boxes that only touch (within `slack` metres) do
/// not count.
bool Overlap(const Footprint& a, const Footprint& b, float slack) {
  const Vec3 d = b.centre - a.centre;
  for (const Vec3 axis : {a.right, a.forward, b.right, b.forward}) {
    auto reach = [&](const Footprint& f) {
      return f.halfWidth * std::fabs(engine::Dot(f.right, axis)) + f.halfLength * std::fabs(engine::Dot(f.forward, axis));
    };
    if (std::fabs(engine::Dot(d, axis)) >= reach(a) + reach(b) - slack) return false;
  }
  return true;
}

}  // namespace

std::vector<GameObject*> TrafficCars(engine::World& world) {
  std::vector<GameObject*> cars;
  for (engine::PathFollower* f : world.FindObjectsOfType<engine::PathFollower>()) {
    if (f->gameObject().CompareTag(tags::kTrafficVehicle)) cars.push_back(&f->gameObject());
  }
  return cars;
}

/// The pairs of traffic cars whose boxes overlap, as names.
std::vector<std::string> Overlaps(const std::vector<GameObject*>& cars) {
  std::vector<Footprint> prints;
  for (const GameObject* car : cars) prints.push_back(FootprintOf(*car));
  std::vector<std::string> found;
  for (std::size_t i = 0; i < prints.size(); ++i) {
    for (std::size_t k = i + 1; k < prints.size(); ++k) {
      if (Overlap(prints[i], prints[k], 0.05f)) {
        const Vec3 at = prints[i].centre;
        found.push_back(cars[i]->name + " and " + cars[k]->name + " at " + std::to_string(at.x) + ", " +
                        std::to_string(at.z));
      }
    }
  }
  return found;
}

}  // namespace limo::testing
