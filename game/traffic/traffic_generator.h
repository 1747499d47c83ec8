// Fills the city with computer-driven vehicles. When the scene loads it picks one traffic
// setting for the level being played and, for each path of that setting, places a
// number of vehicles spread along the path at once, then releases a number more one
// after another at the path's first waypoint, one per interval of scaled time, each
// handed the path and the setting's speed. The vehicles' own path followers drive them;
// spawned vehicles become children of the generator's object and stay for the rest of
// the scene. Traffic paths are closed circuits, so no vehicle leaves and the count
// holds.
//
// With `cullDistance` set, the traffic of a path far from the player's vehicle drives
// on without its physics (rigid bodies, colliders, sensors) while none of its vehicles
// is halted:
// vehicles on one path at one speed keep their distances, so there is nothing there to
// meet, and the physics step pays only for the traffic near the player. A vehicle on
// such a path that no camera faces moves in coarser steps (kUnseenStride physics steps
// at a time) until a camera could see it: at a look that finds it in a camera's view,
// or at once on the frame a camera turns or moves further than the looks allow for,
// which looks again (a camera switched on between looks is seen at the next).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/script/sequence.h"

namespace engine {
class Camera;
class PathFollower;
}  // namespace engine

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
  /// Vehicles placed when the scene loads, evenly along the whole path from its first
  /// waypoint, at least TrafficGenerator::kSpacing apart (a path too short for them all
  /// takes as many as fit); they come on top of the released ones.
  int vehiclesAlongPath = 0;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "pathIndex", pathIndex);
    engine::VisitField(v, "vehicalIndexes", vehicalIndexes);
    engine::VisitField(v, "number_Of_vhecals_For_this_Path", number_Of_vhecals_For_this_Path);
    engine::VisitField(v, "timeIntervalForSpawning", timeIntervalForSpawning);
    engine::VisitField(v, "vehiclesAlongPath", vehiclesAlongPath);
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
  /// Metres on the ground plan from the player's vehicle to the bounds of a path beyond
  /// which its traffic drives without rigid bodies and colliders; 0 keeps them all on.
  float cullDistance = 0;

  /// Chooses the setting and starts releasing its traffic.
  void Awake() override;
  /// Looks again at once which vehicles a camera could show when one has turned or
  /// moved since the last look.
  void LateUpdate() override;

  /// The setting for this level: the last one for a level in `reverseDirectionIndex`,
  /// else one of the others drawn at random (0 when there is only one).
  int GetTrafficSettingIndex();
  /// 0 … 29 for levels 1 … 10 of mission modes 1 … 3, −1 for any other mode.
  static int GetLEvelNumber();
  /// For each path of setting `index` that exists, places its vehicles along it and
  /// starts its releasing sequence; a path beyond the list is logged and skipped.
  void GenerateTraffic(int index);
  /// Starts releasing the traffic of one path: one vehicle per interval, each only once
  /// no vehicle released before stands within kEntryClearance of the path's entry.
  void SpawnTrafficForPath(const PathsSetting& pathSetting, float vehicalSpeed);

  /// Metres around a path's entry that must be free of released vehicles (a car's
  /// length and a gap) before the next one enters there.
  static constexpr float kEntryClearance = 7.0f;
  /// How often a release held by a blocked entry looks again (scaled seconds).
  static constexpr float kEntryRecheck = 0.25f;
  /// Least metres along a path between the vehicles placed on it: the longest vehicle,
  /// the reach of its sensor ahead and a gap, so that none starts halted by the one in
  /// front, and a halted queue (a vehicle and its sensor's reach each) cannot close
  /// round a block circuit and hold itself for good.
  static constexpr float kSpacing = 12.0f;
  /// Scaled seconds between looks at which paths are far from the player.
  static constexpr float kCullCheck = 0.25f;
  /// Metres beyond `cullDistance` a path must be before its colliders go, so that one at
  /// the limit is not switched every look.
  static constexpr float kCullHysteresis = 20.0f;
  /// Physics steps per move of a vehicle on a far path that no camera faces.
  static constexpr int kUnseenStride = 4;
  /// Degrees beyond the corner of a camera's view (its diagonal half angle, at the
  /// widest screen's shape when it has none of its own) that such a vehicle stands: room
  /// for the camera to turn by kCameraTurnDegrees, move by kCameraShiftMetres and widen
  /// by kCameraWidenDegrees, for the vehicle's own size and for its way between two
  /// looks, each a few degrees at the 50 m or more of a far path.
  static constexpr float kUnseenMarginDegrees = 30.0f;
  /// A camera turned by more degrees, moved by more metres or its view widened by more
  /// degrees since the last look has the vehicles looked at again at once.
  static constexpr float kCameraTurnDegrees = 10.0f;
  static constexpr float kCameraShiftMetres = 5.0f;
  static constexpr float kCameraWidenDegrees = 2.0f;

 private:
  /// Per path: its bounds on the ground plan (min x, min z, max x, max z) and whether its
  /// traffic drives without colliders.
  struct PathCull {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool culled = false;
  };
  std::vector<PathCull> cull_;
  /// A camera as the last look saw it.
  struct CameraLook {
    engine::Ref<engine::Camera> camera;
    engine::Vec3 position, forward;
    float fieldOfView = 0, aspect = 0;
    /// Cosine of the angle off its view direction beyond which a vehicle is unseen.
    float unseenCosine = -1;
  };
  std::vector<CameraLook> looks_;
  /// The vehicles on far paths at the last look.
  std::vector<engine::Ref<engine::PathFollower>> far_;
  /// The cameras now, as a look sees them.
  std::vector<CameraLook> LookAtCameras() const;
  /// No camera in `cameras` could show a vehicle at `at`.
  static bool Unseen(const std::vector<CameraLook>& cameras, engine::Vec3 at);
  /// Looks at the cameras again and gives each vehicle on a far path the coarser steps
  /// while none of them faces it, every step else.
  void StrideUnseen();

  /// The entry of path `pathIndex` (its first waypoint, else the path object), or null.
  const engine::GameObject* EntryOf(int pathIndex) const;
  bool EntryClear(int pathIndex) const;
  engine::Task ReleaseVehicles(PathsSetting pathSetting, float vehicalSpeed);
  void PlaceAlongPath(const PathsSetting& pathSetting, float vehicalSpeed);
  engine::Task CullFarTraffic();
  /// A vehicle of the traffic and its follower.
  struct Driven {
    engine::GameObject* vehicle;
    engine::PathFollower* follower;
  };
  /// Switches the physics of path `pathIndex`'s traffic on or off, as the player's
  /// distance and the halts on it ask.
  void CullPath(int pathIndex, engine::Vec3 player, const std::vector<Driven>& vehicles);
  /// A vehicle drawn from the setting's choices at `at`, facing `facing`, driving on to
  /// waypoint `towards` of the path.
  void Spawn(const PathsSetting& pathSetting, float vehicalSpeed, engine::Vec3 at, engine::Quat facing, int towards);
};

}  // namespace limo
