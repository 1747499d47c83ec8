// Inside the physics world: the records that tie components to Bullet objects.
//
// Only this module's sources include this header: it is where Bullet comes in.
//
// Placement of a collider in Bullet:
// - static (no rigid body): its own collision object, asleep so that Bullet does not
//   recompute its bounds each step; moved only when its transform moves;
//
// Placements reach Bullet by change: each step walks down from the scene's roots only
// into subtrees whose transforms changed since the last step (Transform's change
// stamps) and re-reads the colliders found there, so scenery that stands still costs
// no placement work at all.
// - on a rigid body, solid box, sphere or capsule: a child of the body's compound shape;
// - on a rigid body, trigger or mesh: its own kinematic collision object that follows
//   the body (Bullet gives all children of a compound the same response, and a compound
//   child of triangles would hide which collider a ray hit).
#pragma once

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine::physics_detail {

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vec3 position, Quat rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

/// A placement: position, rotation and scale, composed the way transforms are.
struct Pose {
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  bool operator==(const Pose&) const = default;

  /// This pose followed by `local` (a placement given in this pose's space).
  Pose Then(const Pose& local) const;
  /// The world point of a point given in this pose's space.
  Vec3 Apply(Vec3 local) const { return position + rotation * engine::Scale(scale, local); }
};

/// A placement standing at its parent's origin, unturned and unscaled: composing with it
/// changes nothing.
bool Plain(const Transform& t);
/// `object`'s world placement as PoseBelow finds it when every parent of it is plain.
Pose PoseOnPlainParents(const GameObject& object);
/// Every parent of `object` is plain.
bool PlainParents(const GameObject& object);

/// The placement of `object` relative to `ancestor` (its world placement when
/// `ancestor` is null), found in one walk up its parents. `chain` receives a value that
/// changes whenever any parent of `object` is replaced (re-parenting), and `worldScale`
/// (when given) the product of all scales up to the root.
Pose PoseBelow(const GameObject& object, const GameObject* ancestor, std::uintptr_t& chain,
               Vec3* worldScale = nullptr);

struct BodyRecord;
struct ColliderRecord;
struct WheelRecord;

/// The user pointer of every Bullet collision object of ours.
struct ObjectTag {
  BodyRecord* body = nullptr;
  /// The one collider of a collision object of its own; null for a body's compound.
  ColliderRecord* collider = nullptr;
  bool trigger = false;
  /// A body without solid colliders: it is simulated but touches nothing.
  bool shapeless = false;
  /// The layers of the colliders in the object, one bit each (a compound's: all its
  /// children's); a layer outside 0 … 31 has no bit.
  std::uint32_t layers = 0;
  /// The layers it meets: a trigger's mask; every layer for anything else.
  int meets = kAllLayers;
};

/// The bit of `layer` in a layer mask; none for a layer outside 0 … 31.
std::uint32_t LayerBit(int layer);

/// Whether each side's mask takes the other's layers. A compound stands for all its
/// children at once, so a pair that passes may still hold children that do not meet:
/// contacts are sorted out collider by collider with the children's own tags.
bool LayersMeet(const ObjectTag& a, const ObjectTag& b);

/// Whether Bullet should look at the pair at all: a trigger needs a rigid body on either
/// side, a collision needs a dynamic body on either side, the layers must meet, and a
/// body never meets itself.
bool ShouldPair(const ObjectTag& a, const ObjectTag& b);

struct ColliderRecord {
  /// Order of enabling; never reused, so reports can be ordered and matched by it.
  std::uint32_t id = 0;
  Collider* collider = nullptr;
  BodyRecord* body = nullptr;
  /// `body` is known for the hierarchy as it was when `chain` was taken.
  bool resolved = false;
  /// The Bullet shape or its placement must be rebuilt.
  bool dirty = true;

  ColliderShape built;
  Vec3 builtScale{1, 1, 1};
  bool builtTrigger = false;
  ContactLayers builtLayers;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  /// Its own collision object (static, trigger or mesh); null for a compound child.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  /// Place among the body's compound children, or -1.
  int childIndex = -1;
  /// Last placement handed to Bullet: the world pose for an object of its own, the pose
  /// below the body's object for a compound child.
  Pose pose;
  std::uintptr_t chain = 0;
  /// An object of its own on a body (a trigger, a mesh): its pose below the body's object
  /// as last read, valid while `localKnown`, and the body's world scale then. While
  /// nothing between the collider and the body moves, its world pose follows from the
  /// body's alone.
  Pose local;
  Vec3 localBodyScale{1, 1, 1};
  bool localKnown = false;
  /// A static collider that moves: the bounds last given to the broadphase, wider than
  /// the shape by a slack, so that small moves (a walker's step) stay inside them and
  /// cost the broadphase nothing. Empty until its first move.
  bool slackBounds = false;
  btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
  /// Its place in the StaticGrid, or -1.
  int gridEntry = -1;
};

/// Bullet's dynamics world, whose per-step walks over all collision objects (bounds,
/// kinematic state, islands) go over the moving ones only. A static collider sleeps, is no
/// rigid body and joins no island: those walks never changed it, so leaving it out keeps
/// every step's result as it was. Its bounds are set by hand (SyncStaticBounds).
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration);
  ~DynamicsWorld() override;
  DynamicsWorld(const DynamicsWorld&) = delete;
  DynamicsWorld& operator=(const DynamicsWorld&) = delete;

  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeCollisionObject(btCollisionObject* object) override;
  void removeRigidBody(btRigidBody* body) override;
  void updateAabbs() override;

  /// The collision objects that are not static, in the order of the world's array.
  const std::vector<btCollisionObject*>& Moving();

 protected:
  void saveKinematicState(btScalar timeStep) override;

 private:
  class Islands;
  void Forget(const btCollisionObject& object);

  std::unique_ptr<Islands> islands_;
  std::vector<btCollisionObject*> moving_;
  bool sorted_ = true;
};

/// The static colliders, filed in the cells of a flat grid over the ground (X and Z) by
/// their bounds, for ray casts: a ray visits the cells it crosses from its origin on and
/// stops once its nearest hit so far lies before the next cell, instead of walking
/// Bullet's bounds tree over the whole city. Kept current as static colliders come, go and
/// move (by the bounds given to the broadphase). Colliders reaching outside the grid are
/// kept aside and met by every ray, until so many are that the grid is laid out anew.
class StaticGrid {
 public:
  /// Files `c` (a static collider) under its bounds, in world space; again after a move.
  void Place(ColliderRecord& c, const btVector3& low, const btVector3& high);
  void Remove(ColliderRecord& c);
  /// Offers every collider whose bounds the segment `from` → `from + along` crosses to
  /// `visit(ColliderRecord&)`, once each, cell by cell from `from`; `visit` returns the
  /// fraction of the segment of the nearest hit so far (above 1 while there is none),
  /// which ends the walk once the cells left lie beyond it.
  template <class Visit>
  void Walk(const btVector3& from, const btVector3& along, Visit&& visit);

 private:
  struct Entry {
    ColliderRecord* collider = nullptr;
    btVector3 low{0, 0, 0}, high{0, 0, 0};
    /// Cells filed in, inclusive; none while `aside`.
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool aside = false;
    /// The walk that last offered it.
    std::uint32_t seen = 0;
  };
  void Layout();
  void File(int index);
  void Unfile(int index);
  /// The walk counter moved on, all `seen` marks cleared when it wraps.
  std::uint32_t NextWalk();

  std::vector<Entry> entries_;
  std::vector<int> free_;
  int live_ = 0;
  std::vector<int> aside_;
  /// Entry indices of each cell, row by row along X.
  std::vector<std::vector<int>> cells_;
  bool laidOut_ = false;
  float originX_ = 0, originZ_ = 0;
  /// Metres on a side.
  float cell_ = 1;
  int columns_ = 0, rows_ = 0;
  std::uint32_t walk_ = 0;
};

/// The nearest hit of a ray on our colliders (see PhysicsWorld::Raycast), from `from` to
/// `to`: the moving collision objects, then the static ones along `statics`; triggers only
/// when `hitTriggers`, and never a collider of `exclude`. Of boxes and spheres hit at the
/// same distance, the one enabled first wins, in whatever order they were met; Bullet,
/// which tests the other shapes, keeps the first it met.
struct RayResult {
  ColliderRecord* hit = nullptr;
  float fraction = 1;
  /// Unit world normal.
  btVector3 normal{0, 1, 0};
};
bool CastRay(DynamicsWorld& world, StaticGrid& statics, const btVector3& from, const btVector3& to, int layerMask,
             bool hitTriggers, const BodyRecord* exclude, RayResult& out);

/// Converts a wheel ray into a hit on one of our colliders, skipping its own body and
/// triggers; remembers which collider each wheel landed on during the step.
class WheelRaycaster final : public btVehicleRaycaster {
 public:
  WheelRaycaster(DynamicsWorld& world, StaticGrid& statics, const BodyRecord& own)
      : world_(world), statics_(statics), own_(own) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
  /// The collider under each wheel, in the order the wheels were cast since BeginStep.
  const std::vector<ColliderRecord*>& hits() const { return hits_; }
  void BeginStep() { hits_.clear(); }

 private:
  DynamicsWorld& world_;
  StaticGrid& statics_;
  const BodyRecord& own_;
  std::vector<ColliderRecord*> hits_;
};

struct WheelRecord {
  std::uint32_t id = 0;
  WheelCollider* wheel = nullptr;
  BodyRecord* body = nullptr;
  bool resolved = false;
  std::uintptr_t chain = 0;
  /// The wheel's placement below its chassis as last read (valid while `mountKnown`), and
  /// the Transform::ChangeClock() reading then: a mount is read again only after it moved.
  Pose mount;
  std::uint64_t mountStamp = 0;
  bool mountKnown = false;
  /// The chassis' world scale when the mount was last handed to Bullet.
  Vec3 mountScale{1, 1, 1};
};

struct BodyRecord {
  std::uint32_t id = 0;
  Rigidbody* rigidbody = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionShape> placeholder;
  ObjectTag tag;
  /// Attached colliders and wheels, in order of enabling.
  std::vector<ColliderRecord*> colliders;
  std::vector<WheelRecord*> wheels;
  /// Compound children, by child index.
  std::vector<ColliderRecord*> children;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  bool dirty = true;
  bool inWorld = false;
  /// The centre-of-mass frame before the step, when the wheels were cast.
  btTransform wheelFrame = btTransform::getIdentity();

  // What the Bullet body was built from; a change rebuilds it.
  float mass = 0;
  bool kinematic = false;
  Vec3 centerOfMass{};

  /// World pose of the rigid body's object as last read or written, and the
  /// Transform::ChangeClock() reading when it was.
  Pose pose;
  std::uint64_t poseStamp = 0;
  /// Every parent of the body's object was plain when `pose` was last read or written;
  /// it still is while none has changed since `poseStamp`.
  bool plainParents = false;
  /// The world pose of the rigid body's object as the scene held it in the sync numbered
  /// `scenePoseSync` (see PhysicsWorld::Impl::ScenePose).
  Pose scenePose;
  std::uint64_t scenePoseSync = 0;
  /// The constraints last turned into Bullet's linear and angular factors (none before
  /// the first, and after each build).
  std::optional<int> constraints;
  /// The drags last turned into Bullet's damping (NaN before the first).
  float drag = std::numeric_limits<float>::quiet_NaN();
  float angularDrag = std::numeric_limits<float>::quiet_NaN();
  /// Velocities last handed to or taken from Bullet (degrees per second for angular).
  Vec3 velocity{};
  Vec3 angularVelocity{};
  /// Linear velocity just before the step, for collision reports.
  Vec3 stepVelocity{};

  // Queued by AddForce and AddTorque, applied before the next step.
  Vec3 force{};
  Vec3 torque{};
  Vec3 impulse{};
  Vec3 torqueImpulse{};
  Vec3 deltaVelocity{};
  /// Radians per second.
  Vec3 deltaAngular{};

  /// The centre-of-mass frame in the world for the object pose `p`.
  btTransform MassFrame(const Pose& p) const;
  bool Dynamic() const { return !kinematic; }
};

/// One contact report waiting for dispatch.
struct ContactEvent {
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  std::uint32_t idA = 0, idB = 0;
  /// Withdrawn before it was told (one of its colliders left first).
  bool cancelled = false;
  Ref<Collider> a, b;
  /// The objects to tell, on each side: the collider's own and its rigid body's.
  Ref<GameObject> receiversA[2], receiversB[2];
  Ref<Rigidbody> bodyA, bodyB;
  /// Collision points as side A sees them (normals from B towards A).
  std::vector<ContactPoint> contacts;
  Vec3 velocityA{}, velocityB{};
};

/// A run of a manifold's points on the same pair of colliders, filed under that pair
/// (lower id first); `order` is its place among the step's runs, so that sorting by
/// (key, order) keeps each pair's points in Bullet's order. The points themselves are
/// read from Bullet only for a collision that begins: every other pair needs just the
/// smallest separation.
struct ContactRun {
  std::uint64_t key;
  std::uint32_t order;
  /// Bullet's first body is the pair's higher-id collider: its normals must be turned.
  bool flipped;
  /// Metres; the smallest of the run's points.
  float separation;
  ColliderRecord* low;
  ColliderRecord* high;
  const btPersistentManifold* manifold;
  /// The run's points in the manifold: [first, end).
  int first, end;
};

/// A run's pair and place, sorted in its stead: under a third of its size to move about.
struct RunKey {
  std::uint64_t key;
  std::uint32_t order;
};

/// How a sphere and a box stand apart, as Bullet's collision shapes: the box is its core
/// (half extents without margin) inflated by its margin.
struct SphereBoxSeparation {
  /// Metres between the surfaces; negative while they overlap.
  btScalar distance = 0;
  /// Unit normal from the box towards the sphere (world space).
  btVector3 normal{0, 1, 0};
  /// The box's surface point nearest the sphere (world space).
  btVector3 onBox{0, 0, 0};
};
SphereBoxSeparation Separate(const btVector3& centre, btScalar radius, const btTransform& boxFrame,
                             const btVector3& coreHalf, btScalar margin);

/// Bullet's algorithm maker for a sphere and a box: a pair with a trigger on either side
/// gets a plain overlap measure (one point at the exact separation), any other pair the
/// `general` algorithm it would have had.
class TriggerOverlapCreate final : public btCollisionAlgorithmCreateFunc {
 public:
  explicit TriggerOverlapCreate(btCollisionAlgorithmCreateFunc* general);
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;

 private:
  btCollisionAlgorithmCreateFunc* general_;
};

}  // namespace engine::physics_detail

namespace engine {

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();

  // Bullet, in construction order (the world goes first on destruction).
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics_detail::DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  physics_detail::StaticGrid statics;
  physics_detail::TriggerOverlapCreate sphereBoxTriggers{
      configuration.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
  physics_detail::TriggerOverlapCreate boxSphereTriggers{
      configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE)};
  struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  } pairFilter;

  Vec3 gravity{0, -9.81f, 0};
  std::int64_t steps = 0;
  std::uint32_t nextId = 1;

  std::vector<std::unique_ptr<physics_detail::BodyRecord>> bodies;
  std::vector<std::unique_ptr<physics_detail::ColliderRecord>> colliders;
  std::vector<std::unique_ptr<physics_detail::WheelRecord>> wheels;
  std::unordered_map<std::uint32_t, physics_detail::ColliderRecord*> collidersById;
  /// The colliders of each object that has any, for the walk over moved subtrees.
  std::unordered_map<const GameObject*, std::vector<physics_detail::ColliderRecord*>> collidersOn;
  /// Transform::ChangeClock() when placements were last read in.
  std::uint64_t syncedStamp = 0;
  /// Placements read in so far: numbers each sync.
  std::uint64_t syncs = 0;
  /// Every object with a collider on it or below it (and perhaps some that had one)
  /// carries this generation in its GameObject::physicsHolder, pointing at its own list
  /// in collidersOn: the walk over moved subtrees enters no other objects (the canvas,
  /// whose images move every frame; the models of moving cars). Marks are added as
  /// colliders come, and all made again under a new generation when an object moves in
  /// the hierarchy (GameObject::HierarchyClock). Generations are unique over all physics
  /// worlds, so no world reads another's marks as its own.
  std::uint64_t holderGeneration = ++holderGenerations;
  static inline std::uint64_t holderGenerations = 0;
  std::uint64_t holdersHierarchy = ~std::uint64_t{0};
  /// No object changed parents between the last step's sync and this one's.
  bool hierarchySteady = false;
  /// ColliderFieldClock::now() when shapes were last compared; ~0 before the first step.
  std::uint64_t syncedFields = ~std::uint64_t{0};
  /// Some record is unresolved or dirty.
  bool structureDirty = false;
  /// Shapes replaced during a flush, kept until the compounds that used them are rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> retiredMeshes;

  // Contact state: pairs (lower id << 32 | higher id) touching after the last step,
  // sorted.
  std::vector<std::uint64_t> triggerPairs;
  std::vector<std::uint64_t> collisionPairs;
  std::vector<physics_detail::ContactEvent> pending;
  // Scratch of CollectContacts, kept from step to step so that a step allocates nothing.
  std::vector<physics_detail::ContactRun> contactRuns;
  std::vector<physics_detail::RunKey> runKeys;
  std::vector<std::uint64_t> triggersNow, collisionsNow, pairsGone;
  std::vector<physics_detail::ContactEvent> enters, begins;
  /// While dispatching: the first report of `pending` not yet told.
  std::size_t dispatchNext = 0;
  bool dispatching = false;

  // --- Structure (physics_world.cpp) ---
  void Flush();
  void Resolve(physics_detail::ColliderRecord& c);
  void Resolve(physics_detail::WheelRecord& w);
  void Attach(physics_detail::ColliderRecord& c, physics_detail::BodyRecord* body);
  void BuildCollider(physics_detail::ColliderRecord& c);
  void BuildBody(physics_detail::BodyRecord& b);
  void BuildVehicle(physics_detail::BodyRecord& b);
  void RemoveObject(physics_detail::ColliderRecord& c);
  void RemoveBodyFromWorld(physics_detail::BodyRecord& b);
  physics_detail::BodyRecord* BodyOf(const GameObject& object) const;

  // --- Each step (physics_sync.cpp) ---
  void SyncIn(const World& world);
  /// Marks `object` (which has colliders) and its parents as holders.
  void HoldCollider(const GameObject& object);
  /// `object` has no colliders of its own left.
  void ReleaseColliders(const GameObject& object);
  /// Whether `object` is marked as a holder, and (into `own`) its own colliders or null.
  bool Holds(const GameObject& object, const std::vector<physics_detail::ColliderRecord*>*& own) const;
  void SyncBody(physics_detail::BodyRecord& b);
  /// The world pose of `b`'s object as the scene holds it now, walked out at most once a
  /// sync: the body itself and the colliders it carries all ask for it.
  const physics_detail::Pose& ScenePose(physics_detail::BodyRecord& b);
  /// The world pose of `b`'s object now, from `b.pose` or the body's own placement where
  /// that is all that changed since `b.poseStamp`; keeps `b.plainParents` current.
  physics_detail::Pose ReadPose(physics_detail::BodyRecord& b);
  /// Marks the collider for a rebuild when its fields changed.
  void SyncFields(physics_detail::ColliderRecord& c);
  /// Visits `object` (a holder with the colliders `own`, or null) and, where something
  /// changed since `since`, what is below it: `moved` says that a parent has changed.
  void SyncMoved(const GameObject& object, const std::vector<physics_detail::ColliderRecord*>* own,
                 std::uint64_t since, bool moved);
  /// Sends a moved collider's placement to Bullet; `since` as for SyncMoved.
  void SyncPlacement(physics_detail::ColliderRecord& c, std::uint64_t since);
  /// Tells the broadphase where a moved static collider stands, when it has left the
  /// bounds it was last given.
  void SyncStaticBounds(physics_detail::ColliderRecord& c);
  void SyncWheels(physics_detail::BodyRecord& b);
  void DriveWheels(float dt);
  void WriteBack(float dt);
  void WriteWheels(physics_detail::BodyRecord& b, float dt);

  // --- Contacts (physics_contacts.cpp) ---
  void CollectContacts();
  /// Forgets the pairs of a collider leaving the simulation, queueing their exits when `tell`.
  void DropPairsOf(const physics_detail::ColliderRecord& c, bool tell);
  void Dispatch();
  /// The collider of this id is still in the simulation and is `collider`.
  bool Registered(std::uint32_t id, const Ref<Collider>& collider) const;
  physics_detail::ContactEvent MakeEvent(physics_detail::ContactEvent::Kind kind, const physics_detail::ColliderRecord& a,
                                         const physics_detail::ColliderRecord& b) const;
};

namespace physics_detail {
/// The shape of `s` with `scale` applied; fills the record's mesh arrays for meshes.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& s, Vec3 scale, ColliderRecord& record);
/// Resolves the collider a contact point or ray hit on `tag`'s object belongs to;
/// `childIndex` is Bullet's part index for compound shapes.
ColliderRecord* ColliderAt(const ObjectTag& tag, int childIndex);
}  // namespace physics_detail

}  // namespace engine
