// Each step: the scene's placements and fields into Bullet, and the results back out.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::FromBt;
using physics_detail::Pose;
using physics_detail::PoseBelow;
using physics_detail::ToBt;
using physics_detail::WheelRecord;

namespace {

constexpr float kStep = static_cast<float>(Time::kFixedStep);
/// No clamp on the suspension force: the spring and damper decide it.
constexpr float kUnlimitedSuspensionForce = 1.0e9f;
constexpr float kTwoPi = 2.0f * kPi;
/// Metres the broadphase bounds of a moved static collider reach beyond its shape: some
/// ten steps of a walker before they must be moved again.
constexpr btScalar kStaticBoundsSlack = 0.25f;

/// Bullet's damping keeps (1 − d)^t of the velocity after t seconds; ours divides it by
/// (1 + drag × step) each step.
float BulletDamping(float drag) {
  if (!(drag > 0)) return 0.0f;
  float kept = std::pow(1.0f + drag * kStep, -1.0f / kStep);
  return Clamp01(1.0f - kept);
}

btVector3 Factors(int constraints, int x, int y, int z) {
  return {(constraints & x) != 0 ? 0.0f : 1.0f, (constraints & y) != 0 ? 0.0f : 1.0f,
          (constraints & z) != 0 ? 0.0f : 1.0f};
}

/// True when the placement of `object` or of a parent below `stop` (all of them when
/// `stop` is null) changed after `since`.
bool ChangedSince(const GameObject& object, const GameObject* stop, std::uint64_t since) {
  for (const GameObject* o = &object; o != nullptr && o != stop; o = o->parent()) {
    if (o->transform().changeStamp() > since) return true;
  }
  return false;
}

/// The product of the scales from `object` up to the root, multiplied in PoseBelow's order.
Vec3 WorldScale(const GameObject& object) {
  Vec3 scale{1, 1, 1};
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) scale = engine::Scale(o->transform().localScale(), scale);
  return scale;
}

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360.0f : r;
}

}  // namespace

void PhysicsWorld::Impl::SyncIn(const World& world) {
  ++syncs;
  Flush();
  for (auto& b : bodies) {
    const Rigidbody& rb = *b->rigidbody;
    if (rb.isKinematic != b->kinematic || std::max(rb.mass, 0.001f) != b->mass || rb.centerOfMass != b->centerOfMass) {
      b->dirty = true;
      structureDirty = true;
    }
  }
  // Fields have no owner to tell: compare every shape, but only after some field was set.
  if (ColliderFieldClock::now() != syncedFields) {
    syncedFields = ColliderFieldClock::now();
    for (auto& c : colliders) SyncFields(*c);
  }
  // No object changed parents since the last step: every record's chain still holds.
  hierarchySteady = holdersHierarchy == GameObject::HierarchyClock();
  if (!hierarchySteady) {
    holderGeneration = ++holderGenerations;
    for (const auto& [object, records] : collidersOn) HoldCollider(*object);
    holdersHierarchy = GameObject::HierarchyClock();
  }
  const std::uint64_t since = syncedStamp;
  syncedStamp = Transform::ChangeClock();
  for (const auto& root : world.roots()) {
    if (root->transform().subtreeStamp() <= since) continue;
    if (const std::vector<ColliderRecord*>* own = nullptr; Holds(*root, own)) SyncMoved(*root, own, since, false);
  }
  Flush();
  for (auto& b : bodies) SyncBody(*b);
  for (auto& b : bodies) SyncWheels(*b);
}

void PhysicsWorld::Impl::HoldCollider(const GameObject& object) {
  auto mark = [this](const GameObject& o) {
    auto own = collidersOn.find(&o);
    o.physicsHolder = {holderGeneration, own != collidersOn.end() ? &own->second : nullptr};
  };
  mark(object);
  // Above a marked parent, every parent is marked already.
  for (const GameObject* o = object.parent(); o != nullptr && o->physicsHolder.generation != holderGeneration;
       o = o->parent()) {
    mark(*o);
  }
}

bool PhysicsWorld::Impl::Holds(const GameObject& object, const std::vector<ColliderRecord*>*& own) const {
  if (object.physicsHolder.generation != holderGeneration) return false;
  own = static_cast<const std::vector<ColliderRecord*>*>(object.physicsHolder.own);
  return true;
}

void PhysicsWorld::Impl::ReleaseColliders(const GameObject& object) {
  if (object.physicsHolder.generation == holderGeneration) object.physicsHolder.own = nullptr;
}

void PhysicsWorld::Impl::SyncFields(ColliderRecord& c) {
  if (c.dirty || !c.resolved) return;
  const Collider& collider = *c.collider;
  if (collider.isTrigger != c.builtTrigger || collider.contactLayers.value() != c.builtLayers ||
      collider.shape() != c.built) {
    c.dirty = true;
    structureDirty = true;
  }
}

void PhysicsWorld::Impl::SyncMoved(const GameObject& object, const std::vector<ColliderRecord*>* own,
                                   std::uint64_t since, bool moved) {
  moved = moved || object.transform().changeStamp() > since;
  if (moved && own != nullptr) {
    for (ColliderRecord* c : *own) SyncPlacement(*c, since);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    if (!moved && child.transform().subtreeStamp() <= since) continue;
    if (const std::vector<ColliderRecord*>* its = nullptr; Holds(child, its)) SyncMoved(child, its, since, moved);
  }
}

void PhysicsWorld::Impl::SyncPlacement(ColliderRecord& c, std::uint64_t since) {
  if (c.dirty || !c.resolved) return;
  const GameObject& object = c.collider->gameObject();
  const bool child = c.childIndex >= 0;
  const GameObject* bodyObject = c.body != nullptr ? &c.body->rigidbody->gameObject() : nullptr;
  // Only the body (or what carries it) moved: the collider stands where it stood on it.
  const bool carried = bodyObject != nullptr && hierarchySteady && !ChangedSince(object, bodyObject, since);
  if (child && carried) {
    // Bullet carries a compound's children with the body: only a new scale calls for a
    // rebuild. On the body's own object the scale is the body's, multiplied alike.
    const Vec3 scale = &object == bodyObject ? ScenePose(*c.body).scale : WorldScale(object);
    if (scale != c.builtScale) {
      c.dirty = true;
      structureDirty = true;
    }
    return;
  }
  Pose pose;
  if (carried && c.localKnown && ScenePose(*c.body).scale == c.localBodyScale) {
    // Under an unchanged body scale the world scale is unchanged too.
    pose = ScenePose(*c.body).Then(c.local);
  } else {
    std::uintptr_t chain = 0;
    Vec3 scale;
    pose = PoseBelow(object, child ? bodyObject : nullptr, chain, &scale);
    if (chain != c.chain) {
      // Re-parented: it may belong to another body now, and stands somewhere else.
      c.resolved = false;
      c.dirty = true;
      structureDirty = true;
      return;
    }
    if (scale != c.builtScale) {
      c.dirty = true;
      structureDirty = true;
      return;
    }
    if (!child && bodyObject != nullptr) {
      std::uintptr_t ignored = 0;
      c.local = PoseBelow(object, bodyObject, ignored);
      c.localBodyScale = ScenePose(*c.body).scale;
      c.localKnown = true;
    }
  }
  if (pose == c.pose) return;
  c.pose = pose;
  if (child) {
    BodyRecord& b = *c.body;
    Vec3 inBody = engine::Scale(b.pose.scale, pose.Apply(c.built.center) - b.centerOfMass);
    b.compound->updateChildTransform(c.childIndex, ToBt(inBody, pose.rotation), true);
  } else if (c.object) {
    c.object->setWorldTransform(ToBt(pose.Apply(c.built.center), pose.rotation));
    // Sleeping static objects keep their bounds until told.
    if (c.body == nullptr) SyncStaticBounds(c);
  }
}

void PhysicsWorld::Impl::SyncStaticBounds(ColliderRecord& c) {
  // The bounds as Bullet makes them: the shape's, widened by the contact threshold.
  btVector3 low, high;
  c.shape->getAabb(c.object->getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  low -= threshold;
  high += threshold;
  const bool inside = c.slackBounds && low.x() >= c.boundsMin.x() && low.y() >= c.boundsMin.y() &&
                      low.z() >= c.boundsMin.z() && high.x() <= c.boundsMax.x() && high.y() <= c.boundsMax.y() &&
                      high.z() <= c.boundsMax.z();
  if (inside) return;
  // Wider bounds only make the broadphase offer a pair a little earlier: whether the
  // shapes touch is decided by the shapes themselves.
  const btVector3 slack(kStaticBoundsSlack, kStaticBoundsSlack, kStaticBoundsSlack);
  c.boundsMin = low - slack;
  c.boundsMax = high + slack;
  c.slackBounds = true;
  broadphase.setAabb(c.object->getBroadphaseHandle(), c.boundsMin, c.boundsMax, &dispatcher);
  statics.Place(c, c.boundsMin, c.boundsMax);
}

void PhysicsWorld::Impl::SyncBody(BodyRecord& b) {
  Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  if (const Pose& pose = ScenePose(b); pose != b.pose) {
    btTransform frame = b.MassFrame(pose);
    body.setWorldTransform(frame);
    // A dynamic body placed by hand is teleported; a kinematic one travels, and Bullet
    // takes its velocity from the move.
    if (b.Dynamic()) body.setInterpolationWorldTransform(frame);
    b.pose = pose;
  }
  b.poseStamp = Transform::ChangeClock();
  if (rb.constraints != b.constraints) {
    body.setLinearFactor(Factors(rb.constraints, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
    body.setAngularFactor(Factors(rb.constraints, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
    b.constraints = rb.constraints;
  }
  if (b.Dynamic()) {
    body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
      body.setDamping(BulletDamping(rb.drag), BulletDamping(rb.angularDrag));
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
    }
    if (rb.velocity != b.velocity) body.setLinearVelocity(ToBt(rb.velocity));
    if (rb.angularVelocity != b.angularVelocity) body.setAngularVelocity(ToBt(rb.angularVelocity * kDegToRad));
    body.applyCentralForce(ToBt(b.force));
    body.applyTorque(ToBt(b.torque));
    body.applyCentralImpulse(ToBt(b.impulse));
    body.applyTorqueImpulse(ToBt(b.torqueImpulse));
    body.setLinearVelocity(body.getLinearVelocity() + ToBt(b.deltaVelocity) * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() + ToBt(b.deltaAngular) * body.getAngularFactor());
    b.stepVelocity = FromBt(body.getLinearVelocity());
  } else {
    b.stepVelocity = b.velocity;
  }
  b.force = b.torque = b.impulse = b.torqueImpulse = b.deltaVelocity = b.deltaAngular = Vec3{};
}

const Pose& PhysicsWorld::Impl::ScenePose(BodyRecord& b) {
  if (b.scenePoseSync == syncs) return b.scenePose;
  b.scenePoseSync = syncs;
  // Walked out only when some placement above the body changed since its pose was last
  // read or written (a body moved by hand or carried; the step's own moves are already
  // in b.pose).
  b.scenePose = ReadPose(b);
  return b.scenePose;
}

Pose PhysicsWorld::Impl::ReadPose(BodyRecord& b) {
  const GameObject& object = b.rigidbody->gameObject();
  const GameObject* parent = object.parent();
  const bool parentsMoved = !hierarchySteady || (parent != nullptr && ChangedSince(*parent, nullptr, b.poseStamp));
  if (!parentsMoved) {
    if (object.transform().changeStamp() <= b.poseStamp) return b.pose;
    // A car driven along its path under plain containers: its own placement is its pose.
    if (b.plainParents) return physics_detail::PoseOnPlainParents(object);
  }
  std::uintptr_t chain = 0;
  b.plainParents = physics_detail::PlainParents(object);
  return PoseBelow(object, nullptr, chain);
}

void PhysicsWorld::Impl::SyncWheels(BodyRecord& b) {
  if (!b.vehicle) return;
  b.raycaster->BeginStep();
  const GameObject& chassis = b.rigidbody->gameObject();
  for (std::size_t i = 0; i < b.wheels.size(); ++i) {
    WheelRecord& w = *b.wheels[i];
    const WheelCollider& wc = *w.wheel;
    btWheelInfo& info = b.vehicle->getWheelInfo(static_cast<int>(i));
    bool mountRead = false;
    if (!w.mountKnown || !hierarchySteady || ChangedSince(wc.gameObject(), &chassis, w.mountStamp)) {
      std::uintptr_t chain = 0;
      w.mount = PoseBelow(wc.gameObject(), &chassis, chain);
      w.mountKnown = true;
      mountRead = true;
      if (chain != w.chain) {
        w.resolved = false;
        structureDirty = true;
      }
    }
    w.mountStamp = Transform::ChangeClock();
    // Bullet only reads the mount's geometry: it is handed over again when the mount was
    // read (always after the vehicle was built) or the chassis' scale changed.
    if (mountRead || w.mountScale != b.pose.scale) {
      const Pose& mount = w.mount;
      info.m_chassisConnectionPointCS = ToBt(engine::Scale(b.pose.scale, mount.position - b.centerOfMass));
      info.m_wheelDirectionCS = ToBt(mount.rotation * Vec3{0, -1, 0});
      // Bullet rolls a wheel forward along up × axle: with +Y up that axle is −X.
      info.m_wheelAxleCS = ToBt(mount.rotation * Vec3{-1, 0, 0});
      w.mountScale = b.pose.scale;
    }
    float radius = std::max(wc.radius, 0.01f);
    float travel = std::max(wc.suspensionDistance, 0.001f);
    info.m_wheelsRadius = radius;
    info.m_suspensionRestLength1 = travel;
    // Bullet's spring rests at the full travel and may compress all the way to the mount.
    info.m_maxSuspensionTravelCm = travel * 100.0f;
    info.m_suspensionStiffness = std::max(wc.spring, 0.0f) / b.mass;
    info.m_wheelsDampingCompression = std::max(wc.damper, 0.0f) / b.mass;
    info.m_wheelsDampingRelaxation = info.m_wheelsDampingCompression;
    info.m_maxSuspensionForce = kUnlimitedSuspensionForce;
    info.m_frictionSlip = std::max(wc.friction, 0.0f);
    info.m_rollInfluence = Clamp01(wc.rollInfluence);
    info.m_steering = wc.steerAngle * kDegToRad;
    float brakeTorque = std::max(wc.brakeTorque, 0.0f);
    info.m_engineForce = wc.motorTorque / radius;
    // Bullet's brake is the largest impulse per step that stops the wheel rolling.
    info.m_brake = brakeTorque / radius * kStep;
    info.m_rotation = std::fmod(info.m_rotation, kTwoPi);
    if (!info.m_raycastInfo.m_isInContact) {
      // Off the ground the wheel spins freely: motor torque speeds it up, brakes stop it.
      float inertia = std::max(0.5f * wc.mass * radius * radius, 0.001f);
      float spin = info.m_deltaRotation / kStep + wc.motorTorque / inertia * kStep;
      spin = MoveTowards(spin, 0.0f, brakeTorque / inertia * kStep);
      info.m_deltaRotation = spin * kStep;
    }
  }
}

void PhysicsWorld::Impl::WriteBack(float dt) {
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    Rigidbody& rb = *b->rigidbody;
    const btRigidBody& body = *b->body;
    if (b->Dynamic()) {
      const btTransform& t = body.getWorldTransform();
      Quat rotation = FromBt(t.getRotation());
      Vec3 position = FromBt(t.getOrigin()) - rotation * engine::Scale(b->pose.scale, b->centerOfMass);
      Transform& transform = rb.gameObject().transform();
      transform.SetPosition(position);
      transform.SetRotation(rotation);
      // Keep what the transform now holds, so that the next step sees no hand-made move.
      b->pose = ReadPose(*b);
      b->poseStamp = Transform::ChangeClock();
    }
    b->velocity = rb.velocity = FromBt(body.getLinearVelocity());
    b->angularVelocity = rb.angularVelocity = FromBt(body.getAngularVelocity()) * kRadToDeg;
    WriteWheels(*b, dt);
  }
}

void PhysicsWorld::Impl::DriveWheels(float dt) {
  // Bullet runs its ray cast vehicle as an action after the step has integrated the
  // body, which leaves the springs' push in the velocity between steps (a car at rest
  // would read 0.2 m/s upwards). Run it just before the step instead, so that the step
  // integrates gravity and the push of the wheels together.
  for (auto& b : bodies) {
    if (!b->vehicle) continue;
    b->wheelFrame = b->body->getWorldTransform();
    if (b->kinematic) {
      // Frozen by physics: the wheels only feel the ground.
      for (int i = 0; i < b->vehicle->getNumWheels(); ++i) b->vehicle->rayCast(b->vehicle->getWheelInfo(i));
    } else {
      b->vehicle->updateVehicle(dt);
    }
  }
}

void PhysicsWorld::Impl::WriteWheels(BodyRecord& b, float dt) {
  if (!b.vehicle) return;
  btRaycastVehicle& vehicle = *b.vehicle;
  // The wheels were cast before the step: carry what they found along with the body.
  btTransform moved = b.body->getWorldTransform() * b.wheelFrame.inverse();
  if (b.kinematic) {
    // Roll the wheels of a kinematic vehicle with its movement.
    btVector3 forward = b.body->getWorldTransform().getBasis().getColumn(2);
    float rolled = forward.dot(b.body->getLinearVelocity()) * dt;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
      btWheelInfo& info = vehicle.getWheelInfo(i);
      info.m_deltaRotation = rolled / info.m_wheelsRadius;
      info.m_rotation += info.m_deltaRotation;
      info.m_skidInfo = 1.0f;
    }
  }
  const auto& hits = b.raycaster->hits();
  for (std::size_t i = 0; i < b.wheels.size(); ++i) {
    WheelCollider& wc = *b.wheels[i]->wheel;
    const btWheelInfo& info = vehicle.getWheelInfo(static_cast<int>(i));
    const btWheelInfo::RaycastInfo& ray = info.m_raycastInfo;
    wc.isGrounded = ray.m_isInContact;
    wc.contactPoint = FromBt(moved(ray.m_contactPointWS));
    wc.contactNormal = FromBt(moved.getBasis() * ray.m_contactNormalWS);
    ColliderRecord* ground = ray.m_isInContact && i < hits.size() ? hits[i] : nullptr;
    wc.groundCollider = ground != nullptr ? ground->collider : nullptr;
    wc.wheelPosition = FromBt(moved(ray.m_hardPointWS + ray.m_wheelDirectionWS * ray.m_suspensionLength));
    wc.rpm = info.m_deltaRotation / dt * 60.0f / kTwoPi;
    wc.spinAngle = Wrap360(info.m_rotation * kRadToDeg);
    wc.compression = Clamp01(1.0f - ray.m_suspensionLength / info.m_suspensionRestLength1);
    wc.skid = ray.m_isInContact ? Clamp01(1.0f - info.m_skidInfo) : 0.0f;
    if (GameObject* model = wc.visual.get()) {
      // The mount's world rotation from the chassis' pose and the mount read before the
      // step: asking the wheel's transform would work out its whole world placement again.
      Quat mount = b.pose.rotation * b.wheels[i]->mount.rotation;
      model->transform().SetPosition(wc.wheelPosition);
      model->transform().SetRotation(mount * Quat::AngleAxis(wc.steerAngle, Vec3::Up()) *
                                     Quat::AngleAxis(wc.spinAngle, Vec3::Right()));
    }
  }
}

}  // namespace engine
