// Overlap of a trigger sphere and a box (or a trigger box and a sphere), measured
// directly instead of by Bullet's general convex test.
//
// A trigger only needs to know whether its shape and the other one touch: the contact
// reports read the smallest separation of the pair's points, never the points
// themselves. Bullet meets a sphere and a box with its iterative closest-point search
// (and a penetration search once they overlap), which a city full of walking people
// inside the sensors and bodies of passing cars paid for at every step. The distance
// between a sphere and a box has a closed form; this gives the pair one point at that
// distance, kept while it is within the manifold's contact threshold, as Bullet keeps
// its own. The box is the one Bullet sees: its core inflated by its collision margin,
// rounded at the edges and corners.
//
// Pairs without a trigger on either side (a ball resting on a crate) keep Bullet's own
// algorithm and its full contact points.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>

#include "engine/physics/physics_impl.h"

namespace engine::physics_detail {

namespace {

bool IsTrigger(const btCollisionObjectWrapper* w) { return !w->getCollisionObject()->hasContactResponse(); }

class TriggerOverlap final : public btActivatingCollisionAlgorithm {
 public:
  TriggerOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                 const btCollisionObjectWrapper* b)
      : btActivatingCollisionAlgorithm(ci, a, b),
        manifold_(m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject())) {}
  ~TriggerOverlap() override { m_dispatcher->releaseManifold(manifold_); }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b, const btDispatcherInfo&,
                        btManifoldResult* out) override {
    out->setPersistentManifold(manifold_);
    // One fresh point a step: the pair's separation as it stands now.
    manifold_->clearManifold();
    const bool sphereFirst = a->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* sphereSide = sphereFirst ? a : b;
    const btCollisionObjectWrapper* boxSide = sphereFirst ? b : a;
    const auto* sphere = static_cast<const btSphereShape*>(sphereSide->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    SphereBoxSeparation s = Separate(sphereSide->getWorldTransform().getOrigin(), sphere->getRadius(),
                                     boxSide->getWorldTransform(), box->getHalfExtentsWithoutMargin(), box->getMargin());
    // Far apart: no point (the manifold's threshold is a few centimetres at most).
    if (s.distance > manifold_->getContactBreakingThreshold()) return;
    // Bullet's point lies on the second shape, its normal points from the second to the first.
    if (sphereFirst) {
      out->addContactPoint(s.normal, s.onBox, s.distance);
    } else {
      btVector3 onSphere = sphereSide->getWorldTransform().getOrigin() - s.normal * sphere->getRadius();
      out->addContactPoint(-s.normal, onSphere, s.distance);
    }
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

 private:
  btPersistentManifold* manifold_;
};

}  // namespace

SphereBoxSeparation Separate(const btVector3& centre, btScalar radius, const btTransform& boxFrame,
                             const btVector3& coreHalf, btScalar margin) {
  const btVector3 half(std::max(coreHalf.x(), btScalar(0)), std::max(coreHalf.y(), btScalar(0)),
                       std::max(coreHalf.z(), btScalar(0)));
  const btVector3 local = boxFrame.invXform(centre);
  btVector3 nearest = local;
  nearest.setMax(-half);
  nearest.setMin(half);
  const btVector3 off = local - nearest;
  const btScalar outside = off.length();
  SphereBoxSeparation s;
  btVector3 normal;
  if (outside > SIMD_EPSILON) {
    normal = off / outside;
    s.distance = outside - margin - radius;
  } else {
    // The centre is inside the core: out through the nearest face.
    int axis = 0;
    btScalar least = BT_LARGE_FLOAT;
    for (int i = 0; i < 3; ++i) {
      btScalar room = half[i] - std::fabs(local[i]);
      if (room < least) {
        least = room;
        axis = i;
      }
    }
    normal = btVector3(0, 0, 0);
    normal[axis] = local[axis] < 0 ? -1 : 1;
    nearest[axis] = normal[axis] * half[axis];
    s.distance = -least - margin - radius;
  }
  s.normal = boxFrame.getBasis() * normal;
  s.onBox = boxFrame(nearest) + s.normal * margin;
  return s;
}

TriggerOverlapCreate::TriggerOverlapCreate(btCollisionAlgorithmCreateFunc* general) : general_(general) {}

btCollisionAlgorithm* TriggerOverlapCreate::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                     const btCollisionObjectWrapper* a,
                                                                     const btCollisionObjectWrapper* b) {
  if (!IsTrigger(a) && !IsTrigger(b)) return general_->CreateCollisionAlgorithm(ci, a, b);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerOverlap));
  return new (memory) TriggerOverlap(ci, a, b);
}

}  // namespace engine::physics_detail
