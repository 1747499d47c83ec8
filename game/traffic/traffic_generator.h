// Fills the city with computer-driven vehicles. When the scene loads it picks one traffic
// setting for the level being played and, for each path of that setting, releases a
// number of vehicles one after another at the path's first waypoint, one per interval
// of scaled time, each handed the path and the setting's speed. The vehicles' own path
// followers drive them; spawned vehicles become children of the generator's object and
// stay for the rest of the scene.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/script/sequence.h"

namespace limo {

/// Traffic on one path.
struct PathsSetting {
  /// Index into the generator's `path`.
  int pathIndex = 0;
  /// Indexes into `vehicleTemplates`; each vehicle is drawn from one of them at random.
  std::vector<int> vehicalIndexes;
  int number_Of_vhecals_For_this_Path = 0;
  /// Seconds of scaled time before each vehicle, the first included.
  float timeIntervalForSpawning = 0;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "pathIndex", pathIndex);
    engine::VisitField(v, "vehicalIndexes", vehicalIndexes);
    engine::VisitField(v, "number_Of_vhecals_For_this_Path", number_Of_vhecals_For_this_Path);
    engine::VisitField(v, "timeIntervalForSpawning", timeIntervalForSpawning);
  }
};

/// One way of filling the city: a speed for every vehicle and the traffic of each path.
struct TrafficSettingPerLevel {
  /// Metres per second, given to each vehicle's path follower.
  float vehicalSpeed = 10.0f;
  std::vector<PathsSetting> settingForDiffrentPath;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "vehicalSpeed", vehicalSpeed);
    engine::VisitField(v, "settingForDiffrentPath", settingForDiffrentPath);
  }
};

class TrafficGenerator : public engine::Behaviour {
  LIMO_COMPONENT(TrafficGenerator, engine::Behaviour);

 public:
  /// The drivable paths, each an object with a WaypointPath; its first waypoint is
  /// where its vehicles enter.
  std::vector<engine::Ref<engine::GameObject>> path;
  /// The vehicles that can be spawned; each carries a PathFollower that starts along its
  /// path as soon as it has one.
  std::vector<engine::Ref<engine::GameObject>> vehicleTemplates;
  std::vector<TrafficSettingPerLevel> trafficSettingPerLevel;
  /// Level numbers (0-based, see GetLEvelNumber) that always use the last setting; other
  /// levels never draw it.
  std::vector<int> reverseDirectionIndex;

  /// Chooses the setting and starts releasing its traffic.
  void Awake() override;

  /// The setting for this level: the last one for a level in `reverseDirectionIndex`,
  /// else one of the others drawn at random (0 when there is only one).
  int GetTrafficSettingIndex();
  /// 0 … 29 for levels 1 … 10 of mission modes 1 … 3, −1 for any other mode.
  static int GetLEvelNumber();
  /// Starts one releasing sequence per path of setting `index` that exists; a path
  /// beyond the list is logged and skipped.
  void GenerateTraffic(int index);
  /// Starts releasing the traffic of one path: one vehicle per interval, each only once
  /// no vehicle released before stands within kEntryClearance of the path's entry.
  void SpawnTrafficForPath(const PathsSetting& pathSetting, float vehicalSpeed);

  /// Metres around a path's entry that must be free of released vehicles (a car's
  /// length and a gap) before the next one enters there.
  static constexpr float kEntryClearance = 7.0f;
  /// How often a release held by a blocked entry looks again (scaled seconds).
  static constexpr float kEntryRecheck = 0.25f;

 private:
  /// The entry of path `pathIndex` (its first waypoint, else the path object), or null.
  const engine::GameObject* EntryOf(int pathIndex) const;
  bool EntryClear(int pathIndex) const;
  engine::Task ReleaseVehicles(PathsSetting pathSetting, float vehicalSpeed);
  void Spawn(const PathsSetting& pathSetting, float vehicalSpeed);
};

}  // namespace limo
