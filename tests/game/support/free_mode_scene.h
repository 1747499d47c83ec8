// A free-mode gameplay scene built in code: the in-game interface with the ride offer
// and the reward screen, a level root (level setup, timer) with the player's vehicle and
// one ride (one passenger 2 m from the pick-up), the fuel tank, and the ride calls with
// their notification and marker groups. Every marker starts the same ride; the markers
// of group k need vehicle k.
//
//   FreeMode (FreeModeLevelActivation)
//     Call            the notification (child 0)
//     Markers         the free-mode content (child 1): hidden in career mode and while a
//                     ride runs, shown again when a ride ends
//       Group k / Marker k.i   inactive, tagged "FreeModeTask", with a trigger, a
//                     particle effect and a mini-map icon (its first child an image)
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/progress/constants.h"
#include "game/support/ui_scene.h"
#include "support/test_world.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace limo {
class FreeModeLevelActivation;
class HealthManager;
class LevelManager;
class PlayerController;
class RefillTank_Manager;
class TimeManage;
class levelLimoSimulator;
}  // namespace limo

namespace limo::testing {

struct FreeModeSceneOptions {
  GameMode mode = GameMode::Free;
  /// The saved "SelectedVehicle".
  int vehicle = 0;
  /// Markers in each vehicle group, group 0 first.
  std::vector<int> markersPerGroup{2, 2, 2, 2};
  std::uint64_t seed = 1;
};

class FreeModeScene {
 public:
  /// The vehicle's reset placement (`initialPosition`), metres, and its yaw, degrees.
  static constexpr engine::Vec3 kResetSpot{50, 0, -20};
  static constexpr float kResetYaw = 90;
  /// Where the vehicle roams when the scene starts.
  static constexpr engine::Vec3 kRoamingSpot{-30, 0, 70};
  static constexpr float kRideSeconds = 60;
  static constexpr float kHealth = 3;
  static constexpr float kFuel = 1000;

  /// Builds the scene and runs its first frame (every component started).
  explicit FreeModeScene(const FreeModeSceneOptions& options = {});
  ~FreeModeScene();
  FreeModeScene(const FreeModeScene&) = delete;
  FreeModeScene& operator=(const FreeModeScene&) = delete;

  /// The vehicle drives into `marker` (its contacts react as to any trigger).
  void DriveInto(engine::GameObject* marker);
  /// Runs frames until the call notification shows or `limit` seconds have passed;
  /// returns the seconds waited (more than `limit` when no call came).
  float SecondsUntilCall(float limit);
  /// The vehicle drives into the pick-up, the passenger boards, the vehicle drives into
  /// the destination once `secondsLeft` of the ride's time are left, and the passenger
  /// walks out: the ride ends.
  void FinishRide(float secondsLeft);

  bool Frozen() const;
  bool CallShown() const { return message->activeSelf(); }
  /// The offer's marker: the ride on offer or in progress, or null.
  engine::GameObject* OfferedMarker() const;
  /// The group a marker belongs to.
  int GroupOf(const engine::GameObject* marker) const;
  /// The start colour of the marker's particle effect.
  engine::Color EffectColour(const engine::GameObject* marker) const;
  /// The colour its mini-map icon is given.
  engine::Color IconColour(const engine::GameObject* marker) const;

  TestWorld w;
  UiScene ui;
  LevelManager* levels = nullptr;
  TimeManage* timer = nullptr;
  engine::GameObject* vehicle = nullptr;
  engine::Rigidbody* body = nullptr;
  PlayerController* player = nullptr;
  HealthManager* health = nullptr;
  engine::GameObject* rideObject = nullptr;
  levelLimoSimulator* ride = nullptr;
  /// The ride's pick-up trigger and its destination trigger (shown at the pick-up).
  engine::GameObject* pickUp = nullptr;
  engine::GameObject* destination = nullptr;
  RefillTank_Manager* tank = nullptr;
  engine::GameObject* freeMode = nullptr;
  FreeModeLevelActivation* calls = nullptr;
  engine::GameObject* message = nullptr;
  engine::GameObject* markers = nullptr;
  std::vector<std::vector<engine::GameObject*>> groups;
};

}  // namespace limo::testing
