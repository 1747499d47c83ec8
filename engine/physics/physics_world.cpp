// The physics world: Bullet set-up, the records of bodies, colliders and wheels, their
// (re)building, and the fixed step.
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using physics_detail::BodyRecord;
using physics_detail::ColliderRecord;
using physics_detail::ObjectTag;
using physics_detail::Pose;
using physics_detail::PoseBelow;
using physics_detail::ToBt;
using physics_detail::WheelRecord;

// --- Bullet set-up ---

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  const auto* ta = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(a->m_clientObject)->getUserPointer());
  const auto* tb = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(b->m_clientObject)->getUserPointer());
  return ta != nullptr && tb != nullptr && physics_detail::ShouldPair(*ta, *tb);
}

PhysicsWorld::Impl::Impl() {
  dynamics.setGravity(ToBt(gravity));
  dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBoxTriggers);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphereTriggers);
  // Static colliders sleep and are moved by hand, so Bullet need not recompute the bounds
  // of a whole city every step.
  dynamics.setForceUpdateAllAabbs(false);
  // A moving collider's bounds in the broadphase reach ahead along its motion by half its
  // size, so that a car driving on keeps inside them for a few steps instead of having
  // its overlaps searched again at every step (the bounds only decide which pairs the
  // exact test looks at, never what touches).
  broadphase.setVelocityPrediction(0.5f);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& b : bodies) RemoveBodyFromWorld(*b);
  for (auto& c : colliders) RemoveObject(*c);
}

// --- Structure ---

BodyRecord* PhysicsWorld::Impl::BodyOf(const GameObject& object) const {
  for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
    for (const auto& component : o->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(component.get());
      if (rb != nullptr && rb->link_.record != nullptr) return rb->link_.record;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::Flush() {
  if (!structureDirty) return;
  structureDirty = false;
  for (auto& c : colliders) {
    if (!c->resolved) Resolve(*c);
  }
  for (auto& w : wheels) {
    if (!w->resolved) Resolve(*w);
  }
  for (auto& c : colliders) {
    if (c->dirty) BuildCollider(*c);
  }
  for (auto& b : bodies) {
    if (b->dirty) BuildBody(*b);
  }
  retiredShapes.clear();
  retiredMeshes.clear();
}

void PhysicsWorld::Impl::Resolve(ColliderRecord& c) {
  c.resolved = true;
  PoseBelow(c.collider->gameObject(), nullptr, c.chain);
  BodyRecord* body = BodyOf(c.collider->gameObject());
  if (body != c.body) Attach(c, body);
}

void PhysicsWorld::Impl::Resolve(WheelRecord& w) {
  w.resolved = true;
  w.mountKnown = false;
  PoseBelow(w.wheel->gameObject(), nullptr, w.chain);
  BodyRecord* body = BodyOf(w.wheel->gameObject());
  if (body == w.body) return;
  if (w.body != nullptr) {
    std::erase(w.body->wheels, &w);
    w.body->dirty = true;
  }
  w.body = body;
  if (body != nullptr) {
    auto at = std::lower_bound(body->wheels.begin(), body->wheels.end(), &w,
                               [](const WheelRecord* x, const WheelRecord* y) { return x->id < y->id; });
    body->wheels.insert(at, &w);
    body->dirty = true;
  }
}

void PhysicsWorld::Impl::Attach(ColliderRecord& c, BodyRecord* body) {
  if (c.body != nullptr) {
    std::erase(c.body->colliders, &c);
    c.body->dirty = true;
  }
  // The collider's own object (if any) names its body in its tag: rebuild it.
  RemoveObject(c);
  c.childIndex = -1;
  c.body = body;
  c.tag.body = body;
  c.dirty = true;
  if (body != nullptr) {
    auto at = std::lower_bound(body->colliders.begin(), body->colliders.end(), &c,
                               [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
    body->colliders.insert(at, &c);
    body->dirty = true;
  }
}

void PhysicsWorld::Impl::RemoveObject(ColliderRecord& c) {
  statics.Remove(c);
  if (c.object) {
    dynamics.removeCollisionObject(c.object.get());
    c.object.reset();
  }
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& b) {
  if (b.inWorld) {
    dynamics.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
}

void PhysicsWorld::Impl::BuildCollider(ColliderRecord& c) {
  RemoveObject(c);
  if (c.childIndex >= 0 && c.body != nullptr) c.body->dirty = true;
  c.childIndex = -1;
  const Collider& collider = *c.collider;
  ColliderShape s = collider.shape();
  Pose world = PoseBelow(collider.gameObject(), nullptr, c.chain);
  c.built = s;
  c.builtTrigger = collider.isTrigger;
  c.builtLayers = collider.contactLayers;
  c.builtScale = world.scale;
  c.dirty = false;
  c.localKnown = false;
  // A solid collider on a body is one child of the body's compound, which Bullet
  // resolves as a whole: it cannot pass through some layers while its siblings push.
  if (!c.builtTrigger && c.builtLayers.bits != kAllLayers) {
    LogError("Collider on '" + collider.gameObject().name +
             "': contactLayers is for triggers; this solid collider meets every layer");
  }
  c.tag = ObjectTag{c.body, &c, c.builtTrigger, false, physics_detail::LayerBit(collider.gameObject().layer),
                    c.builtTrigger ? c.builtLayers.bits : kAllLayers};
  // The body's compound may still point at the old shape until the body is rebuilt.
  if (c.shape) retiredShapes.push_back(std::move(c.shape));
  if (c.meshArrays) retiredMeshes.push_back(std::move(c.meshArrays));
  c.shape = physics_detail::BuildShape(s, world.scale, c);
  if (!c.shape) return;
  bool ownObject = c.body == nullptr || c.builtTrigger || s.kind == ShapeKind::Mesh;
  if (!ownObject) {
    c.body->dirty = true;
    return;
  }
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.get());
  c.object->setUserPointer(&c.tag);
  int flags = c.body == nullptr ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c.builtTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.object->setCollisionFlags(flags);
  c.object->setActivationState(c.body == nullptr ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  c.pose = world;
  c.slackBounds = false;
  c.object->setWorldTransform(ToBt(world.Apply(s.center), world.rotation));
  dynamics.addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  if (c.body == nullptr) {
    const btBroadphaseProxy& proxy = *c.object->getBroadphaseHandle();
    statics.Place(c, proxy.m_aabbMin, proxy.m_aabbMax);
  }
}

void PhysicsWorld::Impl::BuildBody(BodyRecord& b) {
  RemoveBodyFromWorld(b);
  Rigidbody& rb = *b.rigidbody;
  const GameObject& object = rb.gameObject();
  b.kinematic = rb.isKinematic;
  b.mass = std::max(rb.mass, 0.001f);
  b.centerOfMass = rb.centerOfMass;
  std::uintptr_t chain = 0;
  b.pose = PoseBelow(object, nullptr, chain);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.colliders.size()));
  b.children.clear();
  for (ColliderRecord* c : b.colliders) {
    if (!c->shape || c->object || c->dirty) continue;
    std::uintptr_t ignored = 0;
    c->pose = PoseBelow(c->collider->gameObject(), &object, ignored);
    c->childIndex = static_cast<int>(b.children.size());
    b.children.push_back(c);
    Vec3 inBody = engine::Scale(b.pose.scale, c->pose.Apply(c->built.center) - b.centerOfMass);
    compound->addChildShape(ToBt(inBody, c->pose.rotation), c->shape.get());
  }
  bool shapeless = b.children.empty();
  std::uint32_t layers = 0;
  for (const ColliderRecord* c : b.children) layers |= c->tag.layers;
  b.tag = ObjectTag{&b, nullptr, false, shapeless, layers, kAllLayers};
  if (shapeless && !b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.1f);
  btCollisionShape* shape = shapeless ? b.placeholder.get() : static_cast<btCollisionShape*>(compound.get());

  btVector3 inertia(0, 0, 0);
  float bulletMass = b.kinematic ? 0.0f : b.mass;
  if (!b.kinematic) {
    // Without solid colliders: the inertia of a one-metre cube of the body's mass.
    if (shapeless) {
      inertia = btVector3(1, 1, 1) * (b.mass / 6.0f);
    } else {
      compound->calculateLocalInertia(b.mass, inertia);
    }
  }
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(bulletMass, nullptr, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(bulletMass, inertia);
  }
  b.compound = std::move(compound);
  b.body->updateInertiaTensor();
  b.body->setCollisionFlags(b.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0);
  b.body->setFlags(BT_DISABLE_WORLD_GRAVITY);
  b.body->setUserPointer(&b.tag);
  b.body->forceActivationState(DISABLE_DEACTIVATION);
  btTransform frame = b.MassFrame(b.pose);
  b.body->setWorldTransform(frame);
  b.body->setInterpolationWorldTransform(frame);
  if (b.kinematic) {
    rb.velocity = rb.angularVelocity = Vec3{};
  }
  b.velocity = rb.velocity;
  b.angularVelocity = rb.angularVelocity;
  b.body->setLinearVelocity(ToBt(rb.velocity));
  b.body->setAngularVelocity(ToBt(rb.angularVelocity * kDegToRad));
  b.body->setInterpolationLinearVelocity(b.body->getLinearVelocity());
  b.body->setInterpolationAngularVelocity(b.body->getAngularVelocity());
  dynamics.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
  b.dirty = false;
  b.constraints.reset();
  BuildVehicle(b);
}

void PhysicsWorld::Impl::BuildVehicle(BodyRecord& b) {
  b.vehicle.reset();
  b.raycaster.reset();
  if (b.wheels.empty()) return;
  b.raycaster = std::make_unique<physics_detail::WheelRaycaster>(dynamics, statics, b);
  btRaycastVehicle::btVehicleTuning tuning;
  b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
  b.vehicle->setCoordinateSystem(0, 1, 2);
  for (WheelRecord* w : b.wheels) {
    w->mountKnown = false;
    // Placeholder geometry: SyncWheels sets every wheel from its component before each step.
    b.vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                        std::max(w->wheel->suspensionDistance, 0.001f), std::max(w->wheel->radius, 0.01f), tuning,
                        false);
  }
  SyncWheels(b);
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Add(Rigidbody& rb) {
  auto record = std::make_unique<BodyRecord>();
  record->id = impl_->nextId++;
  record->rigidbody = &rb;
  rb.link_.world = this;
  rb.link_.record = record.get();
  // Colliders and wheels at and below the body may now belong to it.
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
    if (c->link_.record != nullptr) c->link_.record->resolved = false;
  }
  for (WheelCollider* w : rb.gameObject().GetComponentsInChildren<WheelCollider>(true)) {
    if (w->link_.record != nullptr) w->link_.record->resolved = false;
  }
  impl_->bodies.push_back(std::move(record));
  impl_->structureDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  BodyRecord* b = rb.link_.record;
  if (b == nullptr) return;
  impl_->RemoveBodyFromWorld(*b);
  b->vehicle.reset();
  for (ColliderRecord* c : b->colliders) {
    impl_->RemoveObject(*c);
    c->body = nullptr;
    c->tag.body = nullptr;
    c->childIndex = -1;
    c->resolved = false;
    c->dirty = true;
  }
  for (WheelRecord* w : b->wheels) {
    w->body = nullptr;
    w->resolved = false;
  }
  std::erase_if(impl_->bodies, [b](const auto& r) { return r.get() == b; });
  rb.link_.Clear();
  impl_->structureDirty = true;
}

void PhysicsWorld::Add(Collider& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->id = impl_->nextId++;
  record->collider = &collider;
  record->tag.collider = record.get();
  collider.link_.world = this;
  collider.link_.record = record.get();
  impl_->collidersById[record->id] = record.get();
  impl_->collidersOn[&collider.gameObject()].push_back(record.get());
  impl_->HoldCollider(collider.gameObject());
  impl_->colliders.push_back(std::move(record));
  impl_->structureDirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
  ColliderRecord* c = collider.link_.record;
  if (c == nullptr) return;
  // Exits first, while both sides still read as they stood; they are told once the
  // collider is out of the simulation. A scene being torn down tells nobody.
  impl_->DropPairsOf(*c, !collider.world()->unloadingScene());
  impl_->RemoveObject(*c);
  if (c->body != nullptr) {
    std::erase(c->body->colliders, c);
    if (c->childIndex >= 0) {
      c->body->dirty = true;
      impl_->structureDirty = true;
    }
  }
  impl_->collidersById.erase(c->id);
  if (auto on = impl_->collidersOn.find(&collider.gameObject()); on != impl_->collidersOn.end()) {
    std::erase(on->second, c);
    if (on->second.empty()) {
      impl_->ReleaseColliders(collider.gameObject());
      impl_->collidersOn.erase(on);
    }
  }
  // The body's compound may still hold this shape until it is rebuilt at the next flush.
  if (c->body != nullptr && c->childIndex >= 0) impl_->Flush();
  std::erase_if(impl_->colliders, [c](const auto& r) { return r.get() == c; });
  collider.link_.Clear();
  impl_->Dispatch();
}

void PhysicsWorld::Add(WheelCollider& wheel) {
  auto record = std::make_unique<WheelRecord>();
  record->id = impl_->nextId++;
  record->wheel = &wheel;
  wheel.link_.world = this;
  wheel.link_.record = record.get();
  impl_->wheels.push_back(std::move(record));
  impl_->structureDirty = true;
}

void PhysicsWorld::Remove(WheelCollider& wheel) {
  WheelRecord* w = wheel.link_.record;
  if (w == nullptr) return;
  if (w->body != nullptr) {
    // The vehicle holds a wheel per record: rebuild it now, before the record goes.
    std::erase(w->body->wheels, w);
    impl_->RemoveBodyFromWorld(*w->body);
    w->body->dirty = true;
    impl_->structureDirty = true;
    impl_->Flush();
  }
  std::erase_if(impl_->wheels, [w](const auto& r) { return r.get() == w; });
  wheel.link_.Clear();
}

void PhysicsWorld::FixedStep(World& world, float dt) {
  Impl& s = *impl_;
  s.SyncIn(world);
  s.DriveWheels(dt);
  s.dynamics.stepSimulation(dt, 0);
  ++s.steps;
  s.WriteBack(dt);
  s.CollectContacts();
  s.Dispatch();
}

void PhysicsWorld::SceneUnloaded(World&) {
  // The scene's colliders have left already (with their exits); reports queued for
  // objects of the old scene go with it.
  impl_->pending.clear();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->dynamics.setGravity(ToBt(g));
}
std::int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::pairCount() const { return impl_->dynamics.getPairCache()->getNumOverlappingPairs(); }

void PhysicsWorld::StepBulletAlone(float dt) {
  impl_->DriveWheels(dt);
  impl_->dynamics.stepSimulation(dt, 0);
}

}  // namespace engine
