// Placement of objects: turning about a line through a point, for a root object and for
// a child whose parent is itself moved and turned.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "support/expect_near.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using limo::testing::ExpectNear;

/// Metres: what a turn about a line gives is exact to float rounding.
constexpr float kNear = 1e-4f;

struct RotateAroundCase {
  const char* name;
  Vec3 axis;
  float degrees;
  Vec3 position;  // where the object stands afterwards, starting at (3, 0, 0)
  Vec3 forward;   // where its +Z points afterwards, starting along +Z
};

TEST(TransformTest, RotateAroundTurnsPlaceAndFacingAboutTheLineThroughThePoint) {
  // The line passes through (1, 0, 0); the object starts 2 m to its right.
  const RotateAroundCase cases[] = {
      {"a quarter turn about the vertical", Vec3::Up(), 90, {1, 0, -2}, {1, 0, 0}},
      {"the axis's length does not matter", {0, 5, 0}, 90, {1, 0, -2}, {1, 0, 0}},
      {"a negative angle turns the other way", Vec3::Up(), -90, {1, 0, 2}, {-1, 0, 0}},
      {"a half turn about the forward axis", Vec3::Forward(), 180, {-1, 0, 0}, {0, 0, 1}},
      {"an axis through the object leaves it in place", Vec3::Right(), 90, {3, 0, 0}, {0, -1, 0}},
      {"a zero axis turns nothing", Vec3::Zero(), 90, {3, 0, 0}, {0, 0, 1}},
  };
  for (const RotateAroundCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto object = GameObject::Create("Object");
    object->transform().SetPosition({3, 0, 0});
    object->transform().RotateAround({1, 0, 0}, c.axis, c.degrees);
    ExpectNear(object->transform().position(), c.position, kNear);
    ExpectNear(object->transform().forward(), c.forward, kNear);
  }
}

TEST(TransformTest, RotateAroundWorksInWorldSpaceForAChild) {
  auto parent = GameObject::Create("Parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetRotation(Quat::Euler(0, 45, 0));
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = parent->AddChild(GameObject::Create("Child"));
  child->transform().SetPosition({12, 1, 0});
  child->transform().SetRotation(Quat::Identity());

  child->transform().RotateAround({10, 5, 0}, Vec3::Up(), 90);

  ExpectNear(child->transform().position(), {10, 1, -2}, kNear);
  ExpectNear(child->transform().forward(), {1, 0, 0}, kNear);
  EXPECT_EQ(child->parent(), parent.get());
}

}  // namespace
