// Showcase movers: an object circling a centre at a fixed radius, and a model turned by
// dragging a finger with a slow idle spin.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "game/cameras/cam_rotation.h"
#include "game/cameras/character_rotation.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::InputEvent;
using engine::Quat;
using engine::Vec3;
using testing::TestWorld;
using limo::testing::ExpectNear;

constexpr float kShowcaseFrame = TestWorld::kFrame;

// A centre at (1, 0, 1) and a showcase camera 5 m to its right, facing +Z.
class CamRotationTest : public ::testing::Test {
 protected:
  static constexpr Vec3 kCentre{1, 0, 1};

  CamRotationTest() {
    centre = w->CreateObject("Car on display");
    centre->transform().SetPosition(kCentre);
    camera = w->CreateObject("Showcase Camera");
    camera->transform().SetPosition(kCentre + Vec3{5, 0, 0});
    rig = camera->AddComponent<CamRotation>();
    rig->center = centre;
  }

  float DistanceFromCentre() const {
    return engine::Distance(camera->transform().position(), centre->transform().position());
  }

  TestWorld w;
  engine::GameObject* centre;
  engine::GameObject* camera;
  CamRotation* rig;
};

TEST_F(CamRotationTest, SnapsOntoTheCircleAtStartThenCirclesTurningWithIt) {
  w.Frames(1);
  EXPECT_EQ(rig->cube.get(), centre);
  // Snapped to 2 m along the line towards where it stood, then turned one frame's 80/60 degrees.
  const Quat oneFrame = Quat::AngleAxis(80.0f * kShowcaseFrame, Vec3::Up());
  ExpectNear(camera->transform().position(), kCentre + oneFrame * Vec3{2, 0, 0});

  w.Frames(59);
  // A second of 80 degrees per second about the vertical: place and facing alike.
  const Quat second = Quat::AngleAxis(80.0f, Vec3::Up());
  ExpectNear(camera->transform().position(), kCentre + second * Vec3{2, 0, 0});
  ExpectNear(camera->transform().forward(), second * Vec3::Forward());
  EXPECT_NEAR(DistanceFromCentre(), 2.0f, 1e-4f);
}

TEST_F(CamRotationTest, CirclesAboutTheGivenAxis) {
  // About +X the circle stands upright: the camera starts 5 m ahead of the centre.
  camera->transform().SetPosition(kCentre + Vec3{0, 0, 5});
  rig->axis = {3, 0, 0};
  rig->rotationSpeed = 90.0f;
  w.Frames(60);
  ExpectNear(camera->transform().position(), kCentre + Vec3{0, -2, 0});
  ExpectNear(camera->transform().forward(), {0, -1, 0});
}

TEST_F(CamRotationTest, DriftFromTheCircleIsCorrectedByAtMostHalfAMetrePerSecond) {
  w.Frames(1);
  // The centre steps 1 m away from the camera: the camera now stands 3 m out.
  const Vec3 away = (centre->transform().position() - camera->transform().position()).Normalized();
  centre->transform().SetPosition(kCentre + away);
  float previous = DistanceFromCentre();
  EXPECT_NEAR(previous, 3.0f, 1e-3f);
  for (int frame = 0; frame < 60; ++frame) {
    w.Frames(1);
    const float now = DistanceFromCentre();
    EXPECT_NEAR(previous - now, 0.5f * kShowcaseFrame, 1e-4f);
    previous = now;
  }
  EXPECT_NEAR(DistanceFromCentre(), 2.5f, 1e-3f);
  w.Seconds(2.0f);
  EXPECT_NEAR(DistanceFromCentre(), 2.0f, 1e-4f);
}

TEST_F(CamRotationTest, WithoutACentreTheObjectStaysPut) {
  rig->center = nullptr;
  w.Frames(10);
  ExpectNear(camera->transform().position(), kCentre + Vec3{5, 0, 0});
  EXPECT_FALSE(rig->cube);
}

TEST(CharacterRotation, TurnsWithAMovingFirstFingerAndSpinsSlowlyOtherwise) {
  struct Case {
    const char* name;
    /// Events fed before each frame; the model's turn is measured over the last frame.
    std::vector<std::vector<InputEvent>> frames;
    /// Degrees turned about the model's vertical axis in the last frame, at speed 2.
    float degrees;
  };
  const float idle = 2.0f * -0.1f * kShowcaseFrame;
  const float dragRight30 = 30.0f * 2.0f * -0.8f * kShowcaseFrame;
  const InputEvent began = InputEvent::TouchBegan(0, {100, 100});
  const Case cases[] = {
      {"no finger", {{}}, idle},
      {"a finger that has just touched", {{began}}, idle},
      {"a resting finger", {{began}, {}}, idle},
      {"a drag to the right", {{began}, {InputEvent::TouchMoved(0, {130, 100})}}, dragRight30},
      {"a drag to the left", {{began}, {InputEvent::TouchMoved(0, {70, 100})}}, -dragRight30},
      {"a drag straight up", {{began}, {InputEvent::TouchMoved(0, {100, 40})}}, 0.0f},
      {"a finger that lifts after moving", {{began}, {InputEvent::TouchEnded(0, {130, 100})}}, idle},
      {"a second finger drags while the first rests",
       {{began, InputEvent::TouchBegan(1, {500, 100})}, {InputEvent::TouchMoved(1, {530, 100})}},
       idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld w;
    engine::GameObject* model = w->CreateObject("Limo Model");
    model->transform().SetEulerAngles({0, 40, 0});
    model->AddComponent<CharacterRotation>();
    engine::Input& input = engine::Input::Of(w.world());
    Quat before = model->transform().rotation();
    for (const std::vector<InputEvent>& events : c.frames) {
      before = model->transform().rotation();
      for (const InputEvent& e : events) input.Feed(e);
      w.Frames(1);
    }
    const Quat turn = model->transform().rotation() * before.Inverse();
    const Vec3 turned = turn * Vec3::Forward();
    EXPECT_NEAR(std::atan2(turned.x, turned.z) * engine::kRadToDeg, c.degrees, 1e-4f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f) << "the turn is about the vertical only";
  }
}

}  // namespace
}  // namespace limo
