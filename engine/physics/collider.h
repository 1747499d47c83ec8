// Colliders: the shapes physics sees, and the contact reports they produce.
//
// A collider belongs to the rigid body of its own object or of the nearest parent that
// has one (the body's shape is then the union of its colliders); without one it is
// static scenery, which still follows its transform when that is moved. Activating,
// deactivating, re-parenting or moving an object keeps the physics world in step.
//
// Contacts, collected during a physics step and reported after it:
// - a trigger (`isTrigger`) reports enter and exit against any other collider when at
//   least one of the two has a rigid body, kinematic included; a collider deactivated
//   or destroyed while inside a trigger reports an exit at once;
// - a collision begins between two non-trigger colliders when one of them belongs to a
//   dynamic body (two static or kinematic colliders never report).
// Each report goes to the enabled behaviours of the collider's object and of its rigid
// body's object: OnTriggerEnter(Collider& other), OnTriggerExit(Collider& other),
// OnCollisionEnter(const Collision&).
//
// A trigger may meet only some layers (`contactLayers`): against a collider whose
// object is on another layer it reports nothing, and physics never even pairs the two,
// so a large trigger among many colliders it does not care about costs the step
// nothing for them. Layers are read when a collider is built (enabled, or a field of
// its shape changed); moving an object to another layer later does not re-sort it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/physics_link.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Rigidbody;
class MeshCollider;
namespace physics_detail {
struct ColliderRecord;
}

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

/// The axis a capsule lies along, in its object's space.
enum class CapsuleDirection { X, Y, Z };

template <>
struct EnumNames<CapsuleDirection> {
  static constexpr std::string_view names[] = {"X", "Y", "Z"};
};

/// What a collider asks physics to build, in its object's unscaled local space; the
/// object's scale is applied on top. Physics rebuilds the shape when this changes.
struct ColliderShape {
  ShapeKind kind = ShapeKind::Box;
  Vec3 center{};
  /// Box: full edge lengths, metres.
  Vec3 size{1, 1, 1};
  /// Sphere and capsule radius, metres.
  float radius = 0.5f;
  /// Capsule: full length including both caps, metres.
  float height = 2.0f;
  CapsuleDirection direction = CapsuleDirection::Y;
  /// Mesh: the collider holding the triangles, and its geometry revision.
  const MeshCollider* mesh = nullptr;
  std::uint64_t meshRevision = 0;

  bool operator==(const ColliderShape&) const = default;
};

/// The count of assignments to collider shape fields so far, over all colliders.
class ColliderFieldClock {
 public:
  static std::uint64_t now() { return now_; }
  /// Counts a change of a shape made other than by assigning a field (a new mesh).
  static void Tick() { ++now_; }

 private:
  template <class T>
  friend class ColliderField;
  static inline std::uint64_t now_ = 0;
};

/// A field of a collider's shape: reads as its value, and each assignment ticks the
/// ColliderFieldClock, so that the physics world compares shapes with what it built
/// only in steps after some shape field was set.
template <class T>
class ColliderField {
 public:
  ColliderField() = default;
  ColliderField(const T& value) : value_(value) {}  // NOLINT: reads and writes as a T
  ColliderField(const ColliderField&) = default;
  ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
  ColliderField& operator=(const T& value) {
    value_ = value;
    ++ColliderFieldClock::now_;
    return *this;
  }
  operator const T&() const { return value_; }  // NOLINT
  const T& value() const { return value_; }

 private:
  T value_{};
};

/// Scene files and the editor's visitors read and write a collider field as its value.
template <class T>
void VisitField(FieldVisitor& v, std::string_view name, ColliderField<T>& field) {
  T value = field;
  VisitField(v, name, value);
  if (!(value == field.value())) field = value;
}

/// A set of layers, one bit per layer (bit n: objects on layer n), in the form ray-cast
/// masks take. Scene files write the mask as a whole number: -1 for every layer, 1024
/// for layer 10 alone. A mask of no layers (0) would meet nothing and is refused.
struct ContactLayers {
  int bits = kAllLayers;

  bool operator==(const ContactLayers&) const = default;
};

void VisitField(FieldVisitor& v, std::string_view name, ContactLayers& layers);

class Collider : public Behaviour {
  LIMO_COMPONENT(Collider, Behaviour);

 public:
  /// Reports enter and exit instead of colliding.
  ColliderField<bool> isTrigger = false;
  /// Offset of the shape from the object's origin, in its local space (metres).
  ColliderField<Vec3> center{};
  /// The layers a trigger meets: colliders of objects on other layers neither enter nor
  /// leave it. Every layer by default. A solid collider always meets every layer: a
  /// narrower mask on one is logged as an error and has no effect.
  ColliderField<ContactLayers> contactLayers{};

  /// The rigid body this collider belongs to, or null for static scenery.
  Rigidbody* attachedRigidbody() const;
  /// The shape to build; each collider type says what it is.
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::Link<physics_detail::ColliderRecord> link_;
};

/// One point of a contact, as the receiving collider sees it.
struct ContactPoint {
  /// World position, metres.
  Vec3 point;
  /// Unit vector pointing from the other collider towards the receiving one.
  Vec3 normal;
  /// Distance between the surfaces (negative while they overlap), metres.
  float separation = 0;
};

/// A collision that has begun, as one of the two colliders sees it.
struct Collision {
  /// The receiving side's own collider.
  Ref<Collider> thisCollider;
  /// The other collider and its rigid body (null when it is static).
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  std::vector<ContactPoint> contacts;
  /// Velocity of the receiving body minus that of the other, just before the step (m/s).
  Vec3 relativeVelocity;

  /// The other collider's object.
  GameObject& gameObject() const;
};

}  // namespace engine
