// Where to drive next, and the on-screen arrow that points there.
//
// The goal of a drive is, in order of preference:
//   1. the point of the scene's DirectionArrow handed out last, while its route lasts;
//      a point within reach of the vehicle is passed and the next one handed out;
//   2. the pick-up of the ride in progress (its active trigger tagged "TargetTask");
//   3. the ride's destination (its active trigger tagged "FinalDestination").
// Triggers are looked for under the ride's level object first, then in the whole scene.
//
// RouteArrow sits on a UI object of the driving screen: each frame it turns an image
// about the screen's normal so that "up" points at the goal as seen from the main
// camera (a goal to the right turns it clockwise), hides the image while there is no
// goal, and shows the mission mode and level on a label (in free mode a text of its
// own).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Image;
class Text;
class World;
}  // namespace engine

namespace limo {

class LevelManager;
class PlayerController;

/// What the player should drive to next.
struct RouteGoal {
  /// RideMarker and FuelPump: free-mode goals between rides (see FreeModePilot).
  enum class Kind { None, RoutePoint, PickUp, Destination, RideMarker, FuelPump };
  Kind kind = Kind::None;
  /// The goal's object; null when there is no goal.
  engine::GameObject* object = nullptr;
  /// The goal's world position, metres.
  engine::Vec3 position;
};

/// The first object active in the hierarchy under `root` (itself included) tagged `tag`.
engine::GameObject* FindActiveTagged(engine::GameObject& root, std::string_view tag);

/// FindActiveTagged for callers asking every frame: the objects under the root that
/// carry the tag are gathered once, in the walk's order, and each call answers with the
/// first of them still tagged and active in the hierarchy, instead of walking the whole
/// tree (a ride holds its traffic: a thousand objects). They are gathered again when
/// the root or the tag changes or any object changes parent (GameObject::HierarchyClock).
/// Objects attached under the root later, or given the tag later, are not seen: a ride's
/// triggers come tagged with it, and what is released into it later (traffic, effects)
/// carries none of their tags.
class TaggedSearch {
 public:
  engine::GameObject* Find(engine::GameObject& root, std::string_view tag);

 private:
  engine::Ref<engine::GameObject> root_;
  std::string tag_;
  std::uint64_t hierarchyClock_ = 0;
  std::vector<engine::Ref<engine::GameObject>> tagged_;
};

/// The pick-up and destination triggers of rides, each through its TaggedSearch.
struct RideTriggers {
  TaggedSearch pickUp, destination;
};

/// The goal for a vehicle standing at `vehicle` (world, metres); route points closer
/// than `reachMetres` on the ground plane are passed (the route steps on).
RouteGoal FindRouteGoal(engine::World& world, engine::Vec3 vehicle, float reachMetres);
/// The same with the scene's level setup already at hand (null when there is none), for
/// callers asking every frame: no search of the scene while a ride is in progress, and
/// the ride's triggers found through `triggers` when given.
RouteGoal FindRouteGoal(engine::World& world, const LevelManager* levels, engine::Vec3 vehicle, float reachMetres,
                        RideTriggers* triggers = nullptr);

/// Degrees from the ground-plane heading `forward` to the ground-plane direction from
/// `from` to `to`: 0 straight ahead, positive to the right, within −180 … 180.
float BearingDegrees(engine::Vec3 forward, engine::Vec3 from, engine::Vec3 to);

class RouteArrow : public engine::Behaviour {
  LIMO_COMPONENT(RouteArrow, engine::Behaviour);

 public:
  /// The image turned towards the goal; the Image on this object when not set.
  engine::Ref<engine::Image> arrowImage;
  /// Shows the mission mode and level ("Night · Level 5"); may be missing.
  engine::Ref<engine::Text> levelLabel;
  /// Written instead of a level in free mode, where no level is played.
  std::string freeModeText = "Free ride";
  /// Ground-plane metres within which a route point counts as reached.
  float reachDistance = 6.0f;
  /// The arrow's bearing, degrees (0 ahead, positive to the right), refreshed each frame.
  float bearing = 0.0f;

  /// Takes the Image on this object when none is set; writes the level label.
  void Start() override;
  /// Turns the arrow towards the goal, or hides it when there is none.
  void LateUpdate() override;
  /// Writes the level label: the mission mode and the level within it (blank for a
  /// mission mode outside 1 to 3); `freeModeText` in free mode.
  void ShowLevelNumber();

 private:
  /// The vehicle being driven, found again when it is deactivated or gone.
  engine::Ref<PlayerController> player_;
  /// The scene's level setup, looked for again while missing.
  engine::Ref<LevelManager> levels_;
  RideTriggers triggers_;
};

}  // namespace limo
