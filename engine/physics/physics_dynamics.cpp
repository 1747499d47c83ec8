// Bullet's dynamics world with its per-step walks kept to the collision objects that move.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

#include "engine/physics/physics_impl.h"

namespace engine::physics_detail {

namespace {

/// A static collider's island marks as Bullet's island walk leaves them after every step:
/// no island, no solver body.
void MarkOutOfIslands(btCollisionObject& object) {
  object.setIslandTag(-1);
  object.setCompanionId(-2);
  object.setHitFraction(1);
}

}  // namespace

/// Bullet's island walk, over the moving objects: the union-find holds the dynamic
/// bodies in the world's order, each element naming its place in the world's array, as
/// Bullet's own walk over every object would leave it.
class DynamicsWorld::Islands final : public btSimulationIslandManager {
 public:
  explicit Islands(DynamicsWorld& world) : world_(world) {}

  void updateActivationState(btCollisionWorld* collisionWorld, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* object : world_.Moving()) {
      if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
      object->setCompanionId(-1);
      object->setHitFraction(1);
    }
    initUnionFind(index);
    findUnions(dispatcher, collisionWorld);
  }

  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btCollisionObject* object : world_.Moving()) {
      if (object->isStaticOrKinematicObject()) {
        object->setIslandTag(-1);
        object->setCompanionId(-2);
        continue;
      }
      object->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
      object->setCompanionId(-1);
      ++index;
    }
  }

 private:
  DynamicsWorld& world_;
};

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      islands_(std::make_unique<Islands>(*this)) {
  // The base made an island manager of its own: ours takes its place.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = islands_.get();
  m_ownsIslandManager = false;
}

DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  if (object->isStaticObject()) {
    MarkOutOfIslands(*object);
    return;
  }
  // Added last in the world's array: the order holds.
  moving_.push_back(object);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  Forget(*object);
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  Forget(*body);
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::Forget(const btCollisionObject& object) {
  auto at = std::find(moving_.begin(), moving_.end(), &object);
  if (at != moving_.end()) moving_.erase(at);
  // Bullet fills the gap with the last object of its array, which changes the order.
  if (object.getWorldArrayIndex() >= 0) sorted_ = false;
}

const std::vector<btCollisionObject*>& DynamicsWorld::Moving() {
  if (!sorted_) {
    std::sort(moving_.begin(), moving_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    sorted_ = true;
  }
  return moving_;
}

void DynamicsWorld::updateAabbs() {
  for (btCollisionObject* object : Moving()) {
    if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
  }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (btCollisionObject* object : Moving()) {
    btRigidBody* body = btRigidBody::upcast(object);
    if (body != nullptr && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
      body->saveKinematicState(timeStep);
    }
  }
}

}  // namespace engine::physics_detail
