// Level setup at scene load: the vehicle shown, the level object switched on, the sky of
// the mission mode and the start placement; and the two small list components.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/level.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/resources/time_manage.h"
#include "game/support/selection_scope.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kCars = 3;
constexpr int kLevels = 5;
// The colours differ from sky to sky, so fog or light taken from the wrong entry makes a
// comparison fail.
const Color kSunnyFog{0.9f, 0.9f, 0.8f};
const Color kNightFog{0.05f, 0.05f, 0.2f};
const Color kRainyFog{0.4f, 0.4f, 0.45f};
const Color kLightColours[] = {{1, 0.95f, 0.8f}, {0.2f, 0.2f, 0.5f}, {0.6f, 0.6f, 0.65f}};
// The light's colour before setup. It matches none of the three skies, so finding it afterwards
// means that setup left the light alone.
const Color kSceneLight{0.5f, 0.5f, 0.5f};

/// True when some captured line is exactly `text`.
bool LoggedLine(const engine::LogCapture& log, std::string_view text) {
  for (const auto& line : log.lines()) {
    // Compares the whole line, because short texts such as "0" or "level" could also turn up
    // inside longer messages.
    if (line.text == text) return true;
  }
  return false;
}

// Gives every level its own place: level 4 starts at (40, 0.5, -12) with a yaw of 120 degrees, so
// a placement that is off by one level is noticed.
Vec3 StartPosition(int level) { return {10.0f * level, 0.5f, -3.0f * level}; }
float StartYaw(int level) { return 30.0f * level; }

// Each test sets its own selection and mode of play and gets the old ones back.
class SetupTest : public ::testing::Test {
 private:
  testing::SelectionScope selection;
};

// The gameplay scene's level hierarchy: three vehicles and five career levels (each a
// ride), all inactive; a start placement per level; the sky, light, rain and fog
// settings; the free-mode object; the timer after the level manager on the same root,
// as the scene has them. Setup runs when `Load` activates the root.
struct SetupScene {
  // The seed goes to the world's random numbers, from which free mode draws its sky.
  SetupScene(std::uint64_t seed = 1) : w(seed) {
    root = w->CreateObject("Levels");
    // Nothing under this root wakes until Load, which gives a test time to shorten lists, save
    // keys or hide objects first.
    root->SetActive(false);
    camera = w->CreateObject("MainCamera");
    skybox = camera->AddComponent<engine::Skybox>();
    sun = w->CreateObject("Sun")->AddComponent<engine::Light>();
    sun->color = kSceneLight;
    // Rain starts switched on, so finding it off after Load means setup turned it off. The
    // free-mode object starts on as well, and a career level has to hide it.
    rain = w->CreateObject("Rain", root);
    freeMode = w->CreateObject("FreeMode", root);
    manager = root->AddComponent<LevelManager>();
    for (int i = 0; i < kCars; ++i) {
      // The vehicles are not children of the root, so activating it does not touch them; setup has
      // to show one through CarsList.
      GameObject* car = w->CreateObject("Car" + std::to_string(i));
      car->SetActive(false);
      cars.push_back(car);
      manager->CarsList.emplace_back(car);
    }
    for (int i = 0; i < kLevels; ++i) {
      // Names count from 1 and lists from 0: level 4 is LevelList[3] and StartingPoint[3].
      GameObject* levelObject = w->CreateObject("Level" + std::to_string(i + 1), root);
      levelObject->SetActive(false);
      rides.push_back(levelObject->AddComponent<levelLimoSimulator>());
      manager->LevelList.emplace_back(levelObject);
      GameObject* start = w->CreateObject("Start" + std::to_string(i + 1), root);
      start->transform().SetPosition(StartPosition(i + 1));
      start->transform().SetEulerAngles({0, StartYaw(i + 1), 0});
      manager->StartingPoint.emplace_back(start);
    }
    // The names let a test tell the skies apart. The order is sunny, night, rainy, the same as in
    // the colour list.
    for (const char* skyName : {"Sunny", "Night", "Rainy"}) manager->skyList.push_back(engine::Material::Solid(Color::White(), skyName));
    manager->lightColorList.assign(std::begin(kLightColours), std::end(kLightColours));
    manager->mainCamSkybox = skybox;
    manager->directionalLight = sun;
    manager->rain = rain;
    manager->FreeMode = freeMode;
    manager->sunny = kSunnyFog;
    manager->night = kNightFog;
    manager->rainy = kRainyFog;
    GameObject* display = w->CreateObject("Timer", root);
    w->CreateObject("Frame", display);
    w->CreateObject("Label", display)->AddComponent<engine::Text>();
    // Added after LevelManager on purpose: a ride switched on while the manager wakes must be able
    // to start a timer that is not awake yet. Swapping the two would no longer test that case.
    timer = root->AddComponent<TimeManage>();
    timer->timeObject = display;
  }

  void Load() { root->SetActive(true); }

  // Returns the indices and not a count, so one comparison checks both which vehicle is shown and
  // that no other is.
  std::vector<int> activeCars() const {
    std::vector<int> out;
    for (int i = 0; i < kCars; ++i) {
      if (cars[i]->activeSelf()) out.push_back(i);
    }
    return out;
  }
  int activeLevels() const {
    int n = 0;
    // Looks into every entry without a null check, so tests may shorten LevelList but not lengthen
    // it with empty entries.
    for (const auto& l : manager->LevelList) n += l->activeSelf() ? 1 : 0;
    return n;
  }
  std::string sky() const { return skybox->material ? skybox->material->name : ""; }
  Color fog() { return engine::RenderSettings::Of(w.world()).fogColor; }

  testing::TestWorld w;
  GameObject* root = nullptr;
  GameObject* camera = nullptr;
  GameObject* rain = nullptr;
  GameObject* freeMode = nullptr;
  engine::Skybox* skybox = nullptr;
  engine::Light* sun = nullptr;
  LevelManager* manager = nullptr;
  TimeManage* timer = nullptr;
  std::vector<GameObject*> cars;
  std::vector<levelLimoSimulator*> rides;
};

TEST_F(SetupTest, CareerLevelFourOfMissionModeOne) {
  Constants::gameMode = GameMode::Career;
  UIController::SelectedMissionMode = 1;
  UIController::SelectedLevel = 4;
  SetupScene s;
  s.Load();
  EXPECT_EQ(s.activeLevels(), 1);
  EXPECT_TRUE(s.manager->LevelList[3]->activeSelf());
  EXPECT_EQ(s.manager->currlevel.get(), s.rides[3]);
  EXPECT_FALSE(s.freeMode->activeSelf());
  EXPECT_EQ(s.sky(), "Sunny");
  EXPECT_EQ(s.sun->color, kLightColours[0]);
  EXPECT_EQ(s.fog(), kSunnyFog);
  EXPECT_FALSE(s.rain->activeSelf());
  // The ride started the countdown through the timer on the root, not yet awake itself.
  EXPECT_EQ(TimeManage::instance.get(), s.timer);
  // No ride time is set in this scene, so 60 is the ride's own default. No frame has run either,
  // so nothing has been taken off yet.
  EXPECT_FLOAT_EQ(s.timer->remainingTime, 60);
  GameObject* car = s.cars[0];
  // Without a saved choice the first vehicle is shown.
  EXPECT_EQ(s.activeCars(), std::vector<int>{0});
  EXPECT_EQ(car->transform().position(), StartPosition(4));
  // Compares by the angle between the two rotations, which tolerates the rounding from converting
  // Euler angles.
  EXPECT_LT(engine::Angle(car->transform().rotation(), engine::Quat::Euler(0, StartYaw(4), 0)), 0.01f);
  EXPECT_TRUE(LoggedLine(s.w.log(), "level"));
}

TEST_F(SetupTest, CareerSkyOfEachMissionMode) {
  struct Case {
    int missionMode;
    const char* sky;
    Color light;
    bool rain;
    Color fog;
  };
  // The fog of untouched settings, expected where the mission mode has no sky of its own.
  const Color sceneFog = engine::RenderSettings().fogColor;
  // Modes 0 and 4 lie just outside the known range 1 to 3. They leave sky, light and fog alone and
  // start no level, but the rain is still switched off.
  const Case cases[] = {
      {1, "Sunny", kLightColours[0], false, kSunnyFog},
      {2, "Night", kLightColours[1], false, kNightFog},
      {3, "Rainy", kLightColours[2], true, kRainyFog},
      {4, "", kSceneLight, false, sceneFog},
      {0, "", kSceneLight, false, sceneFog},
  };
  Constants::gameMode = GameMode::Career;
  UIController::SelectedLevel = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mission mode " << c.missionMode);
    UIController::SelectedMissionMode = c.missionMode;
    // Built anew for each case, since setup runs on activation and changes the light, fog and rain
    // it finds.
    SetupScene s;
    s.Load();
    EXPECT_EQ(s.sky(), c.sky);
    EXPECT_EQ(s.sun->color, c.light);
    EXPECT_EQ(s.rain->activeSelf(), c.rain);
    EXPECT_EQ(s.fog(), c.fog);
    // Mission modes 1 to 3 play the same level objects; the vehicle is placed in every mode.
    EXPECT_EQ(s.activeLevels(), c.missionMode >= 1 && c.missionMode <= 3 ? 1 : 0);
    EXPECT_EQ(s.cars[0]->transform().position(), StartPosition(2));
  }
}

TEST_F(SetupTest, FreeModeStartsNoRideAndDrawsOneOfTheThreeSkies) {
  Constants::gameMode = GameMode::Free;
  // Mission mode 1 would mean a sunny sky in career mode. Here it must have no say, which the
  // check for all three skies at the end confirms.
  UIController::SelectedMissionMode = 1;
  UIController::SelectedLevel = 3;
  const char* skies[] = {"Sunny", "Night", "Rainy"};
  const Color fogs[] = {kSunnyFog, kNightFog, kRainyFog};
  bool seen[3] = {false, false, false};
  // With an even draw, the chance of missing one sky in 30 tries is about 1 in 60,000. The seeds
  // are fixed, so a result can be repeated.
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    SetupScene s(seed);
    s.Load();
    EXPECT_EQ(s.activeLevels(), 0);
    EXPECT_FALSE(s.manager->currlevel);
    EXPECT_TRUE(s.freeMode->activeSelf());
    EXPECT_EQ(s.cars[0]->transform().position(), StartPosition(3));
    // The sky's name tells which entry was drawn; light, fog and rain must then belong to the same
    // entry and not be drawn separately.
    int drawn = -1;
    for (int i = 0; i < 3; ++i) {
      if (s.sky() == skies[i]) drawn = i;
    }
    ASSERT_GE(drawn, 0);
    seen[drawn] = true;
    EXPECT_EQ(s.sun->color, kLightColours[drawn]);
    EXPECT_EQ(s.fog(), fogs[drawn]);
    EXPECT_EQ(s.rain->activeSelf(), drawn == 2);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(SetupTest, FreeModeLeavesAHiddenFreeModeObjectHidden) {
  Constants::gameMode = GameMode::Free;
  SetupScene s;
  // The scene creates this object switched on, so the other free-mode test would pass even if
  // setup forced it on. Hiding it first shows that free mode leaves it as found.
  s.freeMode->SetActive(false);
  s.Load();
  EXPECT_FALSE(s.freeMode->activeSelf());
}

TEST_F(SetupTest, SavedVehicleIsTheOneShown) {
  struct Case {
    int saved;  // -1: no saved key
    int shown;
    bool warned;
  };
  // A missing key quietly means vehicle 0. The numbers 7 and -3 lie outside the three vehicles, so
  // they also fall back to 0, but with a warning. Since -1 marks the missing key in this table, it
  // cannot be tested as a saved value.
  const Case cases[] = {{-1, 0, false}, {0, 0, false}, {2, 2, false}, {7, 0, true}, {-3, 0, true}};
  Constants::gameMode = GameMode::Career;
  UIController::SelectedMissionMode = 1;
  UIController::SelectedLevel = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "saved vehicle " << c.saved);
    SetupScene s;
    if (c.saved != -1) s.w.store().SetInt("SelectedVehicle", c.saved);
    s.Load();
    EXPECT_EQ(s.activeCars(), std::vector<int>{c.shown});
    EXPECT_EQ(s.manager->carIndex(), c.shown);
    // The placement must go to the vehicle actually shown, also after a fallback.
    EXPECT_EQ(s.cars[c.shown]->transform().position(), StartPosition(1));
    EXPECT_EQ(s.w.log().Contains("is not in CarsList"), c.warned);
  }
}

TEST_F(SetupTest, LevelOutsideAListIsWarnedAndOnlyThatStepSkipped) {
  // The level list and the start placements are checked each on its own: a level that
  // has a ride but no start still starts its ride, and the reverse still places the car.
  struct Case {
    const char* what;
    int level;
    std::size_t levelObjects;
    std::size_t startPoints;
    bool rideStarted;
    bool carPlaced;
  };
  // Level n uses index n - 1, so level 6 asks for index 5 in lists of five and level 0 asks for
  // -1. The last two cases shorten one list by one entry, so level 5 is found in the other list
  // alone.
  const Case cases[] = {
      {"past both lists", kLevels + 1, kLevels, kLevels, false, false},
      {"level number 0", 0, kLevels, kLevels, false, false},
      {"no start placement for the last level", kLevels, kLevels, kLevels - 1, true, false},
      {"no level object for the last level", kLevels, kLevels - 1, kLevels, false, true},
  };
  Constants::gameMode = GameMode::Career;
  UIController::SelectedMissionMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIController::SelectedLevel = c.level;
    SetupScene s;
    s.manager->LevelList.resize(c.levelObjects);
    s.manager->StartingPoint.resize(c.startPoints);
    // No level starts at this position, so finding the car here afterwards means that it was not
    // placed.
    s.cars[0]->transform().SetPosition({1, 2, 3});
    s.Load();
    EXPECT_EQ(s.activeLevels(), c.rideStarted ? 1 : 0);
    // The index c.level - 1 is used only when a ride is expected, so level 0 does not read in
    // front of the vector.
    EXPECT_EQ(s.manager->currlevel.get(), c.rideStarted ? s.rides[c.level - 1] : nullptr);
    EXPECT_EQ(s.w.log().Contains("has no level object in LevelList"), !c.rideStarted);
    EXPECT_EQ(s.w.log().Contains("has no start placement"), !c.carPlaced);
    EXPECT_EQ(s.cars[0]->transform().position(), c.carPlaced ? StartPosition(c.level) : Vec3(1, 2, 3));
    EXPECT_TRUE(s.cars[0]->activeSelf());
    // The sky depends on the mission mode and not on the level, so it is set even when both level
    // steps are skipped.
    EXPECT_EQ(s.sky(), "Sunny");
  }
}

TEST_F(SetupTest, MissingSkyEntriesLeaveTheSceneAsItIs) {
  Constants::gameMode = GameMode::Career;
  UIController::SelectedMissionMode = 3;
  SetupScene s;
  // Rainy is the third entry, so a list of one has no material for it. The light list is emptied
  // as well, while rain and fog do not come from these lists and must still apply.
  s.manager->skyList.resize(1);
  s.manager->lightColorList.clear();
  s.Load();
  EXPECT_EQ(s.sky(), "");
  EXPECT_EQ(s.sun->color, kSceneLight);
  EXPECT_TRUE(s.rain->activeSelf());
  EXPECT_EQ(s.fog(), kRainyFog);
}

// A list of task objects shown one at a time.
struct TaskScene {
  // The two numbers are separate so that tests can make TotalNoTask disagree with the length of
  // TaskList. The tasks start visible, which makes hiding them observable.
  explicit TaskScene(int totalNoTask, int tasks) {
    GameObject* o = w->CreateObject("Tasks");
    level = o->AddComponent<Level>();
    level->TotalNoTask = totalNoTask;
    for (int i = 0; i < tasks; ++i) {
      GameObject* task = w->CreateObject("Task" + std::to_string(i), o);
      list.push_back(task);
      level->TaskList.emplace_back(task);
    }
  }
  std::vector<int> shown() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  testing::TestWorld w;
  Level* level = nullptr;
  std::vector<GameObject*> list;
};

TEST(LevelTasks, EachCallShowsTheNextTaskAloneUntilThePastTheLast) {
  TaskScene s(2, 3);
  EXPECT_EQ(s.level->activeTaskNo(), -1);
  // The task number starts at -1 and goes up by one per call. TotalNoTask is 2 and acts as the
  // highest number, not as a count, so tasks 0, 1 and 2 are shown. The fourth call raises the
  // number to 3, past that limit, and leaves task 2 on screen.
  const std::vector<int> expected[] = {{0}, {1}, {2}, {2}};
  for (int call = 0; call < 4; ++call) {
    SCOPED_TRACE(::testing::Message() << "call " << call + 1);
    s.level->AssignNextTask();
    EXPECT_EQ(s.shown(), expected[call]);
    EXPECT_EQ(s.level->activeTaskNo(), call);
  }
}

TEST(LevelTasks, TaskNumberBeyondTheListIsWarnedAndHidesTheOthers) {
  TaskScene s(3, 2);
  s.level->AssignNextTask();
  s.level->AssignNextTask();
  // The third call reaches number 2, which TotalNoTask 3 allows but a list of two does not have.
  // Task 1 is hidden all the same, so nothing is left showing.
  s.level->AssignNextTask();
  EXPECT_TRUE(s.w.log().Contains("task 2 is not in TaskList"));
  EXPECT_TRUE(s.shown().empty());
}

TEST(LevelTasks, DisableAllTaskHidesEveryTask) {
  TaskScene s(2, 3);
  s.level->DisableAllTask();
  EXPECT_TRUE(s.shown().empty());
}

// Vehicles of the coin-priced flow, chosen by "VehicleIndex".
TEST(GameControllerCars, SavedIndexIsShownAndTheOthersHidden) {
  struct Case {
    int saved;  // -1: no saved key
    int shown;
    const char* logged;
  };
  // A saved 4 lies outside the three cars, so car 0 is shown, yet the log line still carries the
  // saved 4. Without a key, both the car and the logged number are 0.
  const Case cases[] = {{-1, 0, "0"}, {1, 1, "1"}, {2, 2, "2"}, {4, 0, "4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "saved " << c.saved);
    testing::TestWorld w;
    // A different key from the "SelectedVehicle" that LevelManager reads, so the two choices do
    // not affect each other.
    if (c.saved != -1) w.store().SetInt("VehicleIndex", c.saved);
    GameObject* o = w->CreateObject("Cars");
    // Kept off until playerCars is filled, because the car is chosen when the object is activated;
    // no frame runs before the checks.
    o->SetActive(false);
    auto* controller = o->AddComponent<GameController>();
    std::vector<GameObject*> cars;
    for (int i = 0; i < 3; ++i) {
      cars.push_back(w->CreateObject("Car" + std::to_string(i), o));
      controller->playerCars.emplace_back(cars.back());
    }
    o->SetActive(true);
    EXPECT_EQ(GameController::Static.get(), controller);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cars[i]->activeSelf(), i == c.shown) << "car " << i;
    EXPECT_EQ(controller->selectedCar(), c.shown);
    EXPECT_TRUE(LoggedLine(w.log(), c.logged));
  }
}

}  // namespace
}  // namespace limo
