// Keyboard driving in the real gameplay scene: a player holds W and D on the steering
// buttons' keys, as on a desktop, and the car does what the player meant.
//
// The drives use the quiet north-west of the city, far from level 1's route and
// traffic: column 1's north-bound lane (x = -141.5) up to junction J 1 5 (z = 144),
// then right into the east-bound lane of row 5, which runs from the centre line at
// z = 144 to the kerb at z = 139.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "engine/scene/scene_manager.h"
#include "game/gameplay/level_manager.h"
#include "game/progress/constants.h"
#include "game/progress/ui_controller.h"
#include "game/vehicle/vehicle_camera.h"
#include "support/test_world.h"
#include "tools/citygen/vehicles.h"
#include "tests/support/content_files.h"

namespace {

namespace fs = std::filesystem;
using engine::Key;
using limo::testing::TestWorld;

using limo::testing::kContent;

constexpr float kLaneX = -141.5f;
/// The junction's south edge, where the north-bound lane meets it, and the east-bound
/// lane of the road beyond: its kerb and centre line.
constexpr float kJunctionSouth = 139.0f;
constexpr float kJunctionEast = -139.0f;
constexpr float kLaneKerbZ = 139.0f;
constexpr float kLaneCentreLineZ = 144.0f;

/// Kilometres per hour of a body's speed.
float Kmh(const engine::Rigidbody& body) { return body.velocity.Length() * 3.6f; }

/// Degrees east of north, −180 … 180.
float Heading(const engine::GameObject& car) {
  float yaw = car.transform().eulerAngles().y;
  return yaw > 180.0f ? yaw - 360.0f : yaw;
}

/// The gameplay scene at career level 1 with limousine `vehicle`, its car standing in
/// the north-bound lane of column 1 at `z`, `x`.
class KeyboardDrive {
 public:
  KeyboardDrive(int vehicle, float x, float z) {
    limo::Constants::gameMode = limo::GameMode::Career;
    limo::UIController::SelectedMissionMode = 1;
    limo::UIController::SelectedLevel = 1;
    engine::Prefs::SetInt("SelectedVehicle", vehicle);
    engine::Prefs::SetInt("ControlsPopUpOnceShow", 1);
    engine::AssetLibrary::Get().SetContentRoot(kContent);
    engine::SceneManager& scenes = engine::SceneManager::Of(w.world());
    scenes.SetContentRoot(kContent);
    std::string error;
    loaded = scenes.LoadSceneNow("GamePlaynew", error);
    EXPECT_TRUE(loaded) << error;
    if (!loaded) return;
    w.Frames(2);
    auto* cockpit = w->FindObjectOfType<limo::VehicleCamera>();
    car = cockpit->target.get();
    body = car->GetComponent<engine::Rigidbody>();
    car->transform().SetPosition({x, 0.6f, z});
    car->transform().SetRotation(engine::Quat::Euler(0, 0, 0));
    // A level starts with its intro count; the car settles on its springs meanwhile.
    w.Seconds(4);
  }
  ~KeyboardDrive() { engine::AssetLibrary::Get().SetContentRoot(previousRoot_); }

  void Key(engine::Key key, bool down) {
    if (held_[static_cast<int>(key)] == down) return;
    held_[static_cast<int>(key)] = down;
    engine::Input::Of(w.world()).Feed(down ? engine::InputEvent::KeyDown(key) : engine::InputEvent::KeyUp(key));
  }
  /// W held below `kmh` − 2 and let go above `kmh` + 2, as a player keeps a speed.
  void HoldSpeed(float kmh) {
    if (Kmh(*body) < kmh - 2.0f) Key(Key::W, true);
    if (Kmh(*body) > kmh + 2.0f) Key(Key::W, false);
  }
  engine::Vec3 Position() const { return car->transform().position(); }

  TestWorld w;
  bool loaded = false;
  engine::GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;

 private:
  fs::path previousRoot_ = engine::AssetLibrary::Get().contentRoot();
  std::vector<bool> held_ = std::vector<bool>(512, false);
};

/// The number of limousines the gameplay scene offers.
int LimousineCount() {
  KeyboardDrive drive(0, kLaneX, 80.0f);
  auto* levels = drive.w->FindObjectOfType<limo::LevelManager>();
  return levels != nullptr ? static_cast<int>(levels->CarsList.size()) : 0;
}

struct Turn {
  /// Metres before the junction at which the car's nose is when D goes down.
  float pressEarly;
};

class RightTurn : public ::testing::TestWithParam<Turn> {};

// From standstill 59 m before the junction: W up to 35 km/h, D as the nose reaches the
// junction, let go once the car points within 10 degrees of the new road. Twelve
// metres into the new road the car is in the right-hand lane (its centre in the
// lane's middle 3 m) and heads along it.
TEST_P(RightTurn, EveryLimousineComesOutInTheRightHandLane) {
  const int limousines = LimousineCount();
  ASSERT_GT(limousines, 0);
  for (int vehicle = 0; vehicle < limousines; ++vehicle) {
    SCOPED_TRACE("limousine " + std::to_string(vehicle));
    KeyboardDrive drive(vehicle, kLaneX, 80.0f);
    ASSERT_TRUE(drive.loaded);
    const float halfLength = static_cast<float>(citygen::Limousines()[static_cast<std::size_t>(vehicle)].length / 2);
    bool steering = false, turned = false;
    float turnKmh = 0;
    int frames = 0;
    while (drive.Position().x < kJunctionEast + 12.0f && frames++ < 60 * 20) {
      drive.HoldSpeed(35);
      const float heading = Heading(*drive.car);
      const float nose = drive.Position().z + halfLength * std::cos(heading * engine::kPi / 180.0f);
      if (!turned && !steering && nose >= kJunctionSouth - GetParam().pressEarly) {
        drive.Key(Key::D, true);
        steering = true;
        turnKmh = Kmh(*drive.body);
      }
      if (steering && heading >= 80.0f) {
        drive.Key(Key::D, false);
        steering = false;
        turned = true;
      }
      drive.w.Frames(1);
    }
    ASSERT_TRUE(turned) << "the car never came round";
    EXPECT_NEAR(turnKmh, 35, 3) << "the turn began at another speed";
    EXPECT_GE(drive.Position().x, kJunctionEast + 12.0f) << "the car stopped short of the new road";
    EXPECT_GT(drive.Position().z, kLaneKerbZ + 1.0f) << "on the kerb side";
    EXPECT_LT(drive.Position().z, kLaneCentreLineZ - 1.0f) << "over the centre line";
    EXPECT_NEAR(Heading(*drive.car), 90, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Keyboard, RightTurn, ::testing::Values(Turn{0.0f}, Turn{1.5f}),
                         [](const ::testing::TestParamInfo<Turn>& p) {
                           return p.param.pressEarly == 0.0f ? std::string("AtTheJunction")
                                                             : std::string("AMetreAndAHalfEarly");
                         });

// Taps of D at 40 km/h on a straight, from the left-hand kerb so that the car has room:
// the heading half a second after the tap grows with the tap, the shortest tap still
// turns the car, and no doubling of the tap more than triples the turn (no step where
// the steering suddenly bites).
TEST(SteeringTaps, TheHeadingChangeGrowsSmoothlyWithTheTap) {
  const int taps[] = {5, 10, 20, 40};
  std::vector<float> turns;
  for (int tap : taps) {
    KeyboardDrive drive(0, kLaneX - 6.1f, 78.0f);
    ASSERT_TRUE(drive.loaded);
    int tappedAt = -1;
    float before = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
      drive.HoldSpeed(40);
      if (tappedAt < 0 && Kmh(*drive.body) > 39.5f) {
        tappedAt = frame;
        before = Heading(*drive.car);
        drive.Key(Key::D, true);
      }
      if (tappedAt >= 0 && frame == tappedAt + tap) drive.Key(Key::D, false);
      if (tappedAt >= 0 && frame == tappedAt + tap + 30) break;
      drive.w.Frames(1);
    }
    ASSERT_GE(tappedAt, 0) << "never reached 40 km/h";
    turns.push_back(Heading(*drive.car) - before);
  }
  EXPECT_GT(turns[0], 2.0f) << "a 5-frame tap hardly turns the car";
  for (std::size_t i = 1; i < turns.size(); ++i) {
    SCOPED_TRACE(std::to_string(taps[i]) + " frames");
    EXPECT_GT(turns[i], turns[i - 1] * 1.5f);
    EXPECT_LT(turns[i], turns[i - 1] * 3.0f);
  }
}

}  // namespace
