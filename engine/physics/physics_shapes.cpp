// Placement maths and the Bullet shapes of our colliders.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_impl.h"

namespace engine::physics_detail {

// `local` is read in this pose's frame, so the outer pose stands on the left. Scales multiply axis
// by axis, which leaves out any shear from a rotated child under an uneven scale.
Pose Pose::Then(const Pose& local) const {
  return {Apply(local.position), rotation * local.rotation, engine::Scale(scale, local.scale)};
}

// The comparison is exact: a placement off by mere rounding is composed like any other.
bool Plain(const Transform& t) {
  return t.localPosition() == Vec3{} && t.localRotation() == Quat{} && t.localScale() == Vec3{1, 1, 1};
}

// Holds only while PlainParents is true for `object`; ReadPose checks that first. Composing with
// an empty pose repeats PoseBelow's arithmetic, as SyncBody takes any difference from the stored
// pose for a move.
Pose PoseOnPlainParents(const GameObject& object) {
  // The first step of PoseBelow's walk, which the plain parents leave as it is.
  const Transform& t = object.transform();
  return Plain(t) ? Pose{} : Pose{t.localPosition(), t.localRotation(), t.localScale()}.Then(Pose{});
}

bool PlainParents(const GameObject& object) {
  for (const GameObject* o = object.parent(); o != nullptr; o = o->parent()) {
    if (!Plain(o->transform())) return false;
  }
  return true;
}

// With a null `ancestor` the pose is the world pose. `chain` condenses the addresses of all
// parents up to the root, so callers spot a re-parented object by comparing it with the value they
// stored.
Pose PoseBelow(const GameObject& object, const GameObject* ancestor, std::uintptr_t& chain, Vec3* worldScale) {
  // Compose the local placements from `object` upwards, stopping below `ancestor`; the
  // walk goes on to the root for `chain` and the world scale.
  Pose pose;
  Vec3 scale{1, 1, 1};
  bool belowAncestor = true;
  std::uintptr_t mix = 0;
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    const Transform& t = o->transform();
    // The ancestor's own placement is already left out; `scale` and `mix` still take it in.
    if (o == ancestor) belowAncestor = false;
    // Most parents in a scene are plain containers standing at their parent's origin:
    // composing with them changes nothing, and costs a rotation and a product.
    if (belowAncestor && !Plain(t)) pose = Pose{t.localPosition(), t.localRotation(), t.localScale()}.Then(pose);
    // WorldScale multiplies in this same order, and SyncPlacement compares the results exactly:
    // another order could round differently and cause needless rebuilds.
    scale = engine::Scale(t.localScale(), scale);
    // Multiplying after each parent makes the order of the parents count, not just which they are.
    mix = (mix ^ reinterpret_cast<std::uintptr_t>(o->parent())) * 0x9E3779B97F4A7C15ull;
  }
  chain = mix;
  if (worldScale != nullptr) *worldScale = scale;
  return pose;
}

// A layer outside 0 to 31 gives no bit, as shifting by it would be undefined.
std::uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// Both sides must accept. The full mask is tested by itself, so it also takes an object whose
// layer bits are 0.
bool LayersMeet(const ObjectTag& a, const ObjectTag& b) {
  auto takes = [](int mask, std::uint32_t layers) {
    return mask == kAllLayers || (static_cast<std::uint32_t>(mask) & layers) != 0;
  };
  return takes(a.meets, b.layers) && takes(b.meets, a.layers);
}

bool ShouldPair(const ObjectTag& a, const ObjectTag& b) {
  if (a.shapeless || b.shapeless) return false;
  // The same body on both sides, or no body on either: nothing to report or resolve.
  if (a.body == b.body) return false;
  if (!LayersMeet(a, b)) return false;
  if (a.trigger || b.trigger) return true;
  // A null `collider` marks the tag of a body's compound. Triggers have returned above, so
  // kinematic and static solids never pair with each other.
  auto dynamicSolid = [](const ObjectTag& t) { return t.body != nullptr && t.collider == nullptr && t.body->Dynamic(); };
  return dynamicSolid(a) || dynamicSolid(b);
}

// Bullet puts a body's origin at its centre of mass; WriteBack subtracts the same scaled offset.
// At height 1 with scale 2 and a centre at -0.5, the frame stands at 1 - 1 = 0.
btTransform BodyRecord::MassFrame(const Pose& p) const {
  return ToBt(p.Apply(centerOfMass), p.rotation);
}

namespace {

Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(Vec3 v) { return std::max({v.x, v.y, v.z}); }

// Bullet reads the vertices and indices in place, so `record` must keep them unchanged for as long
// as the shape is used.
std::unique_ptr<btCollisionShape> BuildMesh(const MeshCollider& mesh, Vec3 scale, ColliderRecord& record) {
  record.meshVertices.clear();
  record.meshIndices.clear();
  record.meshVertices.reserve(mesh.vertices.size() * 3);
  for (Vec3 v : mesh.vertices) {
    Vec3 s = engine::Scale(scale, v);
    record.meshVertices.insert(record.meshVertices.end(), {s.x, s.y, s.z});
  }
  int vertexCount = static_cast<int>(mesh.vertices.size());
  // Leftover indices that make no whole triangle are ignored: of 8, the first 6 count.
  std::size_t whole = mesh.triangles.size() - mesh.triangles.size() % 3;
  for (std::size_t i = 0; i < whole; i += 3) {
    int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    bool valid = a >= 0 && b >= 0 && c >= 0 && a < vertexCount && b < vertexCount && c < vertexCount;
    if (valid) record.meshIndices.insert(record.meshIndices.end(), {a, b, c});
  }
  if (record.meshIndices.empty()) return nullptr;
  record.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(record.meshIndices.size() / 3), record.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
      vertexCount, record.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
  return std::make_unique<btBvhTriangleMeshShape>(record.meshArrays.get(), true);
}

}  // namespace

// The shape is built around its own origin; `center` goes into the object's transform instead.
// Null means there is nothing to collide with.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s, Vec3 scale, ColliderRecord& record) {
  Vec3 k = Abs(scale);
  switch (s.kind) {
    case ShapeKind::Box: {
      Vec3 half = engine::Scale(Abs(s.size), k) * 0.5f;
      return std::make_unique<btBoxShape>(ToBt(half));
    }
    case ShapeKind::Sphere:
      // A sphere cannot stretch, so the largest axis scale decides.
      return std::make_unique<btSphereShape>(std::fabs(s.radius) * MaxOf(k));
    case ShapeKind::Capsule: {
      int axis = static_cast<int>(s.direction);
      float along = axis == 0 ? k.x : (axis == 1 ? k.y : k.z);
      float across = axis == 0 ? std::max(k.y, k.z) : (axis == 1 ? std::max(k.x, k.z) : std::max(k.x, k.y));
      float radius = std::fabs(s.radius) * across;
      // Bullet's height leaves out the round caps. Radius 0.5 and height 2 along Y, scaled by (1,
      // 2, 1), give 4 - 1 = 3; a height below the diameter gives 0, a plain sphere.
      float cylinder = std::max(0.0f, std::fabs(s.height) * along - 2.0f * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 1) return std::make_unique<btCapsuleShape>(radius, cylinder);
      return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    }
    case ShapeKind::Mesh:
      return s.mesh != nullptr ? BuildMesh(*s.mesh, scale, record) : nullptr;
  }
  return nullptr;
}

// `childIndex` counts only for a body's compound, whose children must stand in the order of
// `children`; -1, meaning no part was reported, finds nothing there.
ColliderRecord* ColliderAt(const ObjectTag& tag, int childIndex) {
  if (tag.collider != nullptr) return tag.collider;
  if (tag.body == nullptr || childIndex < 0) return nullptr;
  const auto& children = tag.body->children;
  return static_cast<std::size_t>(childIndex) < children.size() ? children[childIndex] : nullptr;
}

}  // namespace engine::physics_detail
