// Traffic: which setting a level gets, when and where vehicles are released, and the
// proximity sensor that halts a vehicle for the player or other traffic.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/waypoint_path.h"
#include "engine/render/camera.h"
#include "game/progress/ui_controller.h"
#include "game/support/ui_scene.h"
#include "game/traffic/traffic_controller.h"
#include "game/traffic/traffic_generator.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using limo::PathsSetting;
using limo::TrafficController;
using limo::TrafficGenerator;
using limo::TrafficSettingPerLevel;
using limo::UIController;

// Restores the level selection the tests change.
class SelectedLevel {
 public:
  // The initialiser list copies the current selection before the body overwrites it, so each
  // instance remembers what was set just before it.
  SelectedLevel(int mode, int level) : mode_(UIController::SelectedMissionMode), level_(UIController::SelectedLevel) {
    UIController::SelectedMissionMode = mode;
    UIController::SelectedLevel = level;
  }
  // Nested instances unwind in reverse order, so an inner selection gives back the outer one
  // before the outer one gives back the starting values.
  ~SelectedLevel() {
    UIController::SelectedMissionMode = mode_;
    UIController::SelectedLevel = level_;
  }

 private:
  int mode_, level_;
};

// One row of the table: the selected mode and level, and the level number expected from them.
struct LevelNumberCase {
  int mode, level, number;
};

class LevelNumber : public ::testing::TestWithParam<LevelNumberCase> {};

// The number is zero-based and runs on through the modes: (mode - 1) * 10 + level - 1, so mode 2
// level 3 gives 10 + 2 = 12.
TEST_P(LevelNumber, CountsTenLevelsPerMissionMode) {
  SelectedLevel selected(GetParam().mode, GetParam().level);
  EXPECT_EQ(TrafficGenerator::GetLEvelNumber(), GetParam().number);
}

// The rows take the first and last level of mode 1, one inside mode 2 and the last of mode 3.
// Modes 0 and 4 lie just outside the range and give -1.
INSTANTIATE_TEST_SUITE_P(Modes, LevelNumber,
                         ::testing::Values(LevelNumberCase{1, 1, 0}, LevelNumberCase{1, 10, 9}, LevelNumberCase{2, 3, 12},
                                           LevelNumberCase{3, 10, 29}, LevelNumberCase{0, 4, -1},
                                           LevelNumberCase{4, 1, -1}));

// A city of five straight paths along +Z at x = 0, 10, … 40, each of two waypoints, the
// first turned to face +Z; one vehicle template with a path follower. The generator is
// created last, once its fields are set, as a scene load would.
class TrafficGeneratorTest : public ::testing::Test {
 protected:
  // The taxi is created outside the world and owned by the fixture, so it serves only as a
  // template and is never counted as traffic. Each path object's children are its waypoints, in
  // the order they are created.
  TrafficGeneratorTest() {
    taxi = GameObject::Create("Taxi");
    taxi->AddComponent<engine::PathFollower>();
    for (int i = 0; i < 5; ++i) {
      GameObject* p = w->CreateObject("Path " + std::to_string(i));
      p->AddComponent<engine::WaypointPath>();
      GameObject* first = w->CreateObject("Start", p);
      first->transform().SetPosition({10.0f * i, 0, 0});
      first->transform().SetRotation(engine::Quat::Euler({0, 90, 0}));
      w->CreateObject("End", p)->transform().SetPosition({10.0f * i, 0, 100});
      paths.push_back(p);
    }
  }

  // Adds a generator whose fields are complete before the world sees it. The world then owns the
  // object, and the returned pointer lets a test change the fields later. A second call leaves the
  // first generator running but points `trafficObject` at the new one, so Released() counts only
  // the newest generator's vehicles.
  TrafficGenerator* Generate(std::vector<TrafficSettingPerLevel> settings, std::vector<int> reverse = {}) {
    auto object = GameObject::Create("Traffic");
    auto* generator = object->AddComponent<TrafficGenerator>();
    // The paths are taken as they are at the call. A path pushed to `paths` afterwards is known
    // only to generators made later.
    for (GameObject* p : paths) generator->path.emplace_back(p);
    generator->vehicleTemplates.emplace_back(taxi.get());
    generator->trafficSettingPerLevel = std::move(settings);
    generator->reverseDirectionIndex = std::move(reverse);
    trafficObject = w->Add(std::move(object));
    return generator;
  }
  // Two cars at 1 m/s along the first path, which counts as far traffic while the player is
  // more than `cullDistance` m from it.
  void GenerateTwoSlowCarsCulledBeyond(float cullDistance) {
    TrafficSettingPerLevel setting;
    setting.vehicalSpeed = 1;
    // The values are the path index, the template indices to draw from, the number released at the
    // entry and the seconds between releases. The count of 0 means that only the two cars placed
    // along the path exist.
    PathsSetting along{0, {0}, 0, 1.0f};
    along.vehiclesAlongPath = 2;
    setting.settingForDiffrentPath = {along};
    auto object = GameObject::Create("Traffic");
    auto* generator = object->AddComponent<TrafficGenerator>();
    for (GameObject* p : paths) generator->path.emplace_back(p);
    generator->vehicleTemplates.emplace_back(taxi.get());
    generator->trafficSettingPerLevel = {setting};
    generator->cullDistance = cullDistance;
    trafficObject = w->Add(std::move(object));
  }
  // Vehicles are children of the generator's object, in the order they were made. Those placed
  // along a path at the start count as well as those released at its entry.
  std::size_t Released() const { return trafficObject->childCount(); }

  // Declared before the world, so it is destroyed after it: the world is torn down with this
  // selection still in force.
  SelectedLevel selected{1, 1};
  limo::testing::TestWorld w;
  std::unique_ptr<GameObject> taxi;
  std::vector<GameObject*> paths;
  GameObject* trafficObject = nullptr;
};

// The setting is drawn at random, except for a level number listed in `reverseDirectionIndex`,
// which gets the last setting. With more than one setting the last is kept out of the draw for all
// other levels.
TEST_F(TrafficGeneratorTest, ALevelListedAsReversedAlwaysGetsTheLastSettingAndNoOtherLevelDoes) {
  TrafficSettingPerLevel empty;
  // 12 is the level number of mode 2 level 3, not a level within its mode. The fixture's own
  // selection has number 0 and is therefore not listed.
  TrafficGenerator* generator = Generate({empty, empty, empty}, {12});
  std::set<int> others;
  // Many draws are needed because the set must show both 0 and 1 at least once, as well as never
  // showing 2.
  for (int i = 0; i < 200; ++i) others.insert(generator->GetTrafficSettingIndex());
  EXPECT_EQ(others, (std::set<int>{0, 1}));

  SelectedLevel reversed(2, 3);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(generator->GetTrafficSettingIndex(), 2);
  // With a single setting, index 0 is both the last and the only one. Keeping the last out of the
  // draw must not leave an unlisted level with nothing to draw.
  generator->trafficSettingPerLevel.resize(1);
  EXPECT_EQ(generator->GetTrafficSettingIndex(), 0) << "the one setting is the last";
  // Mode 2 level 4 has number 13, which is not listed, so this takes the drawing branch.
  SelectedLevel other(2, 4);
  EXPECT_EQ(generator->GetTrafficSettingIndex(), 0) << "and the only one to draw";
}

TEST_F(TrafficGeneratorTest, EachPathReleasesItsCountOnePerIntervalAtItsFirstWaypoint) {
  TrafficSettingPerLevel setting;
  setting.vehicalSpeed = 7;
  // Path 2 releases three vehicles five seconds apart. At 7 m/s each is 35 m along before the next
  // is due, so the clearance at the entry never delays one here.
  setting.settingForDiffrentPath = {PathsSetting{2, {0}, 3, 5.0f}, PathsSetting{4, {0}, 0, 1.0f}};
  Generate({setting});
  // The first release waits a whole interval. The checks stand just before and just after 5 s,
  // then at about 10.1 s and 15.1 s, to leave room for the frame on which a release falls.
  w.Seconds(4.9f);
  EXPECT_EQ(Released(), 0u);
  w.Seconds(0.2f);
  ASSERT_EQ(Released(), 1u);
  GameObject* first = trafficObject->child(0);
  EXPECT_EQ(first->name, "Taxi");
  auto* follower = first->GetComponent<engine::PathFollower>();
  EXPECT_EQ(follower->path.get(), paths[2]->GetComponent<engine::WaypointPath>());
  EXPECT_FLOAT_EQ(follower->speed, 7.0f);
  EXPECT_NEAR(first->transform().position().x, 20.0f, 1e-4f) << "on path 2";
  EXPECT_GT(first->transform().position().z, 0.0f) << "and driving along it";
  w.Seconds(5);
  EXPECT_EQ(Released(), 2u);
  w.Seconds(5);
  EXPECT_EQ(Released(), 3u);
  // Four more intervals pass with the count of three used up, so a fourth vehicle would show here.
  w.Seconds(20);
  EXPECT_EQ(Released(), 3u) << "path 4 has a count of 0";
  EXPECT_FALSE(w.log().Contains("Path Not Exist"));
}

TEST_F(TrafficGeneratorTest, AVehicleEntersOnlyOnceTheOneBeforeHasLeftTheEntry) {
  TrafficSettingPerLevel setting;
  setting.vehicalSpeed = 2;  // the first leaves the 7 m around the entry after 3.5 s
  // An interval of 1 s is shorter than the 3.5 s the entry takes to clear, so the clearance
  // decides when the second vehicle comes, not the timer.
  setting.settingForDiffrentPath = {PathsSetting{1, {0}, 3, 1.0f}};
  Generate({setting});
  w.Seconds(1.1f);
  ASSERT_EQ(Released(), 1u);
  // At 2.1 s the second is due, but the first has driven only about 2.2 m since its release at 1
  // s.
  w.Seconds(1.0f);
  EXPECT_EQ(Released(), 1u) << "the first still stands on the entry";
  // The first leaves the entry at about 1 + 3.5 = 4.5 s, and this brings the time to 5.3 s. The
  // second has not cleared it by then, so the third cannot be out yet.
  w.Seconds(3.2f);
  ASSERT_EQ(Released(), 2u) << "released once the first was clear";
  const engine::Vec3 first = trafficObject->child(0)->transform().position();
  const engine::Vec3 second = trafficObject->child(1)->transform().position();
  // Both drive at the same speed, so the gap between them stays what it was when the second came
  // in.
  EXPECT_GE(engine::Distance(first, second), TrafficGenerator::kEntryClearance - 1.0f) << "no overlap";
}

// Vehicles placed along a path: the open 100 m path 1 and a closed 40 m square.
TEST_F(TrafficGeneratorTest, VehiclesAlongAPathStandEvenlyFromItsStartAndDriveOnAlongIt) {
  TrafficSettingPerLevel setting;
  setting.vehicalSpeed = 6;
  PathsSetting along{1, {0}, 0, 1.0f};
  along.vehiclesAlongPath = 4;
  setting.settingForDiffrentPath = {along};
  Generate({setting});
  // No frame has run yet: vehicles along a path are placed as the generator is added, without
  // waiting for an interval.
  ASSERT_EQ(Released(), 4u) << "placed when the scene loads";
  for (std::size_t k = 0; k < 4; ++k) {
    const GameObject* car = trafficObject->child(k);
    EXPECT_NEAR(car->transform().position().x, 10.0f, 1e-4f);
    // On an open path the spacing is length / count, 100 / 4 = 25 m, which puts the cars at 0, 25,
    // 50 and 75 and leaves the far end free.
    EXPECT_NEAR(car->transform().position().z, 25.0f * static_cast<float>(k), 1e-3f);
    // Each car must head for the waypoint after its own place. A target of 0 would send it back to
    // the start.
    EXPECT_EQ(car->GetComponent<engine::PathFollower>()->targetWaypoint(), 1);
  }
  // The last car starts at 75 m and drives 6 m in the second, which gives 81.
  w.Seconds(1);
  EXPECT_NEAR(trafficObject->child(3)->transform().position().z, 81.0f, 0.2f) << "on along the path, not back to its start";

  GameObject* square = w->CreateObject("Square");
  // With `loop` set, the side from the last corner back to the first belongs to the path, so four
  // sides of 40 m make 160 m.
  square->AddComponent<engine::WaypointPath>()->loop = true;
  const Vec3 corners[] = {{0, 0, 200}, {0, 0, 240}, {40, 0, 240}, {40, 0, 200}};
  for (const Vec3& c : corners) w->CreateObject("Corner", square)->transform().SetPosition(c);
  paths.push_back(square);
  // The square was pushed after the fixture's five paths, so its index is 5.
  along.pathIndex = 5;
  along.vehiclesAlongPath = 10;  // 16 m apart round the 160 m
  setting.settingForDiffrentPath = {along};
  Generate({setting});
  ASSERT_EQ(Released(), 10u);
  // At 6 m/s each car drives 12 m, enough to take some round a corner: the third goes from 32 m to
  // 44 m, past the corner at 40 m. A car with the wrong target would leave the sides here.
  w.Seconds(2);
  for (std::size_t k = 0; k < Released(); ++k) {
    const Vec3 at = trafficObject->child(k)->transform().position();
    const bool onSide = std::fabs(at.x) < 1e-3f || std::fabs(at.x - 40) < 1e-3f || std::fabs(at.z - 200) < 1e-3f ||
                        std::fabs(at.z - 240) < 1e-3f;
    EXPECT_TRUE(onSide) << "car " << k << " cut across the square to (" << at.x << ", " << at.z << ")";
  }
  // Neighbours are 16 m apart along the path but closer in a straight line across a corner. With
  // the corner halfway between them the distance is 8 * sqrt(2), about 11.3 m, hence the limit of
  // 11.
  for (std::size_t k = 0; k + 1 < Released(); ++k) {
    EXPECT_GT(engine::Distance(trafficObject->child(k)->transform().position(),
                               trafficObject->child(k + 1)->transform().position()),
              11.0f);
  }
}

TEST_F(TrafficGeneratorTest, APathTooShortForItsVehiclesTakesAsManyAsFitApartAndSaysSo) {
  TrafficSettingPerLevel setting;
  PathsSetting along{2, {0}, 0, 1.0f};
  // Twenty cars on 100 m would stand 5 m apart. At the 12 m spacing 100 / 12 = 8.3, rounded down
  // to 8, and the rest are dropped with a message.
  along.vehiclesAlongPath = 20;
  setting.settingForDiffrentPath = {along};
  Generate({setting});
  EXPECT_EQ(Released(), 8u) << "100 m at 12 m apart";
  EXPECT_TRUE(w.log().Contains("TrafficGenerator: path 2 holds 8 of its 20 vehicles"));
}

TEST_F(TrafficGeneratorTest, FarTrafficDrivesWithoutPhysicsUntilThePlayerComesNearOrOneOfItsCarsHalts) {
  // The body and the collider go onto the template before the generator is added, so that the cars
  // made from it have them too.
  taxi->AddComponent<engine::Rigidbody>()->isKinematic = true;
  taxi->AddComponent<engine::BoxCollider>();
  GameObject* player = w->CreateObject("Limo");
  player->tag = "Player";
  player->transform().SetPosition({0, 0, -200});
  GenerateTwoSlowCarsCulledBeyond(50);
  ASSERT_EQ(Released(), 2u);
  // Reads whether car `k` has its physics on, and checks on every call that its body and collider
  // agree.
  auto physicsOn = [&](std::size_t k) {
    const GameObject* car = trafficObject->child(k);
    const bool body = car->GetComponent<engine::Rigidbody>()->enabled();
    EXPECT_EQ(car->GetComponent<engine::BoxCollider>()->enabled(), body) << "body and collider go together";
    return body;
  };
  w.Frames(1);
  EXPECT_FALSE(physicsOn(0)) << "200 m from the player";
  EXPECT_FALSE(physicsOn(1));

  // The distance is taken to the path, not to each car: the second car is near z = 50, some 95 m
  // away, and still comes on because the path starts 45 m from the player.
  player->transform().SetPosition({0, 0, -45});
  // The distance is looked at once every `kCullCheck` seconds. The extra 0.05 s makes sure that a
  // look falls within the wait.
  w.Seconds(TrafficGenerator::kCullCheck + 0.05f);
  EXPECT_TRUE(physicsOn(0)) << "45 m away";
  EXPECT_TRUE(physicsOn(1));
  // Physics comes on within 50 m but goes off only some way beyond that, so a player driving near
  // the limit does not switch it back and forth.
  player->transform().SetPosition({0, 0, -65});
  w.Seconds(1);
  EXPECT_TRUE(physicsOn(0)) << "65 m: within the margin";

  // The second car is halted and the first is checked: one halted car keeps the physics of all the
  // cars on its path, however far the player is.
  trafficObject->child(1)->GetComponent<engine::PathFollower>()->Pause();
  player->transform().SetPosition({0, 0, -200});
  w.Seconds(1);
  EXPECT_TRUE(physicsOn(0)) << "one of its cars is halted";
  trafficObject->child(1)->GetComponent<engine::PathFollower>()->Resume();
  w.Seconds(TrafficGenerator::kCullCheck + 0.05f);
  EXPECT_FALSE(physicsOn(0));
  EXPECT_FALSE(physicsOn(1));
  player->transform().SetPosition({0, 0, -10});
  w.Seconds(TrafficGenerator::kCullCheck + 0.05f);
  EXPECT_TRUE(physicsOn(1)) << "back again, and again";

  // Another vehicle taken and the first put away: distances count from the one driven.
  player->transform().SetPosition({0, 0, -200});
  w.Seconds(TrafficGenerator::kCullCheck + 0.05f);
  ASSERT_FALSE(physicsOn(1));
  GameObject* other = w->CreateObject("Other Limo");
  other->tag = "Player";
  other->transform().SetPosition({0, 0, -10});
  // Both vehicles carry the "Player" tag, so the inactive one must be passed over. Measured from
  // it, the path would still be 200 m away.
  player->SetActive(false);
  w.Seconds(TrafficGenerator::kCullCheck + 0.05f);
  EXPECT_TRUE(physicsOn(1)) << "measured from the vehicle now driven";
}

// Far traffic that no camera faces moves in coarser steps. A camera turned or moved has
// the cars looked at again on that frame, not only at the next look; a car on a path
// the player comes near moves every step.
TEST_F(TrafficGeneratorTest, FarTrafficNoCameraFacesMovesInCoarserSteps) {
  GameObject* player = w->CreateObject("Limo");
  player->tag = "Player";
  player->transform().SetPosition({0, 0, -200});
  GameObject* eye = w->CreateObject("Eye");
  eye->AddComponent<engine::Camera>();
  eye->transform().SetPosition({0, 0, -210});
  eye->transform().SetRotation(engine::Quat::Euler({0, 180, 0}));  // away from the paths
  GenerateTwoSlowCarsCulledBeyond(50);
  const auto stride = [&] { return trafficObject->child(0)->GetComponent<engine::PathFollower>()->stride(); };
  // One change to the scene and the stride expected after it. `waitForALook` is true where the
  // change may wait for the next timed look, and false where a single frame must be enough.
  struct Step {
    const char* what;
    void (*apply)(GameObject& eye, GameObject& player);
    bool waitForALook;
    int stride;
  };
  // The steps build on each other, so their order matters. The turn to 178 degrees still faces
  // away and must not shorten the stride. From z = 160 the unchanged heading of 180 degrees looks
  // back over the path. In the last step the camera still faces away, so only the player's
  // nearness brings the stride to 1.
  const Step steps[] = {
      {"facing away", [](GameObject&, GameObject&) {}, true, TrafficGenerator::kUnseenStride},
      {"turned a little", [](GameObject& e, GameObject&) { e.transform().SetRotation(engine::Quat::Euler({0, 178, 0})); },
       false, TrafficGenerator::kUnseenStride},
      {"turned to face it", [](GameObject& e, GameObject&) { e.transform().SetRotation(engine::Quat::Euler({0, 0, 0})); },
       false, 1},
      {"turned away again", [](GameObject& e, GameObject&) { e.transform().SetRotation(engine::Quat::Euler({0, 180, 0})); },
       false, TrafficGenerator::kUnseenStride},
      {"moved beyond it, facing it", [](GameObject& e, GameObject&) { e.transform().SetPosition({0, 0, 160}); }, false, 1},
      {"moved back", [](GameObject& e, GameObject&) { e.transform().SetPosition({0, 0, -210}); }, false,
       TrafficGenerator::kUnseenStride},
      {"the player near", [](GameObject&, GameObject& p) { p.transform().SetPosition({0, 0, -10}); }, true, 1},
  };
  for (const Step& step : steps) {
    step.apply(*eye, *player);
    if (step.waitForALook) {
      w.Seconds(TrafficGenerator::kCullCheck + 0.05f);
    } else {
      w.Frames(1);
    }
    EXPECT_EQ(stride(), step.stride) << step.what;
  }
}

TEST_F(TrafficGeneratorTest, NothingIsReleasedWhileTheGameIsPaused) {
  TrafficSettingPerLevel setting;
  setting.settingForDiffrentPath = {PathsSetting{0, {0}, 2, 1.0f}};
  Generate({setting});
  // Releases count game time. Five paused seconds add nothing to the 1 s interval, so the first
  // vehicle comes a full second after the game goes on.
  w->time().timeScale = 0;
  w.Seconds(5);
  EXPECT_EQ(Released(), 0u);
  w->time().timeScale = 1;
  w.Seconds(1.1f);
  EXPECT_EQ(Released(), 1u);
}

TEST_F(TrafficGeneratorTest, AMissingPathOrVehicleIsLoggedAndTheRestOfTheTrafficRuns) {
  TrafficSettingPerLevel setting;
  // Of the four entries, paths 7 and -1 do not exist, the second entry may draw template 3
  // although only template 0 is there, and the last has no template to draw. The index in the path
  // messages is the entry's place in this list, 0 and 2.
  setting.settingForDiffrentPath = {PathsSetting{7, {0}, 1, 1.0f}, PathsSetting{1, {0, 3}, 12, 1.0f},
                                    PathsSetting{-1, {0}, 1, 1.0f}, PathsSetting{3, {}, 1, 1.0f}};
  Generate({setting});
  EXPECT_TRUE(w.log().Contains("Path Not Exist level= 0, setting index =0"));
  EXPECT_TRUE(w.log().Contains("Path Not Exist level= 0, setting index =2"));
  // Long enough for all twelve turns of path 1 at one per second. A turn that draws 3 is logged
  // and spent without a vehicle, so fewer than twelve come out.
  w.Seconds(12.5f);
  const std::size_t released = Released();
  EXPECT_GT(released, 0u);
  EXPECT_LT(released, 12u) << "a drawn index beyond the templates uses up its turn";
  EXPECT_TRUE(w.log().Contains("Vehical index out of bounds "));
}

TEST_F(TrafficGeneratorTest, WithoutPathsTemplatesOrSettingsThereIsNoTrafficAndNoMessage) {
  TrafficSettingPerLevel setting;
  setting.settingForDiffrentPath = {PathsSetting{0, {0}, 1, 1.0f}};
  // Paths and a template are there, but no setting to choose from.
  Generate({});
  w.Seconds(2);
  EXPECT_EQ(Released(), 0u);

  // Built by hand because Generate() adds the taxi template each time. This one has a path and a
  // setting but nothing to copy.
  auto object = GameObject::Create("No Templates");
  auto* bare = object->AddComponent<TrafficGenerator>();
  bare->path.emplace_back(paths[0]);
  bare->trafficSettingPerLevel = {setting};
  GameObject* bareObject = w->Add(std::move(object));
  w.Seconds(2);
  EXPECT_EQ(bareObject->childCount(), 0u);
  for (const engine::LogLine& line : w.log().lines()) {
    EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  }

}

// A traffic vehicle driving +Z along a long path at 5 m/s: a kinematic body with its
// box, and a sensor 6 m long ahead of it; the in-game interface with its horn.
class TrafficSensorTest : public ::testing::Test {
 protected:
  // Builds the interface first, then the road and the vehicle, and ends with a frame so that the
  // components have started before a test calls the sensor's handlers directly.
  TrafficSensorTest() {
    // Not a first gameplay: its steering choice would hold the game.
    w.store().SetInt("ControlsPopUpOnceShow", 1);
    ui = limo::testing::BuildUiScene(w.world());
    GameObject* road = w->CreateObject("Road");
    auto* path = road->AddComponent<engine::WaypointPath>();
    w->CreateObject("A", road);
    w->CreateObject("B", road)->transform().SetPosition({0, 0, 500});

    vehicle = MakeCar("Taxi", "TrafficVehicle", {0, 0, 0});
    follower = vehicle->AddComponent<engine::PathFollower>();
    follower->path = path;
    follower->speed = 5;
    GameObject* sensorObject = w->CreateObject("Sensor", vehicle);
    auto* volume = sensorObject->AddComponent<engine::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2, 1.5f, 6};
    // The volume reaches from 2 m to 8 m ahead of the vehicle's origin. The vehicle's own box ends
    // at 2 m, so the volume begins at its front.
    volume->center = {0, 0, 5};
    sensor = sensorObject->AddComponent<TrafficController>();
    w.Frames(1);
  }

  // The tag decides how the sensor treats the car. The box is 4 m long and centred on `at`, so the
  // car reaches 2 m to the front and back of it.
  GameObject* MakeCar(const std::string& name, const std::string& tag, Vec3 at) {
    GameObject* car = w->CreateObject(name);
    car->tag = tag;
    car->transform().SetPosition(at);
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    car->AddComponent<engine::BoxCollider>()->size = {2, 1.5f, 4};
    return car;
  }
  int Horns() { return limo::testing::TimesHeard(w.world(), "horn"); }
  float Z() const { return vehicle->transform().position().z; }
  // A path that turns right-angled to +x at (0, 0, 10), which the vehicle reaches at 2 s.
  void DriveOntoTheBend() {
    GameObject* bend = w->CreateObject("Bend");
    auto* path = bend->AddComponent<engine::WaypointPath>();
    w->CreateObject("A", bend)->transform().SetPosition({0, 0, 10});
    w->CreateObject("B", bend)->transform().SetPosition({100, 0, 10});
    follower->turnSpeed = 90;
    follower->path = path;
  }

  limo::testing::TestWorld w;
  limo::testing::UiScene ui;
  GameObject* vehicle = nullptr;
  engine::PathFollower* follower = nullptr;
  TrafficController* sensor = nullptr;
};

TEST_F(TrafficSensorTest, HaltsWithOneHornForThePlayerAheadAndDrivesOnTwoSecondsAfterItLeaves) {
  EXPECT_EQ(sensor->ho_move.get(), follower);
  GameObject* player = MakeCar("Limo", "Player", {0, 0, 30});
  // The volume's front is 8 m ahead, so it meets the player's back at z = 28 when the vehicle is
  // at about z = 20, after 4 s. The rest of the time shows that it stays halted and sounds no
  // second horn.
  w.Seconds(6);
  ASSERT_TRUE(follower->paused());
  const float halted = Z();
  EXPECT_LT(halted, 22.5f) << "the sensor reached the car's back at z = 28";
  EXPECT_EQ(Horns(), 1);

  // Moving the player aside takes it out of the volume, and the two seconds count from there.
  player->transform().SetPosition({20, 0, 30});
  w.Seconds(1.9f);
  EXPECT_TRUE(follower->paused());
  EXPECT_FLOAT_EQ(Z(), halted);
  w.Seconds(0.2f);
  EXPECT_FALSE(follower->paused());
  w.Seconds(1);
  // The drive-on came about 0.1 s before this last second, so some 5.5 m are covered at 5 m/s.
  EXPECT_GT(Z(), halted + 4);
}

TEST_F(TrafficSensorTest, OtherObjectsNeitherHaltNorReleaseAndAreOnlyLogged) {
  w.Frames(1);
  GameObject* lamp = w->CreateObject("Lamp");
  lamp->tag = "Untagged";
  auto* post = lamp->AddComponent<engine::BoxCollider>();
  sensor->OnTriggerEnter(*post);
  EXPECT_FALSE(follower->paused());
  EXPECT_TRUE(w.log().Contains(" Traffic enter Collider with ...."));
  EXPECT_FALSE(w.log().Contains(" Traffic enter Collider with  Player"));
  // Halted by hand, so that the exit has something it could wrongly release. The 3 s wait outlasts
  // the two-second delay.
  follower->Pause();
  sensor->OnTriggerExit(*post);
  w.Seconds(3);
  EXPECT_TRUE(follower->paused());
  EXPECT_EQ(Horns(), 0);
}

TEST_F(TrafficSensorTest, AnExitDrivesOnTwoSecondsLaterOnlyWhenNothingIsInsideByThen) {
  // The bus and the van stand far to the side, so the physics reports no contact with them. The
  // handlers are called by hand to give the exact order of enters and exits.
  auto* bus = MakeCar("Bus", "TrafficVehicle", {40, 0, 0})->GetComponent<engine::BoxCollider>();
  GameObject* van = MakeCar("Van", "TrafficVehicle", {60, 0, 0});
  auto* vanBox = van->GetComponent<engine::BoxCollider>();
  sensor->OnTriggerEnter(*bus);
  sensor->OnTriggerEnter(*vanBox);
  sensor->OnTriggerExit(*bus);
  w.Seconds(2.1f);
  EXPECT_TRUE(follower->paused()) << "the van is still in front";
  sensor->OnTriggerExit(*vanBox);
  w.Seconds(1.9f);
  EXPECT_TRUE(follower->paused());
  w.Seconds(0.2f);
  EXPECT_FALSE(follower->paused()) << "two seconds after the last one left";

  sensor->OnTriggerEnter(*bus);
  sensor->OnTriggerExit(*bus);
  w.Seconds(1);
  // The bus returns while the drive-on from its first exit is still pending. The pause then shows
  // that the delay counts game time: 1 s before it and 1.1 s after it make the 2.1 s.
  sensor->OnTriggerEnter(*bus);
  w->time().timeScale = 0;
  w.Seconds(3);
  w->time().timeScale = 1;
  w.Seconds(1.1f);
  EXPECT_TRUE(follower->paused()) << "back in front when the first exit's drive-on came";
  sensor->OnTriggerEnter(*vanBox);
  sensor->OnTriggerExit(*bus);
  // A destroyed vehicle gets no exit call here, so the sensor has to notice by itself that the van
  // no longer counts as inside when the bus's delay ends.
  w->Destroy(van);
  w.Seconds(2.1f);
  EXPECT_FALSE(follower->paused()) << "a vehicle destroyed in front is gone";
  // One horn for each of the five enters, including those that came while the vehicle was already
  // halted.
  EXPECT_EQ(Horns(), 5);
}

// Through a corner the volume looks along the way the vehicle moves, ahead of its turning
// bonnet.
TEST_F(TrafficSensorTest, TheVolumeLooksTheWayTheVehicleMovesThroughACorner) {
  DriveOntoTheBend();
  w.Seconds(2.05f);  // at the corner at 2 s
  const engine::Transform& volume = sensor->transform();
  // The sensor's world forward axis. The volume is a child of the vehicle, so without a turn of
  // its own it would point where the bonnet points.
  const Vec3 looking = volume.rotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(looking.x, 1.0f, 0.01f) << "towards B";
  const Vec3 bonnet = vehicle->transform().rotation() * Vec3{0, 0, 1};
  EXPECT_LT(bonnet.x, 0.5f) << "the vehicle itself is still turning";
}

// Far traffic drives with its volume switched off; switched on again past a corner, the
// volume looks the way of motion from the first step, before the physics builds it.
TEST_F(TrafficSensorTest, AVolumeSwitchedBackOnLooksTheWayOfMotionAtOnce) {
  DriveOntoTheBend();
  auto* volume = sensor->gameObject().GetComponent<engine::BoxCollider>();
  volume->SetEnabled(false);
  w.Seconds(2.05f);
  volume->SetEnabled(true);
  // Only a moment after switching on, so the direction must be set at once and not turned towards
  // gradually.
  w.Seconds(0.03f);
  const Vec3 looking = sensor->transform().rotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(looking.x, 1.0f, 0.01f) << "towards B";
}

// The way to a waypoint is kept from one step to the next: moving the waypoint the
// vehicle drives to must turn the volume with it.
TEST_F(TrafficSensorTest, TheVolumeFollowsAWaypointMovedWhileTheVehicleDrivesToIt) {
  w.Seconds(1);
  // The second child of the road is B, the waypoint being driven to.
  GameObject* b = follower->path->gameObject().child(1);
  // B goes to the same z as the vehicle and 300 m or more to the side, so the way to it runs
  // straight along +x.
  b->transform().SetPosition({Z() + 300, 0, Z()});
  w.Seconds(0.5f);
  const Vec3 looking = sensor->transform().rotation() * Vec3{0, 0, 1};
  EXPECT_NEAR(looking.x, 1.0f, 0.01f) << "towards B's new place, to the right";
}

TEST_F(TrafficSensorTest, WithTheSoundOffItHaltsWithoutAHorn) {
  // A stored value of 1 means that the sound is off. It must silence the horn without touching the
  // halt.
  w.store().SetInt("sound", 1);
  GameObject* player = MakeCar("Limo", "Player", {40, 0, 0});
  sensor->OnTriggerEnter(*player->GetComponent<engine::BoxCollider>());
  EXPECT_TRUE(follower->paused());
  EXPECT_EQ(Horns(), 0);
}

}  // namespace
