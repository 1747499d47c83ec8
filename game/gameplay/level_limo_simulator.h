// One passenger ride: a pick-up with its passengers, a destination, a time limit and a
// cash reward.
//
// Enabling the ride's level object records it as the ride in progress, shows its markers
// and starts the level countdown. At the pick-up (StartPointReached, called by the
// vehicle's contacts) every passenger walks to the car spot, one step of 1 % of the way
// per frame, and vanishes into the car; the last one in hands the vehicle back (unless
// the countdown ran out meanwhile: then the crash pop-up's continue does). At the
// destination (DestinationReached) the countdown stops and the passengers reappear one
// per second, each 30 % of the way from the car spot to their end point, and walk there;
// the last one to arrive completes the ride: the level-complete screen in career mode,
// the free-mode reward screen and the ride calls back in free mode.
//
// A walk arrives at the first step that leaves it less than 1 metre from its goal: a
// passenger starting d metres away (d > 1) boards at the first step k with
// (1 − 0.01 k) d < 1 — 51 steps from 2 m, 81 from 5 m, 91 from 10 m, at most 100.
// Steps follow frames (the first at once, then one at the end of each frame), not the
// clock, so walks go on at time scale 0.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace limo {

class LevelManager;
class UIManager;
class VehicleCamera;

class levelLimoSimulator : public engine::Behaviour {
  LIMO_COMPONENT(levelLimoSimulator, engine::Behaviour);

 public:
  /// Pick-up and destination markers, shown when the ride starts.
  engine::Ref<engine::GameObject> start;
  engine::Ref<engine::GameObject> destination;
  /// The car spot at the pick-up: the vehicle is snapped onto it, passengers board there.
  engine::Ref<engine::GameObject> startPointCarPosition;
  /// The car spot at the destination, where leaving passengers start from.
  engine::Ref<engine::GameObject> EndPointCarPosition;
  /// Where leaving passengers walk to.
  engine::Ref<engine::GameObject> passengersEndDestination;
  /// The passengers, standing near the pick-up; each has an Animator with "CanWalk".
  std::vector<engine::Ref<engine::GameObject>> passengers;
  /// The ride's time limit, seconds.
  float TimeTocomplete = 60.0f;
  /// The ride's cash reward (free mode overwrites it with its offer).
  int reward = 50;
  /// The LevelManager on the root of this object's hierarchy, taken when created.
  engine::Ref<LevelManager> levelmanager;
  /// Found by searching the scene once before the first frame.
  engine::Ref<UIManager> ui_manager;
  engine::Ref<VehicleCamera> vehicleCamera;
  /// World position of each passenger once before the ride's first frame, in array
  /// order; restored at every pick-up.
  std::vector<engine::Vec3> passengerIntialPosition;
  /// Passengers that have finished the current walk (boarding or leaving).
  int passengerCount = 0;

  void Awake() override;
  /// Ride start: recorded as the ride in progress, markers shown, countdown started.
  void OnEnable() override;
  void Start() override;

  /// The vehicle stands frozen on the pick-up's car spot: passengers back where they
  /// stood at the start of the scene, then all walk to the car side by side.
  void StartPointReached();
  /// The vehicle stands frozen on the destination's car spot: greeting, countdown
  /// stopped, passengers let out one per second.
  void DestinationReached();

  /// One passenger's walk to the pick-up's car spot, ending in the car.
  engine::Task SitInCar(engine::GameObject* passenger);
  /// Starts each passenger's walk out, the first 1 s from now, then one per second.
  engine::Task EnableHuman();
  /// One passenger's walk from beside the car to its end point.
  engine::Task OutOfTheCar(engine::GameObject* passenger);

 private:
  /// Counts one finished boarding; the last one gives the vehicle back.
  void PassengerBoarded();
  /// Counts one arrival at the end point; the last one completes the ride.
  void PassengerArrived();
  void GiveVehicleBack();
  void CompleteRide();
};

}  // namespace limo
