// The career levels of mission mode 1 (templates/Career_Levels.json, from the level
// plans of tools/citygen): every plan is a drive on the city's roads, the levels grow
// harder from 1 to 10, and the autopilot finishes them in the gameplay scene with time
// to spare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/physics/path_follower.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/animator.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/direction_arrow.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/run_report.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/resources/time_manage.h"
#include "game/support/selection_scope.h"
#include "game/support/traffic_boxes.h"
#include "game/traffic/traffic_generator.h"
#include "support/test_world.h"
#include "tools/citygen/career_levels.h"
#include "tools/citygen/city_plan.h"
#include "tools/citygen/level_props.h"
#include "tools/citygen/vehicles.h"
#include "tests/support/content_files.h"

namespace limo {
namespace {

using citygen::LevelPlan;
using citygen::OnRoute;
using citygen::V3;

using limo::testing::kContent;

// ---------------------------------------------------------------------------------------
// The plans.

/// Metres of the whole drive from the start to the destination.
double DriveLength(const LevelPlan& plan) {
  double metres = -plan.startMetres + plan.destination.metres;
  for (int k = 0; k < plan.destination.leg; ++k) {
    const auto a = plan.path[k], b = plan.path[k + 1];
    metres += citygen::kPitch * (std::abs(b.i - a.i) + std::abs(b.j - a.j));
  }
  return metres;
}

TEST(CareerLevelPlans, EveryPlanIsADriveOnTheRoads) {
  const auto& plans = citygen::CareerLevelPlans();
  ASSERT_EQ(plans.size(), 10u);
  for (std::size_t n = 0; n < plans.size(); ++n) {
    std::string problems;
    for (const std::string& p : citygen::CheckLevelPlan(plans[n])) problems += "\n  " + p;
    EXPECT_EQ(problems, "") << "level " << n + 1;
  }
}

TEST(CareerLevelPlans, CheckNamesWhatIsWrong) {
  const LevelPlan good{.path = {{3, 2}, {3, 3}, {4, 3}},
                       .startMetres = 14,
                       .pickUp = {0, 44},
                       .destination = {1, 52},
                       .passengers = 1,
                       .rings = {},
                       .star = {1, 40},
                       .starLateral = 0,
                       .obstacles = {},
                       .timeLimit = 60,
                       .reward = 50};
  ASSERT_TRUE(citygen::CheckLevelPlan(good).empty());
  struct Case {
    const char* what;
    void (*spoil)(LevelPlan&);
    const char* problem;
  };
  const Case cases[] = {
      {"junction off the grid", [](LevelPlan& p) { p.path[2] = {7, 3}; }, "junction 2 is off the grid"},
      {"diagonal leg", [](LevelPlan& p) { p.path[2] = {4, 4}; }, "leg 1 does not follow one road line"},
      {"U-turn", [](LevelPlan& p) { p.path[2] = {3, 2}; }, "junction 1 doubles back"},
      {"straight on", [](LevelPlan& p) { p.path[2] = {3, 4}; }, "junction 1 is no turn"},
      {"place past its leg", [](LevelPlan& p) { p.star = {1, 80}; }, "the star is off its leg"},
      {"place in a junction", [](LevelPlan& p) { p.pickUp = {0, 66}; }, "the pick-up is within 12 m of a junction"},
      {"junction crossed by a long leg",
       [](LevelPlan& p) {
         p.path = {{3, 1}, {3, 3}, {4, 3}};
         p.pickUp = {0, 75};
       },
       "the pick-up is within 12 m of a junction"},
      {"pick-up behind the start", [](LevelPlan& p) { p.startMetres = 50; }, "the pick-up is behind the start"},
      {"destination before the pick-up", [](LevelPlan& p) { p.pickUp = {1, 56}; },
       "the destination is not after the pick-up"},
      {"no passengers", [](LevelPlan& p) { p.passengers = 0; }, "a ride takes 1 to 3 passengers"},
      {"no time", [](LevelPlan& p) { p.timeLimit = 0; }, "the time limit is not positive"},
  };
  for (const Case& c : cases) {
    LevelPlan plan = good;
    c.spoil(plan);
    const auto problems = citygen::CheckLevelPlan(plan);
    EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
        << c.what << ": expected \"" << c.problem << "\"";
  }
}

TEST(CareerLevelPlans, LevelsGrowLongerAndHarder) {
  const auto& plans = citygen::CareerLevelPlans();
  for (std::size_t n = 1; n < plans.size(); ++n) {
    const LevelPlan &before = plans[n - 1], &plan = plans[n];
    SCOPED_TRACE("level " + std::to_string(n + 1));
    EXPECT_GE(DriveLength(plan), DriveLength(before));
    EXPECT_GE(plan.path.size(), before.path.size()) << "turns";
    EXPECT_GE(plan.obstacles.size(), before.obstacles.size());
    // Less time to spare per metre of drive.
    EXPECT_LE(plan.timeLimit / DriveLength(plan), before.timeLimit / DriveLength(before) + 1e-9);
  }
  EXPECT_EQ(plans.front().path.size(), 3u) << "level 1 turns once";
  EXPECT_GE(plans.back().path.size(), 6u) << "level 10 turns several times";
}

/// True when (x, z) lies on the carriageway of some road line, `margin` metres inside
/// its edges.
bool OnCarriageway(double x, double z, double margin) {
  const double half = citygen::kCarriageway / 2 - margin;
  for (int i = 0; i < citygen::kRoadLines; ++i) {
    if (std::fabs(x - citygen::RoadLine(i)) <= half && std::fabs(z) <= citygen::kOuterRoad + half) return true;
    if (std::fabs(z - citygen::RoadLine(i)) <= half && std::fabs(x) <= citygen::kOuterRoad + half) return true;
  }
  return false;
}

TEST(CareerLevelPlans, RoutePointsRingsStarAndObstaclesStandOnTheRoadAndLeaveItOpen) {
  const auto& plans = citygen::CareerLevelPlans();
  for (std::size_t n = 0; n < plans.size(); ++n) {
    const LevelPlan& plan = plans[n];
    SCOPED_TRACE("level " + std::to_string(n + 1));
    for (const V3& p : citygen::TurnPoints(plan)) EXPECT_TRUE(OnCarriageway(p.x, p.z, 0)) << p.x << ", " << p.z;
    std::vector<OnRoute> onLane = plan.rings;
    onLane.push_back(plan.star);
    onLane.push_back(plan.pickUp);
    onLane.push_back(plan.destination);
    for (const OnRoute& at : onLane) {
      const V3 p = citygen::RoutePosition(plan, at);
      EXPECT_TRUE(OnCarriageway(p.x, p.z, 0)) << "leg " << at.leg << " at " << at.metres;
    }
    for (const citygen::Obstacle& o : plan.obstacles) {
      const V3 p = citygen::RoutePosition(plan, o.at, o.lateral);
      const double width = citygen::kBarrierSize.x;
      EXPECT_TRUE(OnCarriageway(p.x, p.z, 0)) << "obstacle at leg " << o.at.leg << ", " << o.at.metres;
      // Across the carriageway (kerb to kerb, 0 … 10 m from the far kerb): the obstacle
      // leaves at least one open stretch wider than a car and a half (3 m).
      const double from = citygen::kCarriageway / 2 + citygen::kLaneOffset + o.lateral - width / 2;
      const double to = from + width;
      EXPECT_GE(std::max(from, citygen::kCarriageway - to), 3.0) << "obstacle at leg " << o.at.leg << ", " << o.at.metres;
      // Obstacles on one leg stand far enough apart to steer between them.
      for (const citygen::Obstacle& other : plan.obstacles) {
        if (&other == &o || other.at.leg != o.at.leg) continue;
        EXPECT_GE(std::fabs(other.at.metres - o.at.metres), 20.0);
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// The template the gameplay scene places.

// Assets are looked up in the real content folder while a test runs.
class RealContent : public ::testing::Test {
 protected:
  RealContent() : assets_(engine::AssetLibrary::Get().contentRoot()) { engine::AssetLibrary::Get().SetContentRoot(kContent); }
  ~RealContent() override { engine::AssetLibrary::Get().SetContentRoot(assets_); }

  /// A copy of template `name` from the real content folder, in `w`.
  engine::GameObject* Place(testing::TestWorld& w, std::string_view name) {
    auto& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    const auto found = scenes.templates().Find(name);
    EXPECT_NE(found.prototype, nullptr) << found.missing << (found.problems ? found.problems->front().ToString() : "");
    return found.prototype ? w->Instantiate(*found.prototype) : nullptr;
  }

 private:
  std::filesystem::path assets_;
};

using CareerLevelsTemplate = RealContent;

// What level setup, the ride and the vehicle's contacts find in each level, checked for
// all ten (the drives below play only some of them by default).
TEST_F(CareerLevelsTemplate, EachLevelIsACompleteRideWithItsStart) {
  testing::TestWorld w;
  engine::GameObject* root = Place(w, "Career_Levels");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "Career_Levels");
  const auto& plans = citygen::CareerLevelPlans();
  for (std::size_t n = 1; n <= plans.size(); ++n) {
    const LevelPlan& plan = plans[n - 1];
    const std::string level = "Level " + std::to_string(n);
    SCOPED_TRACE(level);
    engine::GameObject* object = root->Find(level);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->activeSelf()) << "level setup switches the chosen level on";
    auto* ride = object->GetComponent<levelLimoSimulator>();
    ASSERT_NE(ride, nullptr);
    EXPECT_FLOAT_EQ(ride->TimeTocomplete, static_cast<float>(plan.timeLimit));
    EXPECT_EQ(ride->passengers.size(), static_cast<std::size_t>(plan.passengers));
    for (const auto& passenger : ride->passengers) {
      ASSERT_TRUE(passenger);
      EXPECT_NE(passenger->GetComponentInChildren<engine::Animator>(true), nullptr) << passenger->name;
    }
    EXPECT_TRUE(ride->start && ride->destination && ride->startPointCarPosition && ride->EndPointCarPosition &&
                ride->passengersEndDestination);

    // The pick-up switches on the "FinalDestination" child of its trigger's grandparent.
    engine::GameObject* pickUp = object->Find("Task/PickUp/PickUp Trigger");
    ASSERT_NE(pickUp, nullptr);
    EXPECT_EQ(pickUp->tag, "TargetTask");
    engine::GameObject* destination = pickUp->parent()->parent()->Find("FinalDestination");
    ASSERT_NE(destination, nullptr);
    EXPECT_EQ(destination->tag, "FinalDestination");
    EXPECT_FALSE(destination->activeSelf()) << "the destination opens at the pick-up";

    // A star is collected by removing its parent: that must be its own group.
    engine::GameObject* star = object->Find("Star Group/Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->tag, "Star");
    EXPECT_EQ(object->Find("Rings")->childCount(), plan.rings.size());
    EXPECT_EQ(object->Find("Obstacles")->childCount(), plan.obstacles.size());
    for (std::size_t k = 0; k < object->Find("Obstacles")->childCount(); ++k) {
      EXPECT_EQ(object->Find("Obstacles")->child(k)->tag, "Hurdles");
    }

    // The route: its points are the children of the route object's first child.
    engine::GameObject* route = object->Find("Route");
    ASSERT_NE(route, nullptr);
    EXPECT_NE(route->GetComponent<DirectionArrow>(), nullptr);
    ASSERT_GT(route->childCount(), 0u);
    EXPECT_EQ(route->child(0)->childCount(), plan.path.size() - 2) << "one point per turn";

    engine::GameObject* start = root->Find("Start Points/Start " + std::to_string(n));
    ASSERT_NE(start, nullptr);
    const V3 expected = citygen::RoutePosition(plan, {0, plan.startMetres});
    EXPECT_NEAR(start->transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(start->transform().position().z, expected.z, 1e-3);
    // Facing along the first leg.
    const engine::Vec3 ahead = start->transform().forward();
    const V3 first = citygen::RoutePosition(plan, {0, plan.startMetres + 10});
    EXPECT_NEAR(ahead.x, (first.x - expected.x) / 10, 1e-3);
    EXPECT_NEAR(ahead.z, (first.z - expected.z) / 10, 1e-3);
  }
}

// ---------------------------------------------------------------------------------------
// The passenger's walk.

using PassengerTemplate = RealContent;

TEST_F(PassengerTemplate, LegsSwingOnlyOnceTheRideSetsCanWalk) {
  testing::TestWorld w;
  engine::GameObject* passenger = Place(w, "Passenger");
  ASSERT_NE(passenger, nullptr);
  engine::GameObject* leg = passenger->Find("Leg Left");
  ASSERT_NE(leg, nullptr);
  const engine::Vec3 standing = leg->transform().localPosition();

  w.Seconds(1);
  EXPECT_TRUE(leg->transform().localPosition() == standing) << "an idle passenger stands still";

  auto* animator = passenger->GetComponent<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  animator->SetBool("CanWalk", true);
  float lowest = standing.z, highest = standing.z;
  for (int frame = 0; frame < 60; ++frame) {
    w.Frames(1);
    lowest = std::min(lowest, leg->transform().localPosition().z);
    highest = std::max(highest, leg->transform().localPosition().z);
  }
  EXPECT_EQ(animator->currentState(), "Walk");
  // Swinging back and forth, not sliding off once.
  EXPECT_GT(highest - lowest, 0.2f);
  EXPECT_LT(highest - lowest, 0.31f);
}

// ---------------------------------------------------------------------------------------
// Playing the levels.

// Each test selects mission mode 1 and its level, and gets the old selection back.
class CareerLevelRun : public RealContent, public ::testing::WithParamInterface<int> {
 protected:
  /// Loads the gameplay scene with level `number` of mission mode 1 selected.
  void Load(int number) {
    UIController::SelectedLevel = number;
    auto& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    std::string error;
    ASSERT_TRUE(scenes.LoadSceneNow("GamePlaynew", error)) << error;
  }

  /// Plays level `number` in vehicle `vehicle` of the scene's CarsList with the autopilot
  /// until the run ends or the time limit has long passed; expects the level-complete
  /// screen with time left, reached without a continue.
  void ExpectAutopilotCompletes(int number, int vehicle) {
    const LevelPlan& plan = citygen::CareerLevelPlans()[number - 1];
    engine::Prefs::SetInt("SelectedVehicle", vehicle);
    ASSERT_NO_FATAL_FAILURE(Load(number));
    LevelManager* levels = w->FindObjectOfType<LevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->currlevel) << "level " << number << " did not start its ride";
    EXPECT_EQ(levels->currlevel->gameObject().name, "Level " + std::to_string(number));
    EXPECT_EQ(levels->currlevel->gameObject().parent(), &levels->gameObject()) << "the ride is one of Career_Levels";
    ASSERT_LT(static_cast<std::size_t>(vehicle), levels->CarsList.size());
    PlayerController* player = w->FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(&player->gameObject(), levels->CarsList[vehicle].get());
    Autopilot* pilot = player->gameObject().AddComponent<Autopilot>();

    // The countdown halts while the passengers get out: the run may last a little longer.
    const int limit = static_cast<int>((plan.timeLimit + 20) / testing::TestWorld::kFrame);
    const UIManager* ui = w->FindObjectOfType<UIManager>();
    int frames = 0;
    while (frames < limit && !RunHasEnded(w.world(), ui)) {
      w.Frames(1);
      ++frames;
      if (frames % kHaltLook == 0) WatchHalts(levels->currlevel->gameObject());
    }
    const RunEndState end = ReadRunEndState(w.world());
    const float used = TimeManage::instance ? TimeManage::instance->totalTime - TimeManage::instance->remainingTime : -1;
    std::printf("level %d, %s: %s after %.1f s of play, %.0f of %.0f s on the clock used, health %d %%, %d reversals\n",
                number, player->gameObject().name.c_str(), end.screen.c_str(), frames * testing::TestWorld::kFrame, used,
                plan.timeLimit, end.health, pilot->reversals());
    EXPECT_EQ(end.screen, "LevelComplete");
    EXPECT_GT(end.timeLeft, 0);
    EXPECT_EQ(pilot->continuesTaken(), 0) << "the run needed a continue";
    ExpectTrafficDrove(levels->currlevel->gameObject());
  }

  /// How often (frames) the ride looks at which traffic vehicles stand halted.
  static constexpr int kHaltLook = 30;
  /// Seconds of play a traffic vehicle may stand halted without a break: a queue behind
  /// the player's car clears within it, a knot never does.
  static constexpr float kLongestHalt = 20.0f;

  /// Adds the play since the last look to the halt of every traffic vehicle that stands
  /// halted, ends the halt of every other, and keeps the first overlaps of traffic cars.
  void WatchHalts(const engine::GameObject& level) {
    for (const std::string& o : testing::Overlaps(testing::TrafficCars(w.world()))) {
      if (overlaps_.size() < 5) overlaps_.push_back(o);
    }
    const engine::GameObject* traffic = level.Find("Traffic");
    if (traffic == nullptr) return;
    const float played = kHaltLook * testing::TestWorld::kFrame * w->time().timeScale;
    for (std::size_t k = 0; k < traffic->childCount(); ++k) {
      const engine::GameObject* vehicle = traffic->child(k);
      const auto* follower = vehicle->GetComponent<engine::PathFollower>();
      if (follower == nullptr) continue;
      float& halt = halts_[vehicle];
      halt = follower->paused() ? halt + played : 0.0f;
      longestHalt_ = std::max(longestHalt_, halt);
    }
  }

  /// The level's traffic: each circuit got at least two vehicles within the first 15 s,
  /// and none stood halted for long. The destination is off every circuit, so a vehicle
  /// halted at the end would be stuck behind another for good.
  void ExpectTrafficDrove(const engine::GameObject& level) {
    const engine::GameObject* traffic = level.Find("Traffic");
    ASSERT_NE(traffic, nullptr);
    const auto* generator = traffic->GetComponent<limo::TrafficGenerator>();
    ASSERT_NE(generator, nullptr);
    const std::size_t circuits = generator->path.size() / 2;
    EXPECT_GE(circuits, 2u) << "traffic crosses the drive in more than one place";
    std::size_t released = 0;
    for (std::size_t k = 0; k < traffic->childCount(); ++k) {
      const engine::GameObject* vehicle = traffic->child(k);
      if (!vehicle->CompareTag("TrafficVehicle")) continue;
      ++released;
      const auto* follower = vehicle->GetComponent<engine::PathFollower>();
      ASSERT_NE(follower, nullptr);
    }
    EXPECT_GE(released, 2 * circuits);
    EXPECT_LT(longestHalt_, kLongestHalt) << "a traffic vehicle stood halted that long: stuck";
    EXPECT_TRUE(overlaps_.empty()) << "traffic cars drove into each other: " << overlaps_.front();
  }

  testing::SelectionScope selection{1, 1};
  testing::TestWorld w;

 private:
  std::map<const engine::GameObject*, float> halts_;
  float longestHalt_ = 0;
  std::vector<std::string> overlaps_;
};

// Every level in the first vehicle (the one a new player has).
TEST_P(CareerLevelRun, TheAutopilotCompletesTheLevelWithTimeLeft) { ExpectAutopilotCompletes(GetParam(), 0); }

INSTANTIATE_TEST_SUITE_P(AllLevels, CareerLevelRun, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int>& param) { return "Level" + std::to_string(param.param); });

// The hardest level, with its heavy traffic, in the other two vehicles: the longest and
// the lightest limousine; the lightest on the night ride of mission mode 2, which takes
// the level's last traffic setting.
using LastLevelRun = CareerLevelRun;

TEST_P(LastLevelRun, TheAutopilotCompletesItInThisVehicle) {
  if (GetParam() == 2) UIController::SelectedMissionMode = 2;
  ExpectAutopilotCompletes(10, GetParam());
}

INSTANTIATE_TEST_SUITE_P(OtherVehicles, LastLevelRun, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& param) { return "Vehicle" + std::to_string(param.param); });

// The first level in every other limousine of the selection: each one the player can buy
// completes a ride through the real scene.
using FirstLevelRun = CareerLevelRun;

TEST_P(FirstLevelRun, TheAutopilotCompletesItInThisVehicle) { ExpectAutopilotCompletes(1, GetParam()); }

INSTANTIATE_TEST_SUITE_P(EveryLimousine, FirstLevelRun,
                         ::testing::Range(1, static_cast<int>(citygen::Limousines().size())),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return citygen::Limousines()[static_cast<std::size_t>(param.param)].name;
                         });

}  // namespace
}  // namespace limo
