/*
 * Keeps local placement as the source of truth and derives world placement from it on demand.
 * Setters end in MarkChanged, which stamps the transform and its ancestors and marks the subtree
 * stale. World values are read through Fresh, which runs Refresh only when stale, and Refresh
 * brings the parent up to date first. World-space setters convert into the parent's space, so the
 * parent link must be in place before they are called.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

void Transform::CopyPlacementFrom(const Transform& other) {
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  MarkChanged();
}

void Transform::MarkChanged() {
  const std::uint64_t stamp = ++clock_;
  changeStamp_ = stamp;
  // The clock only grows, so the new stamp exceeds whatever an ancestor holds and can overwrite it
  // without a comparison.
  for (Transform* t = this; t != nullptr; t = t->parent()) t->subtreeStamp_ = stamp;
  MarkSubtreeStale();
}

void Transform::MarkSubtreeStale() {
  if (stale_) return;
  stale_ = true;
  for (std::size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i)->transform().MarkSubtreeStale();
}

void Transform::Refresh() const {
  const Mat4 local = Mat4::TRS(localPosition_, localRotation_, localScale_);
  if (const Transform* p = parent()) {
    const Transform& fresh = p->Fresh();
    worldMatrix_ = ComposeAffine(fresh.worldMatrix_, local);
    worldRotation_ = fresh.worldRotation_ * localRotation_;
    worldScale_ = Scale(fresh.worldScale_, localScale_);
  } else {
    worldMatrix_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  inverseKnown_ = false;
  stale_ = false;
}

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p != nullptr ? p->InverseTransformPoint(world) : world;
  MarkChanged();
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // Undoes the parent's turn first: under a parent yawed 90 degrees, a world yaw of 120 is stored
  // as a local yaw of 30.
  localRotation_ = (p != nullptr ? p->rotation().Inverse() * world : world).Normalized();
  MarkChanged();
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform& fresh = Fresh();
  // Tested after Fresh(), because a refresh clears inverseKnown_; tested before it, the inverse of
  // an outdated matrix could be used.
  if (!inverseKnown_) {
    if (!worldToLocal_) worldToLocal_ = std::make_unique<Mat4>();
    invertible_ = fresh.worldMatrix_.InverseAffine(*worldToLocal_);
    inverseKnown_ = true;
  }
  if (invertible_) return worldToLocal_->TransformPoint(world);
  // A zero scale somewhere above flattens space: undo the chain a level at a time,
  // sending what a zero scale cannot tell apart to 0 on its axis.
  const Transform* p = parent();
  Vec3 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
  Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
  auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  // With scale (2, 0, 1), an unrotated (6, 5, 3) comes back as (3, 0, 3).
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
          safeDiv(unrotated.z, localScale_.z)};
}

void Transform::Translate(Vec3 delta, bool local) {
  SetPosition(position() + (local ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 degrees, bool local) {
  Quat q = Quat::Euler(degrees);
  if (local) {
    SetLocalRotation(localRotation_ * q);
  } else {
    // Multiplying on the left turns about the world's axes; on the right, as above, about the
    // object's own.
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  if (axis.SqrLength() < 1e-12f) return;
  const Quat turn = Quat::AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 dir = target - position();
  if (dir.SqrLength() < 1e-12f) return;
  SetRotation(Quat::LookRotation(dir, up));
}

}  // namespace engine
