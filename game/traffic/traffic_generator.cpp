/*
 * Puts vehicles on waypoint paths and cuts their cost where the player is far off. Awake picks one
 * setting, and GenerateTraffic hands each valid path to PlaceAlongPath and to a ReleaseVehicles
 * coroutine, both of which end in Spawn. CullFarTraffic then runs for the rest of the scene: each
 * look sorts this object's children by path, lets CullPath switch their physics, and lists the far
 * ones in far_. StrideUnseen sets the step size of those from the cameras it stores in looks_, and
 * LateUpdate compares these with the live cameras to repeat that work between looks.
 */
#include "game/traffic/traffic_generator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/waypoint_path.h"
#include "engine/render/camera.h"
#include "game/progress/names.h"
#include "game/progress/ui_controller.h"

namespace limo {

namespace {
/// Levels per mission mode: the level numbers of mode m start at (m − 1) × 10.
constexpr int kLevelsPerMode = 10;
constexpr int kMissionModes = 3;
}  // namespace

LIMO_REGISTER(TrafficGenerator)
void TrafficGenerator::Reflect(engine::TypeBuilder<TrafficGenerator>& t) {
  t.Field("path", &TrafficGenerator::path)
      .Field("vehicleTemplates", &TrafficGenerator::vehicleTemplates)
      .Field("trafficSettingPerLevel", &TrafficGenerator::trafficSettingPerLevel)
      .Field("reverseDirectionIndex", &TrafficGenerator::reverseDirectionIndex)
      .Field("cullDistance", &TrafficGenerator::cullDistance)
      .Method("GenerateTraffic", &TrafficGenerator::GenerateTraffic);
}

void TrafficGenerator::Awake() {
  if (path.empty() || vehicleTemplates.empty()) return;
  const int index = GetTrafficSettingIndex();
  // With no settings the index is 0, or -1 for a level in reverseDirectionIndex; both stop here,
  // before GenerateTraffic would log an error and before the cull loop starts.
  if (index < 0 || index >= static_cast<int>(trafficSettingPerLevel.size())) return;
  GenerateTraffic(index);
  if (cullDistance > 0) StartCoroutine(CullFarTraffic());
}

int TrafficGenerator::GetLEvelNumber() {
  const int mode = UIController::SelectedMissionMode;
  if (mode < 1 || mode > kMissionModes) return -1;
  // Mode 2, level 3 gives (2 - 1) * 10 + 3 - 1 = 12.
  return (mode - 1) * kLevelsPerMode + UIController::SelectedLevel - 1;
}

int TrafficGenerator::GetTrafficSettingIndex() {
  const int n = static_cast<int>(trafficSettingPerLevel.size());
  const int level = GetLEvelNumber();
  if (std::find(reverseDirectionIndex.begin(), reverseDirectionIndex.end(), level) != reverseDirectionIndex.end()) {
    return n - 1;
  }
  // The draw needs Range to include both ends, as the one in Spawn does: 4 settings draw from 0 to
  // 2 and leave 3 to the reverse levels. With 2 settings only 0 is left to choose.
  return n <= 2 ? 0 : world()->random().Range(0, n - 2);
}

void TrafficGenerator::GenerateTraffic(int index) {
  if (index < 0 || index >= static_cast<int>(trafficSettingPerLevel.size())) {
    engine::LogError("TrafficGenerator: no traffic setting " + std::to_string(index));
    return;
  }
  const TrafficSettingPerLevel& setting = trafficSettingPerLevel[index];
  for (std::size_t i = 0; i < setting.settingForDiffrentPath.size(); ++i) {
    const PathsSetting& pathSetting = setting.settingForDiffrentPath[i];
    if (pathSetting.pathIndex < 0 || pathSetting.pathIndex >= static_cast<int>(path.size())) {
      engine::LogError("Path Not Exist level= " + std::to_string(index) + ", setting index =" + std::to_string(i));
      continue;
    }
    SpawnTrafficForPath(pathSetting, setting.vehicalSpeed);
  }
}

void TrafficGenerator::SpawnTrafficForPath(const PathsSetting& pathSetting, float vehicalSpeed) {
  if (pathSetting.vehiclesAlongPath > 0) PlaceAlongPath(pathSetting, vehicalSpeed);
  StartCoroutine(ReleaseVehicles(pathSetting, vehicalSpeed));
}

void TrafficGenerator::PlaceAlongPath(const PathsSetting& pathSetting, float vehicalSpeed) {
  const engine::GameObject* pathObject = path[static_cast<std::size_t>(pathSetting.pathIndex)].get();
  const auto* container = pathObject != nullptr ? pathObject->GetComponent<engine::WaypointPath>() : nullptr;
  const int n = container != nullptr ? container->waypointCount() : 0;
  // A single waypoint makes no segment to stand on or to face along.
  if (n < 2) {
    engine::LogError("TrafficGenerator: path " + std::to_string(pathSetting.pathIndex) +
                     " has no waypoints to place vehicles along");
    return;
  }
  const float length = container->Length();
  // Rounding down keeps the gap at kSpacing or more: 100 m fits 8 vehicles, 12.5 m apart, while a
  // request for 5 spreads them 20 m apart.
  const int fits = static_cast<int>(length / kSpacing);
  const int count = std::min(pathSetting.vehiclesAlongPath, fits);
  if (count < pathSetting.vehiclesAlongPath) {
    engine::LogWarning("TrafficGenerator: path " + std::to_string(pathSetting.pathIndex) + " holds " +
                       std::to_string(count) + " of its " + std::to_string(pathSetting.vehiclesAlongPath) +
                       " vehicles");
  }
  // A path shorter than kSpacing holds none, and the gap below would divide by zero.
  if (count == 0) return;
  // A loop has one more segment, from the last waypoint back to the first. On it the walk asks for
  // Waypoint(n), which has to stand for the first waypoint again.
  const int segments = container->loop ? n : n - 1;
  const float gap = length / static_cast<float>(count);
  // Walks the path once: `from` is the start of segment `segment`, metres along it.
  int segment = 0;
  float from = 0;
  for (int k = 0; k < count; ++k) {
    const float at = gap * static_cast<float>(k);
    engine::Vec3 a = container->Waypoint(segment), b = container->Waypoint(segment + 1);
    // Distances only grow with k, so the walk never goes back. With two 30 m segments and a gap of
    // 20, the third vehicle is at 40: it passes the first segment, `from` becomes 30 and its share
    // is 10 / 30. A vehicle exactly on a waypoint belongs to the segment that starts there, and
    // the last segment is never left.
    while (segment + 1 < segments && at >= from + engine::Distance(a, b)) {
      from += engine::Distance(a, b);
      ++segment;
      a = b;
      b = container->Waypoint(segment + 1);
    }
    const float span = engine::Distance(a, b);
    // The cap holds a vehicle at the end of the last segment if rounding carries it past; a
    // segment of no length would divide by zero.
    const float share = span > 0 ? std::min((at - from) / span, 1.0f) : 0.0f;
    const engine::Vec3 position = a + (b - a) * share;
    const engine::Quat facing = span > 0 ? engine::Quat::LookRotation(b - a) : engine::Quat{};
    Spawn(pathSetting, vehicalSpeed, position, facing, segment + 1);
  }
}

// The setting is taken by value because the coroutine runs on long after the caller's reference
// has gone out of use.
engine::Task TrafficGenerator::ReleaseVehicles(PathsSetting pathSetting, float vehicalSpeed) {
  for (int i = 1; i <= pathSetting.number_Of_vhecals_For_this_Path; ++i) {
    // The interval starts anew after each release, so a wait at a blocked entry pushes back all
    // later vehicles instead of letting them bunch up.
    co_await engine::WaitForSeconds{pathSetting.timeIntervalForSpawning};
    // A vehicle entering onto one still standing there would overlap it (and both be
    // thrown apart): wait for the entry to clear.
    while (!EntryClear(pathSetting.pathIndex)) co_await engine::WaitForSeconds{kEntryRecheck};
    // The first waypoint's own placement: vehicles enter facing the way its author set.
    const engine::GameObject* entry = EntryOf(pathSetting.pathIndex);
    // The entry is null when the path object is gone; Spawn then refuses the vehicle, so nothing
    // appears at the origin. Waypoint 0 is the first target, as the vehicle enters there.
    Spawn(pathSetting, vehicalSpeed, entry != nullptr ? entry->transform().position() : engine::Vec3{},
          entry != nullptr ? entry->transform().rotation() : engine::Quat{}, 0);
  }
}

engine::Task TrafficGenerator::CullFarTraffic() {
  // The bounds are measured once, before the first look, so CullPath relies on waypoints that stay
  // where they are.
  cull_.assign(path.size(), PathCull{});
  for (std::size_t p = 0; p < path.size(); ++p) {
    const engine::GameObject* pathObject = path[p].get();
    const auto* container = pathObject != nullptr ? pathObject->GetComponent<engine::WaypointPath>() : nullptr;
    const int n = container != nullptr ? container->waypointCount() : 0;
    for (int k = 0; k < n; ++k) {
      const engine::Vec3 w = container->Waypoint(k);
      PathCull& c = cull_[p];
      // The first waypoint seeds the box; starting from the zero defaults would stretch it to the
      // world's origin.
      c.minX = k == 0 ? w.x : std::min(c.minX, w.x);
      c.maxX = k == 0 ? w.x : std::max(c.maxX, w.x);
      c.minZ = k == 0 ? w.z : std::min(c.minZ, w.z);
      c.maxZ = k == 0 ? w.z : std::max(c.maxZ, w.z);
    }
  }
  std::vector<std::vector<Driven>> byPath(path.size());
  // Each path's container, looked up once a look rather than once for each vehicle.
  std::vector<const engine::WaypointPath*> containers(path.size());
  // The search of the scene is costly in a city: the vehicle is kept while it is driven.
  engine::Ref<engine::GameObject> driven;
  for (;;) {
    if (!driven || !driven->activeInHierarchy() || !driven->CompareTag(tags::kPlayer)) {
      driven = world()->FindWithTag(tags::kPlayer);
    }
    const engine::GameObject* player = driven.get();
    // Without a player there is no distance to judge by, so physics and strides stay as the last
    // look left them.
    if (player != nullptr) {
      for (std::size_t p = 0; p < path.size(); ++p) {
        const engine::GameObject* pathObject = path[p].get();
        containers[p] = pathObject != nullptr ? pathObject->GetComponent<engine::WaypointPath>() : nullptr;
      }
      // These lists hold raw pointers, used only until the co_await below and refilled at the next
      // look. What must outlast the wait goes into far_ as a Ref.
      for (auto& list : byPath) list.clear();
      for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* vehicle = gameObject().child(i);
        auto* follower = vehicle->GetComponent<engine::PathFollower>();
        // Followers without a path are left out first, since a null path would match the null
        // entry of a path object that has no container.
        if (follower == nullptr || !vehicle->alive() || follower->path.get() == nullptr) continue;
        const auto on = std::find(containers.begin(), containers.end(), follower->path.get());
        if (on != containers.end()) byPath[static_cast<std::size_t>(on - containers.begin())].push_back({vehicle, follower});
      }
      // All paths are judged before far_ is filled, because the list is built from the `culled`
      // flags that CullPath sets.
      for (std::size_t p = 0; p < path.size(); ++p) {
        CullPath(static_cast<int>(p), player->transform().position(), byPath[p]);
      }
      far_.clear();
      for (std::size_t p = 0; p < path.size(); ++p) {
        for (const Driven& driven : byPath[p]) {
          if (cull_[p].culled) {
            far_.emplace_back(driven.follower);
          } else {
            // A vehicle whose path has come near again leaves far_, so StrideUnseen no longer
            // reaches it and its coarse stride has to be undone here.
            driven.follower->SetStride(1);
          }
        }
      }
      StrideUnseen();
    }
    co_await engine::WaitForSeconds{kCullCheck};
  }
}

std::vector<TrafficGenerator::CameraLook> TrafficGenerator::LookAtCameras() const {
  // The widest screen the game is played on, for a camera that takes the window's shape.
  constexpr float kWidestAspect = 21.0f / 9.0f;
  std::vector<CameraLook> out;
  for (engine::Camera* camera : engine::Camera::AllCameras(*world())) {
    const float aspect = camera->aspect > 0 ? camera->aspect : kWidestAspect;
    const float halfHeight = std::tan(camera->fieldOfView * 0.5f * engine::kDegToRad);
    // The corner of the view lies further off the axis than its top or side. With a 60 degree
    // field and a 16:9 shape, tan 30 is 0.577, times 2.04 gives 1.18, an angle of about 50
    // degrees; with the margin it is 80, whose cosine is about 0.18.
    const float corner = std::atan(halfHeight * std::sqrt(1 + aspect * aspect)) * engine::kRadToDeg;
    const float unseen = std::min(corner + kUnseenMarginDegrees, 180.0f);
    // The camera's own aspect is stored, not the widest one put in for it, so that LateUpdate
    // compares like with like.
    out.push_back({camera, camera->transform().position(), camera->transform().forward(), camera->fieldOfView,
                   camera->aspect, std::cos(unseen * engine::kDegToRad)});
  }
  return out;
}

bool TrafficGenerator::Unseen(const std::vector<CameraLook>& cameras, engine::Vec3 at) {
  for (const CameraLook& look : cameras) {
    const engine::Vec3 to = at - look.position;
    const float distance = to.Length();
    // The dot product is distance times the cosine of the angle off the view, so scaling the limit
    // by distance saves a division. At 100 m and 60 degrees off, 50 is above 0.18 * 100 = 18, and
    // the vehicle counts as seen. One right at the camera has no direction and counts as seen too.
    if (distance < 1e-3f || engine::Dot(to, look.forward) > look.unseenCosine * distance) return false;
  }
  return true;
}

void TrafficGenerator::StrideUnseen() {
  // Refreshed with the strides, so that LateUpdate measures camera changes from the view these
  // strides were chosen for.
  looks_ = LookAtCameras();
  for (const engine::Ref<engine::PathFollower>& follower : far_) {
    if (follower) follower->SetStride(Unseen(looks_, follower->transform().position()) ? kUnseenStride : 1);
  }
}

void TrafficGenerator::LateUpdate() {
  if (far_.empty()) return;
  // The cameras of the last look, as they stand now; one switched on since is seen at
  // the next look. A view narrowed shows less; one widened a little stays in the margin
  // (the chase camera widens with speed).
  static const float kTurnCosine = std::cos(kCameraTurnDegrees * engine::kDegToRad);
  // The comparison is with the last look, not the last frame, so slow movement adds up: a camera
  // turning 4 degrees a frame triggers a new look on the third.
  for (const CameraLook& then : looks_) {
    const engine::Camera* camera = then.camera.get();
    if (camera == nullptr || !camera->isActiveAndEnabled() ||
        camera->fieldOfView > then.fieldOfView + kCameraWidenDegrees || camera->aspect != then.aspect ||
        engine::Distance(camera->transform().position(), then.position) > kCameraShiftMetres ||
        engine::Dot(camera->transform().forward(), then.forward) < kTurnCosine) {
      StrideUnseen();
      // StrideUnseen has replaced looks_, so `then` and the loop over it are no longer valid; one
      // changed camera is enough anyway.
      return;
    }
  }
}

void TrafficGenerator::CullPath(int pathIndex, engine::Vec3 player, const std::vector<Driven>& vehicles) {
  PathCull& c = cull_[static_cast<std::size_t>(pathIndex)];
  // Each axis gives the distance outside the box, or 0 within its span. With x from 0 to 100, a
  // player at 130 is 30 off; 40 off in z as well makes 50.
  const float dx = std::max({c.minX - player.x, 0.0f, player.x - c.maxX});
  const float dz = std::max({c.minZ - player.z, 0.0f, player.z - c.maxZ});
  const float distance = std::sqrt(dx * dx + dz * dz);
  bool culled = c.culled;
  if (distance < cullDistance) {
    culled = false;
  } else if (distance > cullDistance + kCullHysteresis) {
    // With a cullDistance of 50, physics is on below 50, unchanged from 50 to 70, and off above 70
    // unless a vehicle is paused. A pause on a path already culled turns it back on, since
    // TrafficController resumes a vehicle after a trigger exit, which needs the colliders.
    culled = std::none_of(vehicles.begin(), vehicles.end(), [](const Driven& v) { return v.follower->paused(); });
  }
  // The searches through each vehicle's children are paid for only when the state changes, not at
  // every look.
  if (culled == c.culled) return;
  c.culled = culled;
  // The body goes last and comes back first: a collider switched on without its body
  // would be built as a static one.
  for (const Driven& driven : vehicles) {
    engine::GameObject* vehicle = driven.vehicle;
    if (!culled) {
      for (engine::Rigidbody* body : vehicle->GetComponentsInChildren<engine::Rigidbody>(true)) body->SetEnabled(true);
    }
    for (engine::Collider* collider : vehicle->GetComponentsInChildren<engine::Collider>(true)) collider->SetEnabled(!culled);
    if (culled) {
      for (engine::Rigidbody* body : vehicle->GetComponentsInChildren<engine::Rigidbody>(true)) body->SetEnabled(false);
    }
  }
}

const engine::GameObject* TrafficGenerator::EntryOf(int pathIndex) const {
  if (pathIndex < 0 || pathIndex >= static_cast<int>(path.size())) return nullptr;
  const engine::GameObject* pathObject = path[static_cast<std::size_t>(pathIndex)].get();
  if (pathObject == nullptr) return nullptr;
  return pathObject->childCount() > 0 ? pathObject->child(0) : pathObject;
}

bool TrafficGenerator::EntryClear(int pathIndex) const {
  const engine::GameObject* entry = EntryOf(pathIndex);
  // Reporting a missing entry as clear keeps ReleaseVehicles from waiting on it forever.
  if (entry == nullptr) return true;
  const engine::Vec3 at = entry->transform().position();
  // Released vehicles are this object's children.
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    const engine::GameObject& vehicle = *gameObject().child(i);
    // Children on every path count, placed ones included, so a vehicle of another route passing
    // close by also holds the release.
    if (vehicle.alive() && vehicle.activeInHierarchy() &&
        engine::Distance(vehicle.transform().position(), at) < kEntryClearance) {
      return false;
    }
  }
  return true;
}

void TrafficGenerator::Spawn(const PathsSetting& pathSetting, float vehicalSpeed, engine::Vec3 at,
                             engine::Quat facing, int towards) {
  const std::vector<int>& choices = pathSetting.vehicalIndexes;
  // An empty list has no valid range to draw from; -1 leads it into the same error as a bad index.
  const int drawn = choices.empty() ? -1 : choices[world()->random().Range(0, static_cast<int>(choices.size()) - 1)];
  if (drawn < 0 || drawn >= static_cast<int>(vehicleTemplates.size()) || !vehicleTemplates[drawn]) {
    engine::LogError("Vehical index out of bounds ");
    return;
  }
  engine::GameObject* pathObject = path[pathSetting.pathIndex].get();
  auto* container = pathObject != nullptr ? pathObject->GetComponent<engine::WaypointPath>() : nullptr;
  // Checked before Instantiate, so a path that cannot be followed leaves no stray vehicle behind.
  if (container == nullptr) {
    engine::LogError("TrafficGenerator: path " + std::to_string(pathSetting.pathIndex) + " has no WaypointPath");
    return;
  }
  engine::GameObject* vehicle = world()->Instantiate(*vehicleTemplates[drawn], at, facing, &gameObject());
  auto* follower = vehicle->GetComponent<engine::PathFollower>();
  if (follower == nullptr) {
    engine::LogWarning("TrafficGenerator: vehicle '" + vehicle->name + "' has no PathFollower; it stands still");
    return;
  }
  // The path goes in before FollowFrom, whose argument is a waypoint number on that path.
  follower->path = container;
  follower->speed = vehicalSpeed;
  follower->FollowFrom(towards);
}

}  // namespace limo
