// A small career level built in code: flat ground, the player's limousine, one ride with
// three passengers, four rings, a star, an obstacle and the destination, and the in-game
// interface (driving controls, timer, time-out and crash images, crash pop-up, game-over
// and level-complete panels) and cockpit camera.
//
// Along +Z from the start placement at the origin:
//   z = 25       the pick-up trigger ("TargetTask"); its car spot at z = 26, with the
//                passengers standing 2, 5 and 10 m to its right (+X)
//   z = 40 … 58  four rings ("GreenPointer"), every 6 m
//   z = 64       a star ("Star") inside its star group
//   z = 80       the destination trigger ("FinalDestination", inactive until the pick-up)
//   z = 82       the destination's car spot; the passengers' end point 8 m to its right
// The obstacle ("Hurdles") stands off the road at x = 12, z = 30.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace engine {
class Rigidbody;
class Text;
class VehicleController;
class World;
}  // namespace engine

namespace limo {
class CrashPopUP;
class HealthManager;
class LevelCompleteUI;
class LevelManager;
class PlayerController;
class TimeManage;
class UIManager;
class VehicleCamera;
class levelLimoSimulator;
}  // namespace limo

namespace limo::testing {

struct TestLevel {
  // Placements, metres.
  static constexpr engine::Vec3 kPickUpSpot{0, 0, 26};
  static constexpr float kPickUpZ = 25;
  static constexpr float kDestinationZ = 80;
  static constexpr engine::Vec3 kDropOffSpot{0, 0.3f, 82};
  static constexpr engine::Vec3 kPassengersEnd{8, 0.3f, 82};
  static constexpr float kPassengerDistances[3] = {2, 5, 10};
  static constexpr int kRings = 4;
  /// Hit points of the vehicle.
  static constexpr float kHealth = 3;

  engine::GameObject* car = nullptr;
  engine::GameObject* collision = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::VehicleController* controller = nullptr;
  PlayerController* player = nullptr;
  HealthManager* health = nullptr;
  VehicleCamera* cockpit = nullptr;

  engine::GameObject* levelRoot = nullptr;
  LevelManager* levelManager = nullptr;
  TimeManage* timer = nullptr;
  engine::GameObject* timerDisplay = nullptr;
  engine::Text* timerLabel = nullptr;
  engine::GameObject* rideObject = nullptr;
  levelLimoSimulator* ride = nullptr;
  std::vector<engine::GameObject*> passengers;
  engine::GameObject* pickUp = nullptr;
  engine::GameObject* destination = nullptr;
  /// Rings and the star are removed when collected.
  std::vector<engine::Ref<engine::GameObject>> rings;
  engine::Ref<engine::GameObject> star;
  /// Where the star stands (world, metres): its effect is left there.
  engine::Vec3 starPosition;
  engine::GameObject* starEffect = nullptr;
  engine::GameObject* obstacle = nullptr;

  UIManager* ui = nullptr;
  engine::GameObject* controls = nullptr;
  engine::GameObject* timeImg = nullptr;
  engine::GameObject* crashedImg = nullptr;
  engine::GameObject* vehiclesBtn = nullptr;
  engine::GameObject* crashPopUpObject = nullptr;
  CrashPopUP* crashPopUp = nullptr;
  engine::GameObject* gameOver = nullptr;
  engine::GameObject* levelCompleteObject = nullptr;
  LevelCompleteUI* levelComplete = nullptr;
  /// The level-complete panel's lines: level, star, ring and total bonus.
  engine::Text* bonusLines[4] = {nullptr, nullptr, nullptr, nullptr};
};

/// Builds the level in `world` and loads it the way a scene load does: every object is
/// created in hierarchy order, so level setup shows the vehicle (the saved
/// "SelectedVehicle", default 0 — the only one), switches on the ride of level 1 of
/// mission mode 1 (as the run-time selection says) and places the vehicle at the start.
TestLevel BuildTestLevel(engine::World& world);

}  // namespace limo::testing
