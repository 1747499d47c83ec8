// The link between a physics component and its record inside the physics world.
#pragma once

namespace engine {

class PhysicsWorld;

namespace physics_detail {

/// Set while the component takes part in the simulation (between its OnEnable and its
/// OnDisable). A copy of a component (a clone of a template) starts unlinked.
template <class Record>
struct Link {
  Link() = default;
  Link(const Link&) {}
  Link& operator=(const Link&) { return *this; }
  /// Unlinks (assignment keeps the link, so that a copy never takes over another's).
  void Clear() {
    world = nullptr;
    record = nullptr;
  }

  PhysicsWorld* world = nullptr;
  Record* record = nullptr;
};

}  // namespace physics_detail
}  // namespace engine
