/*
 * Builds a complete free-mode world for tests and drives it by script. The constructor assembles
 * two object trees outside the world, one with the vehicle, ride, timer and fuel tank and one with
 * the call message and the marker groups, links them to the UI scene and adds both at the end. The
 * helper methods then stand in for driving: they hand trigger colliders straight to the player and
 * run frames until a call appears or a ride is over. The mode is a static shared with other tests,
 * so the destructor puts it back.
 */
#include "game/support/free_mode_scene.h"

#include <memory>
#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/extras/map_icon.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/resources/crash_pop_up.h"
#include "game/resources/health_manager.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"

namespace limo::testing {

namespace {

using engine::GameObject;
using engine::Vec3;

/// The ride's pick-up car spot, its destination car spot and the passengers' end point.
constexpr Vec3 kPickUpSpot{0, 0, 20};
constexpr Vec3 kDropOffSpot{0, 0, 80};
constexpr Vec3 kPassengersEnd{10, 0, 80};
// How far the passenger stands from the pick-up spot; the boarding time in FinishRide is worked
// out from these 2 m.
constexpr float kPassengerDistance = 2;

// The parent takes ownership of the new object; the returned pointer is only for wiring and stays
// valid as long as the parent keeps the child.
GameObject* Child(GameObject& parent, std::string name, Vec3 at = {}) {
  GameObject* o = parent.AddChild(GameObject::Create(std::move(name)));
  o->transform().SetPosition(at);
  return o;
}

}  // namespace

FreeModeScene::FreeModeScene(const FreeModeSceneOptions& options) : w(options.seed) {
  // The mode and the stored settings come before any object is created, so every component starts
  // with the options in force.
  Constants::gameMode = options.mode;
  w.store().SetInt("ControlsPopUpOnceShow", 1);
  w.store().SetInt("SelectedVehicle", options.vehicle);
  ui = BuildUiScene(w.world());

  auto root = GameObject::Create("Level");
  levels = root->AddComponent<LevelManager>();
  timer = root->AddComponent<TimeManage>();
  GameObject* display = Child(*root, "Timer");
  // Comes first so that the text below becomes child 1 of the display, where the timer looks for
  // its label.
  Child(*display, "Icon");
  Child(*display, "Seconds")->AddComponent<engine::Text>();
  timer->timeObject = display;

  vehicle = Child(*root, "Limo", kRoamingSpot);
  vehicle->tag = "Player";
  body = vehicle->AddComponent<engine::Rigidbody>();
  // Without gravity the vehicle keeps its height over the many frames a test runs.
  body->useGravity = false;
  player = vehicle->AddComponent<PlayerController>();
  health = vehicle->AddComponent<HealthManager>();
  health->totalHeath = kHealth;
  Child(*vehicle, "Collision");
  GameObject* resetSpot = Child(*root, "ResetSpot", kResetSpot);
  resetSpot->transform().SetEulerAngles({0, kResetYaw, 0});
  player->initialPosition = resetSpot;

  rideObject = Child(*root, "Ride");
  // The ride waits inactive; the markers below refer to this object as their Level.
  rideObject->SetActive(false);
  ride = rideObject->AddComponent<levelLimoSimulator>();
  ride->TimeTocomplete = kRideSeconds;
  ride->start = Child(*rideObject, "PickUp");
  ride->destination = Child(*rideObject, "Destination");
  pickUp = Child(*ride->start, "PickUpTrigger", kPickUpSpot);
  pickUp->tag = "TargetTask";
  pickUp->AddComponent<engine::BoxCollider>()->isTrigger = true;
  destination = Child(*rideObject, "FinalDestination", kDropOffSpot);
  destination->tag = "FinalDestination";
  destination->AddComponent<engine::BoxCollider>()->isTrigger = true;
  destination->SetActive(false);
  ride->startPointCarPosition = Child(*rideObject, "PickUpSpot", kPickUpSpot);
  ride->EndPointCarPosition = Child(*rideObject, "DropOffSpot", kDropOffSpot);
  ride->passengersEndDestination = Child(*rideObject, "PassengersEnd", kPassengersEnd);
  // Two units to the side of the pick-up spot, at (2, 0, 20).
  GameObject* passenger = Child(*rideObject, "Passenger", kPickUpSpot + Vec3{kPassengerDistance, 0, 0});
  passenger->AddComponent<engine::Animator>();
  ride->passengers.emplace_back(passenger);

  GameObject* gauge = Child(*root, "FuelGauge");
  Child(*Child(*gauge, "Frame"), "Bar")->AddComponent<engine::Image>();
  Child(*gauge, "Icon");
  Child(*gauge, "Amount")->AddComponent<engine::Text>();
  tank = Child(*root, "FuelTank")->AddComponent<RefillTank_Manager>();
  tank->maxFeul = kFuel;
  tank->fuelDisplayer = gauge;

  auto freeModeRoot = GameObject::Create("FreeMode");
  calls = freeModeRoot->AddComponent<FreeModeLevelActivation>();
  message = Child(*freeModeRoot, "Call");
  markers = Child(*freeModeRoot, "Markers");
  calls->message = message;
  // Group g lies at z = 10 g with its markers 10 apart from x = 100, so marker 2 of group 1 is at
  // (120, 0, 10). groups grows in step with freeModeLevel, so an index means the same group in
  // both.
  for (std::size_t g = 0; g < options.markersPerGroup.size(); ++g) {
    GameObject* group = Child(*markers, "Group " + std::to_string(g));
    FreemodeLevel& level = calls->freeModeLevel.emplace_back();
    groups.emplace_back();
    for (int i = 0; i < options.markersPerGroup[g]; ++i) {
      GameObject* marker = Child(*group, "Marker " + std::to_string(g) + "." + std::to_string(i),
                                 {100.0f + 10.0f * static_cast<float>(i), 0, 10.0f * static_cast<float>(g)});
      marker->SetActive(false);
      marker->tag = "FreeModeTask";
      marker->AddComponent<engine::BoxCollider>()->isTrigger = true;
      marker->AddComponent<engine::ParticleSystem>();
      // Has to stay the marker's first child: IconColour reads child 0.
      GameObject* icon = Child(*marker, "MapIcon");
      icon->AddComponent<makeMapObject>();
      Child(*icon, "Image")->AddComponent<engine::Image>();
      auto* point = marker->AddComponent<levelLimoSimulator_FreeMode>();
      point->Level = rideObject;
      // The minimum car number equals the group index, which is how GroupOf gets the group back
      // from a marker.
      point->miniMumCarNumber = static_cast<int>(g);
      level.levels.emplace_back(marker);
      groups.back().push_back(marker);
    }
  }

  // The level manager, the offer and the crash pop-up all get the same markers object, so they act
  // on one set of markers.
  levels->FreeMode = markers;
  ui.offer->FreeModeObjects = markers;
  ui.crash->levelManager = levels;
  ui.crash->FreeMode = markers;

  // The world takes over both trees only when all links are set. Moving the owner does not move
  // the objects, so the pointers kept above stay valid.
  w->Add(std::move(root));
  freeMode = w->Add(std::move(freeModeRoot));
  w.Frames(1);
}

FreeModeScene::~FreeModeScene() {
  Constants::gameMode = GameMode::Career;
  w->time().timeScale = 1;
}

// Calls the trigger handler directly; the vehicle is not moved. The marker must have a collider,
// as the result is dereferenced unchecked.
void FreeModeScene::DriveInto(GameObject* marker) { player->OnTriggerEnter(*marker->GetComponent<engine::Collider>()); }

// Steps one frame at a time, so the answer is exact to a frame. It is 0 if a call is already
// showing, and without a call the wait stops at the first frame past the limit.
float FreeModeScene::SecondsUntilCall(float limit) {
  float waited = 0;
  while (!CallShown() && waited <= limit) {
    w.Frames(1);
    waited += TestWorld::kFrame;
  }
  return waited;
}

// Needs a ride in progress with its timer counting, since the wait loop ends only when the
// remaining time falls to secondsLeft or lower. If it is already that low, the vehicle arrives at
// once.
void FreeModeScene::FinishRide(float secondsLeft) {
  DriveInto(pickUp);
  w.Frames(60);  // the passenger boards (51 steps from 2 m)
  while (timer->remainingTime > secondsLeft) w.Frames(1);
  DriveInto(destination);
  w.Seconds(1);
  w.Frames(100);  // the walk out: 70 steps from 30 % of the way
}

bool FreeModeScene::Frozen() const { return body->isKinematic; }

// Null when the offer holds no level, so tests can also check that nothing is offered.
GameObject* FreeModeScene::OfferedMarker() const {
  return ui.offer->currentLevel ? &ui.offer->currentLevel->gameObject() : nullptr;
}

int FreeModeScene::GroupOf(const GameObject* marker) const {
  return marker->GetComponent<levelLimoSimulator_FreeMode>()->miniMumCarNumber;
}

engine::Color FreeModeScene::EffectColour(const GameObject* marker) const {
  return marker->GetComponent<engine::ParticleSystem>()->startColor;
}

engine::Color FreeModeScene::IconColour(const GameObject* marker) const {
  return marker->child(0)->GetComponent<makeMapObject>()->color;
}

}  // namespace limo::testing
