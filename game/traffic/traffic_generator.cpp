#include "game/traffic/traffic_generator.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/waypoint_path.h"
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
      .Method("GenerateTraffic", &TrafficGenerator::GenerateTraffic);
}

void TrafficGenerator::Awake() {
  if (path.empty() || vehicleTemplates.empty()) return;
  const int index = GetTrafficSettingIndex();
  if (index < 0 || index >= static_cast<int>(trafficSettingPerLevel.size())) return;
  GenerateTraffic(index);
}

int TrafficGenerator::GetLEvelNumber() {
  const int mode = UIController::SelectedMissionMode;
  if (mode < 1 || mode > kMissionModes) return -1;
  return (mode - 1) * kLevelsPerMode + UIController::SelectedLevel - 1;
}

int TrafficGenerator::GetTrafficSettingIndex() {
  const int n = static_cast<int>(trafficSettingPerLevel.size());
  const int level = GetLEvelNumber();
  if (std::find(reverseDirectionIndex.begin(), reverseDirectionIndex.end(), level) != reverseDirectionIndex.end()) {
    return n - 1;
  }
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
  StartCoroutine(ReleaseVehicles(pathSetting, vehicalSpeed));
}

engine::Task TrafficGenerator::ReleaseVehicles(PathsSetting pathSetting, float vehicalSpeed) {
  for (int i = 1; i <= pathSetting.number_Of_vhecals_For_this_Path; ++i) {
    co_await engine::WaitForSeconds{pathSetting.timeIntervalForSpawning};
    // A vehicle entering onto one still standing there would overlap it (and both be
    // thrown apart): wait for the entry to clear.
    while (!EntryClear(pathSetting.pathIndex)) co_await engine::WaitForSeconds{kEntryRecheck};
    Spawn(pathSetting, vehicalSpeed);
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
  if (entry == nullptr) return true;
  const engine::Vec3 at = entry->transform().position();
  // Released vehicles are this object's children.
  for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
    const engine::GameObject& vehicle = *gameObject().child(i);
    if (vehicle.alive() && vehicle.activeInHierarchy() &&
        engine::Distance(vehicle.transform().position(), at) < kEntryClearance) {
      return false;
    }
  }
  return true;
}

void TrafficGenerator::Spawn(const PathsSetting& pathSetting, float vehicalSpeed) {
  const std::vector<int>& choices = pathSetting.vehicalIndexes;
  const int drawn = choices.empty() ? -1 : choices[world()->random().Range(0, static_cast<int>(choices.size()) - 1)];
  if (drawn < 0 || drawn >= static_cast<int>(vehicleTemplates.size()) || !vehicleTemplates[drawn]) {
    engine::LogError("Vehical index out of bounds ");
    return;
  }
  engine::GameObject* pathObject = path[pathSetting.pathIndex].get();
  auto* container = pathObject != nullptr ? pathObject->GetComponent<engine::WaypointPath>() : nullptr;
  if (container == nullptr) {
    engine::LogError("TrafficGenerator: path " + std::to_string(pathSetting.pathIndex) + " has no WaypointPath");
    return;
  }
  // The first waypoint's own placement: vehicles enter facing the way its author set.
  const engine::GameObject& entry = container->waypointCount() > 0 ? *pathObject->child(0) : *pathObject;
  engine::GameObject* vehicle = world()->Instantiate(*vehicleTemplates[drawn], entry.transform().position(),
                                                     entry.transform().rotation(), &gameObject());
  auto* follower = vehicle->GetComponent<engine::PathFollower>();
  if (follower == nullptr) {
    engine::LogWarning("TrafficGenerator: vehicle '" + vehicle->name + "' has no PathFollower; it stands still");
    return;
  }
  follower->path = container;
  follower->speed = vehicalSpeed;
}

}  // namespace limo
