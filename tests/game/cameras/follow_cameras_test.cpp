// The orbit camera around the player vehicle, turned by the pointer, and the plain
// follow camera at a fixed offset.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "game/cameras/camera_follow.h"
#include "game/cameras/camerafallow.h"
#include "support/expect_near.h"
#include "support/test_world.h"

namespace limo {
namespace {

using engine::Quat;
using engine::Vec3;
using testing::TestWorld;
using limo::testing::ExpectNear;

/// Yaw in degrees, -180 … 180.
float Yaw(const engine::Transform& t) {
  const float y = t.eulerAngles().y;
  return y > 180.0f ? y - 360.0f : y;
}

// A player vehicle at (0, 0, 10) facing +Z and an orbit camera 2 m up and 6 m behind it:
// the offset (target minus camera) is (0, -2, 6).
class CameraFollowTest : public ::testing::Test {
 protected:
  static constexpr Vec3 kOffset{0, -2, 6};

  CameraFollowTest() {
    vehicle = w->CreateObject("Limo");
    vehicle->tag = "Player";
    vehicle->transform().SetPosition({0, 0, 10});
    camera = w->CreateObject("Orbit Camera");
    camera->transform().SetPosition({0, 2, 4});
    rig = camera->AddComponent<CameraFollow>();
    rig->targetTrans = vehicle;
    input().Feed(engine::InputEvent::MouseMove(pointer));
    w.Frames(1);
  }

  engine::Input& input() { return engine::Input::Of(w.world()); }

  /// Moves the pointer by `pixels` (window pixels, y down) during the next frame.
  void MovePointer(engine::Vec2 pixels) {
    pointer = pointer + pixels;
    input().Feed(engine::InputEvent::MouseMove(pointer));
    w.Frames(1);
  }

  TestWorld w;
  engine::GameObject* vehicle;
  engine::GameObject* camera;
  CameraFollow* rig;
  engine::Vec2 pointer{640, 360};
};

TEST_F(CameraFollowTest, WithoutPointerMovementTheCameraKeepsItsPlaceBehindTheVehicle) {
  ExpectNear(rig->offset, kOffset);
  ExpectNear(camera->transform().position(), {0, 2, 4});
  ExpectNear(camera->transform().forward(), kOffset.Normalized());

  vehicle->transform().SetPosition({5, 0, 30});
  w.Frames(1);
  ExpectNear(camera->transform().position(), Vec3{5, 0, 30} - kOffset);
  ExpectNear(camera->transform().forward(), kOffset.Normalized());
}

TEST_F(CameraFollowTest, SidewaysPointerMovementTurnsTheVehicleAndTheCameraSwingsWithIt) {
  // 60 frames of 30 pixels: "Mouse X" reads 3 a frame, × 5 degrees × 1/60 s = 0.25 degrees.
  for (int frame = 0; frame < 60; ++frame) MovePointer({30, 0});
  EXPECT_NEAR(Yaw(vehicle->transform()), 15.0f, 0.01f);
  ExpectNear(camera->transform().position(), Vec3{0, 0, 10} - Quat::Euler(0, 15, 0) * kOffset);
  ExpectNear(camera->transform().forward(), (Quat::Euler(0, 15, 0) * kOffset).Normalized());

  for (int frame = 0; frame < 60; ++frame) MovePointer({-60, 0});
  EXPECT_NEAR(Yaw(vehicle->transform()), -15.0f, 0.01f);
}

TEST_F(CameraFollowTest, VerticalPointerMovementTiltsTheOffsetForThatFrameOnly) {
  // 120 pixels up: "Mouse Y" reads 12, × 5 degrees × 1/60 s = 1 degree about the forward axis.
  MovePointer({0, -120});
  EXPECT_NEAR(Yaw(vehicle->transform()), 0.0f, 1e-4f);
  ExpectNear(camera->transform().position(), Vec3{0, 0, 10} - Quat::Euler(0, 0, 1) * kOffset);

  w.Frames(1);
  ExpectNear(camera->transform().position(), {0, 2, 4});
}

TEST_F(CameraFollowTest, FollowsWhicheverObjectIsTaggedPlayerEachFrame) {
  vehicle->tag = "Untagged";
  engine::GameObject* other = w->CreateObject("Other Limo");
  other->tag = "Player";
  other->transform().SetPosition({-20, 0, 0});
  w.Frames(1);
  EXPECT_EQ(rig->targetTrans.get(), other);
  ExpectNear(camera->transform().position(), Vec3{-20, 0, 0} - kOffset);

  // Without a player object the camera stays where it was.
  other->SetActive(false);
  w.Frames(1);
  ExpectNear(camera->transform().position(), Vec3{-20, 0, 0} - kOffset);
}

// The camera keeps its vehicle between frames; it hands over to the next player object
// only once that vehicle is put away or destroyed.
TEST_F(CameraFollowTest, AVehiclePutAwayOrDestroyedHandsTheCameraToTheNextPlayer) {
  engine::GameObject* other = w->CreateObject("Other Limo");
  other->tag = "Player";
  other->transform().SetPosition({-20, 0, 0});
  w.Frames(1);
  EXPECT_EQ(rig->targetTrans.get(), vehicle);

  vehicle->SetActive(false);
  w.Frames(1);
  EXPECT_EQ(rig->targetTrans.get(), other);
  ExpectNear(camera->transform().position(), Vec3{-20, 0, 0} - kOffset);

  vehicle->SetActive(true);
  w.Frames(1);
  EXPECT_EQ(rig->targetTrans.get(), other) << "the camera stays on the vehicle it follows";

  w->DestroyImmediate(other);
  w.Frames(1);
  EXPECT_EQ(rig->targetTrans.get(), vehicle);
  ExpectNear(camera->transform().position(), Vec3{0, 0, 10} - kOffset);
}

TEST(CameraFollow, WithoutATargetInTheSceneTheOffsetIsMeasuredFromThePlayer) {
  TestWorld w;
  engine::GameObject* vehicle = w->CreateObject("Limo");
  vehicle->tag = "Player";
  vehicle->transform().SetPosition({3, 0, 0});
  engine::GameObject* camera = w->CreateObject("Orbit Camera");
  camera->transform().SetPosition({3, 1, -5});
  auto* rig = camera->AddComponent<CameraFollow>();
  w.Frames(1);
  ExpectNear(rig->offset, {0, -1, 5});
  ExpectNear(camera->transform().position(), {3, 1, -5});
}

TEST(Camerafallow, KeepsItsOffsetFromTheTargetWithoutTurning) {
  TestWorld w;
  engine::GameObject* target = w->CreateObject("Limo");
  engine::GameObject* camera = w->CreateObject("Follow Camera");
  camera->transform().SetEulerAngles({30, 0, 0});
  auto* rig = camera->AddComponent<Camerafallow>();
  rig->targer = target;
  rig->offset = {0, 5, -8};

  target->transform().SetPosition({10, 0, 2});
  target->transform().SetEulerAngles({0, 90, 0});
  w.Frames(1);
  ExpectNear(camera->transform().position(), {10, 5, -6});
  EXPECT_NEAR(engine::Angle(camera->transform().rotation(), Quat::Euler(30, 0, 0)), 0.0f, 1e-3f);

  // A target that is gone leaves the camera where it was.
  w->Destroy(target);
  w.Frames(2);
  ExpectNear(camera->transform().position(), {10, 5, -6});
}

}  // namespace
}  // namespace limo
