// The real gameplay scene "GamePlaynew", loaded from content/: its interface is wired to
// the game. Presses go through the event system at the buttons' places on a 1280 × 720
// window, so a panel or label that shields a button, or a binding that names the wrong
// target, fails here as it would for a player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skybox.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/key_shortcut.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/extras/mini_map.h"
#include "game/extras/road_network.h"
#include "game/freemode/free_mode_level_activation.h"
#include "game/freemode/level_limo_simulator_free_mode.h"
#include "game/gameplay/autopilot.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/ui_manager.h"
#include "game/progress/constants.h"
#include "game/progress/names.h"
#include "game/resources/health_manager.h"
#include "game/resources/level_complete_ui.h"
#include "game/resources/refill_pop_up.h"
#include "game/resources/refill_tank_manager.h"
#include "game/progress/ui_controller.h"
#include "game/resources/time_manage.h"
#include "game/traffic/traffic_generator.h"
#include "game/vehicle/display_settings.h"
#include "game/vehicle/gamepad_driving.h"
#include "game/vehicle/on_screen_controls.h"
#include "game/vehicle/police_lights.h"
#include "game/vehicle/vehicle_camera.h"
#include "support/test_world.h"
#include "game/support/ui_scene.h"
#include "tests/game/support/selection_scope.h"
#include "tools/citygen/vehicles.h"
#include "tools/imagegen/icons.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Key;
using limo::testing::TestWorld;

using limo::testing::kContent;

class GameplayScene : public ::testing::Test {
 protected:
  /// The asset library is shared by the whole test program: its root goes back to what
  /// it was.
  ~GameplayScene() override { engine::AssetLibrary::Get().SetContentRoot(previousAssetRoot_); }

  /// Loads level 1 of `mission` in career mode, driving `vehicle`; `firstGameplay` leaves the saved
  /// "ControlsPopUpOnceShow" unset, so the steering choice opens by itself. Returns past
  /// the level's count-in unless `countIn` asks to see it.
  void Load(bool firstGameplay = false, bool countIn = false) {
    limo::Constants::gameMode = mode;
    limo::UIController::SelectedMissionMode = mission;
    limo::UIController::SelectedLevel = 1;
    engine::Prefs::SetInt("SelectedVehicle", vehicle);
    if (!firstGameplay) engine::Prefs::SetInt("ControlsPopUpOnceShow", 1);
    engine::AssetLibrary::Get().SetContentRoot(kContent);
    engine::SceneManager& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    std::string error;
    ASSERT_TRUE(scenes.LoadSceneNow("GamePlaynew", error)) << error;
    w.Frames(2);
    cockpit = w->FindObjectOfType<limo::VehicleCamera>();
    ASSERT_NE(cockpit, nullptr);
    ASSERT_NE(cockpit->carScript.get(), nullptr) << "the cockpit found no vehicle";
    if (countIn) return;
    // Past the level's 3-2-1-GO, as a player is when the drive begins (a steering
    // choice holds it).
    for (int frame = 0; frame < 60 * 5 && limo::TimeManage::instance && limo::TimeManage::instance->countingIn() &&
                        w->time().timeScale > 0;
         ++frame) {
      w.Frames(1);
    }
  }

  /// A root object of the scene by name, active or not.
  GameObject* Root(std::string_view name) {
    for (const auto& root : w->roots()) {
      if (root->name == name) return root.get();
    }
    ADD_FAILURE() << "no root object " << name;
    return nullptr;
  }

  GameObject* Ui(std::string_view path) {
    GameObject* ui = Root("InGame_UI");
    GameObject* o = ui != nullptr ? ui->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << "no InGame_UI/" << path;
    return o;
  }

  /// The object at `path` of the free-mode interface.
  GameObject* FreeUi(std::string_view path) {
    GameObject* ui = Root("FreeMode_UI");
    GameObject* o = ui != nullptr ? ui->Find(path) : nullptr;
    EXPECT_NE(o, nullptr) << "no FreeMode_UI/" << path;
    return o;
  }

  /// The window pixel at the centre of the interface object `target`.
  engine::Vec2 PixelOf(GameObject* target) {
    auto* rect = target->GetComponent<engine::RectTransform>();
    return rect->canvas()->CanvasToScreen(rect->canvasRect().center());
  }
  engine::Vec2 PixelOf(std::string_view path) { return PixelOf(Ui(path)); }

  /// A finger goes down on the object at `path` (and stays).
  void FingerDown(std::string_view path, int finger = 0) {
    const engine::Vec2 at = PixelOf(path);
    engine::EventSystem::Of(w.world()).PointerDown(w.world(), finger, at);
    EXPECT_NE(engine::EventSystem::Of(w.world()).pressedBy(finger), nullptr) << path << " takes no press";
    w.Frames(1);
  }
  void FingerUp(std::string_view path, int finger = 0) {
    engine::EventSystem::Of(w.world()).PointerUp(w.world(), finger, PixelOf(path));
    w.Frames(1);
  }
  void Tap(std::string_view path) {
    FingerDown(path);
    FingerUp(path);
  }
  /// A tap on `target`, which must be the button the press reaches.
  void Tap(GameObject* target) {
    const engine::Vec2 at = PixelOf(target);
    engine::EventSystem& events = engine::EventSystem::Of(w.world());
    events.PointerDown(w.world(), 0, at);
    const engine::Button* pressed = events.pressedBy(0);
    EXPECT_TRUE(pressed != nullptr && &pressed->gameObject() == target) << "a press on " << target->name << " missed it";
    w.Frames(1);
    events.PointerUp(w.world(), 0, at);
    w.Frames(1);
  }
  void Key(engine::Key key, bool down) {
    engine::Input::Of(w.world()).Feed(down ? engine::InputEvent::KeyDown(key) : engine::InputEvent::KeyUp(key));
    w.Frames(1);
  }

  /// Warnings and errors logged so far.
  std::string Complaints() {
    std::string out;
    for (const engine::LogLine& line : w.log().lines()) {
      if (line.level >= engine::LogLevel::Warning) out += line.text + "\n";
    }
    return out;
  }

  limo::testing::SelectionScope selection;
  TestWorld w;
  limo::GameMode mode = limo::GameMode::Career;
  int mission = 1;
  int vehicle = 0;
  limo::VehicleCamera* cockpit = nullptr;

 private:
  fs::path previousAssetRoot_ = engine::AssetLibrary::Get().contentRoot();
};

TEST_F(GameplayScene, LoadsTheChosenLevelWithNothingToComplainAbout) {
  Load();
  EXPECT_EQ(Complaints(), "");
  auto* setup = w->FindObjectOfType<limo::LevelManager>();
  ASSERT_NE(setup, nullptr);
  ASSERT_NE(setup->currlevel.get(), nullptr) << "level 1's ride did not start";
  EXPECT_EQ(setup->currlevel->gameObject().name, "Level 1");
  EXPECT_EQ(&cockpit->carScript->gameObject(), Root("Limo_Black"));
  EXPECT_FALSE(Root("Limo_White")->activeSelf());
  EXPECT_FALSE(Root("Limo_Police")->activeSelf());
}

// Small props are drawn near the car only, large ones (buildings, trees) out to the far
// plane: the camera's cull distances and the city's props agree on the layer.
TEST_F(GameplayScene, TheCameraStopsDrawingSmallPropsAWayOffButNotTheBuildings) {
  Load();
  const auto* camera = Root("Main Camera")->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  int culled = 0, buildings = 0;
  for (engine::MeshRenderer* r : Root("City")->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const float reach = camera->CullDistanceOf(r->gameObject().layer);
    engine::Vec3 centre;
    const float radius = engine::BoundingSphere(*r->drawnMesh(), r->transform().localToWorld(), centre);
    if (r->gameObject().name == "Body") {
      ++buildings;
      EXPECT_EQ(reach, 0.0f) << "a building is culled";
    }
    if (reach > 0) {
      ++culled;
      EXPECT_LT(radius, 2.0f) << r->gameObject().name << " is no small prop";
      EXPECT_GE(reach, 80.0f) << "props vanish close to the car";
    }
  }
  EXPECT_GT(culled, 100) << "the props are drawn however far off they are";
  EXPECT_GT(buildings, 100);
}

struct Weather {
  int mission;
  const char* sky;
  bool rain;
  /// The level number the route arrow shows: levels count on across mission modes.
  const char* level;
  /// Light pools under the street lights and ahead of the cars are drawn.
  bool lightOnTheRoad;
  /// The lit windows glow.
  bool windowsLit;
};

void PrintTo(const Weather& c, std::ostream* os) { *os << "mission " << c.mission; }

class MissionWeather : public GameplayScene, public ::testing::WithParamInterface<Weather> {};

TEST_P(MissionWeather, SetsTheSkyTheRainAndTheLevelNumber) {
  mission = GetParam().mission;
  Load();
  EXPECT_EQ(Complaints(), "");
  std::string error;
  auto sky = engine::AssetLibrary::Get().Load<engine::Material>(GetParam().sky, error);
  ASSERT_NE(sky, nullptr) << error;
  EXPECT_EQ(Root("Main Camera")->GetComponent<engine::Skybox>()->material, sky);
  EXPECT_EQ(Root("Main Camera")->Find("Rain")->activeSelf(), GetParam().rain);
  EXPECT_EQ(Ui("Route Arrow/Level")->GetComponent<engine::Text>()->text, GetParam().level);
  auto* setup = w->FindObjectOfType<limo::LevelManager>();
  ASSERT_NE(setup->currlevel.get(), nullptr);

  // The looks are those of the city's own pieces: the street light's pool, the car's
  // beams and the buildings' lit panes.
  auto materialOf = [&](GameObject* o) { return o->GetComponent<engine::MeshRenderer>()->drawnMaterial(); };
  const auto pool = materialOf(Root("City")->Find("Static/Blocks/Block 2 2/Light North/Pool"));
  const auto beam = materialOf(Root("Limo_Black")->Find("Body/Head Beams/Beam"));
  EXPECT_EQ(!pool->invisible(), GetParam().lightOnTheRoad);
  EXPECT_EQ(!beam->invisible(), GetParam().lightOnTheRoad);
  auto lit = engine::AssetLibrary::Get().Load<engine::Material>("GlassLit", error);
  ASSERT_NE(lit, nullptr) << error;
  EXPECT_EQ(lit->emission.r > 0.5f, GetParam().windowsLit);

  // The menus draw the same materials: leaving the scene gives them their own look.
  ASSERT_TRUE(engine::SceneManager::Of(w.world()).LoadSceneNow("Splash", error)) << error;
  w.Frames(1);
  EXPECT_TRUE(pool->invisible());
  EXPECT_LT(lit->emission.r, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Modes, MissionWeather,
                         ::testing::Values(Weather{1, "SkySunny", false, "Day \u00b7 Level 1", false, false},
                                           Weather{2, "SkyNight", false, "Night \u00b7 Level 1", true, true},
                                           Weather{3, "SkyRainy", true, "Rain \u00b7 Level 1", true, false}),
                         [](const ::testing::TestParamInfo<Weather>& param) {
                           return "Mission" + std::to_string(param.param.mission);
                         });

class ChosenVehicle : public GameplayScene, public ::testing::WithParamInterface<int> {};

// Whichever limousine is chosen, it alone is out, the cockpit drives it and its knocks
// show on the interface's health bar and percentage.
TEST_P(ChosenVehicle, IsDrivenAndShowsItsHealth) {
  vehicle = GetParam();
  const std::string chosen = citygen::Limousines()[static_cast<std::size_t>(vehicle)].name;
  Load();
  for (const citygen::LimoModel& model : citygen::Limousines()) {
    ASSERT_NE(Root(model.name), nullptr) << model.name;
    EXPECT_EQ(Root(model.name)->activeSelf(), model.name == chosen) << model.name;
  }
  GameObject* car = Root(chosen);
  EXPECT_EQ(&cockpit->carScript->gameObject(), car);

  GameObject* barrier = w->CreateObject("Test Barrier");
  barrier->tag = "Hurdles";
  engine::Collision knock;
  knock.collider = barrier->AddComponent<engine::BoxCollider>();
  car->GetComponent<limo::PlayerController>()->OnCollisionEnter(knock);
  const auto* health = car->GetComponent<limo::HealthManager>();
  ASSERT_GT(health->totalHeath, 1);
  const float left = (health->totalHeath - 1) / health->totalHeath;
  EXPECT_FLOAT_EQ(Ui("Health/Bar")->GetComponent<engine::Image>()->fillAmount, left);
  EXPECT_EQ(Ui("Health/Percent")->GetComponent<engine::Text>()->text,
            std::to_string(static_cast<int>(std::lround(left * 100))) + " %");
}

INSTANTIATE_TEST_SUITE_P(Cars, ChosenVehicle, ::testing::Range(0, static_cast<int>(citygen::Limousines().size())),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return citygen::Limousines()[static_cast<std::size_t>(p.param)].name;
                         });

/// The pedestrians' wake-up triggers that the object it is on enters.
class WalkerTriggersHeard : public engine::Behaviour {
 public:
  std::vector<std::string> names;
  void OnTriggerEnter(engine::Collider& other) override {
    const std::string& name = other.gameObject().name;
    const bool walker = name.find("Male") != std::string::npos || name.find("Female") != std::string::npos;
    if (other.isTrigger && walker) names.push_back(name);
  }
};

// The city's pedestrians: those the car comes near walk their pavement, those it leaves
// stand again, and one run down wrecks the car. Their wake-up triggers listen for the
// player's car alone: the traffic passing them is never even paired with them.
TEST_F(GameplayScene, PedestriansWalkNearTheCarAndOneRunDownWrecksIt) {
  Load();
  GameObject* car = Root("Limo_Black");
  auto* carHeard = car->AddComponent<WalkerTriggersHeard>();
  auto* body = car->GetComponent<engine::Rigidbody>();
  GameObject* walkers = Root("City")->Find("Pedestrians");
  ASSERT_NE(walkers, nullptr);
  GameObject* near = walkers->Find("Male 0");
  GameObject* far = walkers->Find("Female 35");
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  auto putCar = [&](engine::Vec3 at, float speed) {
    car->transform().SetPosition(at);
    car->transform().SetRotation(engine::Quat::Identity());
    body->velocity = {0, 0, speed};
    body->angularVelocity = {};
  };
  auto moved = [](GameObject* o, engine::Vec3 from) { return engine::Distance(o->transform().position(), from); };

  // On the road beside the first pedestrian's pavement, and a traffic car held on the
  // road beside the far one.
  const engine::Vec3 pavement = near->transform().position();
  putCar({pavement.x, 0.3f, pavement.z - 8}, 0);
  const engine::Vec3 farFrom = far->transform().position();
  const auto* traffic = w->FindObjectOfType<limo::TrafficGenerator>();
  ASSERT_NE(traffic, nullptr);
  ASSERT_FALSE(traffic->vehicleTemplates.empty());
  GameObject* passing =
      w->Instantiate(*traffic->vehicleTemplates.front(), {farFrom.x, 0, farFrom.z - 8}, engine::Quat::Identity());
  ASSERT_TRUE(passing->CompareTag(limo::tags::kTrafficVehicle));
  auto* passingHeard = passing->AddComponent<WalkerTriggersHeard>();
  w.Seconds(1);
  EXPECT_TRUE(near->GetComponent<engine::Animator>()->enabled());
  EXPECT_FALSE(far->GetComponent<engine::Animator>()->enabled());
  EXPECT_GT(moved(near, pavement), 0.5f);
  EXPECT_EQ(moved(far, farFrom), 0.0f);
  EXPECT_NE(std::find(carHeard->names.begin(), carHeard->names.end(), "Male 0"), carHeard->names.end());
  EXPECT_EQ(passingHeard->names, std::vector<std::string>{});

  // Away again: it stops where it is.
  putCar({0, 0.3f, -2.5f}, 0);
  w.Frames(3);
  EXPECT_FALSE(near->GetComponent<engine::Animator>()->enabled());
  const engine::Vec3 stopped = near->transform().position();
  w.Seconds(1);
  EXPECT_EQ(moved(near, stopped), 0.0f);

  // Straight at it across the kerb.
  putCar({stopped.x, 0.3f, stopped.z - 9}, 12);
  w.Seconds(1.5f);
  EXPECT_EQ(car->GetComponent<limo::HealthManager>()->currentHeath, 0);
  EXPECT_TRUE(Ui("Crashed")->activeSelf());
  EXPECT_TRUE(body->isKinematic) << "the wreck is frozen";
  EXPECT_TRUE(car->Find("Smoke")->activeInHierarchy()) << "and smokes";
}

// The star the car drives through bursts into sparks where it was.
TEST_F(GameplayScene, ACollectedStarLeavesItsSparks) {
  Load();
  GameObject* star = Root("Career_Levels")->Find("Level 1/Star Group/Star");
  ASSERT_NE(star, nullptr);
  const engine::Vec3 where = star->transform().position();
  Root("Limo_Black")->GetComponent<limo::PlayerController>()->OnTriggerEnter(*star->GetComponent<engine::BoxCollider>());
  w.Frames(2);
  GameObject* sparks = Root("Star_Effect");
  ASSERT_NE(sparks, nullptr);
  EXPECT_LT(engine::Distance(sparks->transform().position(), where), 0.01f);
  EXPECT_GT(sparks->GetComponent<engine::ParticleSystem>()->particleCount(), 10);
}

// The car's sounds in the real scene: the engine starts as the car comes out, the boost
// and the skid play while they last, a door as a passenger gets in, a tick for each of
// the ride's last seconds; and none of them once the sound is switched off.
TEST_F(GameplayScene, TheCarsSoundsPlayWhereTheyBelong) {
  Load();
  auto heard = [&](std::string_view clip) { return limo::testing::TimesHeard(w.world(), clip); };
  GameObject* car = Root("Limo_Black");
  auto* body = car->GetComponent<engine::Rigidbody>();
  EXPECT_EQ(heard("EngineStart"), 1);

  cockpit->CarAccelForward(1);
  cockpit->CarShift(true);
  w.Seconds(0.5f);
  EXPECT_EQ(heard("Nitro"), 1);
  EXPECT_TRUE(car->Find("Boost Sound")->GetComponent<engine::AudioSource>()->isPlaying());
  cockpit->CarShift(false);
  cockpit->CarAccelForward(0);
  w.Frames(2);
  EXPECT_FALSE(car->Find("Boost Sound")->GetComponent<engine::AudioSource>()->isPlaying());

  body->velocity = car->transform().right() * 8;
  w.Frames(2);
  EXPECT_EQ(heard("Skid"), 1);

  auto* setup = w->FindObjectOfType<limo::LevelManager>();
  setup->currlevel->passengers[0]->SetActive(false);
  w.Frames(1);
  EXPECT_EQ(heard("DoorOpen"), 1);

  limo::TimeManage::instance->remainingTime = 11;
  for (int frame = 0; frame < 600 && limo::TimeManage::instance->remainingTime > 7; ++frame) w.Frames(1);
  w.Frames(1);
  EXPECT_EQ(heard("Countdown_Tick"), 4) << "10, 9, 8 and 7 tick; 11 does not";

  engine::Prefs::SetInt("sound", 1);
  setup->currlevel->passengers[0]->SetActive(true);
  body->velocity = car->transform().right() * 8;
  w.Seconds(1.1f);
  EXPECT_EQ(heard("DoorOpen"), 1);
  EXPECT_EQ(heard("Countdown_Tick"), 4);
  EXPECT_FALSE(car->Find("Skid Sound")->GetComponent<engine::AudioSource>()->isPlaying());
}

TEST_F(GameplayScene, TheSirenButtonSwitchesThePoliceLimousinesLights) {
  vehicle = 2;
  Load();
  auto* lights = Root("Limo_Police")->GetComponentInChildren<limo::PoliceLights>();
  ASSERT_NE(lights, nullptr);
  ASSERT_FALSE(lights->lightsOn);
  Tap("Controls/Police Lights");
  EXPECT_TRUE(lights->lightsOn);
  Key(Key::L, true);
  Key(Key::L, false);
  EXPECT_FALSE(lights->lightsOn);
}

TEST_F(GameplayScene, EveryButtonCallsSomething) {
  Load();
  const std::vector<engine::Button*> buttons = Root("InGame_UI")->GetComponentsInChildren<engine::Button>(true);
  ASSERT_FALSE(buttons.empty());
  for (engine::Button* button : buttons) {
    const GameObject& o = button->gameObject();
    const std::size_t bindings = button->onClick.size() + button->onPressed.size() + button->onReleased.size();
    EXPECT_GT(bindings, 0u) << o.name << " is a button that does nothing";
    for (const auto* list : {&button->onClick, &button->onPressed, &button->onReleased}) {
      for (const engine::MethodBinding& b : *list) EXPECT_TRUE(b.target) << o.name << ": " << b.method << " has no target";
    }
  }
}

struct DrivingControl {
  const char* button;
  engine::Key key;
  /// The controller input the control writes, as a number (true is 1).
  float (*input)(const engine::VehicleController&);
  float held;
  /// Frames the input takes to get there (the cockpit eases the steering in and out).
  int frames = 0;
};

void PrintTo(const DrivingControl& c, std::ostream* os) { *os << c.button; }

class DrivingControls : public GameplayScene, public ::testing::WithParamInterface<DrivingControl> {};

// The finger on the button and the key write the same input while held and put it back
// to rest when let go.
TEST_P(DrivingControls, TheButtonAndItsKeyDriveTheCockpitAlike) {
  Load();
  const DrivingControl& c = GetParam();
  const engine::VehicleController& car = *cockpit->carScript;
  const std::string path = std::string("Controls/") + c.button;
  FingerDown(path);
  w.Frames(c.frames);
  EXPECT_FLOAT_EQ(c.input(car), c.held) << "finger held";
  FingerUp(path);
  w.Frames(c.frames);
  EXPECT_FLOAT_EQ(c.input(car), 0) << "finger lifted";
  Key(c.key, true);
  w.Frames(c.frames);
  EXPECT_FLOAT_EQ(c.input(car), c.held) << "key held";
  Key(c.key, false);
  w.Frames(c.frames);
  EXPECT_FLOAT_EQ(c.input(car), 0) << "key let go";
}

INSTANTIATE_TEST_SUITE_P(
    Controls, DrivingControls,
    ::testing::Values(
        DrivingControl{"Gas", Key::W, [](const engine::VehicleController& v) { return v.gasInput; }, 1},
        DrivingControl{"Gas", Key::Up, [](const engine::VehicleController& v) { return v.gasInput; }, 1},
        DrivingControl{"Brake", Key::S, [](const engine::VehicleController& v) { return v.brakeInput; }, -1},
        DrivingControl{"Brake", Key::Down, [](const engine::VehicleController& v) { return v.brakeInput; }, -1},
        DrivingControl{"Steer Left", Key::A, [](const engine::VehicleController& v) { return v.steerInput; }, -1, 30},
        DrivingControl{"Steer Left", Key::Left, [](const engine::VehicleController& v) { return v.steerInput; }, -1, 30},
        DrivingControl{"Steer Right", Key::D, [](const engine::VehicleController& v) { return v.steerInput; }, 1, 30},
        DrivingControl{"Steer Right", Key::Right, [](const engine::VehicleController& v) { return v.steerInput; }, 1, 30},
        DrivingControl{"Hand Brake", Key::Space,
                       [](const engine::VehicleController& v) { return v.handbrakeInput ? 1.0f : 0.0f; }, 1},
        DrivingControl{"Boost", Key::LeftShift,
                       [](const engine::VehicleController& v) { return v.boostInput ? 1.0f : 0.0f; }, 1}),
    [](const ::testing::TestParamInfo<DrivingControl>& param) {
      std::string name = std::string(param.param.button) + "_" + std::string(engine::KeyName(param.param.key));
      std::erase(name, ' ');
      return name;
    });

// W held through a pick-up, while the ride holds the car and hides the controls, drives
// on as soon as the car is handed back; D held through it steers again from the centre.
TEST_F(GameplayScene, KeysHeldWhileTheCarWasTakenWorkAgainWhenItIsHandedBack) {
  Load();
  const engine::VehicleController& car = *cockpit->carScript;
  Key(Key::W, true);
  Key(Key::D, true);
  w.Frames(30);
  ASSERT_FLOAT_EQ(car.gasInput, 1);
  ASSERT_GT(car.steerInput, 0.5f);
  auto* player = w->FindObjectOfType<limo::PlayerController>();
  player->DisablePlayerControls();
  w.Frames(30);
  EXPECT_FLOAT_EQ(car.gasInput, 0);
  EXPECT_FLOAT_EQ(car.steerInput, 0);
  w->FindObjectOfType<limo::UIManager>()->EnableCarControlls();
  w.Frames(1);
  EXPECT_FLOAT_EQ(car.gasInput, 1) << "W must be pressed again to drive on";
  w.Frames(30);
  EXPECT_GT(car.steerInput, 0.5f);
  Key(Key::W, false);
  Key(Key::D, false);
  w.Frames(30);
  EXPECT_FLOAT_EQ(car.gasInput, 0);
  EXPECT_FLOAT_EQ(car.steerInput, 0);
}

// R rights a car lying on its roof with a hop; the way down is slowed, so the car comes
// back onto its wheels instead of slamming onto them.
TEST_F(GameplayScene, TheResetHopRightsTheCarAndLandsItSoftly) {
  Load();
  GameObject& car = cockpit->carScript->gameObject();
  auto* body = car.GetComponent<engine::Rigidbody>();
  car.transform().SetPosition(car.transform().position() + engine::Vec3{0, 1.5f, 0});
  car.transform().SetRotation(engine::Quat::Euler({0, car.transform().eulerAngles().y, 180}));
  body->velocity = {};
  body->angularVelocity = {};
  w.Seconds(1.5f);
  ASSERT_LT(car.transform().up().y, -0.9f) << "the car lies on its roof";
  Key(Key::R, true);
  Key(Key::R, false);
  float rise = 0, fall = 0;
  for (int frame = 0; frame < 150; ++frame) {
    w.Frames(1);
    rise = std::max(rise, body->velocity.y);
    fall = std::min(fall, body->velocity.y);
  }
  EXPECT_GT(rise, 3.0f) << "the car hopped";
  EXPECT_GT(fall, -3.5f) << "and came down softly (unheld, it lands at over 6 m/s)";
  EXPECT_GT(car.transform().up().y, 0.95f) << "on its wheels";
}

// The cockpit reads C itself, so the camera button carries no shortcut: one press of
// either is one step through the views.
TEST_F(GameplayScene, TheCameraButtonAndTheCKeyEachChangeTheViewOnce) {
  Load();
  ASSERT_EQ(cockpit->Switch, 0);
  Tap("Controls/Camera");
  EXPECT_EQ(cockpit->Switch, 1);
  Key(Key::C, true);
  Key(Key::C, false);
  EXPECT_EQ(cockpit->Switch, 2);
}

// The paused city stays on the screen behind the dimmed panel, still showing the car: a
// black view there reads as a crash.
TEST_F(GameplayScene, PauseStopsTheGameAndResumeCarriesOn) {
  Load();
  auto* camera = Root("Main Camera")->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  Tap("Controls/Top Buttons/Pause");
  EXPECT_TRUE(Ui("Pause")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  w.Frames(2);
  const std::vector<engine::Camera*> drawn = engine::Camera::AllCameras(w.world());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), camera), drawn.end()) << "the paused view is black";
  const engine::Vec3 car = camera->WorldToScreenPoint(cockpit->carScript->transform().position());
  EXPECT_GT(car.z, 0) << "the car is behind the paused camera";
  EXPECT_TRUE(car.x > 0 && car.x < 1280 && car.y > 0 && car.y < 720) << "the car is off the paused view";
  Tap("Pause/Window/Resume");
  EXPECT_FALSE(Ui("Pause")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
  EXPECT_TRUE(camera->isActiveAndEnabled());

  // Enter resumes too.
  Tap("Controls/Top Buttons/Pause");
  ASSERT_TRUE(Ui("Pause")->activeSelf());
  Key(Key::Enter, true);
  Key(Key::Enter, false);
  EXPECT_FALSE(Ui("Pause")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
}

// Escape pauses a drive and resumes it; over the level-complete screen it does nothing,
// so the game cannot be set going beneath the results.
TEST_F(GameplayScene, EscapePausesADriveAndResumesIt) {
  Load();
  Key(Key::Escape, true);
  Key(Key::Escape, false);
  EXPECT_TRUE(Ui("Pause")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  Key(Key::Escape, true);
  Key(Key::Escape, false);
  EXPECT_FALSE(Ui("Pause")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);

  Root("InGame_UI")->GetComponent<limo::UIManager>()->LevelComplete();
  w.Frames(1);
  Key(Key::Escape, true);
  Key(Key::Escape, false);
  EXPECT_FALSE(Ui("Pause")->activeSelf()) << "paused under the results";
  EXPECT_TRUE(Ui("Level Complete")->activeSelf());
}

struct BackPress {
  const char* name;
  /// What goes back on a panel, and what pauses the drive, on this device.
  engine::InputEvent back;
  engine::InputEvent pause;
};

void PrintTo(const BackPress& b, std::ostream* os) { *os << b.name; }

class BackOnAPanel : public GameplayScene, public ::testing::WithParamInterface<BackPress> {
 protected:
  /// A quarter of a second on, as a player takes to look at what is shown, presses and
  /// lets go of `down` (a key or a controller button).
  void Press(const engine::InputEvent& down) {
    w.Frames(15);
    engine::Input& input = engine::Input::Of(w.world());
    input.Feed(down);
    w.Frames(1);
    input.Feed(down.type == engine::InputEventType::KeyDown
                   ? engine::InputEvent::KeyUp(down.key)
                   : engine::InputEvent::ControllerButtonUp(static_cast<engine::ControllerButton>(down.id)));
    w.Frames(1);
  }
  bool Shown(std::string_view path) { return Ui(path)->activeInHierarchy(); }
};

// One back press closes the panel on top and does nothing else: the help panel goes and
// the drive runs on unpaused; the steering panel opened from the pause goes and the pause
// stays; the pause goes and the drive runs again.
TEST_P(BackOnAPanel, ClosesThePanelOnTopAndNothingElse) {
  Load();
  Tap("Controls/Top Buttons/Help");
  ASSERT_TRUE(Shown("Help"));
  Press(GetParam().back);
  EXPECT_FALSE(Shown("Help"));
  EXPECT_FALSE(Shown("Pause")) << "closing the help paused the game too";
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);

  Press(GetParam().pause);
  ASSERT_TRUE(Shown("Pause"));
  Tap("Pause/Window/Steering");
  ASSERT_TRUE(Shown("Control Settings"));
  const std::string steering = engine::Prefs::GetString(limo::keys::kVehicleControl, "buttons");
  Press(GetParam().back);
  EXPECT_FALSE(Shown("Control Settings"));
  EXPECT_TRUE(Shown("Pause")) << "closing the steering panel resumed the game beneath it";
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  EXPECT_EQ(engine::Prefs::GetString(limo::keys::kVehicleControl, "buttons"), steering);

  Press(GetParam().back);
  EXPECT_FALSE(Shown("Pause"));
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
  w.Frames(3);
  EXPECT_FALSE(Shown("Pause")) << "the resume paused again";
  EXPECT_EQ(Complaints(), "");
}

// The steering choice of the very first gameplay: back closes it with the steering left
// as it is, and the level gets going instead of pausing.
TEST_P(BackOnAPanel, ClosesTheFirstSteeringChoiceAndTheLevelGoesOn) {
  Load(/*firstGameplay=*/true);
  auto* ui = Root("InGame_UI")->GetComponent<limo::UIManager>();
  ASSERT_NE(ui->steeringChoice(), nullptr);
  ASSERT_FLOAT_EQ(w->time().timeScale, 0);
  Press(GetParam().back);
  EXPECT_EQ(ui->steeringChoice(), nullptr);
  EXPECT_FALSE(Shown("Pause")) << "closing the steering choice paused the game";
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
  EXPECT_FALSE(engine::Prefs::HasKey(limo::keys::kVehicleControl)) << "closing it chose a steering";
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BackOnAPanel,
    ::testing::Values(BackPress{"Escape", engine::InputEvent::KeyDown(Key::Escape), engine::InputEvent::KeyDown(Key::Escape)},
                      BackPress{"ControllerB", engine::InputEvent::ControllerButtonDown(engine::ControllerButton::B),
                                engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start)},
                      BackPress{"ControllerStart", engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start),
                                engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start)}),
    [](const ::testing::TestParamInfo<BackPress>& p) { return std::string(p.param.name); });

struct ResultScreen {
  const char* panel;
  void (limo::UIManager::*open)();
};

void PrintTo(const ResultScreen& r, std::ostream* os) { *os << r.panel; }

class ResultScreens : public GameplayScene, public ::testing::WithParamInterface<ResultScreen> {};

// Resuming from a pause would set the game going beneath the results: the result
// screens cover the pause and help buttons, and no key reaches them.
TEST_P(ResultScreens, CoverThePauseAndHelpButtons) {
  Load();
  auto* ui = w->FindObjectOfType<limo::UIManager>();
  (ui->*GetParam().open)();
  w.Frames(1);
  ASSERT_TRUE(Ui(GetParam().panel)->activeSelf());
  auto& events = engine::EventSystem::Of(w.world());
  for (const char* button : {"Controls/Top Buttons/Pause", "Controls/Top Buttons/Help"}) {
    EXPECT_NE(events.ButtonAt(w.world(), PixelOf(button)), Ui(button)->GetComponent<engine::Button>()) << button;
    const auto* shortcut = Ui(button)->GetComponent<engine::KeyShortcut>();
    EXPECT_TRUE(shortcut == nullptr || shortcut->reachableOnly) << button << " has a shortcut that reaches it covered";
  }
  // The controller's Start pauses only where a finger could.
  const float timeScale = w->time().timeScale;
  engine::Input::Of(w.world()).Feed(engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start));
  w.Frames(1);
  engine::Input::Of(w.world()).Feed(engine::InputEvent::ControllerButtonUp(engine::ControllerButton::Start));
  w.Frames(1);
  EXPECT_FALSE(Ui("Pause")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, timeScale);
}

INSTANTIATE_TEST_SUITE_P(Screens, ResultScreens,
                         ::testing::Values(ResultScreen{"Level Complete", &limo::UIManager::LevelComplete},
                                           ResultScreen{"Game Over", &limo::UIManager::GameOver}),
                         [](const ::testing::TestParamInfo<ResultScreen>& param) {
                           std::string name = param.param.panel;
                           std::erase(name, ' ');
                           return name;
                         });

struct PanelButton {
  const char* panel;
  void (limo::UIManager::*open)();
  const char* button;
  /// The scene the button leads to.
  const char* scene;
};

void PrintTo(const PanelButton& c, std::ostream* os) { *os << c.panel << " / " << c.button; }

class PanelButtons : public GameplayScene, public ::testing::WithParamInterface<PanelButton> {};

// Every way out of a stopped game leaves it running again in the scene it leads to.
TEST_P(PanelButtons, LeadToTheirSceneWithTheGameRunning) {
  Load();
  auto* ui = w->FindObjectOfType<limo::UIManager>();
  (ui->*GetParam().open)();
  w.Frames(1);
  ASSERT_FLOAT_EQ(w->time().timeScale, 0);
  const std::string loaded = std::string("loaded scene \"") + GetParam().scene + "\"";
  const int before = w.log().Count(loaded);
  Tap(std::string(GetParam().panel) + "/Window/" + GetParam().button);
  w.Frames(1);
  EXPECT_EQ(w.log().Count(loaded), before + 1) << "no load of " << GetParam().scene;
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, PanelButtons,
    ::testing::Values(PanelButton{"Pause", &limo::UIManager::GamePause, "Restart", "GamePlaynew"},
                      PanelButton{"Pause", &limo::UIManager::GamePause, "Main Menu", "MainMenu"},
                      PanelButton{"Game Over", &limo::UIManager::GameOver, "Retry", "GamePlaynew"},
                      PanelButton{"Game Over", &limo::UIManager::GameOver, "Main Menu", "MainMenu"},
                      PanelButton{"Level Complete", &limo::UIManager::LevelComplete, "Replay", "GamePlaynew"},
                      PanelButton{"Level Complete", &limo::UIManager::LevelComplete, "Main Menu", "MainMenu"}),
    [](const ::testing::TestParamInfo<PanelButton>& param) {
      std::string name = std::string(param.param.panel) + "_" + param.param.button;
      std::erase(name, ' ');
      return name;
    });

// NEXT LEVEL on the level-complete panel: the loading panel comes up over it and its
// continue loads level 2 of the same mission mode with the same limousine. The panel
// shows the stars the level earned (a clean finish: two) and the first result screen
// lets advertisements in from then on.
TEST_F(GameplayScene, NextLevelLoadsTheNextLevelThroughTheLoadingPanel) {
  mission = 2;
  vehicle = 2;
  Load();
  EXPECT_FALSE(limo::Constants::FirstLevelPlayed());
  w->FindObjectOfType<limo::UIManager>()->LevelComplete();
  w.Frames(1);
  EXPECT_TRUE(limo::Constants::FirstLevelPlayed());
  const engine::Color lit = Ui("Level Complete")->GetComponent<limo::LevelCompleteUI>()->starLit;
  std::vector<bool> shown;
  for (const char* star : {"Star 1", "Star 2", "Star 3"}) {
    shown.push_back(Ui(std::string("Level Complete/Window/Stars/") + star)->GetComponent<engine::Image>()->color == lit);
  }
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));

  Tap("Level Complete/Window/Next Level");
  ASSERT_TRUE(Ui("Loading")->activeInHierarchy());
  EXPECT_EQ(Ui("Loading/Level")->GetComponent<engine::Text>()->text, "Night \u00b7 Level 2");
  w.Frames(110);
  Tap("Loading/Continue");
  w.Seconds(0.2f);
  ASSERT_EQ(w.log().Count("loaded scene \"GamePlaynew\""), 2) << "the next level never loaded";
  auto* setup = w->FindObjectOfType<limo::LevelManager>();
  ASSERT_NE(setup->currlevel.get(), nullptr);
  EXPECT_EQ(setup->currlevel->gameObject().name, "Level 2");
  EXPECT_EQ(limo::UIController::SelectedMissionMode, 2);
  EXPECT_TRUE(Root("Limo_Police")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
}

// After the last level of a mission mode there is no next one to offer.
TEST_F(GameplayScene, TheLastLevelOffersNoNextLevel) {
  Load();
  limo::UIController::SelectedLevel = 10;
  w->FindObjectOfType<limo::UIManager>()->LevelComplete();
  w.Frames(1);
  EXPECT_FALSE(Ui("Level Complete/Window/Next Level")->activeSelf());
}

// The arrows walk the result panels' buttons as they stand: across a row, not up out of
// it. From REPLAY a right arrow went up to NEXT LEVEL, so that Down, Right and Enter
// started the next level instead of going to the menu.
TEST_F(GameplayScene, TheArrowsWalkTheResultPanelsButtonsAsTheyStand) {
  const struct {
    const char* panel;
    void (limo::UIManager::*open)();
    const char* first;
    std::vector<std::pair<engine::Key, const char*>> moves;
  } cases[] = {
      {"Level Complete", &limo::UIManager::LevelComplete, "Next Level",
       {{engine::Key::Down, "Replay"},
        {engine::Key::Right, "Main Menu"},
        {engine::Key::Left, "Replay"},
        {engine::Key::Right, "Main Menu"},
        {engine::Key::Up, "Next Level"}}},
      {"Game Over", &limo::UIManager::GameOver, "Retry", {{engine::Key::Right, "Main Menu"}, {engine::Key::Left, "Retry"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    Load();
    (w->FindObjectOfType<limo::UIManager>()->*c.open)();
    w.Seconds(1);
    const engine::FocusNavigator& focus = engine::EventSystem::Of(w.world()).focus();
    auto focused = [&] { return focus.focused() != nullptr ? &focus.focused()->gameObject() : nullptr; };
    const std::string window = std::string(c.panel) + "/Window/";
    ASSERT_EQ(focused(), Ui(window + c.first));
    for (const auto& [key, to] : c.moves) {
      Key(key, true);
      Key(key, false);
      EXPECT_EQ(focused(), Ui(window + to)) << "an arrow missed " << to;
    }
  }
}

// Window shapes from narrower than 4:3 to 21:9: each shows a canvas of another width
// and, past 16:9, a lower one.
struct WindowShape {
  int width, height;
};
constexpr WindowShape kWindowShapes[] = {{1280, 720}, {1024, 768}, {1280, 1024}, {1000, 720}, {2560, 1080}};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// A window of another shape than 16:9 shows a canvas of another width: the driving
// buttons keep to its edges, each one whole on the screen and none over another, with
// either steering.
TEST_F(GameplayScene, EveryDrivingButtonStaysWholeOnScreenInAWindowOfAnyShape) {
  const auto& windows = kWindowShapes;
  for (const char* steering : {"buttons", "tilt"}) {
    w.store().SetString("VehicleControl", steering);
    Load();
    const auto* controls = Ui("Controls")->GetComponent<limo::OnScreenControls>();
    for (const auto& window : windows) {
      SCOPED_TRACE(std::string(steering) + " steering, " + std::to_string(window.width) + " x " +
                   std::to_string(window.height));
      engine::Input::Of(w.world()).Feed(engine::InputEvent::Resize(window.width, window.height));
      w.Frames(1);
      const engine::Rect screen = Root("InGame_UI")->GetComponent<engine::RectTransform>()->canvasRect();
      std::vector<std::pair<std::string, engine::Rect>> shown;
      for (const engine::Ref<engine::GameObject>& button : controls->buttons) {
        if (!button || !button->activeInHierarchy()) continue;
        const engine::Rect r = button->GetComponent<engine::RectTransform>()->canvasRect();
        EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << button->name << " is cut off";
        for (const auto& [other, o] : shown) {
          EXPECT_FALSE(Overlap(r, o)) << button->name << " lies over " << other;
        }
        shown.emplace_back(button->name, r);
      }
      EXPECT_GE(shown.size(), 7u);
    }
    engine::Input::Of(w.world()).Feed(
        engine::InputEvent::Resize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight));
  }
}

// The mini-map stands whole on the screen between the ride card above it and the
// steering buttons below, clear of every panel of the driving screen in both modes: in
// a wide window the canvas is lower, and a map kept at the middle of the left edge ran
// into the ride card.
TEST_F(GameplayScene, TheMiniMapKeepsClearOfTheDrivingScreenInAWindowOfAnyShape) {
  for (const limo::GameMode gameMode : {limo::GameMode::Career, limo::GameMode::Free}) {
    mode = gameMode;
    for (const char* steering : {"buttons", "tilt"}) {
      w.store().SetString("VehicleControl", steering);
      Load();
      const auto* controls = Ui("Controls")->GetComponent<limo::OnScreenControls>();
      std::vector<GameObject*> panels = {Ui("Health"), Ui("Task Panel"), Ui("Dashboard"), FreeUi("Free Task Panel"),
                                         FreeUi("Fuel")};
      for (const engine::Ref<engine::GameObject>& button : controls->buttons) {
        if (button && button->activeInHierarchy()) panels.push_back(button.get());
      }
      for (const auto& window : kWindowShapes) {
        SCOPED_TRACE(std::string(steering) + " steering, " + std::to_string(window.width) + " x " +
                     std::to_string(window.height));
        engine::Input::Of(w.world()).Feed(engine::InputEvent::Resize(window.width, window.height));
        w.Frames(1);
        const engine::Rect screen = Root("Mini_Map")->GetComponent<engine::RectTransform>()->canvasRect();
        const engine::Rect map = Root("Mini_Map")->Find("Frame")->GetComponent<engine::RectTransform>()->canvasRect();
        EXPECT_TRUE(screen.Contains(map.min) && screen.Contains(map.max)) << "the mini-map is cut off";
        for (GameObject* panel : panels) {
          EXPECT_FALSE(Overlap(map, panel->GetComponent<engine::RectTransform>()->canvasRect()))
              << "the mini-map lies over " << panel->name;
        }
      }
      engine::Input::Of(w.world()).Feed(
          engine::InputEvent::Resize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight));
    }
  }
}

// The panels over the drive (pause, help, steering, the crash question, the result
// screens) keep every button whole on the screen and apart in windows of every shape.
TEST_F(GameplayScene, ThePanelsButtonsStayWholeOnScreenInAWindowOfAnyShape) {
  Load();
  for (const char* name : {"Pause", "Help", "Control Settings", "Crash PopUp", "Game Over", "Level Complete"}) {
    GameObject* panel = Ui(name);
    panel->SetActive(true);
    const auto buttons = panel->GetComponentsInChildren<engine::Button>(true);
    for (const auto& window : kWindowShapes) {
      SCOPED_TRACE(std::string(name) + ", " + std::to_string(window.width) + " x " + std::to_string(window.height));
      engine::Input::Of(w.world()).Feed(engine::InputEvent::Resize(window.width, window.height));
      w.Frames(1);
      const engine::Rect screen = Root("InGame_UI")->GetComponent<engine::RectTransform>()->canvasRect();
      std::vector<std::pair<std::string, engine::Rect>> shown;
      for (engine::Button* button : buttons) {
        if (!button->gameObject().activeInHierarchy()) continue;
        const engine::Rect r = button->gameObject().GetComponent<engine::RectTransform>()->canvasRect();
        EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << button->gameObject().name << " is cut off";
        for (const auto& [other, o] : shown) EXPECT_FALSE(Overlap(r, o)) << button->gameObject().name << " lies over " << other;
        shown.emplace_back(button->gameObject().name, r);
      }
    }
    panel->SetActive(false);
  }
  engine::Input::Of(w.world()).Feed(
      engine::InputEvent::Resize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight));
}

// The faces of the driving buttons show as the settings say: auto once the screen has
// been touched, on always, off never. Hidden, they still drive from their keys, and
// their key hints stay on a dim plate (white on a sunny pavement is unreadable); the
// hints name the controller's buttons while it is in use.
TEST_F(GameplayScene, TheDrivingButtonsShowAsTheSettingSaysAndKeepTheirHints) {
  using Mode = limo::DisplaySettings::TouchControls;
  struct Case {
    Mode mode;
    bool touched;
    bool shown;
  };
  const Case cases[] = {{Mode::Auto, false, false}, {Mode::Auto, true, true}, {Mode::On, false, true},
                        {Mode::Off, true, false}};
  for (const Case& c : cases) {
    limo::DisplaySettings::SetTouchControls(c.mode);
    Load();
    if (c.touched) {
      engine::Input::Of(w.world()).Feed(engine::InputEvent::TouchBegan(0, PixelOf("Controls/Camera")));
      w.Frames(1);
      engine::Input::Of(w.world()).Feed(engine::InputEvent::TouchEnded(0, PixelOf("Controls/Camera")));
    }
    w.Frames(1);
    const auto* face = Ui("Controls/Gas")->GetComponent<engine::Image>();
    const auto* controls = Ui("Controls")->GetComponent<limo::OnScreenControls>();
    const std::string what = std::string(limo::DisplaySettings::TouchControlsLabel(c.mode)) + (c.touched ? ", touched" : "");
    EXPECT_EQ(face->color == controls->hintPlateColor, !c.shown) << what;
    EXPECT_TRUE(face->isActiveAndEnabled()) << what << ": a hidden face leaves its hints on the bare road";
    EXPECT_TRUE(Ui("Controls/Steer Left/Arrow")->GetComponent<engine::Image>()->isActiveAndEnabled()) << what;
    EXPECT_TRUE(Ui("Controls/Gas/Key")->GetComponent<engine::Text>()->isActiveAndEnabled()) << what;
    Key(engine::Key::W, true);
    EXPECT_FLOAT_EQ(cockpit->carScript->gasInput, 1) << what << ": the key drives";
    Key(engine::Key::W, false);
  }
  // A setting changed during the drive shows within a read of it.
  limo::DisplaySettings::SetTouchControls(Mode::On);
  w.Seconds(limo::OnScreenControls::kSettingSeconds + 0.1f);
  EXPECT_NE(Ui("Controls/Gas")->GetComponent<engine::Image>()->color,
            Ui("Controls")->GetComponent<limo::OnScreenControls>()->hintPlateColor)
      << "switched on while driving";

  const auto* hint = Ui("Controls/Gas/Key")->GetComponent<engine::Text>();
  EXPECT_EQ(hint->text, "W / Up");
  engine::Input::Of(w.world()).Feed(engine::InputEvent::ControllerButtonDown(engine::ControllerButton::X));
  w.Frames(2);
  EXPECT_EQ(hint->text, "RT");
  EXPECT_EQ(Ui("Controls/Boost/Key")->GetComponent<engine::Text>()->text, "X");
  EXPECT_TRUE(cockpit->carScript->boostInput) << "X is the boost";
  engine::Input::Of(w.world()).Feed(engine::InputEvent::ControllerButtonUp(engine::ControllerButton::X));
  Key(engine::Key::S, true);
  EXPECT_EQ(hint->text, "W / Up") << "a key brings the keys back";
}

class Crash : public GameplayScene {
 protected:
  /// Knocks the vehicle into a barrier until its health is gone.
  void Wreck() {
    GameObject* barrier = w->CreateObject("Test Barrier");
    engine::Collision knock;
    knock.collider = barrier->AddComponent<engine::BoxCollider>();
    auto* player = w->FindObjectOfType<limo::PlayerController>();
    auto* health = player->gameObject().GetComponent<limo::HealthManager>();
    while (health->currentHeath > 0) {
      barrier->tag = "Hurdles";
      player->OnCollisionEnter(knock);
    }
    w.Frames(1);
  }
};

// A crash that costs health rumbles a controller that can rumble.
TEST_F(Crash, ACrashRumblesTheController) {
  Load();
  engine::Input& input = engine::Input::Of(w.world());
  input.Feed(engine::InputEvent::ControllerConnected(true));
  w.Frames(2);
  input.TakeRumbleRequest();
  Wreck();
  w.Frames(1);
  EXPECT_FLOAT_EQ(input.TakeRumbleRequest().strength, limo::GamepadDriving::kCrashRumble);
  w.Frames(3);
  EXPECT_FLOAT_EQ(input.TakeRumbleRequest().strength, 0) << "one crash, one rumble";
}

// A crash shows the banner, then the pop-up with the ride's buttons; continuing hands
// the repaired vehicle back.
TEST_F(Crash, ThePopUpOffersToContinueTheRide) {
  Load();
  Wreck();
  EXPECT_TRUE(Ui("Crashed")->activeSelf());
  EXPECT_FALSE(Ui("Controls")->activeSelf());
  w.Seconds(4.1f);
  ASSERT_TRUE(Ui("Crash PopUp")->activeSelf());
  EXPECT_TRUE(Ui("Crash PopUp/Window/Career Buttons")->activeSelf()) << "the pop-up sees no ride in progress";
  const int resumed = static_cast<int>(limo::TimeManage::instance->resumedTime());
  EXPECT_EQ(Ui("Crash PopUp/Window/Message")->GetComponent<engine::Text>()->text,
            "Carry on with a repaired car\nand " + std::to_string(resumed) + " seconds on the clock?");
  EXPECT_FALSE(Ui("Crash PopUp/Window/Free Mode Buttons")->activeSelf());
  Tap("Crash PopUp/Window/Career Buttons/Continue");
  EXPECT_FALSE(Ui("Crash PopUp")->activeSelf());
  EXPECT_FALSE(Ui("Crashed")->activeSelf());
  EXPECT_TRUE(Ui("Controls")->activeSelf());
  EXPECT_EQ(Ui("Health/Percent")->GetComponent<engine::Text>()->text, "100 %");
  EXPECT_TRUE(cockpit->carScript->canControl);
}

TEST_F(Crash, GivingUpShowsTheGameOverScreen) {
  Load();
  Wreck();
  w.Seconds(4.1f);
  Tap("Crash PopUp/Window/Career Buttons/Give Up");
  EXPECT_FALSE(Ui("Crash PopUp")->activeSelf());
  EXPECT_TRUE(Ui("Game Over")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
}

// The mini-map of a career level: the route it draws runs from the car to the ride's
// pick-up along the roads, every stretch of it on a road, and the fuel pumps are among
// its map records.
TEST_F(GameplayScene, TheMiniMapRoutesToThePickUpAlongTheRoads) {
  Load();
  const auto* map = Root("Mini_Map")->GetComponentInChildren<limo::MiniMap>();
  ASSERT_NE(map, nullptr);
  const limo::RoadNetwork* roads = limo::RoadNetwork::instance.get();
  ASSERT_NE(roads, nullptr) << "the city has no road graph";
  EXPECT_FALSE(map->northUp);
  const std::vector<engine::Vec3>& route = map->route();
  ASSERT_GE(route.size(), 2u) << "no route drawn";
  for (std::size_t k = 1; k < route.size(); ++k) {
    for (float t = 0; t <= 1.0f; t += 0.05f) {
      const engine::Vec3 p = route[k - 1] + (route[k] - route[k - 1]) * t;
      ASSERT_TRUE(roads->OnRoad(p)) << "stretch " << k << " leaves the roads at " << p.x << ", " << p.z;
    }
  }
  GameObject* pickUp = w->FindWithTag("TargetTask");
  ASSERT_NE(pickUp, nullptr);
  EXPECT_LT((route.back() - roads->Nearest(pickUp->transform().position()).point).Length(), 0.01f);
  EXPECT_TRUE(map->goalShown());
  int pumps = 0;
  for (const limo::MapObject& record : map->mapObjects()) pumps += record.owner->CompareTag("Fuel");
  EXPECT_EQ(pumps, 4);
}

// The mini-map's roads follow its view: while the car stands they keep their places on
// the canvas; moved, turned, or with the map switched to north up, they follow, each one
// drawn on the panel where its road runs past the car.
TEST_F(GameplayScene, TheMiniMapsRoadsFollowItsView) {
  Load();
  GameObject* map = Root("Mini_Map");
  ASSERT_NE(map, nullptr);
  const auto* miniMap = map->GetComponentInChildren<limo::MiniMap>();
  ASSERT_NE(miniMap, nullptr);
  const auto* panel = miniMap->gameObject().GetComponent<engine::RectTransform>();
  engine::Transform& car = w->FindObjectOfType<limo::PlayerController>()->transform();
  // The road images on show: their corners on the canvas, as drawn.
  const auto roads = [&] {
    std::vector<std::array<engine::Vec2, 4>> placed;
    for (engine::Image* image : map->GetComponentsInChildren<engine::Image>()) {
      if (image->gameObject().name == "Road" && image->isActiveAndEnabled()) {
        placed.push_back(image->rectTransform()->canvasCorners());
      }
    }
    return placed;
  };
  // Each road's middle lies on the panel, and (taken back to the ground through the
  // view) on a road of the town.
  const auto onThePanelAlongTheRoads = [&] {
    const limo::RoadNetwork* network = limo::RoadNetwork::instance.get();
    const engine::Rect square = panel->canvasRect();
    const engine::Vec2 middle = square.center();
    const float perMetre = panel->size().x / miniMap->metresAcross;
    const bool north = limo::MiniMap::SavedNorthUp();
    engine::Vec3 forward = car.forward();
    forward.y = 0;
    forward = forward.Normalized();
    const engine::Vec3 up = north ? engine::Vec3{0, 0, 1} : forward;
    const engine::Vec3 right = north ? engine::Vec3{1, 0, 0} : engine::Vec3{forward.z, 0, -forward.x};
    // Every road whose middle the panel shows is drawn.
    std::size_t shown = 0;
    for (const limo::RoadLink& link : network->links) {
      const engine::Vec3 d = (network->nodes[link.from] + network->nodes[link.to]) * 0.5f - car.position();
      const engine::Vec2 m{Dot(d, right) * perMetre, Dot(d, up) * perMetre};
      shown += std::fabs(m.x) < square.size().x * 0.5f - 1 && std::fabs(m.y) < square.size().y * 0.5f - 1;
    }
    const auto drawn = roads();
    EXPECT_GE(drawn.size(), shown) << "roads on the panel left undrawn";
    for (const auto& c : drawn) {
      const engine::Vec2 centre = (c[0] + c[2]) * 0.5f;
      EXPECT_TRUE(square.Contains(centre)) << "a road drawn off the panel at " << centre.x << ", " << centre.y;
      const engine::Vec2 m = (centre - middle) * (1.0f / perMetre);
      EXPECT_TRUE(network->OnRoad(car.position() + right * m.x + up * m.y))
          << "a road drawn at " << centre.x << ", " << centre.y << " where the town has none";
    }
  };
  w.Frames(10);
  const auto standing = roads();
  ASSERT_FALSE(standing.empty());
  w.Frames(10);
  ASSERT_EQ(roads(), standing) << "the car was meant to stand";
  onThePanelAlongTheRoads();

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"moved", [&] { car.SetPosition(car.position() + car.forward() * 30.0f); }},
      {"turned", [&] { car.SetRotation(engine::Quat::AngleAxis(90, {0, 1, 0}) * car.rotation()); }},
      {"north up", [&] { limo::MiniMap::SaveNorthUp(true); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const auto before = roads();
    change.apply();
    w.Seconds(limo::MiniMap::kSettingSeconds + 0.1f);
    EXPECT_NE(roads(), before);
    onThePanelAlongTheRoads();
  }
}

// --- Free mode ------------------------------------------------------------------------

class FreeMode : public Crash {
 protected:
  FreeMode() { mode = limo::GameMode::Free; }
  limo::PlayerController* Player() { return w->FindObjectOfType<limo::PlayerController>(); }
  limo::RefillTank_Manager* Tank() { return limo::RefillTank_Manager::instance.get(); }
  /// Puts the car at `place` (world metres, on the ground) and lets the physics find
  /// the trigger there.
  void PutCarAt(engine::Vec3 place) {
    Player()->transform().SetPosition(place + engine::Vec3{0, 0.4f, 0});
    w.Frames(3);
  }
  bool Burning() { return Tank() != nullptr && Tank()->burning(); }
};

// A pump: the car stops and the pop-up prices the empty share of the tank; short of
// cash, the notice comes over it and nothing is paid; with the cash, the refill fills
// the tank, takes the price shown and gives the car back. The pump is away meanwhile
// and returns 8 seconds after the pop-up closes.
TEST_F(FreeMode, APumpOpensTheRefillPopUpAndAPaidRefillFillsTheTank) {
  Load();
  EXPECT_EQ(Complaints(), "");
  ASSERT_NE(Tank(), nullptr);
  Tank()->remainingFuel = 150.5f;
  w.store().SetInt("TotalCash", 20);
  GameObject* pump = Root("City")->Find("Fuel Pumps/Fuel Pump 0");
  ASSERT_NE(pump, nullptr);
  PutCarAt(pump->transform().position());

  ASSERT_TRUE(FreeUi("Refill PopUp")->activeSelf()) << "the pump opened no pop-up";
  EXPECT_TRUE(FreeUi("Refill PopUp/Window/Pump")->activeSelf());
  EXPECT_FALSE(FreeUi("Refill PopUp/Window/Empty Tank")->activeSelf());
  EXPECT_EQ(FreeUi("Refill PopUp/Window/Pump/Price")->GetComponent<engine::Text>()->text, "50");
  EXPECT_EQ(FreeUi("Refill PopUp/Window/Pump/Offer")->GetComponent<engine::Text>()->text,
            "Fill the fuel tank for $50 Cash\nOR\nwatch video to refill fuel tank");
  EXPECT_FALSE(pump->activeSelf());
  EXPECT_FALSE(Burning());
  EXPECT_FALSE(Ui("Controls")->activeSelf());
  EXPECT_FALSE(cockpit->carScript->canControl);

  // Each shortage shows the notice, which its OK closes for good.
  auto* refill = FreeUi("Refill PopUp")->GetComponent<limo::RefillPopUp>();
  for (int shortage = 1; shortage <= 2; ++shortage) {
    SCOPED_TRACE("shortage " + std::to_string(shortage));
    Tap(FreeUi("Refill PopUp/Window/Buy"));
    GameObject* notice = refill->notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->Find("Title")->GetComponent<engine::Text>()->text, "NOT ENOUGH CASH");
    EXPECT_EQ(limo::Constants::GetTotalCash(), 20);
    EXPECT_FLOAT_EQ(Tank()->remainingFuel, 150.5f);
    Tap(notice->Find("OK"));
    EXPECT_EQ(refill->notice(), nullptr);
    EXPECT_TRUE(FreeUi("Refill PopUp")->activeSelf());
  }
  EXPECT_FALSE(FreeUi("Refill PopUp/Not Enough Cash")->activeSelf()) << "the notice's pattern stays hidden";

  w.store().SetInt("TotalCash", 500);
  Tap(FreeUi("Refill PopUp/Window/Buy"));
  EXPECT_FALSE(FreeUi("Refill PopUp")->activeSelf());
  EXPECT_EQ(limo::Constants::GetTotalCash(), 450);
  EXPECT_FLOAT_EQ(Tank()->remainingFuel, Tank()->maxFeul);
  EXPECT_TRUE(Burning());
  EXPECT_TRUE(Ui("Controls")->activeSelf());
  EXPECT_TRUE(cockpit->carScript->canControl);
  w.Seconds(8.1f);
  EXPECT_TRUE(pump->activeSelf()) << "the pump did not come back";
}

// A tank running dry on the move: the car stops where it is and the empty-tank panel
// opens; half a tank costs the flat price and the car drives on.
TEST_F(FreeMode, AnEmptyTankStopsTheCarAndOpensTheEmptyTankPanel) {
  Load();
  w.store().SetInt("TotalCash", 500);
  Key(Key::W, true);
  w.Seconds(2.0f);
  Tank()->remainingFuel = 1.0f;
  w.Seconds(1.2f);
  ASSERT_TRUE(FreeUi("Refill PopUp")->activeSelf()) << "the dry tank opened no pop-up";
  EXPECT_TRUE(FreeUi("Refill PopUp/Window/Empty Tank")->activeSelf());
  EXPECT_FALSE(FreeUi("Refill PopUp/Window/Pump")->activeSelf());
  const engine::Vec3 stopped = Player()->transform().position();
  w.Seconds(2.0f);
  EXPECT_LT((Player()->transform().position() - stopped).Length(), 0.01f) << "the car drove on with a dry tank";
  Key(Key::W, false);

  Tap(FreeUi("Refill PopUp/Window/Buy"));
  EXPECT_FALSE(FreeUi("Refill PopUp")->activeSelf());
  EXPECT_EQ(limo::Constants::GetTotalCash(), 400);
  EXPECT_FLOAT_EQ(Tank()->remainingFuel, Tank()->maxFeul / 2);
  EXPECT_TRUE(cockpit->carScript->canControl);
}

// A crash while roaming: the pop-up offers the free-mode buttons, and driving on gives
// back a repaired car with the fuel burning and the markers there.
TEST_F(FreeMode, TheCrashPopUpDrivesOnWhileRoaming) {
  Load();
  Wreck();
  EXPECT_FALSE(Burning());
  w.Seconds(4.1f);
  ASSERT_TRUE(Ui("Crash PopUp")->activeSelf());
  EXPECT_TRUE(Ui("Crash PopUp/Window/Free Mode Buttons")->activeSelf());
  EXPECT_FALSE(Ui("Crash PopUp/Window/Career Buttons")->activeSelf());
  Tap("Crash PopUp/Window/Free Mode Buttons/Drive On");
  EXPECT_FALSE(Ui("Crash PopUp")->activeSelf());
  EXPECT_EQ(Ui("Health/Percent")->GetComponent<engine::Text>()->text, "100 %");
  EXPECT_TRUE(Burning());
  EXPECT_TRUE(cockpit->carScript->canControl);
  EXPECT_TRUE(Root("Career_Levels")->Find("Free_Rides/Markers")->activeInHierarchy());
}

// The first gameplay in free mode asks how to steer too, and the city waits for the
// answer as a career level does: no fuel burns and no ride call comes in beneath the
// choice; once answered, the tank burns.
TEST_F(FreeMode, TheFirstRoamWaitsForTheSteeringChoice) {
  Load(/*firstGameplay=*/true);
  ASSERT_NE(Tank(), nullptr);
  GameObject* copy = nullptr;
  GameObject* ui = Root("InGame_UI");
  for (std::size_t i = 0; i < ui->childCount(); ++i) {
    if (ui->child(i)->name == "Control Settings" && ui->child(i)->activeSelf()) copy = ui->child(i);
  }
  ASSERT_NE(copy, nullptr) << "no steering choice on the first roam";
  EXPECT_TRUE(copy->Find("Window/Buttons/In Use")->activeSelf()) << "the copy marks the steering in use on another panel";
  const float fuel = Tank()->remainingFuel;
  const engine::Vec3 carAt = cockpit->target->transform().position();
  w.Frames(75, 1.0f);  // past the first ride call's latest time, in frames of a second
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  EXPECT_FLOAT_EQ(Tank()->remainingFuel, fuel) << "the fuel burned under the choice";
  EXPECT_FALSE(FreeUi("Call")->activeSelf()) << "a ride call came in under the choice";
  EXPECT_EQ(cockpit->target->transform().position(), carAt);

  Tap(copy->Find("Window/Buttons"));
  EXPECT_FALSE(copy->activeSelf());
  w.Frames(1);
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
  w.Seconds(3);
  EXPECT_LT(Tank()->remainingFuel, fuel) << "the tank burns once the choice is made";
}

// An incoming ride call sits beside the driving buttons, not over them: each stays
// whole in view and takes a press at its centre.
TEST_F(FreeMode, TheRideCallLeavesTheDrivingButtonsClear) {
  Load();
  limo::FreeModeLevelActivation::instance->Call();
  w.Frames(1);
  ASSERT_TRUE(FreeUi("Call")->activeSelf());
  auto screenRect = [](GameObject* o) {
    const auto* rect = o->GetComponent<engine::RectTransform>();
    const engine::Rect r = rect->canvasRect();
    const engine::Vec2 a = rect->canvas()->CanvasToScreen(r.min), b = rect->canvas()->CanvasToScreen(r.max);
    return engine::Rect{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  };
  const engine::Rect call = screenRect(FreeUi("Call"));
  for (const char* button : {"Controls/Camera", "Controls/Police Lights", "Controls/Reset", "Controls/Hand Brake",
                             "Controls/Boost", "Controls/Top Buttons/Pause"}) {
    const engine::Rect r = screenRect(Ui(button));
    const bool apart = r.max.x <= call.min.x || r.min.x >= call.max.x || r.max.y <= call.min.y || r.min.y >= call.max.y;
    EXPECT_TRUE(apart) << "the ride call covers " << button;
  }
}

// Free mode's card, fuel gauge and ride call stand over the drive, and under every
// panel that stops it: the panel draws above them, a pointer on the card's X reaches
// the panel's dimming, and no focus key reaches a free-mode button. Once the panel
// closes they are on top and in reach again.
TEST_F(FreeMode, TheRoamsCardAndRideCallStandUnderThePanelsThatStopTheDrive) {
  Load();
  w.Seconds(0.7f);  // the card slides in
  limo::FreeModeLevelActivation::instance->Call();
  w.Frames(1);
  GameObject* freeUi = Root("FreeMode_UI");
  ASSERT_TRUE(FreeUi("Free Task Panel")->activeSelf() && FreeUi("Fuel")->activeSelf() && FreeUi("Call")->activeSelf());
  auto& events = engine::EventSystem::Of(w.world());
  auto drawnAbove = [&](GameObject* top, GameObject* under) {
    const std::vector<engine::Canvas*> order = engine::Canvas::InDrawOrder(w.world());
    const auto at = [&](GameObject* o) {
      return std::find(order.begin(), order.end(), o->GetComponent<engine::Canvas>()) - order.begin();
    };
    return at(top) > at(under);
  };
  auto inFreeUi = [&](const engine::Button* b) {
    for (const engine::Transform* t = b != nullptr ? &b->transform() : nullptr; t != nullptr; t = t->parent()) {
      if (&t->gameObject() == freeUi) return true;
    }
    return false;
  };
  GameObject* close = FreeUi("Free Task Panel/Close");
  GameObject* answer = FreeUi("Call/Answer");
  const struct {
    const char* panel;
    std::function<void()> open, shut;
  } panels[] = {
      {"Pause", [&] { Key(Key::Escape, true), Key(Key::Escape, false); }, [&] { Tap("Pause/Window/Resume"); }},
      {"Help", [&] { Tap("Controls/Top Buttons/Help"); }, [&] { Key(Key::Escape, true), Key(Key::Escape, false); }},
      {"Control Settings", [&] { Tap("Controls/Top Buttons/Settings"); },
       [&] { Key(Key::Escape, true), Key(Key::Escape, false); }},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.panel);
    p.open();
    w.Frames(1);
    ASSERT_TRUE(Ui(p.panel)->activeInHierarchy());
    EXPECT_TRUE(drawnAbove(Root("InGame_UI"), freeUi)) << "the free-mode HUD draws over the panel";
    for (GameObject* button : {close, answer}) {
      EXPECT_NE(events.ButtonAt(w.world(), PixelOf(button)), button->GetComponent<engine::Button>())
          << button->name << " takes a press through the panel";
    }
    for (engine::Key key : {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Up, Key::Up, Key::Up, Key::Right,
                    Key::Right, Key::Right, Key::Down, Key::Down, Key::Down, Key::Left, Key::Left, Key::Left}) {
      Key(key, true);
      Key(key, false);
      EXPECT_FALSE(inFreeUi(events.focus().focused())) << "the focus reached " << events.focus().focused()->name();
    }
    p.shut();
    w.Frames(1);
    ASSERT_FALSE(Ui(p.panel)->activeInHierarchy());
    EXPECT_FLOAT_EQ(w->time().timeScale, 1);
    EXPECT_TRUE(drawnAbove(freeUi, Root("InGame_UI"))) << "the free-mode HUD stays under the drive";
    EXPECT_EQ(events.ButtonAt(w.world(), PixelOf(close)), close->GetComponent<engine::Button>());
  }
  EXPECT_EQ(Complaints(), "");
}

// A limousine let go comes to rest and stays there: driven off for a second and a half
// and left with no input, it stops within a quarter of a minute, and then moves no
// more than a few centimetres in half a minute, at the headless frame time and at a slow
// window's. The first limousine and the heaviest, which rolled on longest.
class LeftStanding : public FreeMode, public ::testing::WithParamInterface<int> {};

TEST_P(LeftStanding, TheCarComesToRestAndStaysThere) {
  vehicle = GetParam();
  Load();
  engine::Rigidbody* body = Player()->gameObject().GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  Key(Key::W, true);
  w.Seconds(1.5f);
  Key(Key::W, false);
  ASSERT_GT(body->velocity.Length(), 8.0f) << "the car never got going";
  w.Seconds(15);
  ASSERT_LT(body->velocity.Length(), 0.01f) << "the car let go still rolls";
  for (const float frame : {1.0f / 60, 1.0f / 24}) {
    const engine::Vec3 stopped = Player()->transform().position();
    w.Frames(static_cast<int>(15 / frame), frame);
    EXPECT_LT((Player()->transform().position() - stopped).Length(), 0.03f) << "crept at frames of " << frame << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Cars, LeftStanding, ::testing::Values(0, 4), [](const ::testing::TestParamInfo<int>& p) {
  return citygen::Limousines()[static_cast<std::size_t>(p.param)].name;
});

// Back on a free-mode panel presses its way out and goes no further: the pause never
// opens beneath the panel. The offer a red marker makes drives on, a ride offer is
// declined, the cash-short notice closes over the refill pop-up, and then the pop-up.
TEST_F(FreeMode, BackClosesTheFreeModePanelsWithoutPausing) {
  Load();
  auto back = [&] {
    w.Frames(15);
    Key(Key::Escape, true);
    Key(Key::Escape, false);
  };
  GameObject* green = nullptr;
  GameObject* red = nullptr;
  for (GameObject* lit : w->FindGameObjectsWithTag("FreeModeTask")) {
    (lit->GetComponent<limo::levelLimoSimulator_FreeMode>()->miniMumCarNumber <= vehicle ? green : red) = lit;
  }
  ASSERT_TRUE(green != nullptr && red != nullptr);
  for (GameObject* marker : {red, green}) {
    SCOPED_TRACE(marker == red ? "red marker" : "green marker");
    PutCarAt(marker->transform().position());
    ASSERT_TRUE(FreeUi("Offer")->activeSelf());
    back();
    EXPECT_FALSE(FreeUi("Offer")->activeSelf());
    EXPECT_FALSE(Ui("Pause")->activeSelf()) << "the pause opened beneath the offer";
    EXPECT_FLOAT_EQ(w->time().timeScale, 1);
    EXPECT_TRUE(cockpit->carScript->canControl);
  }
  EXPECT_EQ(w->FindObjectOfType<limo::LevelManager>()->currlevel.get(), nullptr) << "back accepted the ride";

  w.store().SetInt("TotalCash", 0);
  Tank()->remainingFuel = Tank()->maxFeul / 2;
  PutCarAt(Root("City")->Find("Fuel Pumps/Fuel Pump 0")->transform().position());
  ASSERT_TRUE(FreeUi("Refill PopUp")->activeSelf());
  Tap(FreeUi("Refill PopUp/Window/Buy"));
  const engine::Ref<GameObject> notice(FreeUi("Refill PopUp")->GetComponent<limo::RefillPopUp>()->notice());
  ASSERT_TRUE(notice && notice->activeInHierarchy());
  back();
  EXPECT_FALSE(notice && notice->activeInHierarchy()) << "back left the cash-short notice up";
  EXPECT_TRUE(FreeUi("Refill PopUp")->activeSelf()) << "one back closed the notice and the pop-up";
  back();
  EXPECT_FALSE(FreeUi("Refill PopUp")->activeSelf());
  EXPECT_FALSE(Ui("Pause")->activeSelf()) << "the pause opened beneath the refill pop-up";
  EXPECT_TRUE(cockpit->carScript->canControl);
  EXPECT_EQ(Complaints(), "");
}

// A red marker (the first limousine has them) says a better vehicle is needed, and
// lets the car drive on. A lit green marker: the car stops and the offer names the
// reward; accepting starts that marker's ride with its clock, and the markers and the
// fuel gauge make way.
TEST_F(FreeMode, AcceptingAMarkersOfferStartsItsRide) {
  Load();
  w.Seconds(0.7f);  // the card about free mode slides in
  GameObject* green = nullptr;
  GameObject* red = nullptr;
  for (GameObject* lit : w->FindGameObjectsWithTag("FreeModeTask")) {
    (lit->GetComponent<limo::levelLimoSimulator_FreeMode>()->miniMumCarNumber <= vehicle ? green : red) = lit;
  }
  ASSERT_NE(green, nullptr) << "no green marker lit";
  ASSERT_NE(red, nullptr) << "no red marker lit for the first limousine";
  PutCarAt(red->transform().position());
  ASSERT_TRUE(FreeUi("Offer")->activeSelf()) << "the red marker opened no offer";
  EXPECT_TRUE(FreeUi("Offer/Window/Upgrade")->activeSelf());
  EXPECT_FALSE(FreeUi("Offer/Window/Pick Passenger")->activeSelf());
  Tap(FreeUi("Offer/Window/Upgrade/OK"));
  EXPECT_FALSE(FreeUi("Offer")->activeSelf());
  EXPECT_FALSE(red->activeSelf()) << "the declined marker stays in the way";
  EXPECT_TRUE(cockpit->carScript->canControl);

  GameObject* marker = green;
  const auto* ride = marker->GetComponent<limo::levelLimoSimulator_FreeMode>();
  PutCarAt(marker->transform().position());
  ASSERT_TRUE(FreeUi("Offer")->activeSelf()) << "the marker opened no offer";
  EXPECT_TRUE(FreeUi("Offer/Window/Pick Passenger")->activeSelf());
  const std::string price = FreeUi("Offer/Window/Pick Passenger/Price")->GetComponent<engine::Text>()->text;
  EXPECT_EQ(price.rfind("For ", 0), 0u) << price;
  EXPECT_FALSE(FreeUi("Fuel")->activeSelf());
  // The card about markers and calls is out until the ride starts, then slides away:
  // the ride's arrow and clock guide from there.
  const engine::Rect screen = Root("FreeMode_UI")->GetComponent<engine::RectTransform>()->canvasRect();
  auto* card = FreeUi("Free Task Panel")->GetComponent<engine::RectTransform>();
  EXPECT_GT(card->canvasRect().min.x, screen.min.x);
  Tap(FreeUi("Offer/Window/Pick Passenger/Accept"));
  w.Seconds(0.7f);
  EXPECT_LT(card->canvasRect().max.x, screen.min.x) << "the card about markers and calls stays over the ride";

  auto* setup = w->FindObjectOfType<limo::LevelManager>();
  ASSERT_NE(setup->currlevel.get(), nullptr);
  EXPECT_EQ(&setup->currlevel->gameObject(), ride->Level.get());
  EXPECT_FALSE(FreeUi("Offer")->activeSelf());
  EXPECT_FALSE(Root("Career_Levels")->Find("Free_Rides/Markers")->activeInHierarchy());
  EXPECT_TRUE(Ui("Timer")->activeSelf());
  EXPECT_FALSE(Burning());
  EXPECT_TRUE(cockpit->carScript->canControl);
}

// In free mode the map's records are every ride marker and every pump; a lit marker
// near the car is drawn in its own colour, and the map keeps north up when the saved
// setting asks for it, turning with the car again soon after the setting is changed.
TEST_F(FreeMode, TheMiniMapShowsTheLitMarkersInTheirColours) {
  w.store().SetInt(limo::keys::kMiniMapNorthUp, 1);
  Load();
  auto* map = Root("Mini_Map")->GetComponentInChildren<limo::MiniMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->northUp);
  std::size_t markers = 0;
  for (const auto& group : limo::FreeModeLevelActivation::instance->freeModeLevel) markers += group.levels.size();
  EXPECT_EQ(map->mapObjects().size(), markers + 4);
  EXPECT_TRUE(map->route().empty()) << "a route while no ride is under way";

  GameObject* marker = w->FindWithTag("FreeModeTask");
  ASSERT_NE(marker, nullptr);
  PutCarAt(marker->transform().position() - marker->transform().forward() * 40.0f);
  w.Seconds(0.3f);
  const engine::Color colour = marker->child(0)->GetComponent<engine::Image>()->color;
  int drawn = 0;
  for (engine::Image* icon : map->gameObject().GetComponentsInChildren<engine::Image>()) {
    drawn += icon->gameObject().name == "Icon" && icon->isActiveAndEnabled() && icon->color == colour;
  }
  EXPECT_GE(drawn, 1) << "the marker 40 m away is not on the map";

  limo::MiniMap::SaveNorthUp(false);
  w.Seconds(limo::MiniMap::kSettingSeconds + 0.1f);
  EXPECT_FALSE(map->northUp) << "the map did not follow the changed setting";
}

// The call's box stands over the pause, and its Q reaches it there: answered while the
// game is stopped, it opened the ride offer over the pause menu. The call waits instead,
// and the same Q answers it once the game goes on.
TEST_F(FreeMode, ACallIsNotAnsweredUnderThePause) {
  Load();
  w.Seconds(1);
  limo::FreeModeLevelActivation::instance->Call();
  w.Frames(2);
  ASSERT_TRUE(FreeUi("Call")->activeSelf());
  w->FindObjectOfType<limo::UIManager>()->GamePause();
  w.Frames(2);
  Key(Key::Q, true);
  Key(Key::Q, false);
  EXPECT_FALSE(FreeUi("Offer")->activeSelf()) << "the offer opened over the pause";
  EXPECT_TRUE(FreeUi("Call")->activeSelf());
  EXPECT_TRUE(Ui("Pause")->activeSelf());
  Tap(Ui("Pause/Window/Resume"));
  ASSERT_FLOAT_EQ(w->time().timeScale, 1);
  Key(Key::Q, true);
  Key(Key::Q, false);
  EXPECT_TRUE(FreeUi("Offer")->activeSelf()) << "Q no longer answers the call";
  EXPECT_FALSE(FreeUi("Call")->activeSelf());
}

class FreeModeVehicle : public FreeMode, public ::testing::WithParamInterface<int> {};

// Free mode in each limousine: the cockpit drives the chosen one, the lit markers of the
// groups up to its index are green and those above red (none for the best), and the
// autopilot roams the town in it.
TEST_P(FreeModeVehicle, LightsItsMarkerGroupsAndRoams) {
  vehicle = GetParam();
  Load();
  EXPECT_EQ(cockpit->carScript->gameObject().name, citygen::Limousines()[static_cast<std::size_t>(vehicle)].name);
  const bool best = vehicle + 1 == static_cast<int>(citygen::Limousines().size());
  int green = 0, red = 0;
  for (GameObject* lit : w->FindGameObjectsWithTag("FreeModeTask")) {
    const bool open = lit->GetComponent<limo::levelLimoSimulator_FreeMode>()->miniMumCarNumber <= vehicle;
    const auto* sparkle = lit->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(sparkle, nullptr) << lit->name;
    EXPECT_EQ(sparkle->startColor, open ? engine::Color::Green() : engine::Color::Red()) << lit->name;
    (open ? green : red) += 1;
  }
  EXPECT_GT(green, 0);
  EXPECT_EQ(red == 0, best) << red << " red markers";

  const engine::Vec3 start = Player()->transform().position();
  Player()->gameObject().AddComponent<limo::Autopilot>();
  w.Seconds(12);
  const engine::Vec3 now = Player()->transform().position();
  EXPECT_GT(std::hypot(now.x - start.x, now.z - start.z), 40.0f) << "the autopilot hardly moved the car";
  EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLimousine, FreeModeVehicle,
                         ::testing::Range(0, static_cast<int>(citygen::Limousines().size())),
                         [](const ::testing::TestParamInfo<int>& p) {
                           return citygen::Limousines()[static_cast<std::size_t>(p.param)].name;
                         });

// A ride call comes in 10 to 14 seconds after the start; answering it opens an offer.
TEST_F(FreeMode, AnsweringACallOpensAnOffer) {
  Load();
  w.Seconds(9.5f);
  EXPECT_FALSE(FreeUi("Call")->activeSelf());
  w.Seconds(5.0f);
  ASSERT_TRUE(FreeUi("Call")->activeSelf());
  Tap(FreeUi("Call/Answer"));
  EXPECT_FALSE(FreeUi("Call")->activeSelf());
  EXPECT_TRUE(FreeUi("Offer")->activeSelf());
  EXPECT_FALSE(cockpit->carScript->canControl);
  Tap(FreeUi("Offer/Window/Pick Passenger/Decline"));
  EXPECT_FALSE(FreeUi("Offer")->activeSelf());
  EXPECT_TRUE(Burning());
}

TEST_F(GameplayScene, HelpStopsTheGameUntilItIsClosed) {
  Load();
  Tap("Controls/Top Buttons/Help");
  EXPECT_TRUE(Ui("Help")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  Tap("Help/Window/Close");
  EXPECT_FALSE(Ui("Help")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
}

// 3, 2, 1, GO!: the clock and the car wait for it; W held through the count drives off
// at GO.
TEST_F(GameplayScene, ALevelStartsWithACountInBeforeTheClock) {
  Load(/*firstGameplay=*/false, /*countIn=*/true);
  const auto* count = Ui("Count In")->GetComponent<engine::Text>();
  const auto* clock = Ui("Timer/Label")->GetComponent<engine::Text>();
  const std::string limit = clock->text;
  ASSERT_TRUE(Ui("Count In")->activeInHierarchy());
  EXPECT_EQ(count->text, "3");
  engine::Input::Of(w.world()).Feed(engine::InputEvent::KeyDown(Key::W));
  const engine::Vec3 start = cockpit->target->transform().position();
  std::vector<std::string> shown{count->text};
  for (int frame = 0; frame < 60 * 4 && count->text != "GO!"; ++frame) {
    w.Frames(1);
    if (count->text != shown.back()) shown.push_back(count->text);
    ASSERT_EQ(clock->text, limit) << "the clock ran during the count";
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
  EXPECT_LT((cockpit->target->transform().position() - start).Length(), 0.5f) << "the car left before GO";
  w.Seconds(1.05f);
  EXPECT_FLOAT_EQ(cockpit->carScript->gasInput, 1) << "W held through the count does not drive";
  EXPECT_NE(clock->text, limit);
  EXPECT_FALSE(Ui("Count In")->activeInHierarchy());
}

TEST_F(GameplayScene, TheTimerLabelCountsDownTheLevelsTimeAndHoldsWhilePaused) {
  Load();
  ASSERT_TRUE(limo::TimeManage::instance);
  const auto* label = Ui("Timer/Label")->GetComponent<engine::Text>();
  const int limit = static_cast<int>(limo::TimeManage::instance->totalTime);
  ASSERT_GT(limit, 10);
  EXPECT_TRUE(Ui("Timer")->activeInHierarchy());
  w.Seconds(3.05f);
  EXPECT_EQ(label->text, std::to_string(limit - 3));
  Tap("Controls/Top Buttons/Pause");
  w.Seconds(2);
  EXPECT_EQ(label->text, std::to_string(limit - 3));
}

// The steering panel of the drive holds the game while it is open, and the choice swaps
// the steering buttons for tilt and back.
TEST_F(GameplayScene, TheSteeringChoiceSwapsTheSteeringButtonsForTilt) {
  Load();
  GameObject* left = Ui("Controls/Steer Left");
  GameObject* right = Ui("Controls/Steer Right");
  GameObject* brake = Ui("Controls/Brake");
  ASSERT_TRUE(left->activeSelf());
  const float buttonsX = brake->transform().localPosition().x;

  // The panel holds the game, clock and all, while it is open.
  const auto* clock = Ui("Timer/Label")->GetComponent<engine::Text>();
  Tap("Controls/Top Buttons/Settings");
  ASSERT_TRUE(Ui("Control Settings")->activeSelf());
  EXPECT_TRUE(Ui("Control Settings/Window/Buttons/In Use")->activeSelf()) << "the steering in use is not marked";
  EXPECT_FALSE(Ui("Control Settings/Window/Tilt/In Use")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  const std::string shown = clock->text;
  w.Seconds(2);
  EXPECT_EQ(clock->text, shown) << "the clock ran under the panel";
  Tap("Control Settings/Window/Tilt");
  EXPECT_FALSE(Ui("Control Settings")->activeSelf());
  w.Frames(1);
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
  EXPECT_FALSE(Ui("Pause")->activeSelf());
  EXPECT_EQ(limo::Constants::GetVehicleControl(), "tilt");
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  EXPECT_FLOAT_EQ(brake->transform().localPosition().x, limo::VehicleCamera::kBackButtonXTilt);
  // The brake stands where the player can reach it: on the screen, and pressable.
  FingerDown("Controls/Brake");
  EXPECT_FLOAT_EQ(cockpit->carScript->brakeInput, -1);
  FingerUp("Controls/Brake");

  // Opened again, the panel marks tilt as the steering in use, and the focus is on it.
  Tap("Controls/Top Buttons/Settings");
  EXPECT_TRUE(Ui("Control Settings/Window/Tilt/In Use")->activeSelf());
  EXPECT_FALSE(Ui("Control Settings/Window/Buttons/In Use")->activeSelf());
  w.Frames(engine::FocusNavigator::kLookInterval + 1);
  const engine::Button* focused = engine::EventSystem::Of(w.world()).focus().focused();
  EXPECT_TRUE(focused != nullptr && &focused->gameObject() == Ui("Control Settings/Window/Tilt"))
      << "the focus is not on the steering in use";
  Tap("Control Settings/Window/Buttons");
  EXPECT_EQ(limo::Constants::GetVehicleControl(), "buttons");
  EXPECT_TRUE(left->activeSelf());
  EXPECT_TRUE(right->activeSelf());
  EXPECT_FLOAT_EQ(brake->transform().localPosition().x, buttonsX);
}

// With tilt steering the steer buttons are hidden, yet the arrows and Enter still drive
// and the menu focus stays away; the pause takes the focus the next frame, so a
// controller's Start resumes and pauses again straight away.
TEST_F(GameplayScene, WithTiltSteeringTheFocusStandsAsideAndComesBackOnThePause) {
  engine::Prefs::SetString(limo::keys::kVehicleControl, "tilt");
  Load();
  ASSERT_FALSE(Ui("Controls/Steer Left")->activeSelf());
  const engine::FocusNavigator& focus = engine::EventSystem::Of(w.world()).focus();
  engine::Input& input = engine::Input::Of(w.world());
  auto start = [&] {
    input.Feed(engine::InputEvent::ControllerButtonDown(engine::ControllerButton::Start));
    w.Frames(1);
    input.Feed(engine::InputEvent::ControllerButtonUp(engine::ControllerButton::Start));
    w.Frames(1);
  };
  Key(Key::Left, true);
  w.Frames(15);
  EXPECT_EQ(focus.focused(), nullptr);
  Key(Key::Enter, true);
  Key(Key::Enter, false);
  Key(Key::Left, false);
  EXPECT_EQ(focus.focused(), nullptr);
  EXPECT_FALSE(Ui("Pause")->activeSelf()) << "Enter pressed a button";
  EXPECT_FALSE(Ui("Help")->activeSelf()) << "Enter pressed a button";
  EXPECT_FALSE(Ui("Control Settings")->activeSelf()) << "Enter pressed a button";

  start();
  ASSERT_TRUE(Ui("Pause")->activeSelf());
  ASSERT_NE(focus.focused(), nullptr);
  EXPECT_EQ(&focus.focused()->gameObject(), Ui("Pause/Window/Resume"));
  start();
  EXPECT_FALSE(Ui("Pause")->activeSelf());
  EXPECT_FLOAT_EQ(w->time().timeScale, 1);
  start();
  EXPECT_TRUE(Ui("Pause")->activeSelf());
  EXPECT_EQ(Complaints(), "");
}

// On the very first gameplay a copy of the steering choice opens by itself; its buttons
// act on the copy, which closes when a choice is made.
TEST_F(GameplayScene, TheFirstGameplayAsksHowToSteerOnce) {
  Load(/*firstGameplay=*/true);
  GameObject* ui = Root("InGame_UI");
  GameObject* copy = nullptr;
  for (std::size_t i = 0; i < ui->childCount(); ++i) {
    GameObject* child = ui->child(i);
    if (child->name == "Control Settings" && child->activeSelf()) copy = child;
  }
  ASSERT_NE(copy, nullptr) << "no steering choice on the first gameplay";
  EXPECT_FALSE(Ui("Control Settings")->activeSelf()) << "the scene's own panel stays hidden";

  // The game waits for the answer: no clock running down under the choice, no car
  // rolling away.
  auto* clock = Ui("Timer/Label")->GetComponent<engine::Text>();
  const std::string shownAtStart = clock->text;
  const engine::Vec3 carAt = cockpit->target->transform().position();
  w.Seconds(5);
  EXPECT_FLOAT_EQ(w->time().timeScale, 0);
  EXPECT_EQ(clock->text, shownAtStart);
  EXPECT_EQ(cockpit->target->transform().position(), carAt);

  auto* tilt = copy->Find("Window/Tilt")->GetComponent<engine::RectTransform>();
  const engine::Vec2 at = tilt->canvas()->CanvasToScreen(tilt->canvasRect().center());
  engine::EventSystem::Of(w.world()).PointerDown(w.world(), 0, at);
  engine::EventSystem::Of(w.world()).PointerUp(w.world(), 0, at);
  w.Frames(1);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(limo::Constants::GetVehicleControl(), "tilt");
  EXPECT_EQ(engine::Prefs::GetInt("ControlsPopUpOnceShow", 0), 1);
  w.Frames(1);
  EXPECT_FLOAT_EQ(w->time().timeScale, 1) << "the game goes on once answered";
  w.Seconds(4.1f);
  EXPECT_NE(clock->text, shownAtStart) << "the clock runs after the count-in";
}

using limo::testing::Read;

TEST(InterfaceImages, TheCommittedIconsAreWhatTheGeneratorDraws) {
  for (const imagegen::Icon& icon : imagegen::DrawIcons()) {
    const fs::path file = kContent / "images" / (icon.name + ".png");
    ASSERT_TRUE(fs::exists(file)) << file << " is drawn but not committed: run limo_imagegen";
    const std::vector<std::uint8_t> png = imagegen::EncodePng(icon);
    EXPECT_EQ(Read(file), std::string(png.begin(), png.end()))
        << file << " differs from what the generator draws: run limo_imagegen and commit the result";
    const fs::path settings = kContent / "images" / (icon.name + ".json");
    EXPECT_EQ(fs::exists(settings) ? Read(settings) : "", imagegen::SettingsText(icon))
        << settings << " is not what the generator writes: run limo_imagegen and commit the result";
  }
}

}  // namespace
