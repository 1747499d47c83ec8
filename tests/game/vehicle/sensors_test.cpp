// The parts that react to a vehicle's state: the arcade car's levelling, doors and hit
// effects, a wing that eases up and down, and the speedometer needle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/ui/animator.h"
#include "game/audio/sound_controller_super.h"
#include "game/vehicle/car.h"
#include "game/vehicle/car_ray_control.h"
#include "game/vehicle/speedo_meter.h"
#include "game/vehicle/wing_control.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

/// Degrees between `q` and no rotation.
float AngleFromRest(Quat q) { return 2.0f * std::acos(std::fmin(1.0f, std::fabs(q.w))) * engine::kRadToDeg; }

/// An angle in degrees as −180 … 180.
float Signed(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

// A silent clip of 4410 samples. Only its name matters, since Heard() reports plays by name.
std::shared_ptr<engine::AudioClip> SensorClip(const std::string& name) {
  auto clip = std::make_shared<engine::AudioClip>(1, std::vector<std::int16_t>(4410, 0));
  clip->name = name;
  return clip;
}

/// An arcade car over a 100 m square of ground whose top is at y = 0: a kinematic body
/// without gravity (placed by the test), its door animator, its Car with a front wheel
/// the test sets down or lifts by hand, a spark template and the scene's effect player.
class ArcadeCar : public ::testing::Test {
 protected:
  ArcadeCar() {
    GameObject* ground = w->CreateObject("Ground");
    // The box is 1 m high and centred half a metre down, which puts its top at y = 0; the car's
    // height above ground is then simply its y.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {100, 1, 100};

    GameObject* effects = w->CreateObject("Effects");
    auto* channel = effects->AddComponent<engine::AudioSource>();
    channel->playOnAwake = false;
    auto* player = effects->AddComponent<SoundControllerSuper>();
    // One source fills both channel slots, so the effects share it. In the next two lines the
    // clips and their names are parallel lists: entry i of one belongs to entry i of the other.
    player->audioSources = {channel, channel};
    player->Clips = {SensorClip("start"), SensorClip("carHit")};
    player->ClipsName = {"start", "carHit"};

    // The template is owned by the fixture and is not one of the world's roots, so Sparks() finds
    // only the copies made from it.
    sparks = GameObject::Create("Sparks");
    frontWheel = w->CreateObject("Front Wheel")->AddComponent<engine::WheelCollider>();

    car = w->CreateObject("Arcade");
    // The car stays inactive until its components and references are in place, so none of them
    // starts with half of its setup missing.
    car->SetActive(false);
    car->transform().SetPosition({0, 10, 0});
    body = car->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    doors = car->AddComponent<engine::Animator>();
    doors->parameters = {{"doorState", false}};
    car->AddComponent<Car>()->wheelColliders = {frontWheel};
    control = car->AddComponent<CarRayControl>();
    control->Playeranimator = doors;
    control->hitParticleTemplate = sparks.get();
    car->SetActive(true);
  }

  /// Names of the clips heard so far, in order.
  std::vector<std::string> Heard() {
    // The backend's list is not cleared between checks, so each comparison covers the whole test
    // and begins with "start".
    std::vector<std::string> out;
    for (const engine::PlayRequest& r : engine::Audio::Of(w.world()).silent()->oneShots()) out.push_back(r.clip);
    return out;
  }
  /// Where the spark copies stand.
  std::vector<Vec3> Sparks() {
    std::vector<Vec3> out;
    // Copies are recognised by the template's name. A renamed template would make every spark
    // count zero.
    for (const auto& root : w.world().roots()) {
      if (root->name == "Sparks" && root->activeInHierarchy()) out.push_back(root->transform().position());
    }
    return out;
  }
  /// A collision with a new wall named `name`, touching at two points.
  void HitWall(const std::string& name) {
    GameObject* wall = w->CreateObject(name);
    // The wall stands well away from the car, so the physics step adds no collision of its own;
    // the only hit is the one handed to the handler below.
    wall->transform().SetPosition({30, 0, 30});
    engine::Collision hit;
    hit.collider = wall->AddComponent<engine::BoxCollider>();
    hit.contacts = {{{1, 0.5f, 2}, {0, 0, -1}, 0}, {{-1, 0.5f, 2}, {0, 0, -1}, 0}};
    control->OnCollisionEnter(hit);
  }

  testing::TestWorld w;
  std::unique_ptr<GameObject> sparks;
  engine::WheelCollider* frontWheel;
  GameObject* car;
  engine::Rigidbody* body;
  engine::Animator* doors;
  CarRayControl* control;
};

TEST_F(ArcadeCar, PlaysItsStartSoundBeforeTheFirstFrame) {
  w.Frames(1);
  EXPECT_EQ(Heard(), std::vector<std::string>{"start"});
  EXPECT_EQ(control->rigidbody.get(), body);
  EXPECT_EQ(control->carControl.get(), car->GetComponent<Car>());
}

TEST_F(ArcadeCar, DoorsOpenInTheAirAndCloseOneAndAHalfSecondsAfterLanding) {
  w.Frames(1);
  EXPECT_TRUE(control->carInAir) << "10 m up: no ground within 5 m";
  EXPECT_TRUE(doors->GetBool("doorState"));

  // 4.5 m is within the 5 m reach of the ground check, so this counts as landed although the car
  // still hangs above the ground.
  car->transform().SetPosition({0, 4.5f, 0});
  w.Frames(1);
  EXPECT_FALSE(control->carInAir);
  EXPECT_TRUE(doors->GetBool("doorState")) << "just landed";
  // With the landing frame this makes 89 frames, 89 / 60 = 1.48 s. The two frames after it bring
  // 91, or 1.51 s, so the check brackets the 1.5 s delay within two frames.
  w.Frames(88);
  EXPECT_TRUE(doors->GetBool("doorState")) << "1.48 s after the landing";
  w.Frames(2);
  EXPECT_FALSE(doors->GetBool("doorState")) << "1.51 s after the landing";

  // A jump shorter than a frame opens them again at once.
  car->transform().SetPosition({0, 6, 0});
  w.Frames(1);
  EXPECT_TRUE(doors->GetBool("doorState"));
}

TEST_F(ArcadeCar, IsPulledTowardLevelKeepingItsHeading) {
  struct Case {
    const char* what;
    float height;
    bool frontWheelDown;
    float rollAfterOneFrame;  // from 40 degrees
  };
  // One frame takes the roll from 40 to 28 degrees on the ground and to 27.6 in the air. The 0.01
  // tolerance keeps these two apart. In the last case the grounded front wheel stops the levelling
  // altogether.
  const Case cases[] = {
      {"on the ground", 1, true, 40 * 0.7f},
      {"in the air", 10, false, 40 * 0.69f},
      {"in the air, front wheel on something", 10, true, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one car, so height, pose and wheel state are all set again each round; the
    // roll left by the previous case would otherwise carry over.
    car->transform().SetPosition({0, c.height, 0});
    car->transform().SetEulerAngles({0, 30, 40});
    frontWheel->isGrounded = c.frontWheelDown;
    w.Frames(1);
    const Vec3 angles = car->transform().eulerAngles();
    // Euler angles may come back as 0 … 360, where a pitch just below zero reads as almost 360;
    // Signed() brings it back next to 0. The heading of 30 is far from that wrap and needs no such
    // step.
    EXPECT_NEAR(Signed(angles.z), c.rollAfterOneFrame, 0.01f);
    EXPECT_NEAR(Signed(angles.x), 0.0f, 0.01f);
    EXPECT_NEAR(angles.y, 30.0f, 0.01f);
  }
}

TEST_F(ArcadeCar, HitsAreHeardAtMostTwiceASecondWithSparksAtTheContacts) {
  // The first hit comes a full second into the run, well clear of the half-second limit between
  // hits.
  w.Seconds(1);
  HitWall("Wall");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start", "carHit"}));
  const std::vector<Vec3> expected = {{1, 0.5f, 2}, {-1, 0.5f, 2}};
  EXPECT_EQ(Sparks(), expected);
  for (const auto& root : w.world().roots()) {
    if (root->name == "Sparks") {
      // The copies stay unrotated: they take their position from the contact but do not turn to
      // its normal.
      EXPECT_TRUE(root->transform().rotation() == Quat::Identity());
    }
  }

  w.Frames(18);  // 0.3 s
  HitWall("Wall");
  EXPECT_EQ(Heard().size(), 2u) << "too soon after the last";
  EXPECT_EQ(Sparks().size(), 2u);

  // The ignored hit must not restart the wait. If it did, only 0.3 s would have passed here and
  // this hit would be silent too.
  w.Frames(18);  // 0.6 s after the first
  HitWall("LevelFinish");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start", "carHit", "carHit"}));
  // These two are still the first hit's sparks, now 0.6 s old.
  EXPECT_EQ(Sparks().size(), 2u) << "the finish line makes no sparks";

  // Brings the first shower to 0.6 + 1.5 = 2.1 s, just past its life.
  w.Seconds(1.5f);
  EXPECT_TRUE(Sparks().empty()) << "each shower lasts 2 s";
}

TEST_F(ArcadeCar, WithoutItsPartsItStillReactsToWhatIsThere) {
  // The parts go before the first frame, so the control also starts without them. The reference to
  // the template is cleared before the template itself is destroyed.
  control->Playeranimator = nullptr;
  control->hitParticleTemplate = nullptr;
  sparks.reset();
  car->GetComponent<Car>()->wheelColliders.clear();
  w.Seconds(1);
  EXPECT_TRUE(control->carInAir);
  HitWall("Wall");
  EXPECT_EQ(Heard(), (std::vector<std::string>{"start", "carHit"}));
  EXPECT_TRUE(Sparks().empty());
}

TEST(WingControl, EasesAThirtiethOfTheRemainingWayEachFrameAtSixtyFramesPerSecond) {
  testing::TestWorld w;
  GameObject* hinge = w->CreateObject("Body");
  // The parent is turned by 45 degrees, but the checks read the local rotation, so the wing has to
  // move relative to its hinge and not to the world.
  hinge->transform().SetEulerAngles({0, 45, 0});
  GameObject* flap = w->CreateObject("Wing", hinge);
  auto* wing = flap->AddComponent<wingControl>();
  wing->targetRotationAngle = {60, 0, 0};
  wing->liftWings = true;
  w.Frames(1);
  EXPECT_NEAR(AngleFromRest(flap->transform().localRotation()), 2.0f, 1e-3f);
  w.Frames(1);
  // The first frame covers 60 / 30 = 2 degrees and leaves 58; the second covers 58 / 30 = 1.93,
  // for 3.93 in total. The steps shrink, so the wing slows as it nears its target.
  EXPECT_NEAR(AngleFromRest(flap->transform().localRotation()), 2.0f + 58.0f / 30.0f, 1e-3f);
  // Each frame leaves 29/30 of the way, so after some 300 frames about 0.002 of the 60 degrees
  // remain, inside the tolerance.
  w.Seconds(5);
  EXPECT_NEAR(flap->transform().localEulerAngles().x, 60.0f, 0.01f);

  wing->liftWings = false;
  w.Frames(1);
  // Going down follows the same rule from the other end: a thirtieth of 60 is 2, which leaves 58.
  EXPECT_NEAR(AngleFromRest(flap->transform().localRotation()), 58.0f, 0.01f);
  w.Seconds(5);
  EXPECT_NEAR(AngleFromRest(flap->transform().localRotation()), 0.0f, 0.01f);
}

TEST(WingControl, HoldsStillWhileTheGameIsPaused) {
  testing::TestWorld w;
  auto* wing = w->CreateObject("Wing")->AddComponent<wingControl>();
  wing->targetRotationAngle = {0, 0, 30};
  wing->liftWings = true;
  // Frames still run at time scale 0, but no game time passes. Easing by frame count instead would
  // have turned the wing about 19 of its 30 degrees by the end.
  w->time().timeScale = 0;
  w.Frames(30);
  EXPECT_TRUE(wing->transform().localRotation() == Quat::Identity());
}

/// A body coasting without gravity, facing +X, and a needle on a tilted dashboard.
struct Speedometer {
  Speedometer() {
    GameObject* car = w->CreateObject("Car");
    car->transform().SetEulerAngles({0, 90, 0});
    body = car->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    GameObject* dashboard = w->CreateObject("Dashboard");
    // Needle() reads the world angle, so this tilt shows whether the meter sets the world turn: a
    // local turn would come out 30 degrees off.
    dashboard->transform().SetEulerAngles({0, 0, 30});
    needle = w->CreateObject("Needle", dashboard);
    meter = w->CreateObject("Speedometer")->AddComponent<SpeedoMeter>();
    meter->needle = needle;
    meter->carRigidBody = body;
    // The needle turns by minus this factor times the speed, so a speed of 30 shows as −60
    // degrees.
    meter->speedMutlipler = 2;
  }
  /// The needle's world turn about z, degrees, −180 … 180.
  float Needle() const { return Signed(needle->transform().eulerAngles().z); }

  testing::TestWorld w;
  engine::Rigidbody* body;
  GameObject* needle;
  SpeedoMeter* meter;
};

TEST(SpeedoMeter, ShowsTheForwardSpeedFromZeroToTheTopOfTheScale) {
  struct Case {
    const char* what;
    Vec3 velocity;
    float shown;
  };
  // The car faces +X, so only the x part of each velocity counts. The second case has a length of
  // about 21.4 but must show 20, and the last is held at 0 instead of showing −5.
  const Case cases[] = {
      {"forward", {30, 0, 0}, 30},
      {"forward and sideways", {20, -3, 7}, 20},
      {"sideways only", {0, 0, 25}, 0},
      {"backwards", {-5, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, so no reading is left over from the one before.
    Speedometer s;
    s.body->velocity = c.velocity;
    s.w.Frames(3);
    EXPECT_NEAR(s.meter->carGoingspeed, c.shown, 1e-3f);
    EXPECT_NEAR(s.Needle(), -2 * c.shown, 1e-2f);
  }
}

TEST(SpeedoMeter, TremblesBetweenSixtyTwoAndSixtyThreeAtTheTop) {
  Speedometer s;
  s.body->velocity = {80, 0, 0};
  std::set<int> shown;
  for (int frame = 0; frame < 60; ++frame) {
    s.w.Frames(1);
    // The reading is rounded to whole numbers and collected over 60 frames. Comparing the sets
    // then requires that both 62 and 63 turn up and that nothing else does, such as the real speed
    // of 80.
    shown.insert(static_cast<int>(std::lround(s.meter->carGoingspeed)));
    EXPECT_NEAR(s.Needle(), -2 * s.meter->carGoingspeed, 1e-2f);
  }
  EXPECT_EQ(shown, (std::set<int>{62, 63}));
}

}  // namespace
}  // namespace limo
