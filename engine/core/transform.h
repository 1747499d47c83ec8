// Placement of a game object: local position, rotation and scale relative to its parent,
// and the world placement derived from the parent chain.
//
// The world placement is kept, worked out when it is first read after a change: a read of
// a placement that has not changed is a load, however deep the object stands. A change
// marks the subtree below it stale; the marking stops at a transform already stale, since
// everything below a stale transform is stale too (a transform is only worked out after
// its parent).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  /// Copies the local placement only (not the owner).
  void CopyPlacementFrom(const Transform& other);

  GameObject& gameObject() const { return *owner_; }
  /// The parent's transform, or null for a root object.
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    MarkChanged();
  }
  void SetLocalRotation(Quat r) {
    localRotation_ = r.Normalized();
    MarkChanged();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkChanged();
  }
  /// Local rotation as Euler degrees (roll Z, then pitch X, then yaw Y).
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

  /// World position in metres.
  Vec3 position() const {
    const Mat4& m = Fresh().worldMatrix_;
    return {m.m[12], m.m[13], m.m[14]};
  }
  void SetPosition(Vec3 world);
  Quat rotation() const { return Fresh().worldRotation_; }
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
  /// Product of the scales down the parent chain (exact without skew).
  Vec3 lossyScale() const { return Fresh().worldScale_; }

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }

  /// Local point to world point.
  Vec3 TransformPoint(Vec3 local) const { return Fresh().worldMatrix_.TransformPoint(local); }
  /// World point to local point.
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Local direction to world direction (rotation only).
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }

  /// Moves by `delta` metres, in world axes or (when `local`) in this object's axes.
  void Translate(Vec3 delta, bool local = false);
  /// Rotates by Euler degrees about this object's axes (or the world's).
  void Rotate(Vec3 degrees, bool local = true);
  /// Turns position and orientation alike by `degrees` about the line through world
  /// point `point` along `axis` (any length; a zero axis turns nothing).
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  /// Turns +Z towards `target` with +Y as close to `up` as possible.
  void LookAt(Vec3 target, Vec3 up = Vec3::Up());

  /// Local-to-world matrix.
  const Mat4& localToWorld() const { return Fresh().worldMatrix_; }

  // --- Change stamps: how systems that mirror placements (physics) learn what moved
  // without looking at everything. Stamps come from one clock shared by all transforms
  // and only grow, so "changed since S" is "stamp > S".

  /// Stamp of the last change of this transform's local placement or of its parent
  /// (0: unchanged since it was made).
  std::uint64_t changeStamp() const { return changeStamp_; }
  /// The latest changeStamp() of this transform and every transform below it: a walk
  /// down from the roots that skips subtrees older than S finds every change since S.
  std::uint64_t subtreeStamp() const { return subtreeStamp_; }
  /// The clock's reading now: every later change gets a larger stamp.
  static std::uint64_t ChangeClock() { return clock_; }
  /// Stamps a change of this transform (the setters do; re-parenting does).
  void MarkChanged();

 private:
  // This transform with its world placement up to date.
  const Transform& Fresh() const {
    if (stale_) Refresh();
    return *this;
  }
  void Refresh() const;
  void MarkSubtreeStale();

  static inline std::uint64_t clock_ = 0;
  std::uint64_t changeStamp_ = 0;
  std::uint64_t subtreeStamp_ = 0;
  GameObject* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  // The world placement as last worked out; valid while !stale_.
  mutable Mat4 worldMatrix_;
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable bool stale_ = true;
  // World to local, worked out at the first InverseTransformPoint after a refresh; held
  // apart, since few transforms are ever asked (the parents of what is placed in world
  // space) and a city has tens of thousands.
  mutable std::unique_ptr<Mat4> worldToLocal_;
  mutable bool inverseKnown_ = false;
  mutable bool invertible_ = false;
};

}  // namespace engine
