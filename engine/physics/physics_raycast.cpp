// Ray casts: the game's, and those under the wheels of vehicles.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::ObjectTag;
using physics_detail::ToBt;

namespace {

/// Where a segment from `from` to `from + along` first enters a shape: the fraction of
/// the segment and the outward normal (world space).
struct Entry {
  float fraction;
  btVector3 normal;
};

/// Exact entry into a box, by slabs in the box's own frame; none when the segment starts
/// inside or misses.
bool EnterBox(const btTransform& box, const btVector3& half, const btVector3& from, const btVector3& along, Entry& out) {
  btVector3 o = box.invXform(from);
  btVector3 d = box.getBasis().transpose() * along;
  float enter = -1.0f, leave = 2.0f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i];
    float t2 = (half[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    leave = std::min(leave, t2);
  }
  if (axis < 0 || enter < 0 || enter > 1 || enter > leave) return false;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  out = {enter, box.getBasis() * n};
  return true;
}

/// Exact entry into a sphere; none when the segment starts inside or misses.
bool EnterSphere(const btVector3& centre, float radius, const btVector3& from, const btVector3& along, Entry& out) {
  btVector3 o = from - centre;
  float a = along.length2();
  float b = 2.0f * o.dot(along);
  float c = o.length2() - radius * radius;
  float disc = b * b - 4.0f * a * c;
  if (c < 0 || a <= 0 || disc < 0) return false;
  float t = (-b - std::sqrt(disc)) / (2.0f * a);
  if (t < 0 || t > 1) return false;
  out = {t, (o + along * t).normalized()};
  return true;
}

/// A ray test that sees our colliders only: layer mask, triggers on request, and one
/// body left out (a vehicle's own chassis under its wheel rays).
///
/// Bullet casts rays into convex shapes iteratively, which drifts by centimetres on a
/// box the size of a city block and misses altogether on larger ones: boxes and spheres
/// of their own are met exactly here instead, during the broadphase walk.
class RayQuery final : public btCollisionWorld::RayResultCallback {
 public:
  RayQuery(const btVector3& from, const btVector3& to, int layerMask, bool hitTriggers, const BodyRecord* exclude)
      : from_(from), along_(to - from), mask_(static_cast<std::uint32_t>(layerMask)), triggers_(hitTriggers),
        exclude_(exclude) {}

  /// Casts the ray; true when something was hit (see `hit`, `fraction`, `normal`).
  bool Cast(btCollisionWorld& world) {
    world.rayTest(from_, from_ + along_, *this);
    if (exact_.hit != nullptr && (bullet_.hit == nullptr || exact_.fraction < bullet_.fraction)) return Take(exact_);
    return Take(bullet_);
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* tag = static_cast<const ObjectTag*>(object->getUserPointer());
    if (tag == nullptr || tag->shapeless) return false;
    if (exclude_ != nullptr && tag->body == exclude_) return false;
    // A body's compound is checked child by child in addSingleResult.
    if (tag->collider == nullptr) return true;
    const ColliderRecord& c = *tag->collider;
    if (!Accepts(c)) return false;
    Entry entry;
    if (c.built.kind == ShapeKind::Box) {
      auto* box = static_cast<const btBoxShape*>(c.shape.get());
      if (EnterBox(object->getWorldTransform(), box->getHalfExtentsWithMargin(), from_, along_, entry)) {
        Offer(exact_, tag->collider, entry);
      }
      return false;
    }
    if (c.built.kind == ShapeKind::Sphere) {
      auto* sphere = static_cast<const btSphereShape*>(c.shape.get());
      if (EnterSphere(object->getWorldTransform().getOrigin(), sphere->getRadius(), from_, along_, entry)) {
        Offer(exact_, tag->collider, entry);
      }
      return false;
    }
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const auto* tag = static_cast<const ObjectTag*>(result.m_collisionObject->getUserPointer());
    int part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = tag != nullptr ? physics_detail::ColliderAt(*tag, part) : nullptr;
    if (c == nullptr || !Accepts(*c) || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    Offer(bullet_, c, {result.m_hitFraction, n});
    return m_closestHitFraction;
  }

  ColliderRecord* hit = nullptr;
  float fraction = 1.0f;
  btVector3 normal{0, 1, 0};

 private:
  struct Best {
    ColliderRecord* hit = nullptr;
    float fraction = 2.0f;
    btVector3 normal{0, 1, 0};
  };
  static void Offer(Best& best, ColliderRecord* c, const Entry& e) {
    if (e.fraction >= best.fraction) return;
    best = {c, e.fraction, e.normal};
  }
  bool Take(const Best& best) {
    hit = best.hit;
    fraction = best.fraction;
    normal = best.normal.fuzzyZero() ? btVector3(0, 1, 0) : best.normal.normalized();
    return hit != nullptr;
  }
  bool Accepts(const ColliderRecord& c) const {
    if (c.builtTrigger && !triggers_) return false;
    int layer = c.collider->gameObject().layer;
    return layer >= 0 && layer < 32 && ((mask_ >> layer) & 1u) != 0;
  }

  btVector3 from_, along_;
  std::uint32_t mask_;
  bool triggers_;
  const BodyRecord* exclude_;
  Best bullet_;
  // Found in needsCollision, which Bullet declares const.
  mutable Best exact_;
};

}  // namespace

void* physics_detail::WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                                              btVehicleRaycasterResult& result) {
  RayQuery query(from, to, kAllLayers, false, &own_);
  bool found = query.Cast(world_);
  hits_.push_back(query.hit);
  if (!found) return nullptr;
  result.m_hitPointInWorld = from.lerp(to, query.fraction);
  result.m_hitNormalInWorld = query.normal;
  result.m_distFraction = query.fraction;
  return query.hit;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                           bool hitTriggers) {
  impl_->Flush();
  Vec3 dir = direction.Normalized();
  if (dir.SqrLength() == 0 || !(maxDistance > 0)) return false;
  // Bullet works on a segment: keep an "endless" ray to a length it can handle.
  float length = std::min(maxDistance, 1.0e6f);
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * length);
  RayQuery query(from, to, layerMask, hitTriggers, nullptr);
  if (!query.Cast(impl_->dynamics)) return false;
  hit.point = FromBt(from.lerp(to, query.fraction));
  hit.normal = FromBt(query.normal);
  hit.distance = query.fraction * length;
  hit.collider = query.hit->collider;
  return true;
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c != nullptr ? c->attachedRigidbody() : nullptr;
}

}  // namespace engine
