#include "engine/physics/waypoint_path.h"

#include "engine/core/game_object.h"

namespace engine {

LIMO_REGISTER(WaypointPath)

void WaypointPath::Reflect(TypeBuilder<WaypointPath>& t) { t.Field("loop", &WaypointPath::loop); }

int WaypointPath::waypointCount() const { return static_cast<int>(gameObject().childCount()); }

Vec3 WaypointPath::Waypoint(int index) const {
  int n = waypointCount();
  if (n == 0) return transform().position();
  int i = index % n;
  if (i < 0) i += n;
  return gameObject().child(static_cast<std::size_t>(i))->transform().position();
}

float WaypointPath::Length() const {
  int n = waypointCount();
  float total = 0;
  for (int i = 1; i < n; ++i) total += Distance(Waypoint(i - 1), Waypoint(i));
  if (loop && n > 1) total += Distance(Waypoint(n - 1), Waypoint(0));
  return total;
}

}  // namespace engine
