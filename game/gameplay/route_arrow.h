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
// goal, and shows the level number (from 1) across mission modes on a label (in free
// mode a text of its own).
#pragma once

#include <string>
#include <string_view>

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

/// The goal for a vehicle standing at `vehicle` (world, metres); route points closer
/// than `reachMetres` on the ground plane are passed (the route steps on).
RouteGoal FindRouteGoal(engine::World& world, engine::Vec3 vehicle, float reachMetres);
/// The same with the scene's level setup already at hand (null when there is none), for
/// callers asking every frame: no search of the scene while a ride is in progress.
RouteGoal FindRouteGoal(engine::World& world, const LevelManager* levels, engine::Vec3 vehicle, float reachMetres);

/// Degrees from the ground-plane heading `forward` to the ground-plane direction from
/// `from` to `to`: 0 straight ahead, positive to the right, within −180 … 180.
float BearingDegrees(engine::Vec3 forward, engine::Vec3 from, engine::Vec3 to);

class RouteArrow : public engine::Behaviour {
  LIMO_COMPONENT(RouteArrow, engine::Behaviour);

 public:
  /// The image turned towards the goal; the Image on this object when not set.
  engine::Ref<engine::Image> arrowImage;
  /// Shows the level number across mission modes; may be missing.
  engine::Ref<engine::Text> levelLabel;
  /// Written before the level number.
  std::string levelPrefix = "Level ";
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
  /// Writes the level label: `levelPrefix` and the level number from 1 (blank for a
  /// mission mode outside 1 to 3); `freeModeText` in free mode.
  void ShowLevelNumber();

 private:
  /// The vehicle being driven, found again when it is deactivated or gone.
  engine::Ref<PlayerController> player_;
  /// The scene's level setup, looked for again while missing.
  engine::Ref<LevelManager> levels_;
};

}  // namespace limo
