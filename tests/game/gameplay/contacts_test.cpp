// The player vehicle's contacts: pick-up and destination, rings, stars, pedestrians,
// obstacles, the race hooks, the free-mode points and pumps, and the two operations that
// freeze the vehicle and end a ride in failure. Contacts are handed to the handler
// directly, as the physics step reports them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/audio/sound_controller_super.h"
#include "game/freemode/free_mode_level_selection.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/startpoint.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/resources/health_manager.h"
#include "game/resources/refill_pop_up.h"
#include "game/resources/refill_tank_manager.h"
#include "game/resources/time_manage.h"
#include "game/vehicle/vehicle_camera.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;
using engine::Vec3;

// The height 0 differs from the car's height 3 in the pick-up test, so a car that took over the
// spot's height would show up there.
constexpr Vec3 kContactsPickUpSpot{1, 0, 2};
// The height 0.25 is there to be compared: the destination test expects the car at this exact
// position, height included, whereas a pick-up takes over only x and z.
constexpr Vec3 kContactsDropOffSpot{30, 0.25f, 40};

// The UI manager with its panels, the cockpit, a level root with its timer and a ride
// in progress (a passenger, the pick-up trigger inside a task group that also holds the
// inactive "FinalDestination" trigger), and the vehicle with its rigid body, health,
// "Collision" child and contact handler.
struct ContactScene {
  // The game mode and the star count are statics that outlive the world, so both are stored before
  // the body below overwrites the mode, and the destructor puts them back.
  ContactScene() : savedMode(Constants::gameMode), savedStars(UIController::LevelStar) {
    Constants::gameMode = GameMode::Career;
    UIManager::isInvinsible = false;

    GameObject* uiObject = w->CreateObject("UI");
    // The object stays inactive until the panel fields are filled in further down, so that
    // UIManager already has its panels when the object is switched on.
    uiObject->SetActive(false);
    controls = Panel("VehicleControls", uiObject, true);
    timeImg = Panel("TimeImg", uiObject, false);
    crashedImg = Panel("CrashedImg", uiObject, false);
    vehiclesBtn = Panel("VehiclesBtn", uiObject, true);
    crashPopUp = Panel("CrashPopUp", uiObject, false);
    ui = uiObject->AddComponent<UIManager>();
    ui->VehicleControlsPanel = controls;
    ui->TimeImg = timeImg;
    ui->crashedImg = crashedImg;
    ui->vehiclesBtn = vehiclesBtn;
    ui->crashPopUp = crashPopUp;
    uiObject->SetActive(true);

    camera = w->CreateObject("MainCamera")->AddComponent<VehicleCamera>();

    GameObject* root = w->CreateObject("Levels");
    // The same order as for the UI: timer, ride, spots, passenger and triggers are all in place
    // before the root is switched on, so the level starts with a complete ride.
    root->SetActive(false);
    levelManager = root->AddComponent<LevelManager>();
    display = w->CreateObject("Timer", root);
    w->CreateObject("Frame", display);
    w->CreateObject("Label", display)->AddComponent<engine::Text>();
    timer = root->AddComponent<TimeManage>();
    timer->timeObject = display;
    GameObject* rideObject = w->CreateObject("Ride", root);
    ride = rideObject->AddComponent<levelLimoSimulator>();
    ride->startPointCarPosition = Place(w->CreateObject("PickUpSpot", rideObject), kContactsPickUpSpot);
    ride->EndPointCarPosition = Place(w->CreateObject("DropOffSpot", rideObject), kContactsDropOffSpot);
    ride->passengersEndDestination = Place(w->CreateObject("EndPoint", rideObject), kContactsDropOffSpot + Vec3{0, 0, 10});
    // Ten units from the pick-up spot, which leaves a real walk to the car. A pick-up test can
    // therefore look at the scene while boarding is still going on.
    passenger = Place(w->CreateObject("Passenger", rideObject), kContactsPickUpSpot + Vec3{0, 0, 10});
    passenger->tag = "Passenger";
    ride->passengers.emplace_back(passenger);
    GameObject* task = w->CreateObject("Task", rideObject);
    // The trigger sits one level deeper than the destination: Task holds PickUp, which holds the
    // trigger, and Task also holds "FinalDestination". The handler finds the destination beside
    // the trigger's parent, so flattening this tree would break the pick-up.
    pickUp = Trigger("PickUpTrigger", "TargetTask", w->CreateObject("PickUp", task));
    finalDestination = Trigger("FinalDestination", "FinalDestination", task);
    finalDestination->SetActive(false);
    root->SetActive(true);

    // Away from the triggers and obstacles the tests make at the origin, so that the
    // physics step reports no contact of its own.
    car = Place(w->CreateObject("Car"), {-50, 0, -50});
    // Body, collider, health and the "Collision" child are added while the car is inactive, so the
    // handler finds them all when the car is switched on.
    car->SetActive(false);
    body = car->AddComponent<engine::Rigidbody>();
    // Without gravity the car keeps the height a test gives it, even when frames or seconds pass
    // before the check.
    body->useGravity = false;
    car->AddComponent<engine::BoxCollider>();
    health = car->AddComponent<HealthManager>();
    // Three points at one per obstacle: the third hit is the one that ends the ride.
    health->totalHeath = 3;
    collisionChild = w->CreateObject("Collision", car);
    player = car->AddComponent<PlayerController>();
    car->SetActive(true);
    w.Frames(1);
  }
  // Invincibility goes back to false, the value the constructor sets, and not to a saved one. The
  // ring counter and the star flag are not restored, so tests that use them read or reset them
  // first.
  ~ContactScene() {
    Constants::gameMode = savedMode;
    UIController::LevelStar = savedStars;
    UIManager::isInvinsible = false;
  }

  // The flag passed in is the panel's own: activeSelf reports it whether or not the parent is
  // active, so panels can be set up under the inactive UI object.
  GameObject* Panel(const std::string& panelName, GameObject* parent, bool shown) {
    GameObject* o = w->CreateObject(panelName, parent);
    o->SetActive(shown);
    return o;
  }
  // Returns the object it moved, so that creating, placing and storing fit in one expression. The
  // position is in world space, whatever the parent.
  static GameObject* Place(GameObject* o, Vec3 at) {
    o->transform().SetPosition(at);
    return o;
  }
  // With no parent given, the object stands at the top of the scene. It stays at the origin unless
  // a test moves it, which is why the car is parked far away.
  GameObject* Trigger(const std::string& triggerName, const std::string& tag, GameObject* parent = nullptr) {
    GameObject* o = w->CreateObject(triggerName, parent);
    o->tag = tag;
    o->AddComponent<engine::BoxCollider>()->isTrigger = true;
    return o;
  }

  // Calls the handler without the physics step, so it also works for an inactive trigger such as
  // the destination before a pick-up. The object must carry a collider, since the pointer is
  // dereferenced unchecked.
  void Enter(GameObject* trigger) { player->OnTriggerEnter(*trigger->GetComponent<engine::Collider>()); }
  void Exit(GameObject* trigger) { player->OnTriggerExit(*trigger->GetComponent<engine::Collider>()); }
  // Only the collider of the collision is filled in; the other fields keep their defaults.
  void Hit(GameObject* obstacle) {
    engine::Collision c;
    c.collider = obstacle->GetComponent<engine::Collider>();
    player->OnCollisionEnter(c);
  }
  // The collider is left solid, not a trigger, and the tag is what makes the handler treat the
  // object as an obstacle.
  GameObject* Obstacle(const std::string& obstacleName) {
    GameObject* o = w->CreateObject(obstacleName);
    o->tag = "Hurdles";
    o->AddComponent<engine::BoxCollider>();
    return o;
  }
  // A full stop has three signs: a kinematic body, the "Collision" child off and the controls
  // hidden. One missing sign gives false, so a false result does not mean that the body is free to
  // move.
  bool Frozen() const {
    return body->isKinematic && !collisionChild->activeSelf() && !controls->activeSelf();
  }

  GameMode savedMode;
  int savedStars;
  // The world owns the objects behind the raw pointers below. Where a test expects an object to be
  // destroyed, it watches it through an engine::Ref instead, which turns empty.
  testing::TestWorld w;
  GameObject* controls = nullptr;
  GameObject* timeImg = nullptr;
  GameObject* crashedImg = nullptr;
  GameObject* vehiclesBtn = nullptr;
  GameObject* crashPopUp = nullptr;
  GameObject* display = nullptr;
  GameObject* passenger = nullptr;
  GameObject* pickUp = nullptr;
  GameObject* finalDestination = nullptr;
  GameObject* car = nullptr;
  GameObject* collisionChild = nullptr;
  UIManager* ui = nullptr;
  VehicleCamera* camera = nullptr;
  LevelManager* levelManager = nullptr;
  TimeManage* timer = nullptr;
  levelLimoSimulator* ride = nullptr;
  engine::Rigidbody* body = nullptr;
  HealthManager* health = nullptr;
  PlayerController* player = nullptr;
};

TEST(Contacts, PickUpFreezesAndSnapsTheVehicleKeepingItsHeight) {
  ContactScene s;
  // From (4, 3, 7) the car must end at (1, 3, 2): x and z come from the spot, y stays its own. The
  // 35 degree turn set next has to survive unchanged.
  s.car->transform().SetPosition({4, 3, 7});
  s.car->transform().SetEulerAngles({0, 35, 0});
  engine::Quat rotation = s.car->transform().rotation();
  s.Enter(s.pickUp);
  EXPECT_EQ(s.car->transform().position(), Vec3(kContactsPickUpSpot.x, 3, kContactsPickUpSpot.z));
  EXPECT_EQ(s.car->transform().rotation(), rotation);
  EXPECT_TRUE(s.Frozen());
  EXPECT_FALSE(s.pickUp->activeSelf());
  EXPECT_TRUE(s.finalDestination->activeSelf());
  EXPECT_TRUE(s.camera->isEndingPoint);
  // The boarding walk has begun; the countdown goes on.
  EXPECT_EQ(s.passenger->tag, "Untagged");
  EXPECT_TRUE(s.display->activeSelf());
}

TEST(Contacts, PickUpWithThePassengerBesideTheCarGivesTheCameraBack) {
  ContactScene s;
  // Half a unit from the spot the passenger counts as having arrived, so there is no walk to wait
  // for.
  s.passenger->transform().SetPosition(kContactsPickUpSpot + Vec3{0, 0, 0.5f});
  // The ride keeps its own list of the passengers' starting positions; it is set to match the
  // passenger just moved.
  s.ride->passengerIntialPosition = {kContactsPickUpSpot + Vec3{0, 0, 0.5f}};
  s.Enter(s.pickUp);
  // No frame runs after the contact, so the whole boarding, from hiding the passenger to handing
  // back camera and controls, has to finish inside that one call.
  EXPECT_FALSE(s.passenger->activeSelf());
  EXPECT_FALSE(s.camera->isEndingPoint);
  EXPECT_TRUE(s.controls->activeSelf());
}

TEST(Contacts, DestinationFreezesTheVehicleOnTheCarSpotAndLetsThePassengersOut) {
  ContactScene s;
  s.car->transform().SetEulerAngles({0, 80, 0});
  engine::Quat rotation = s.car->transform().rotation();
  s.Enter(s.finalDestination);
  // Frozen() does not fit here: at the destination the controls stay shown, so the body is checked
  // by itself.
  EXPECT_TRUE(s.body->isKinematic);
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_TRUE(s.camera->isEndingPoint);
  // The full position is compared, so unlike at the pick-up the car also takes the spot's height,
  // 0.25.
  EXPECT_EQ(s.car->transform().position(), kContactsDropOffSpot);
  EXPECT_EQ(s.car->transform().rotation(), rotation);
  // Arriving puts the countdown display away; the pick-up leaves it showing.
  EXPECT_FALSE(s.display->activeSelf());
}

TEST(Contacts, StopsWithoutARideInProgressStillFreezeAndAreWarned) {
  ContactScene s;
  // The level manager's current level is what tells the handler that a ride is in progress, so
  // clearing it is enough to take the ride away.
  s.levelManager->currlevel = nullptr;
  s.car->transform().SetPosition({4, 3, 7});
  s.Enter(s.pickUp);
  EXPECT_TRUE(s.Frozen());
  // With no ride there is no spot to snap to: the car is stopped where it stands.
  EXPECT_EQ(s.car->transform().position(), Vec3(4, 3, 7));
  EXPECT_FALSE(s.pickUp->activeSelf());
  EXPECT_TRUE(s.w.log().Contains("a pick-up was reached with no ride in progress"));
  // Boarding changes this tag to "Untagged", so an unchanged tag shows that no boarding began.
  EXPECT_EQ(s.passenger->tag, "Passenger");
  s.Enter(s.finalDestination);
  EXPECT_TRUE(s.w.log().Contains("a destination was reached with no ride in progress"));
  EXPECT_TRUE(s.display->activeSelf());
}

TEST(Contacts, PickUpOutsideATaskGroupIsWarned) {
  ContactScene s;
  // Created without a parent, so there is no task group in which to look for a destination.
  GameObject* loose = s.Trigger("LoosePickUp", "TargetTask");
  s.Enter(loose);
  EXPECT_TRUE(s.w.log().Contains("has no \"FinalDestination\" beside its parent"));
  // The scene does hold a "FinalDestination", in the ride's own group. It must stay off, because
  // the search covers the trigger's surroundings and not the whole scene.
  EXPECT_FALSE(s.finalDestination->activeSelf());
  EXPECT_FALSE(loose->activeSelf());
}

TEST(Contacts, RingsAreCountedAndRemoved) {
  ContactScene s;
  // The counter is static and carries over from earlier tests, so the check is on the difference
  // of two.
  int before = UIManager::RingCrossingCounter;
  GameObject* rings[] = {s.Trigger("Ring1", "GreenPointer"), s.Trigger("Ring2", "GreenPointer")};
  // These references turn empty when the rings are destroyed, which the raw pointers in the array
  // cannot show. The removal is checked after a frame has passed.
  engine::Ref<GameObject> first = rings[0], second = rings[1];
  for (GameObject* ring : rings) s.Enter(ring);
  s.w.Frames(1);
  EXPECT_EQ(UIManager::RingCrossingCounter, before + 2);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
}

TEST(Contacts, StarIsCountedAndLeavesOneEffectWhereItWas) {
  ContactScene s;
  GameObject* effect = s.w->CreateObject("StarEffectTemplate");
  // The template is inactive and stays in the scene; the handler makes a copy of it at the star's
  // place.
  effect->SetActive(false);
  s.player->starParticlesEffect = effect;
  // The star has a group of its own, and collecting the star is expected to remove group and star
  // together.
  GameObject* whole = s.w->CreateObject("StarGroup");
  GameObject* star = s.Trigger("Star", "Star", whole);
  star->transform().SetPosition({5, 1, 9});
  engine::Ref<GameObject> wholeRef = whole, starRef = star;
  int stars = UIController::LevelStar;
  // Another test may have left this static flag set, so it is cleared to make the later check mean
  // something.
  UIManager::isStarCollect = false;
  s.Enter(star);
  s.w.Frames(1);
  EXPECT_EQ(UIController::LevelStar, stars + 1);
  EXPECT_TRUE(UIManager::isStarCollect);
  EXPECT_FALSE(wholeRef);
  EXPECT_FALSE(starRef);
  EXPECT_TRUE(s.w.log().Contains("star collide"));
  int copies = 0;
  for (const auto& root : s.w->roots()) {
    // The copy carries the template's name, so the template itself is left out by comparing
    // pointers. Objects already destroyed are skipped through alive().
    if (root->alive() && root.get() != effect && root->name == effect->name) {
      ++copies;
      EXPECT_EQ(root->transform().position(), Vec3(5, 1, 9));
    }
  }
  EXPECT_EQ(copies, 1);
}

TEST(Contacts, StarWithoutAGroupOfItsOwnIsRemovedAlone) {
  // A star at the top of the scene, or put straight under the ride or the level root by
  // mistake: the star goes, what holds it stays.
  struct Case {
    const char* where;
    bool warned;
  };
  // A star at the top of the scene is a normal case and gives no warning. Under the ride or the
  // level root it is a mistake, and the warning is expected.
  const Case cases[] = {{"scene", false}, {"ride", true}, {"level root", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ContactScene s;
    // A null holder makes Trigger put the star at the top of the scene, which is the first case.
    GameObject* holder = std::string(c.where) == "ride"         ? &s.ride->gameObject()
                         : std::string(c.where) == "level root" ? &s.levelManager->gameObject()
                                                                : nullptr;
    GameObject* star = s.Trigger("LooseStar", "Star", holder);
    engine::Ref<GameObject> starRef = star, rideRef = &s.ride->gameObject(), rootRef = &s.levelManager->gameObject();
    s.Enter(star);
    s.w.Frames(1);
    EXPECT_FALSE(starRef);
    EXPECT_TRUE(UIManager::isStarCollect);
    EXPECT_TRUE(rideRef);
    EXPECT_TRUE(rootRef);
    // Compared with the flag in both directions, so a warning for the star at the top of the scene
    // fails the test just as a missing one does for the others.
    EXPECT_EQ(s.w.log().Contains("instead of in a group of its own"), c.warned);
  }
}

TEST(Contacts, PedestrianAnimatorFollowsTheTrigger) {
  struct Case {
    const char* name;
    bool switched;
  };
  // "OldMale" shows that the match may lie anywhere in the name, and "female" that it depends on
  // case: the lower-case name switches nothing.
  const Case cases[] = {{"Female_02", true}, {"OldMale", true}, {"Lamp", false}, {"female", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactScene s;
    GameObject* walker = s.Trigger(c.name, "Untagged");
    auto* animator = walker->AddComponent<engine::Animator>();
    animator->SetEnabled(false);
    s.Enter(walker);
    EXPECT_EQ(animator->enabled(), c.switched);
    // Switched on by hand so that leaving has something to change: a pedestrian's animator must go
    // off, while the lamp's stays on.
    animator->SetEnabled(true);
    s.Exit(walker);
    EXPECT_EQ(animator->enabled(), !c.switched);
  }
}

TEST(Contacts, ObstacleCostsOneHealthPointUnlessInvincible) {
  ContactScene s;
  GameObject* first = s.Obstacle("Cone");
  UIManager::isInvinsible = true;
  s.Hit(first);
  EXPECT_FLOAT_EQ(s.health->currentHeath, 3);
  // An invincible hit leaves the tag alone, so the same cone can still cost a point once
  // invincibility ends, as the next hit shows.
  EXPECT_EQ(first->tag, "Hurdles");
  UIManager::isInvinsible = false;
  s.Hit(first);
  EXPECT_FLOAT_EQ(s.health->currentHeath, 2);
  // A hit that leaves health changes nothing else.
  EXPECT_FALSE(s.crashedImg->activeSelf());
  EXPECT_FALSE(s.timeImg->activeSelf());
  EXPECT_TRUE(s.controls->activeSelf());
  EXPECT_FALSE(s.body->isKinematic);
  // The wall has a collider but not the "Hurdles" tag, so health stays at 2.
  GameObject* untagged = s.w->CreateObject("Wall");
  untagged->AddComponent<engine::BoxCollider>();
  s.Hit(untagged);
  EXPECT_FLOAT_EQ(s.health->currentHeath, 2);
}

TEST(Contacts, LastHealthPointEndsTheRideAsACrash) {
  ContactScene s;
  // Each hit uses a new cone, so the count does not depend on whether a cone already struck can
  // cost a second point. Health goes 3, 2, 1, 0, and only the last step shows the crash image.
  s.Hit(s.Obstacle("Cone1"));
  s.Hit(s.Obstacle("Cone2"));
  EXPECT_FALSE(s.crashedImg->activeSelf());
  s.Hit(s.Obstacle("Cone3"));
  EXPECT_TRUE(s.crashedImg->activeSelf());
  EXPECT_FALSE(s.timeImg->activeSelf());
  EXPECT_TRUE(s.Frozen());
}

TEST(Contacts, GameOverFreezesShowsItsImageAndHaltsTheCountdown) {
  for (bool isTime : {true, false}) {
    SCOPED_TRACE(isTime ? "time-out" : "crash");
    ContactScene s;  // the ride's countdown runs from 60
    // Two seconds of the countdown pass first, leaving 58 of 60, so that a halted timer can be
    // told from one that has not started.
    s.w.Seconds(2);
    s.player->GameOver(isTime);
    EXPECT_EQ(s.timeImg->activeSelf(), isTime);
    EXPECT_EQ(s.crashedImg->activeSelf(), !isTime);
    EXPECT_TRUE(s.Frozen());
    EXPECT_TRUE(s.camera->isEndingPoint);
    EXPECT_FALSE(s.vehiclesBtn->activeSelf());
    // The crash pop-up comes about four seconds after the end: still hidden after 3.9, shown after
    // 4.1. The remaining time must still read 58 here, since the countdown stopped with the ride.
    s.w.Seconds(3.9f);
    EXPECT_FALSE(s.crashPopUp->activeSelf());
    EXPECT_FLOAT_EQ(s.timer->remainingTime, 58);
    // The display stays up with its halted time, unlike at the destination, where it is put away.
    EXPECT_TRUE(s.display->activeSelf());
    s.w.Seconds(0.2f);
    EXPECT_TRUE(s.crashPopUp->activeSelf());
  }
}

TEST(Contacts, DelayResetCamLetsTheCameraFollowAgain) {
  ContactScene s;
  s.camera->isEndingPoint = true;
  s.player->DelayResetCam();
  EXPECT_FALSE(s.camera->isEndingPoint);
}

TEST(Contacts, FreeModePointFreezesAndOpensTheOffer) {
  ContactScene s;
  GameObject* offerObject = s.w->CreateObject("Offer");
  auto* offer = offerObject->AddComponent<FreeModeLevelSelection>();
  // Set by hand, so the handler reaches exactly this offer whatever an earlier test left in the
  // static.
  FreeModeLevelSelection::instance = offer;
  GameObject* point = s.Trigger("RidePoint", "FreeModeTask");
  auto* marker = point->AddComponent<levelLimoSimulator_FreeMode>();
  s.Enter(point);
  EXPECT_TRUE(s.Frozen());
  // The offer is given the ride marker found on the trigger that was entered, so the marker has to
  // sit on the same object as the collider.
  EXPECT_EQ(offer->currentLevel.get(), marker);
  EXPECT_FALSE(offer->_isFromCall);
}

TEST(Contacts, PumpOpensTheRefillPopUpForThatPump) {
  ContactScene s;
  auto* popUp = s.w->CreateObject("Refill")->AddComponent<RefillPopUp>();
  RefillPopUp::instance = popUp;
  GameObject* pump = s.Trigger("Pump", "Fuel");
  s.Enter(pump);
  EXPECT_TRUE(popUp->gameObject().activeSelf());
  EXPECT_EQ(popUp->pumpObject.get(), pump);
  // The stop comes with the pop-up and not from the pump rule itself; the case without a pop-up,
  // further down, expects the car to stay free.
  EXPECT_TRUE(s.Frozen()) << "the pop-up stops the vehicle";
}

TEST(Contacts, CallsIntoScreensTheSceneLacksAreSkipped) {
  // A career scene has no ride offer, refill pop-up, fuel tank, race overlay or race
  // sounds: each rule that would call one does the rest of its work and no more.
  struct Case {
    const char* name;
    const char* tag;
    // Checks the part of the rule that needs no screen. The results differ: a ride point still
    // freezes the car, while a pump without its pop-up does not.
    std::function<bool(ContactScene&)> restDone;
  };
  const Case cases[] = {
      {"RidePoint", "FreeModeTask", [](ContactScene& s) { return s.Frozen(); }},
      {"Pump", "Fuel", [](ContactScene& s) { return !s.Frozen(); }},
      {"LevelFinishLine", "Untagged", [](ContactScene& s) { return !s.player->enabled(); }},
      {"OuterBounds", "Untagged", [](ContactScene& s) { return s.player->outOfBoundsHandled(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ContactScene s;
    // Cleared after the scene is built, so that neither an earlier test nor the scene's own
    // start-up can leave one of these screens reachable.
    FreeModeLevelSelection::instance = nullptr;
    RefillPopUp::instance = nullptr;
    RefillTank_Manager::instance = nullptr;
    Kov_IngameUiControl::Static = nullptr;
    SoundControllerSuper::Static = nullptr;
    s.Enter(s.Trigger(c.name, c.tag));
    EXPECT_TRUE(c.restDone(s));
    // A game over without a fuel tank to stop.
    s.player->GameOver(true);
    EXPECT_TRUE(s.timeImg->activeSelf());
  }
}

// The race overlay with its menus.
struct RaceOverlay {
  explicit RaceOverlay(testing::TestWorld& w) {
    GameObject* o = w->CreateObject("RaceUI");
    // Inactive until the end menu is assigned, in the same way as the UI object of the contact
    // scene.
    o->SetActive(false);
    endMenu = w->CreateObject("EndMenu", o);
    endMenu->SetActive(false);
    overlay = o->AddComponent<Kov_IngameUiControl>();
    overlay->gameendmenuparent = endMenu;
    o->SetActive(true);
    w.Frames(1);
  }
  GameObject* endMenu = nullptr;
  Kov_IngameUiControl* overlay = nullptr;
};

TEST(Contacts, BoundsHookRunsOnceAndTheChecksGoOn) {
  ContactScene s;
  RaceOverlay race(s.w);
  // The name matches the bounds rule and the tag matches the ring rule. One contact must satisfy
  // both, so the bounds check may not return early.
  GameObject* bounds = s.Trigger("BoundsRing", "GreenPointer");
  int rings = UIManager::RingCrossingCounter;
  s.Enter(bounds);
  EXPECT_TRUE(race.endMenu->activeSelf());
  EXPECT_TRUE(s.player->outOfBoundsHandled());
  EXPECT_EQ(UIManager::RingCrossingCounter, rings + 1);
  // Hidden by hand so that a second run of the hook would be visible as the menu opening again.
  race.endMenu->SetActive(false);
  // A different trigger, so the hook is held back by the handler's own flag and not by remembering
  // which trigger was entered.
  s.Enter(s.Trigger("NorthBounds", "Untagged"));
  EXPECT_FALSE(race.endMenu->activeSelf());
}

TEST(Contacts, LevelFinishStopsTheEngineSoundAndDisablesTheHandler) {
  ContactScene s;
  auto* sounds = s.w->CreateObject("RaceSounds")->AddComponent<SoundControllerSuper>();
  s.Enter(s.Trigger("LevelFinishLine", "Untagged"));
  // A pitch volume of zero is how the test sees that the engine sound has been stopped.
  EXPECT_FLOAT_EQ(sounds->pichvolume, 0);
  EXPECT_FALSE(s.player->enabled());
}

// A component that answers the start point's reset message.
class ResetProbe : public engine::Behaviour {
  LIMO_COMPONENT(ResetProbe, engine::Behaviour);

 public:
  int resets = 0;
  void ResetCarStateToStart() { ++resets; }
};
LIMO_REGISTER(ResetProbe)
void ResetProbe::Reflect(engine::TypeBuilder<ResetProbe>& t) {
  // The start point reaches the method by name, so this string must match the name it sends;
  // otherwise the counter stays at 0.
  t.Method("ResetCarStateToStart", &ResetProbe::ResetCarStateToStart);
}

TEST(StartPoint, ContainerEnteringResetsTheParentAndCostsAChance) {
  struct Case {
    const char* entering;
    bool overlay;
    int resets;
    int chancesLost;
  };
  // The reset does not depend on the overlay: without it the parent is still reset and there is
  // just no chance to take. "Container2" shows that the whole name must match.
  const Case cases[] = {{"Container", true, 1, 1}, {"Container", false, 1, 0}, {"Container2", true, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entering << (c.overlay ? " with" : " without") << " overlay");
    testing::TestWorld w;
    Kov_IngameUiControl* overlay = nullptr;
    if (c.overlay) overlay = w->CreateObject("RaceUI")->AddComponent<Kov_IngameUiControl>();
    GameObject* tagged = w->CreateObject("Spawn");
    // The tag, not the name "Spawn", is how the start point finds this object for its StartPoin
    // field.
    tagged->tag = "StartPoint";
    GameObject* parent = w->CreateObject("Track");
    // The probe sits on the gate's parent, because that is the object the reset goes to.
    auto* probe = parent->AddComponent<ResetProbe>();
    GameObject* gate = w->CreateObject("Gate", parent);
    gate->AddComponent<engine::BoxCollider>()->isTrigger = true;
    auto* start = gate->AddComponent<Startpoint>();
    GameObject* visitor = w->CreateObject(c.entering);
    auto* visitorCollider = visitor->AddComponent<engine::BoxCollider>();
    w.Frames(1);
    EXPECT_EQ(Startpoint::Static.get(), start);
    EXPECT_EQ(start->StartPoin.get(), tagged);
    // Read before the contact, so the difference below is the number of chances lost and does not
    // depend on how many the overlay starts with.
    int chances = overlay != nullptr ? overlay->chancesCount : 0;
    start->OnTriggerEnter(*visitorCollider);
    EXPECT_EQ(probe->resets, c.resets);
    if (overlay != nullptr) {
      EXPECT_EQ(chances - overlay->chancesCount, c.chancesLost);
    }
  }
}

TEST(StartPoint, ResetWithoutAParentIsWarned) {
  testing::TestWorld w;
  // Created at the top of the scene, so there is no parent to pass the reset to; the call must end
  // in a warning.
  auto* start = w->CreateObject("Gate")->AddComponent<Startpoint>();
  start->Reset();
  EXPECT_TRUE(w.log().Contains("has no parent object"));
}

}  // namespace
}  // namespace limo
