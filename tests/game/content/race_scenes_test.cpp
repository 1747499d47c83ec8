// The nine race scenes, generated and loaded from content/: the plans hold and get
// harder, the scene shows the car bought in the coin shop with the controls chosen,
// checkpoints count only in order, leaving the course ends the race, a car on its roof
// is put back at the last checkpoint at the cost of a chance, the overlay's buttons
// pause and leave, and the coin upgrades reach the coins along the road. Presses go
// through the event system at the buttons' places on a 1280 × 720 window.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/input_event.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/store/store.h"
#include "game/gameplay/level.h"
#include "game/gameplay/game_controller.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/gameplay/race_camera.h"
#include "game/gameplay/race_coin.h"
#include "game/gameplay/race_course.h"
#include "game/gameplay/race_report.h"
#include "game/progress/coin_keys.h"
#include "game/vehicle/arcade_car_input.h"
#include "support/test_world.h"
#include "tools/citygen/arcade_cars.h"
#include "tools/citygen/race_scenes.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using limo::testing::TestWorld;

using limo::testing::kContent;

TEST(RacePlans, EveryCourseHoldsAndTheyGetHarder) {
  const auto& plans = citygen::RacePlans();
  ASSERT_EQ(plans.size(), 9u);
  double turning = 0;
  for (std::size_t n = 0; n < plans.size(); ++n) {
    SCOPED_TRACE("race " + std::to_string(n + 1));
    for (const std::string& problem : citygen::CheckRacePlan(plans[n])) ADD_FAILURE() << problem;
    double total = 0;
    for (const citygen::CourseSegment& s : plans[n].segments) total += std::fabs(s.turn);
    EXPECT_GE(total, turning) << "fewer degrees of bends than the race before";
    turning = total;
    if (n > 0) {
      EXPECT_LE(plans[n].width, plans[n - 1].width);
      EXPECT_LE(plans[n].chances, plans[n - 1].chances);
    }
  }
}

// A course that folds back onto itself is refused before any file is written.
TEST(RacePlans, ACourseRunningIntoItselfOrTooTightABendIsAProblem) {
  citygen::RacePlan plan = citygen::RacePlans()[0];
  plan.segments = {{100, 0}, {60, 180}, {100, 0}};
  EXPECT_FALSE(citygen::CheckRacePlan(plan).empty());
  plan.segments = {{100, 0}, {10, 90}, {100, 0}};
  EXPECT_FALSE(citygen::CheckRacePlan(plan).empty());
}

class RaceScene : public ::testing::Test {
 protected:
  ~RaceScene() override { engine::AssetLibrary::Get().SetContentRoot(previousAssetRoot_); }

  void Load(const std::string& scene = "Level1") {
    engine::AssetLibrary::Get().SetContentRoot(kContent);
    engine::SceneManager& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    std::string error;
    ASSERT_TRUE(scenes.LoadSceneNow(scene, error)) << error;
    w.Frames(2);
    course = limo::RaceCourse::instance.get();
    overlay = limo::Kov_IngameUiControl::Static.get();
    ASSERT_NE(course, nullptr);
    ASSERT_NE(overlay, nullptr);
    car = course->car();
    ASSERT_NE(car, nullptr);
  }

  GameObject* Ui(std::string_view path) {
    GameObject* o = overlay->gameObject().Find(path);
    EXPECT_NE(o, nullptr) << "no Race_UI/" << path;
    return o;
  }
  void Tap(std::string_view path) {
    auto* rect = Ui(path)->GetComponent<engine::RectTransform>();
    const engine::Vec2 at = rect->canvas()->CanvasToScreen(rect->canvasRect().center());
    auto& events = engine::EventSystem::Of(w.world());
    events.PointerDown(w.world(), 0, at);
    EXPECT_NE(events.pressedBy(0), nullptr) << path << " takes no press";
    events.PointerUp(w.world(), 0, at);
    w.Frames(1);
  }
  /// The car standing still at `position`, turned `yaw` degrees, `roll` degrees over.
  void Place(engine::Vec3 position, float yaw, float roll = 0) {
    car->transform().SetPosition(position);
    car->transform().SetRotation(engine::Quat::Euler({0, yaw, roll}));
    auto* body = car->GetComponent<engine::Rigidbody>();
    body->velocity = {};
    body->angularVelocity = {};
  }
  /// The pedals held by the test instead of the player's controls.
  engine::VehicleController& Pedals() {
    car->GetComponent<limo::ArcadeCarInput>()->SetEnabled(false);
    return *car->GetComponent<engine::VehicleController>();
  }
  std::string Screen() { return limo::RaceScreen(*overlay); }
  std::string Complaints() {
    std::string out;
    for (const engine::LogLine& line : w.log().lines()) {
      if (line.level >= engine::LogLevel::Warning) out += line.text + "\n";
    }
    return out;
  }

  TestWorld w;
  limo::RaceCourse* course = nullptr;
  limo::Kov_IngameUiControl* overlay = nullptr;
  GameObject* car = nullptr;

 private:
  fs::path previousAssetRoot_ = engine::AssetLibrary::Get().contentRoot();
};

TEST_F(RaceScene, ShowsTheCarBoughtWithTheControlsChosen) {
  engine::Prefs::SetInt(limo::coin_keys::kVehicleIndex, 3);
  engine::Prefs::SetInt(limo::coin_keys::kSelectionMode, 2);
  Load("Level4");
  EXPECT_EQ(Complaints(), "");
  EXPECT_EQ(car->name, citygen::ArcadeModels()[3].name);
  int shown = 0;
  for (const auto& c : limo::GameController::Static->playerCars) shown += c->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(Ui("Button Controls")->activeSelf());
  EXPECT_FALSE(Ui("Joystick Controls")->activeSelf());
  EXPECT_EQ(overlay->chancesCount, citygen::RacePlans()[3].chances);
  EXPECT_EQ(Screen(), "Racing");

  // Each driving button names the keys that do the same, and a controller's while one is
  // in use: the gas is W or the right trigger.
  const struct {
    const char* button;
    const char* keys;
    const char* controller;
  } hints[] = {{"Left", "A / Left", "Stick"}, {"Right", "D / Right", "Stick"}, {"Brake", "S / Down", "LT"},
               {"Gas", "W / Up", "RT"}};
  auto hintOf = [&](const char* button) {
    return Ui(std::string("Button Controls/") + button + "/Key")->GetComponent<engine::Text>()->text;
  };
  for (const auto& h : hints) EXPECT_EQ(hintOf(h.button), h.keys);
  engine::Input::Of(w.world()).Feed(engine::InputEvent::ControllerButtonDown(engine::ControllerButton::A));
  w.Frames(2);
  for (const auto& h : hints) EXPECT_EQ(hintOf(h.button), h.controller);
  engine::Input::Of(w.world()).Feed(engine::InputEvent::ControllerButtonUp(engine::ControllerButton::A));
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(engine::Key::W));
  w.Frames(2);
  EXPECT_GT(car->GetComponent<engine::VehicleController>()->gasInput, 0.0f) << "W is not the race's gas";
  for (const auto& h : hints) EXPECT_EQ(hintOf(h.button), h.keys) << "a key brings the keys back";
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyUp(engine::Key::W));
}

// The on-screen joystick names the keys that drive as it does, under the pad.
TEST_F(RaceScene, TheJoystickNamesTheKeysThatDriveAsItDoes) {
  Load();
  ASSERT_TRUE(Ui("Joystick Controls")->activeSelf());
  GameObject* key = Ui("Joystick Controls/Pad/Key");
  EXPECT_TRUE(key->activeInHierarchy());
  EXPECT_EQ(key->GetComponent<engine::Text>()->text, "W A S D / Arrows");
  const engine::Rect screen = overlay->gameObject().GetComponent<engine::RectTransform>()->canvasRect();
  const engine::Rect at = key->GetComponent<engine::RectTransform>()->canvasRect();
  EXPECT_TRUE(screen.Contains(at.min) && screen.Contains(at.max)) << "the hint is off the screen";
}

TEST_F(RaceScene, CheckpointsCountOnlyInOrderAndTheFinishWaitsForTheLast) {
  Load();
  ASSERT_GE(course->checkpoints.size(), 3u);
  EXPECT_FALSE(course->finishGate->activeSelf());
  // Driving through the second gate first counts nothing.
  const engine::Transform& second = course->checkpoints[1]->transform();
  Place(second.position() - second.forward() * 8.0f + engine::Vec3{0, 0.3f, 0}, second.rotation().EulerAngles().y);
  Pedals().gasInput = 1;
  w.Seconds(2);
  EXPECT_EQ(course->passed(), 0);
  const engine::Transform& first = course->checkpoints[0]->transform();
  Place(first.position() - first.forward() * 8.0f + engine::Vec3{0, 0.3f, 0}, first.rotation().EulerAngles().y);
  w.Seconds(2);
  EXPECT_EQ(course->passed(), 1);
  ASSERT_EQ(course->splits().size(), 1u);
  EXPECT_GT(course->splits()[0], 0.0f);
  EXPECT_FALSE(course->finishGate->activeSelf());
}

// The first finish sets the best time: the HUD under the clock says so as the finish
// menu does, instead of "--" above it.
TEST_F(RaceScene, AFinishWithANewBestShowsItUnderTheClockToo) {
  Load();
  auto text = [&](std::string_view path) { return Ui(path)->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(text("HUD/Best"), "BEST --");
  w.Seconds(3);
  overlay->GameFinish();
  EXPECT_EQ(Screen(), "RaceFinished");
  EXPECT_NE(text("Finish Menu/Best"), "0:00.00");
  EXPECT_EQ(text("HUD/Best"), "BEST " + text("Finish Menu/Best"));
}

// The dial reads in figures: the speed in whole km/h, and a needle that points at the
// scale's figure for that speed (at 0 the figure straight down where the sweep starts),
// every figure on the dial's face and none over another.
TEST_F(RaceScene, TheSpeedometerReadsTheSpeedInKmhAndPointsAtItsFigure) {
  Load();
  GameObject* dial = car->Find("Dashboard/Dial");
  ASSERT_NE(dial, nullptr);
  ASSERT_TRUE(dial->activeInHierarchy());
  auto rectOf = [&](std::string_view path) { return dial->Find(path)->GetComponent<engine::RectTransform>(); };
  const engine::Rect face = dial->GetComponent<engine::RectTransform>()->canvasRect();
  const engine::Vec2 middle = face.center();
  std::vector<engine::Rect> figures;
  for (const char* name : {"Scale 0", "Scale 50", "Scale 100", "Scale 150", "Scale 200", "Scale 250", "Speed", "Unit"}) {
    ASSERT_NE(dial->Find(name), nullptr) << name;
    const engine::Rect r = rectOf(name)->canvasRect();
    for (engine::Vec2 corner : {r.min, r.max, engine::Vec2{r.min.x, r.max.y}, engine::Vec2{r.max.x, r.min.y}}) {
      EXPECT_LT((corner - middle).Length(), face.width() * 0.49f) << name << " runs off the dial's face";
    }
    for (const engine::Rect& other : figures) {
      const bool apart = r.max.x <= other.min.x || other.max.x <= r.min.x || r.max.y <= other.min.y || other.max.y <= r.min.y;
      EXPECT_TRUE(apart) << name << " lies over another figure";
    }
    figures.push_back(r);
  }

  // Frozen time: the velocity set is the one read, with no physics step between.
  w->time().timeScale = 0;
  auto* body = car->GetComponent<engine::Rigidbody>();
  const struct {
    float kmh;
    const char* shown;
    const char* pointsAt;
  } cases[] = {{0, "0", "Scale 0"}, {100, "100", "Scale 100"}, {150, "150", "Scale 150"}, {200, "200", "Scale 200"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    body->velocity = car->transform().forward() * (c.kmh / 3.6f);
    w.Frames(1);
    EXPECT_EQ(dial->Find("Speed")->GetComponent<engine::Text>()->text, c.shown);
    const auto corners = rectOf("Needle")->canvasCorners();
    const engine::Vec2 tip = (corners[0] + corners[1]) * 0.5f - middle;
    const engine::Vec2 figure = rectOf(c.pointsAt)->canvasRect().center() - middle;
    const float cosine = (tip.x * figure.x + tip.y * figure.y) / (tip.Length() * figure.Length());
    EXPECT_GT(cosine, std::cos(3.0f * 3.14159265f / 180.0f)) << "the needle points off its figure";
  }
  body->velocity = car->transform().forward() * -5.0f;
  w.Frames(1);
  EXPECT_EQ(dial->Find("Speed")->GetComponent<engine::Text>()->text, "0") << "rolling backwards";
}

TEST_F(RaceScene, LeavingTheCourseEndsTheRaceWithTheEndMenu) {
  Load();
  // A gentle bend to the right, off the road and on over the run-off.
  Pedals().gasInput = 1;
  Pedals().steerInput = 0.2f;
  w.Seconds(10);
  EXPECT_EQ(Screen(), "RaceOver");
  EXPECT_TRUE(overlay->gameendmenuparent->activeSelf());
  EXPECT_EQ(w->time().timeScale, 0.0f);
  const engine::Button* focused = engine::EventSystem::Of(w.world()).focus().focused();
  EXPECT_TRUE(focused != nullptr && &focused->gameObject() == Ui("End Menu/Restart")) << "the end menu over the drive takes the focus";
  Tap("End Menu/Restart");
  w.Frames(2);
  EXPECT_EQ(w->sceneName, "Level1");
  EXPECT_EQ(w->time().timeScale, 1.0f);
}

TEST_F(RaceScene, ACarOnItsRoofIsPutBackAtTheLastCheckpointForAChance) {
  Load();
  const int chances = overlay->chancesCount;
  course->CheckpointReached(0);
  const engine::Vec3 gate = course->checkpoints[0]->transform().position();
  // Dropped on its roof a little further on.
  const engine::Vec3 along = course->checkpoints[0]->transform().forward() * 20.0f;
  Place(gate + along + engine::Vec3{0, 2.0f, 0}, course->checkpoints[0]->transform().rotation().EulerAngles().y, 180);
  w.Seconds(3);
  EXPECT_EQ(course->resets(), 1);
  EXPECT_EQ(overlay->chancesCount, chances - 1);
  EXPECT_LT(engine::Distance(car->transform().position(), gate), 1.5f);
  EXPECT_GT(car->transform().up().y, 0.95f) << "put back on its wheels";
  EXPECT_EQ(Screen(), "Racing");
}

TEST_F(RaceScene, WithNoChanceLeftTurningOverEndsTheRace) {
  Load();
  overlay->chancesCount = 0;
  Place(car->transform().position() + engine::Vec3{0, 2.0f, 10}, 0, 180);
  w.Seconds(3);
  EXPECT_EQ(course->resets(), 0);
  EXPECT_EQ(Screen(), "RaceOver");
}

TEST_F(RaceScene, PauseStopsTheRaceAndHomeLeavesForTheMainMenu) {
  Load();
  Tap("HUD/Pause");
  EXPECT_EQ(Screen(), "RacePaused");
  EXPECT_TRUE(overlay->pausemenuparent->activeSelf());
  const float paused = course->raceTime();
  w.Seconds(1);
  EXPECT_EQ(course->raceTime(), paused);
  Tap("Pause Menu/Resume");
  EXPECT_EQ(Screen(), "Racing");
  w.Seconds(1);
  EXPECT_GT(course->raceTime(), paused + 0.9f);
  Tap("HUD/Pause");
  Tap("Pause Menu/Home");
  w.Frames(2);
  EXPECT_EQ(w->sceneName, "MainMenu");
}

// Back (Escape, or a controller's B or Start) pauses a race and resumes it again, as in
// the city.
TEST_F(RaceScene, BackPausesTheRaceAndResumesIt) {
  Load();
  engine::Input& input = engine::Input::Of(w.world());
  const engine::InputEvent presses[][2] = {
      {engine::InputEvent::KeyDown(engine::Key::Escape), engine::InputEvent::KeyUp(engine::Key::Escape)},
      {engine::InputEvent::ControllerButtonDown(engine::ControllerButton::B),
       engine::InputEvent::ControllerButtonUp(engine::ControllerButton::B)},
      {engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start),
       engine::InputEvent::ControllerButtonUp(engine::ControllerButton::Start)}};
  auto back = [&](const engine::InputEvent (&press)[2]) {
    w.Frames(15);  // a look at the screen first
    input.Feed(press[0]);
    w.Frames(1);
    input.Feed(press[1]);
    w.Frames(1);
  };
  for (const auto& press : presses) {
    SCOPED_TRACE(engine::FormatInputEvent(press[0]));
    back(press);
    EXPECT_EQ(Screen(), "RacePaused");
    back(press);
    EXPECT_EQ(Screen(), "Racing");
  }
  EXPECT_EQ(Complaints(), "");
}

// While the player races, with either set of on-screen controls, the arrows and Enter
// drive and the menu focus stays away; the pause menu takes it the next frame, so a
// controller's Start resumes and pauses again straight away.
TEST_F(RaceScene, TheFocusStandsAsideWhileRacingAndComesBackOnThePause) {
  engine::Input& input = engine::Input::Of(w.world());
  const engine::FocusNavigator& focus = engine::EventSystem::Of(w.world()).focus();
  auto start = [&] {
    input.Feed(engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start));
    w.Frames(1);
    input.Feed(engine::InputEvent::ControllerButtonUp(engine::ControllerButton::Start));
    w.Frames(1);
  };
  for (int mode : {limo::ArcadeCarInput::kJoystickMode, limo::ArcadeCarInput::kButtonsMode}) {
    SCOPED_TRACE(mode);
    engine::Prefs::SetInt(limo::coin_keys::kSelectionMode, mode);
    Load();
    input.Feed(engine::InputEvent::KeyDown(engine::Key::Up));
    input.Feed(engine::InputEvent::KeyDown(engine::Key::Left));
    w.Frames(15);
    EXPECT_EQ(focus.focused(), nullptr);
    input.Feed(engine::InputEvent::KeyDown(engine::Key::Enter));
    w.Frames(1);
    input.Feed(engine::InputEvent::KeyUp(engine::Key::Enter));
    input.Feed(engine::InputEvent::KeyDown(engine::Key::Right));
    w.Frames(1);
    EXPECT_EQ(Screen(), "Racing") << "Enter pressed a button";
    EXPECT_EQ(focus.focused(), nullptr) << "an arrow brought the focus back";
    const auto* pedals = car->GetComponent<engine::VehicleController>();
    EXPECT_GT(pedals->gasInput, 0.0f);
    input.Feed(engine::InputEvent::KeyUp(engine::Key::Up));
    input.Feed(engine::InputEvent::KeyUp(engine::Key::Left));
    input.Feed(engine::InputEvent::KeyUp(engine::Key::Right));

    start();
    ASSERT_EQ(Screen(), "RacePaused");
    ASSERT_NE(focus.focused(), nullptr);
    EXPECT_EQ(&focus.focused()->gameObject(), Ui("Pause Menu/Resume"));
    start();
    EXPECT_EQ(Screen(), "Racing");
    start();
    EXPECT_EQ(Screen(), "RacePaused");
  }
  EXPECT_EQ(Complaints(), "");
}

// The camera button steps through the views and the next race starts in the one left.
TEST_F(RaceScene, TheCameraButtonChangesTheViewAndTheNextRaceKeepsIt) {
  Load();
  auto* camera = w->FindObjectOfType<limo::RaceCamera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->view(), 0);
  const float behind = engine::Distance(camera->transform().position(), car->transform().position());
  Tap("HUD/Camera");
  Tap("HUD/Camera");
  EXPECT_EQ(camera->view(), 2);
  EXPECT_EQ(engine::Prefs::GetInt(limo::coin_keys::kPlayerCam, 0), 2);
  EXPECT_LT(engine::Distance(camera->transform().position(), car->transform().position()), behind / 2)
      << "the bonnet view sits on the car";
  Load("Level2");
  EXPECT_EQ(w->FindObjectOfType<limo::RaceCamera>()->view(), 2);
}

// The map straight above the car (with the car's marker, which only the map draws) and
// the look back ahead of it go where the car goes, at whatever yaw; the map stays square
// on any window.
TEST_F(RaceScene, TheMapAndTheLookBackFollowTheCarWhereverItGoes) {
  Load();
  GameObject* map = w->Find("Map Camera");
  GameObject* back = w->Find("Look Back Camera");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(back, nullptr);
  GameObject* marker = w->Find("Map Marker");
  ASSERT_NE(marker, nullptr);
  EXPECT_FLOAT_EQ(map->GetComponent<engine::Camera>()->EffectiveAspect(), 1.0f);
  // The car's marker is drawn by the map alone.
  const int markerBit = 1 << marker->layer;
  EXPECT_NE(map->GetComponent<engine::Camera>()->cullingMask & markerBit, 0);
  EXPECT_EQ(w->Find("Main Camera")->GetComponent<engine::Camera>()->cullingMask & markerBit, 0);
  EXPECT_EQ(back->GetComponent<engine::Camera>()->cullingMask & markerBit, 0);
  const engine::Vec3 start = car->transform().position();
  const engine::Vec3 ahead = back->transform().position() - start;
  EXPECT_GT(ahead.z, 4.0f) << "the look back starts ahead of the car";
  // From the middle of the road at the second gate, off in three directions.
  const engine::Transform& gate = course->checkpoints[1]->transform();
  const engine::Vec3 from = gate.position() + engine::Vec3{0, 0.3f, 0};
  for (float turn : {0.0f, 90.0f, 225.0f}) {
    SCOPED_TRACE("turned " + std::to_string(turn));
    Place(from, gate.rotation().EulerAngles().y + turn);
    Pedals().gasInput = 1;
    w.Seconds(2);
    ASSERT_EQ(Screen(), "Racing");
    const engine::Vec3 at = car->transform().position();
    EXPECT_GT(engine::Distance(at, from), 1.5f) << "the car drove on";
    const engine::Vec3 overhead = map->transform().position() - at;
    EXPECT_NEAR(overhead.x, 0, 0.01f);
    EXPECT_NEAR(overhead.z, 0, 0.01f);
    EXPECT_GT(overhead.y, 100.0f);
    EXPECT_NEAR(marker->transform().position().x, at.x, 0.01f);
    EXPECT_NEAR(marker->transform().position().z, at.z, 0.01f);
    EXPECT_GT(map->transform().forward().y, -1.01f);
    EXPECT_LT(map->transform().forward().y, -0.99f) << "the map looks straight down";
    // Ahead of the car by the starting distance, turned with it, and looking back at it.
    const engine::Vec3 fromCar = back->transform().position() - at;
    EXPECT_NEAR(engine::Distance(back->transform().position(), at), ahead.Length(), 0.3f);
    EXPECT_GT(engine::Dot(fromCar.Normalized(), car->transform().forward()), 0.9f);
    EXPECT_GT(engine::Dot(back->transform().forward(), (at - back->transform().position()).Normalized()), 0.999f);
    Pedals().gasInput = 0;
  }
}

// The map and the look back are drawn under the overlay: a menu's frame over one of them
// must hide it, or the road behind the car shows through the menu's title.
TEST_F(RaceScene, NoCameraPictureShowsThroughTheMenus) {
  Load();
  const engine::Rect screen = overlay->gameObject().GetComponent<engine::RectTransform>()->canvasRect();
  int covered = 0;
  for (const char* menu : {"Pause Menu", "End Menu", "Finish Menu"}) {
    SCOPED_TRACE(menu);
    Ui(menu)->SetActive(true);
    GameObject* frame = Ui(std::string(menu) + "/Frame");
    const engine::Rect box = frame->GetComponent<engine::RectTransform>()->canvasRect();
    for (const engine::Camera* camera : w->FindObjectsOfType<engine::Camera>()) {
      const engine::ViewportRect& view = camera->rect;
      const engine::Vec2 low = screen.PointAt({view.x, view.y});
      const engine::Vec2 high = screen.PointAt({view.x + view.width, view.y + view.height});
      const bool under = low.x < box.max.x && high.x > box.min.x && low.y < box.max.y && high.y > box.min.y;
      if (camera->rect.width >= 1 || !under) continue;
      ++covered;
      EXPECT_FLOAT_EQ(frame->GetComponent<engine::Image>()->color.a, 1.0f)
          << camera->gameObject().name << " shows through the frame";
    }
    Ui(menu)->SetActive(false);
  }
  EXPECT_GT(covered, 0) << "the look back no longer lies under the menus: the test looks at nothing";
}

// The race opens with its hints one at a time, then clears them; the road and the
// scenery are drawn from combined meshes.
TEST_F(RaceScene, TheHintsComeOneAtATimeAndTheStillPartsAreCombined) {
  Load();
  auto* hints = Ui("Hints")->GetComponent<limo::Level>();
  ASSERT_NE(hints, nullptr);
  auto shown = [&] {
    std::string out;
    for (const auto& hint : hints->TaskList) out += hint->activeSelf() ? "1" : "0";
    return out;
  };
  EXPECT_EQ(shown(), "000");
  w.Seconds(0.5f);
  EXPECT_EQ(shown(), "100");
  w.Seconds(2.5f);
  EXPECT_EQ(shown(), "010");
  w.Seconds(2.5f);
  EXPECT_EQ(shown(), "001");
  w.Seconds(2.6f);
  EXPECT_EQ(shown(), "000");
  for (const char* still : {"Course/Road", "Course/Scenery"}) {
    GameObject* root = w->Find(still);
    ASSERT_NE(root, nullptr) << still;
    const auto renderers = root->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_FALSE(renderers.empty()) << still;
    for (const engine::MeshRenderer* r : renderers) {
      EXPECT_NE(r->staticBatch(), nullptr) << r->gameObject().name << " under " << still << " is drawn alone";
    }
  }
}

// A coin 9 m beside the car: the magnet's reach decides whether it comes; the multiplier
// what it is worth.
TEST_F(RaceScene, TheMagnetBringsCoinsFromItsReachAndTheMultiplierSetsTheirWorth) {
  struct Case {
    int magnet, multiplier;
    int collected;
  };
  for (Case c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{3, 0, 1}, Case{4, 4, 5}}) {
    SCOPED_TRACE("magnet " + std::to_string(c.magnet) + ", multiplier " + std::to_string(c.multiplier));
    engine::Prefs::SetInt(limo::coin_keys::kMagnetPower, c.magnet);
    engine::Prefs::SetInt(limo::coin_keys::kMultiplier, c.multiplier);
    engine::Prefs::SetInt(limo::coin_keys::kTotalCoins, 0);
    Load();
    auto* coin = w->FindObjectOfType<limo::RaceCoin>();
    ASSERT_NE(coin, nullptr);
    coin->transform().SetPosition(car->transform().position() + car->transform().right() * 9.0f + engine::Vec3{0, 0.8f, 0});
    w.Seconds(1);
    EXPECT_EQ(course->coinsCollected(), c.collected);
    EXPECT_EQ(engine::Prefs::GetInt(limo::coin_keys::kTotalCoins, 0), c.collected);
  }
}

}  // namespace
