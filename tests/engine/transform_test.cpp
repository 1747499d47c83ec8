// Placement of objects: turning about a line through a point, for a root object and for
// a child whose parent is itself moved and turned; the kept world placements follow every
// kind of change anywhere above them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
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

// World placement worked out afresh from the local placements up the parent chain.
engine::Mat4 WorldMatrixFromLocals(const engine::Transform& t) {
  const engine::Mat4 local = engine::Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
  return t.parent() != nullptr ? WorldMatrixFromLocals(*t.parent()) * local : local;
}
Quat WorldRotationFromLocals(const engine::Transform& t) {
  return t.parent() != nullptr ? WorldRotationFromLocals(*t.parent()) * t.localRotation() : t.localRotation();
}

TEST(TransformTest, WorldPlacementsFollowEveryChangeAboveThemWhateverWasReadBefore) {
  // A small forest changed at random places, read at random places in between, so that
  // changes meet subtrees whose placements were read, partly read or not read since.
  engine::World world;
  std::vector<GameObject*> objects;
  objects.push_back(world.CreateObject("root0"));
  objects.push_back(world.CreateObject("root1"));
  std::mt19937 rng(7);
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto point = [&] { return Vec3{real(-5, 5), real(-5, 5), real(-5, 5)}; };
  for (int step = 0; step < 400; ++step) {
    GameObject* o = objects[pick(objects.size())];
    engine::Transform& t = o->transform();
    const std::size_t op = pick(7);
    std::string what;
    if (op == 0 && objects.size() < 12) {
      objects.push_back(world.CreateObject("child", o));
      objects.back()->transform().SetLocalPosition(point());
      what = "added a child";
    } else if (op == 1) {
      t.SetLocalPosition(point());
      what = "moved locally";
    } else if (op == 2) {
      t.SetLocalEulerAngles(point() * 30);
      what = "turned locally";
    } else if (op == 3) {
      t.SetLocalScale({real(0.5f, 2), real(0.5f, 2), real(0.5f, 2)});
      what = "scaled";
    } else if (op == 4) {
      t.SetPosition(point());
      t.SetRotation(Quat::Euler(point() * 30));
      what = "placed in the world";
    } else if (op == 5) {
      // Any object that is not in o's subtree may become its parent; null makes it a root.
      GameObject* parent = objects[pick(objects.size())];
      for (GameObject* a = parent; a != nullptr; a = a->parent()) {
        if (a == o) parent = nullptr;
      }
      o->SetParent(parent, pick(2) == 0);
      what = "re-parented";
    } else {
      what = "read";
    }
    // Read a few placements only: the rest stay as they were last read.
    for (int r = 0; r < 3; ++r) (void)objects[pick(objects.size())]->transform().position();
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
    for (GameObject* each : objects) {
      const engine::Transform& e = each->transform();
      const engine::Mat4 expected = WorldMatrixFromLocals(e);
      for (int i = 0; i < 16; ++i) ASSERT_NEAR(e.localToWorld().m[i], expected.m[i], 1e-3f) << "element " << i;
      ExpectNear(e.position(), expected.TransformPoint(Vec3::Zero()), 1e-3f);
      ExpectNear(e.TransformPoint({1, 2, 3}), expected.TransformPoint({1, 2, 3}), 1e-3f);
      ExpectNear(e.InverseTransformPoint(expected.TransformPoint({1, 2, 3})), {1, 2, 3}, 1e-3f);
      const Quat q = WorldRotationFromLocals(e);
      ExpectNear(e.forward(), q * Vec3::Forward(), 1e-4f);
      ExpectNear(e.up(), q * Vec3::Up(), 1e-4f);
    }
  }
}

TEST(TransformTest, InverseTransformPointUnderAZeroScaleSendsTheFlattenedAxisToZero) {
  // Scaled to nothing along x: the x of a world point cannot be told, so it reads 0;
  // the other axes still come back, for the flat object and for a child below it.
  engine::World world;
  GameObject* flat = world.CreateObject("flat");
  flat->transform().SetLocalPosition({1, 0, 0});
  flat->transform().SetLocalScale({0, 2, 1});
  GameObject* child = world.CreateObject("child", flat);
  child->transform().SetLocalPosition({0, 1, 0});
  ExpectNear(flat->transform().InverseTransformPoint({4, 6, 3}), {0, 3, 3}, kNear);
  ExpectNear(child->transform().InverseTransformPoint({4, 6, 3}), {0, 2, 3}, kNear);
  // Given back its scale, the object inverts exactly again.
  flat->transform().SetLocalScale({3, 2, 1});
  ExpectNear(child->transform().InverseTransformPoint({4, 6, 3}), {1, 2, 3}, kNear);
}

}  // namespace
