// Ray casts, the game's and those under the wheels of vehicles, and the grid of static
// colliders they walk.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::ObjectTag;
using physics_detail::ToBt;

namespace {

/// Whether the segment `from` → `from + along` meets the box `low` … `high` at a fraction
/// from 0 up to `limit`.
bool SegmentMeetsBounds(const btVector3& from, const btVector3& along, const btVector3& low, const btVector3& high,
                        float limit) {
  float enter = 0.0f, leave = std::min(limit, 1.0f);
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(along[i]) < 1e-12f) {
      if (from[i] < low[i] || from[i] > high[i]) return false;
      continue;
    }
    float inverse = 1.0f / along[i];
    float t1 = (low[i] - from[i]) * inverse;
    float t2 = (high[i] - from[i]) * inverse;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  return true;
}

}  // namespace

// --- The grid of static colliders ---

namespace {
/// Metres on a side of a cell: a street's width, so that a wheel's ray meets a few
/// colliders and a look down a street a few cells.
constexpr float kCellSize = 16.0f;
/// At most this many cells on a side: a larger world gets larger cells.
constexpr int kMaxCellsPerSide = 512;
/// Metres the grid reaches beyond the colliders it was laid out for.
constexpr float kGridMargin = 32.0f;
/// Metres added around a collider's bounds when it is filed, so that a hit on a cell's
/// border, rounded either way, is filed in the cell the ray is in.
constexpr float kFilingMargin = 0.01f;
/// Colliders outside the grid before it is laid out anew.
constexpr std::size_t kMaxAside = 32;
}  // namespace

void physics_detail::StaticGrid::Place(ColliderRecord& c, const btVector3& low, const btVector3& high) {
  int index = c.gridEntry;
  if (index < 0) {
    if (free_.empty()) {
      index = static_cast<int>(entries_.size());
      entries_.emplace_back();
    } else {
      index = free_.back();
      free_.pop_back();
    }
    c.gridEntry = index;
    ++live_;
  } else {
    Unfile(index);
  }
  Entry& e = entries_[static_cast<std::size_t>(index)];
  e.collider = &c;
  e.low = low;
  e.high = high;
  if (laidOut_) File(index);
}

void physics_detail::StaticGrid::Remove(ColliderRecord& c) {
  if (c.gridEntry < 0) return;
  Unfile(c.gridEntry);
  entries_[static_cast<std::size_t>(c.gridEntry)].collider = nullptr;
  free_.push_back(c.gridEntry);
  c.gridEntry = -1;
  // An empty world (a scene unloaded) lays the grid out again for the next one's colliders.
  if (--live_ == 0) laidOut_ = false;
}

void physics_detail::StaticGrid::Layout() {
  float lowX = 0, lowZ = 0, highX = 0, highZ = 0;
  bool any = false;
  for (const Entry& e : entries_) {
    if (e.collider == nullptr) continue;
    lowX = any ? std::min(lowX, e.low.x()) : e.low.x();
    lowZ = any ? std::min(lowZ, e.low.z()) : e.low.z();
    highX = any ? std::max(highX, e.high.x()) : e.high.x();
    highZ = any ? std::max(highZ, e.high.z()) : e.high.z();
    any = true;
  }
  originX_ = lowX - kGridMargin;
  originZ_ = lowZ - kGridMargin;
  const float width = highX - lowX + 2 * kGridMargin, depth = highZ - lowZ + 2 * kGridMargin;
  cell_ = std::max(kCellSize, std::max(width, depth) / kMaxCellsPerSide);
  columns_ = std::max(1, static_cast<int>(std::ceil(width / cell_)));
  rows_ = std::max(1, static_cast<int>(std::ceil(depth / cell_)));
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
  aside_.clear();
  laidOut_ = true;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    entries_[i].aside = false;
    entries_[i].x1 = entries_[i].z1 = -1;
    if (entries_[i].collider != nullptr) File(static_cast<int>(i));
  }
}

void physics_detail::StaticGrid::File(int index) {
  Entry& e = entries_[static_cast<std::size_t>(index)];
  const float x0 = std::floor((e.low.x() - kFilingMargin - originX_) / cell_);
  const float z0 = std::floor((e.low.z() - kFilingMargin - originZ_) / cell_);
  const float x1 = std::floor((e.high.x() + kFilingMargin - originX_) / cell_);
  const float z1 = std::floor((e.high.z() + kFilingMargin - originZ_) / cell_);
  // NaN bounds fail every comparison and go aside as well.
  if (!(x0 >= 0 && z0 >= 0 && x1 < static_cast<float>(columns_) && z1 < static_cast<float>(rows_))) {
    e.aside = true;
    aside_.push_back(index);
    if (aside_.size() > kMaxAside) laidOut_ = false;
    return;
  }
  e.x0 = static_cast<int>(x0);
  e.z0 = static_cast<int>(z0);
  e.x1 = static_cast<int>(x1);
  e.z1 = static_cast<int>(z1);
  for (int z = e.z0; z <= e.z1; ++z) {
    for (int x = e.x0; x <= e.x1; ++x) cells_[static_cast<std::size_t>(z * columns_ + x)].push_back(index);
  }
}

void physics_detail::StaticGrid::Unfile(int index) {
  Entry& e = entries_[static_cast<std::size_t>(index)];
  if (e.aside) {
    std::erase(aside_, index);
    e.aside = false;
  }
  for (int z = e.z0; z <= e.z1; ++z) {
    for (int x = e.x0; x <= e.x1; ++x) std::erase(cells_[static_cast<std::size_t>(z * columns_ + x)], index);
  }
  e.x1 = e.z1 = -1;
}

std::uint32_t physics_detail::StaticGrid::NextWalk() {
  if (++walk_ == 0) {
    for (Entry& e : entries_) e.seen = 0;
    walk_ = 1;
  }
  return walk_;
}

template <class Visit>
void physics_detail::StaticGrid::Walk(const btVector3& from, const btVector3& along, Visit&& visit) {
  if (live_ == 0) return;
  if (!laidOut_) Layout();
  const std::uint32_t walk = NextWalk();
  float best = 2.0f;
  auto offer = [&](int index) {
    Entry& e = entries_[static_cast<std::size_t>(index)];
    if (e.seen == walk) return;
    e.seen = walk;
    if (SegmentMeetsBounds(from, along, e.low, e.high, best)) best = visit(*e.collider);
  };
  for (int index : aside_) offer(index);

  // The part of the segment over the grid, as fractions.
  float enter = 0.0f, leave = 1.0f;
  const float low[2] = {originX_, originZ_};
  const float high[2] = {originX_ + static_cast<float>(columns_) * cell_, originZ_ + static_cast<float>(rows_) * cell_};
  const float start[2] = {from.x(), from.z()};
  const float dir[2] = {along.x(), along.z()};
  for (int i = 0; i < 2; ++i) {
    if (std::fabs(dir[i]) < 1e-12f) {
      if (start[i] < low[i] || start[i] > high[i]) return;
      continue;
    }
    float t1 = (low[i] - start[i]) / dir[i];
    float t2 = (high[i] - start[i]) / dir[i];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
  }
  if (enter > leave || enter >= best) return;

  // Cell by cell along the segment (a digital differential analyser on X and Z).
  const int limits[2] = {columns_, rows_};
  int cellAt[2], step[2];
  float next[2], delta[2];
  for (int i = 0; i < 2; ++i) {
    const float at = start[i] + dir[i] * enter;
    cellAt[i] = std::clamp(static_cast<int>(std::floor((at - low[i]) / cell_)), 0, limits[i] - 1);
    if (std::fabs(dir[i]) < 1e-12f) {
      step[i] = 0;
      next[i] = delta[i] = std::numeric_limits<float>::infinity();
      continue;
    }
    step[i] = dir[i] > 0 ? 1 : -1;
    const float border = low[i] + static_cast<float>(cellAt[i] + (dir[i] > 0 ? 1 : 0)) * cell_;
    next[i] = (border - start[i]) / dir[i];
    delta[i] = cell_ / std::fabs(dir[i]);
  }
  for (;;) {
    for (int index : cells_[static_cast<std::size_t>(cellAt[1] * columns_ + cellAt[0])]) offer(index);
    const int axis = next[0] <= next[1] ? 0 : 1;
    const float exit = std::min(next[axis], leave);
    // Every hit in a later cell lies beyond this cell's exit.
    if (best <= exit || exit >= leave) return;
    cellAt[axis] += step[axis];
    if (cellAt[axis] < 0 || cellAt[axis] >= limits[axis]) return;
    next[axis] += delta[axis];
  }
}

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
/// of their own are met exactly here instead; other shapes go through Bullet's test of
/// one object, which reports back to addSingleResult.
class RayQuery final : public btCollisionWorld::RayResultCallback {
 public:
  RayQuery(const btVector3& from, const btVector3& to, int layerMask, bool hitTriggers, const BodyRecord* exclude)
      : from_(from), to_(to), along_(to - from), mask_(static_cast<std::uint32_t>(layerMask)),
        triggers_(hitTriggers), exclude_(exclude) {}

  /// Casts the ray; true when something was hit (see `best`).
  bool Cast(physics_detail::DynamicsWorld& world, physics_detail::StaticGrid& statics) {
    // The few moving objects one by one, by the bounds Bullet's broadphase holds; most
    // are far from the ray, which the ray's own bounds tell at once.
    btVector3 low = from_, high = from_;
    low.setMin(to_);
    high.setMax(to_);
    for (btCollisionObject* object : world.Moving()) {
      const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
      if (proxy == nullptr || !TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax) ||
          !SegmentMeetsBounds(from_, along_, proxy->m_aabbMin, proxy->m_aabbMax, best_.fraction)) {
        continue;
      }
      Test(*object);
    }
    statics.Walk(from_, along_, [this](ColliderRecord& c) {
      if (c.object) Test(*c.object);
      return best_.fraction;
    });
    return best_.hit != nullptr;
  }

  physics_detail::RayResult Result() const {
    physics_detail::RayResult r;
    r.hit = best_.hit;
    r.fraction = best_.hit != nullptr ? best_.fraction : 1.0f;
    r.normal = best_.normal.fuzzyZero() ? btVector3(0, 1, 0) : best_.normal.normalized();
    return r;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    const auto* tag = static_cast<const ObjectTag*>(result.m_collisionObject->getUserPointer());
    int part = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    ColliderRecord* c = tag != nullptr ? physics_detail::ColliderAt(*tag, part) : nullptr;
    if (c == nullptr || !Accepts(*c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? result.m_hitNormalLocal
                                     : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    Offer(c, {result.m_hitFraction, n});
    m_closestHitFraction = std::min(best_.fraction, 1.0f);
    return m_closestHitFraction;
  }

 private:
  struct Best {
    ColliderRecord* hit = nullptr;
    float fraction = 2.0f;
    btVector3 normal{0, 1, 0};
  };

  /// One collision object: its own box or sphere met exactly, anything else (a body's
  /// compound, a capsule, a mesh) by Bullet.
  void Test(btCollisionObject& object) {
    const auto* tag = static_cast<const ObjectTag*>(object.getUserPointer());
    if (tag == nullptr || tag->shapeless) return;
    if (exclude_ != nullptr && tag->body == exclude_) return;
    if (tag->collider != nullptr) {
      ColliderRecord& c = *tag->collider;
      if (!Accepts(c)) return;
      Entry entry;
      if (c.built.kind == ShapeKind::Box) {
        auto* box = static_cast<const btBoxShape*>(c.shape.get());
        if (EnterBox(object.getWorldTransform(), box->getHalfExtentsWithMargin(), from_, along_, entry)) {
          Offer(&c, entry);
        }
        return;
      }
      if (c.built.kind == ShapeKind::Sphere) {
        auto* sphere = static_cast<const btSphereShape*>(c.shape.get());
        if (EnterSphere(object.getWorldTransform().getOrigin(), sphere->getRadius(), from_, along_, entry)) {
          Offer(&c, entry);
        }
        return;
      }
    }
    // A body's compound is sorted out child by child in addSingleResult.
    m_closestHitFraction = std::min(best_.fraction, 1.0f);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from_),
                                    btTransform(btQuaternion::getIdentity(), to_), &object,
                                    object.getCollisionShape(), object.getWorldTransform(), *this);
  }

  /// The nearer hit wins; of two as near, the collider enabled first, whichever order
  /// they were met in.
  void Offer(ColliderRecord* c, const Entry& e) {
    if (e.fraction > best_.fraction) return;
    if (e.fraction == best_.fraction && best_.hit != nullptr && best_.hit->id < c->id) return;
    best_ = {c, e.fraction, e.normal};
  }
  bool Accepts(const ColliderRecord& c) const {
    if (c.builtTrigger && !triggers_) return false;
    int layer = c.collider->gameObject().layer;
    return layer >= 0 && layer < 32 && ((mask_ >> layer) & 1u) != 0;
  }

  btVector3 from_, to_, along_;
  std::uint32_t mask_;
  bool triggers_;
  const BodyRecord* exclude_;
  Best best_;
};

}  // namespace

bool physics_detail::CastRay(DynamicsWorld& world, StaticGrid& statics, const btVector3& from, const btVector3& to,
                             int layerMask, bool hitTriggers, const BodyRecord* exclude, RayResult& out) {
  RayQuery query(from, to, layerMask, hitTriggers, exclude);
  bool found = query.Cast(world, statics);
  out = query.Result();
  return found;
}

void* physics_detail::WheelRaycaster::castRay(const btVector3& from, const btVector3& to,
                                              btVehicleRaycasterResult& result) {
  physics_detail::RayResult ray;
  bool found = physics_detail::CastRay(world_, statics_, from, to, kAllLayers, false, &own_, ray);
  hits_.push_back(ray.hit);
  if (!found) return nullptr;
  result.m_hitPointInWorld = from.lerp(to, ray.fraction);
  result.m_hitNormalInWorld = ray.normal;
  result.m_distFraction = ray.fraction;
  return ray.hit;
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
  physics_detail::RayResult ray;
  if (!physics_detail::CastRay(impl_->dynamics, impl_->statics, from, to, layerMask, hitTriggers, nullptr, ray)) {
    return false;
  }
  hit.point = FromBt(from.lerp(to, ray.fraction));
  hit.normal = FromBt(ray.normal);
  hit.distance = ray.fraction * length;
  hit.collider = ray.hit->collider;
  return true;
}

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider.get();
  return c != nullptr ? c->attachedRigidbody() : nullptr;
}

}  // namespace engine
