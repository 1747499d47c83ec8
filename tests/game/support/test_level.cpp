/*
 * Assembles a drivable career level object by object, with no scene file. The vehicle, the
 * interface, the camera and the level root are built inactive, so their components can be given
 * references to one another before any of them wakes. The helpers share one TestLevel: each fills
 * in the pointers it creates and reads those left by earlier steps, so the ride needs the level
 * root and the final links need all parts. Waking the roots in a fixed order then starts the
 * level.
 */
#include "game/support/test_level.h"

#include <string>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/resources/crash_pop_up.h"
#include "game/resources/health_manager.h"
#include "game/resources/level_complete_ui.h"
#include "game/resources/time_manage.h"
#include "game/vehicle/vehicle_camera.h"

namespace limo::testing {

namespace {

using engine::GameObject;
using engine::Vec3;

// The position is local, so it is a world position only when `parent` is null. Callers add
// components after this returns; pass `active` as false when those components need their
// references set before they wake.
GameObject* Make(engine::World& w, const std::string& name, GameObject* parent, Vec3 at = {}, bool active = true) {
  GameObject* o = w.CreateObject(name, parent);
  o->transform().SetLocalPosition(at);
  o->SetActive(active);
  return o;
}

// The box is centred on the object, so `at` is its middle: the ground, 1 m thick at y = -0.5, has
// its top at y = 0.
GameObject* Box(engine::World& w, const std::string& name, GameObject* parent, Vec3 at, Vec3 size, bool trigger,
                const std::string& tag) {
  GameObject* o = Make(w, name, parent, at);
  o->tag = tag;
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return o;
}

/// A limousine: a 1.6 t body on four wheels; its box collider sits on the "Collision" child.
void BuildCar(engine::World& w, TestLevel& level) {
  // Stays inactive here; the level manager gets it through its car list and level setup wakes it.
  GameObject* car = Make(w, "Limousine", nullptr, {}, false);
  car->tag = "Player";
  level.car = car;
  level.body = car->AddComponent<engine::Rigidbody>();
  level.body->mass = 1600;
  // Below the body's origin, which makes the car harder to tip over in turns.
  level.body->centerOfMass = {0, -0.2f, 0};
  level.collision = Make(w, "Collision", car);
  auto* shell = level.collision->AddComponent<engine::BoxCollider>();
  shell->size = {1.8f, 0.9f, 4.8f};
  // With a height of 0.9 the box spans y = 0.5 to 1.4 above the car's origin, clear of the ground,
  // so the wheels carry the car.
  shell->center = {0, 0.95f, 0};
  // The sign combinations give the four corners: a track of 1.7 m and a wheelbase of 3.2 m.
  for (float x : {-0.85f, 0.85f}) {
    for (float z : {-1.6f, 1.6f}) {
      GameObject* wheel = Make(w, "Wheel", car, {x, 0.45f, z});
      wheel->AddComponent<engine::WheelCollider>()->radius = 0.4f;
    }
  }
  level.controller = car->AddComponent<engine::VehicleController>();
  level.health = car->AddComponent<HealthManager>();
  level.health->totalHeath = TestLevel::kHealth;
  level.player = car->AddComponent<PlayerController>();
  // A root object rather than a child of the car, so it does not move with the car once placed.
  level.starEffect = Make(w, "StarEffect", nullptr, {}, false);
  level.player->starParticlesEffect = level.starEffect;
}

// Panels made inactive stay hidden when the canvas wakes, because waking a parent leaves a child's
// own flag alone.
void BuildInterface(engine::World& w, TestLevel& level) {
  GameObject* canvas = Make(w, "Canvas", nullptr, {}, false);
  level.controls = Make(w, "VehicleControls", canvas);
  level.vehiclesBtn = Make(w, "VehiclesBtn", canvas);
  level.timeImg = Make(w, "TimeImg", canvas, {}, false);
  level.crashedImg = Make(w, "CrashedImg", canvas, {}, false);
  level.gameOver = Make(w, "GameOver", canvas, {}, false);

  level.crashPopUpObject = Make(w, "CrashPopUp", canvas, {}, false);
  // Both button groups are active themselves and are hidden only through the inactive pop-up above
  // them.
  GameObject* careerButtons = Make(w, "CareerModeBtns", level.crashPopUpObject);
  GameObject* freeButtons = Make(w, "FreeModeBtns", level.crashPopUpObject);
  level.crashPopUp = level.crashPopUpObject->AddComponent<CrashPopUP>();
  level.crashPopUp->CareerModeBtns = careerButtons;
  level.crashPopUp->freeModeBtns = freeButtons;

  level.levelCompleteObject = Make(w, "LevelComplete", canvas, {}, false);
  level.levelComplete = level.levelCompleteObject->AddComponent<LevelCompleteUI>();
  const char* lines[] = {"LevelBonus", "StarBonus", "RingBonus", "TotalBonus"};
  // The order of `lines` fixes what each index of `bonusLines` means; the four assignments below
  // rely on it.
  for (int i = 0; i < 4; ++i) level.bonusLines[i] = Make(w, lines[i], level.levelCompleteObject)->AddComponent<engine::Text>();
  level.levelComplete->levelBonus_lbl = level.bonusLines[0];
  level.levelComplete->starCollectBonus_lbl = level.bonusLines[1];
  level.levelComplete->ringBonus_lbl = level.bonusLines[2];
  level.levelComplete->totalBonus_lbl = level.bonusLines[3];

  // Added once the panels exist, and filled in while the canvas is still inactive.
  level.ui = canvas->AddComponent<UIManager>();
  level.ui->VehicleControlsPanel = level.controls;
  level.ui->vehiclesBtn = level.vehiclesBtn;
  level.ui->TimeImg = level.timeImg;
  level.ui->crashedImg = level.crashedImg;
  level.ui->crashPopUp = level.crashPopUpObject;
  level.ui->gameOver = level.gameOver;
  level.ui->levelComplete = level.levelCompleteObject;
}

/// The ride of level 1: markers, the pick-up and destination triggers inside one task
/// group, the car spots, the passengers, and the rings and star on the way.
void BuildRide(engine::World& w, TestLevel& level) {
  // Has its own inactive flag, so waking the level root does not show the ride; level setup must
  // switch it on.
  GameObject* ride = Make(w, "Level1", level.levelRoot, {}, false);
  level.rideObject = ride;
  level.ride = ride->AddComponent<levelLimoSimulator>();
  level.ride->start = Make(w, "StartMarker", ride, TestLevel::kPickUpSpot, false);
  level.ride->destination = Make(w, "DestinationMarker", ride, TestLevel::kDropOffSpot, false);
  level.ride->startPointCarPosition = Make(w, "StartPointCarPosition", ride, TestLevel::kPickUpSpot);
  level.ride->EndPointCarPosition = Make(w, "EndPointCarPosition", ride, TestLevel::kDropOffSpot);
  level.ride->passengersEndDestination = Make(w, "PassengersEnd", ride, TestLevel::kPassengersEnd);
  for (float d : TestLevel::kPassengerDistances) {
    // Offsets along +X from the pick-up spot put the passengers at x = 2, 5 and 10, all at z = 26.
    GameObject* p = Make(w, "Passenger", ride, TestLevel::kPickUpSpot + Vec3{d, 0, 0});
    p->AddComponent<engine::Animator>();
    level.passengers.push_back(p);
    // Same order as `level.passengers`, so an index means the same passenger in both lists.
    level.ride->passengers.emplace_back(p);
  }

  GameObject* task = Make(w, "Task", ride);
  GameObject* pickUpGroup = Make(w, "PickUp", task);
  // The trigger is 3 m deep around z = 25, covering 23.5 to 26.5, so the car spot at z = 26 lies
  // inside it.
  level.pickUp = Box(w, "PickUpTrigger", pickUpGroup, {0, 1, TestLevel::kPickUpZ}, {6, 4, 3}, true, "TargetTask");
  level.destination =
      Box(w, "FinalDestination", task, {0, 1, TestLevel::kDestinationZ}, {6, 4, 3}, true, "FinalDestination");
  level.destination->SetActive(false);

  for (int i = 0; i < TestLevel::kRings; ++i) {
    // For i = 0 to 3 this gives "Ring1" at z = 40 up to "Ring4" at z = 58.
    level.rings.emplace_back(Box(w, "Ring" + std::to_string(i + 1), ride, {0, 1, 40.0f + 6.0f * i}, {6, 4, 1}, true, "GreenPointer"));
  }
  GameObject* starGroup = Make(w, "StarGroup", ride, {0, 0, 64});
  level.star = Box(w, "Star", starGroup, {0, 1, 0}, {3, 3, 1}, true, "Star");
  // Copied now, since the star itself is gone once collected. The group's z of 64 and the star's
  // own y of 1 give (0, 1, 64).
  level.starPosition = level.star->transform().position();
}

}  // namespace

// The world owns the objects; the returned struct only points at them and must not be used after
// the world is gone.
TestLevel BuildTestLevel(engine::World& w) {
  TestLevel level;
  // Reaches from z = -100 to 300, well past both ends of the ride.
  Box(w, "Ground", nullptr, {0, -0.5f, 100}, {200, 1, 400}, false, "Untagged");
  // Covers x = 11 to 13, while the triggers on the road reach only x = 3, so a car driving
  // straight ahead misses it.
  level.obstacle = Box(w, "Barrier", nullptr, {12, 1, 30}, {2, 2, 2}, false, "Hurdles");

  GameObject* camera = Make(w, "MainCamera", nullptr, {0, 3, -6}, false);
  auto* lens = camera->AddComponent<engine::Camera>();
  level.cockpit = camera->AddComponent<VehicleCamera>();
  level.cockpit->myCam = lens;

  BuildCar(w, level);
  BuildInterface(w, level);

  level.levelRoot = Make(w, "Gameplay", nullptr, {}, false);
  level.levelManager = level.levelRoot->AddComponent<LevelManager>();
  level.timerDisplay = Make(w, "TimerDisplay", level.levelRoot);
  Make(w, "TimerIcon", level.timerDisplay);
  level.timerLabel = Make(w, "TimerLabel", level.timerDisplay)->AddComponent<engine::Text>();
  level.timer = level.levelRoot->AddComponent<TimeManage>();
  level.timer->timeObject = level.timerDisplay;
  BuildRide(w, level);
  // The car, ride and start point lists each get a single entry, so index 0 is the only valid one
  // in each.
  level.levelManager->CarsList.emplace_back(level.car);
  level.levelManager->LevelList.emplace_back(level.rideObject);
  level.levelManager->StartingPoint.emplace_back(Make(w, "StartPoint1", level.levelRoot, {0, 0.3f, 0}));
  // The pop-up is built before the level manager exists, so this link can only be made here.
  level.crashPopUp->levelManager = level.levelManager;

  // Load order: the camera, the interface, then the level hierarchy, whose setup wakes
  // the vehicle and the ride.
  camera->SetActive(true);
  // The controls' parent is the canvas, which TestLevel does not keep a pointer to.
  level.controls->parent()->SetActive(true);
  level.levelRoot->SetActive(true);
  return level;
}

}  // namespace limo::testing
