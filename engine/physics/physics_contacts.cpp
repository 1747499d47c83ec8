// Contact reports: collected from Bullet's manifolds after the step, compared with the
// pairs that touched after the previous step, and told to the behaviours afterwards.
#include <algorithm>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/physics/physics_impl.h"

namespace engine {

using physics_detail::ColliderRecord;
using physics_detail::ContactEvent;
using physics_detail::ContactRun;
using physics_detail::FromBt;
using physics_detail::ObjectTag;
using physics_detail::RunKey;

namespace {

/// Shapes this close (metres) count as touching: Bullet's solver may stop a body a hair
/// short of the surface it hits.
constexpr float kTouching = 0.01f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
  return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}
std::uint32_t LowId(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }
std::uint32_t HighId(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

/// Point `k` of a run as the pair's lower-id collider sees it: Bullet's normal lies on
/// its second body and points towards the first.
ContactPoint Contact(const ContactRun& run, int k) {
  const btManifoldPoint& p = run.manifold->getContactPoint(k);
  Vec3 normal = FromBt(p.m_normalWorldOnB);
  if (run.flipped) normal = -normal;
  Vec3 point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
  return {point, normal, p.getDistance()};
}

}  // namespace

ContactEvent PhysicsWorld::Impl::MakeEvent(ContactEvent::Kind kind, const ColliderRecord& a,
                                           const ColliderRecord& b) const {
  ContactEvent e;
  e.kind = kind;
  e.idA = a.id;
  e.idB = b.id;
  e.a = a.collider;
  e.b = b.collider;
  auto receivers = [](const ColliderRecord& c, Ref<GameObject>* out) {
    GameObject* own = &c.collider->gameObject();
    out[0] = own;
    if (c.body != nullptr && &c.body->rigidbody->gameObject() != own) out[1] = &c.body->rigidbody->gameObject();
  };
  receivers(a, e.receiversA);
  receivers(b, e.receiversB);
  if (a.body != nullptr) {
    e.bodyA = a.body->rigidbody;
    e.velocityA = a.body->stepVelocity;
  }
  if (b.body != nullptr) {
    e.bodyB = b.body->rigidbody;
    e.velocityB = b.body->stepVelocity;
  }
  return e;
}

void PhysicsWorld::Impl::CollectContacts() {
  std::vector<ContactRun>& runs = contactRuns;
  runs.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const auto* tagA = static_cast<const ObjectTag*>(manifold->getBody0()->getUserPointer());
    const auto* tagB = static_cast<const ObjectTag*>(manifold->getBody1()->getUserPointer());
    if (tagA == nullptr || tagB == nullptr) continue;
    for (int i = 0; i < count;) {
      // Points on the same parts of the two shapes belong to the same two colliders.
      const btManifoldPoint& p = manifold->getContactPoint(i);
      float separation = p.getDistance();
      int end = i + 1;
      for (; end < count; ++end) {
        const btManifoldPoint& q = manifold->getContactPoint(end);
        if (q.m_index0 != p.m_index0 || q.m_index1 != p.m_index1) break;
        separation = std::min(separation, q.getDistance());
      }
      ColliderRecord* a = physics_detail::ColliderAt(*tagA, p.m_index0);
      ColliderRecord* b = physics_detail::ColliderAt(*tagB, p.m_index1);
      // A compound met as a whole may hold children on layers the other side does not meet.
      if (a != nullptr && b != nullptr && a != b && physics_detail::LayersMeet(a->tag, b->tag)) {
        const bool flipped = a->id > b->id;
        if (flipped) std::swap(a, b);
        runs.push_back({PairKey(a->id, b->id), static_cast<std::uint32_t>(runs.size()), flipped, separation, a, b,
                        manifold, i, end});
      }
      i = end;
    }
  }
  // A pair of colliders can show up in several manifolds (one per compound child pair,
  // for instance): group the runs by pair so that each pair reports once. The runs stay
  // where they are; their keys are sorted, with each run's place to break ties.
  std::vector<RunKey>& sorted = runKeys;
  sorted.clear();
  for (const ContactRun& run : runs) sorted.push_back({run.key, run.order});
  std::sort(sorted.begin(), sorted.end(),
            [](const RunKey& x, const RunKey& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

  triggersNow.clear();
  collisionsNow.clear();
  enters.clear();
  begins.clear();
  // The pairs come in the order of their keys, as the lists of the last step stand: one
  // pass through each answers whether a pair touched then.
  std::size_t triggerAt = 0, collisionAt = 0;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t end = i;
    float deepest = runs[sorted[i].order].separation;
    while (end < sorted.size() && sorted[end].key == sorted[i].key) {
      deepest = std::min(deepest, runs[sorted[end++].order].separation);
    }
    const ContactRun& first = runs[sorted[i].order];
    bool trigger = first.low->builtTrigger || first.high->builtTrigger;
    const auto& before = trigger ? triggerPairs : collisionPairs;
    std::size_t& at = trigger ? triggerAt : collisionAt;
    while (at < before.size() && before[at] < first.key) ++at;
    bool touched = at < before.size() && before[at] == first.key;
    // A pair starts touching when the shapes meet, and keeps touching while Bullet keeps
    // any point for it (within its contact threshold), so that resting contacts do not
    // flicker in and out.
    if (touched || deepest <= kTouching) {
      (trigger ? triggersNow : collisionsNow).push_back(first.key);
      if (!touched) {
        ContactEvent e = MakeEvent(trigger ? ContactEvent::Kind::TriggerEnter : ContactEvent::Kind::CollisionEnter,
                                   *first.low, *first.high);
        if (!trigger) {
          for (std::size_t r = i; r < end; ++r) {
            const ContactRun& run = runs[sorted[r].order];
            for (int k = run.first; k < run.end; ++k) e.contacts.push_back(Contact(run, k));
          }
        }
        (trigger ? enters : begins).push_back(std::move(e));
      }
    }
    i = end;
  }

  std::vector<std::uint64_t>& gone = pairsGone;
  gone.clear();
  std::set_difference(triggerPairs.begin(), triggerPairs.end(), triggersNow.begin(), triggersNow.end(),
                      std::back_inserter(gone));
  // Swapped, not moved: the old lists' storage serves the next step.
  std::swap(triggerPairs, triggersNow);
  std::swap(collisionPairs, collisionsNow);

  for (ContactEvent& e : enters) pending.push_back(std::move(e));
  for (std::uint64_t key : gone) {
    auto low = collidersById.find(LowId(key));
    auto high = collidersById.find(HighId(key));
    if (low != collidersById.end() && high != collidersById.end()) {
      pending.push_back(MakeEvent(ContactEvent::Kind::TriggerExit, *low->second, *high->second));
    }
  }
  for (ContactEvent& e : begins) pending.push_back(std::move(e));
}

void PhysicsWorld::Impl::DropPairsOf(const ColliderRecord& c, bool tell) {
  auto involves = [&c](std::uint64_t key) { return LowId(key) == c.id || HighId(key) == c.id; };
  // Reports not yet told that involve the collider: an enter that was never told needs
  // no exit, and a collision with a collider that is gone is not worth telling.
  auto untold = [&](std::uint64_t key, ContactEvent::Kind kind) {
    for (std::size_t i = dispatchNext; i < pending.size(); ++i) {
      ContactEvent& e = pending[i];
      if (!e.cancelled && e.kind == kind && PairKey(e.idA, e.idB) == key) {
        e.cancelled = true;
        return true;
      }
    }
    return false;
  };
  for (std::uint64_t key : triggerPairs) {
    if (!involves(key) || untold(key, ContactEvent::Kind::TriggerEnter) || !tell) continue;
    std::uint32_t otherId = LowId(key) == c.id ? HighId(key) : LowId(key);
    auto other = collidersById.find(otherId);
    if (other == collidersById.end()) continue;
    ContactEvent e = c.id < otherId ? MakeEvent(ContactEvent::Kind::TriggerExit, c, *other->second)
                                    : MakeEvent(ContactEvent::Kind::TriggerExit, *other->second, c);
    pending.push_back(std::move(e));
  }
  for (std::uint64_t key : collisionPairs) {
    if (involves(key)) untold(key, ContactEvent::Kind::CollisionEnter);
  }
  std::erase_if(triggerPairs, involves);
  std::erase_if(collisionPairs, involves);
}

namespace {

/// Calls `tell` on every enabled, active behaviour of the receiving objects, as long as
/// the other collider is alive.
template <class F>
void TellSide(Ref<GameObject> (&receivers)[2], const Ref<Collider>& other, F&& tell) {
  for (Ref<GameObject>& receiver : receivers) {
    GameObject* object = receiver.get();
    if (object == nullptr) continue;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < object->components().size(); ++i) {
      auto* behaviour = dynamic_cast<Behaviour*>(object->components()[i].get());
      if (behaviour == nullptr || !behaviour->alive() || !behaviour->isActiveAndEnabled()) continue;
      Collider* o = other.get();
      if (o == nullptr) return;
      tell(*behaviour, *o);
      if (!receiver) break;
    }
  }
}

Collision SideOf(const ContactEvent& e, bool sideA) {
  Collision c;
  c.thisCollider = sideA ? e.a : e.b;
  c.collider = sideA ? e.b : e.a;
  c.rigidbody = sideA ? e.bodyB : e.bodyA;
  c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
  c.contacts = e.contacts;
  if (!sideA) {
    for (ContactPoint& p : c.contacts) p.normal = -p.normal;
  }
  return c;
}

}  // namespace

bool PhysicsWorld::Impl::Registered(std::uint32_t id, const Ref<Collider>& collider) const {
  auto it = collidersById.find(id);
  return it != collidersById.end() && collider.get() != nullptr && it->second->collider == collider.get();
}

void PhysicsWorld::Impl::Dispatch() {
  // Handlers may enable, disable or destroy colliders: that appends reports (exits) to
  // `pending`, which this loop tells in turn. Reports are never told from inside one.
  if (dispatching) return;
  dispatching = true;
  for (dispatchNext = 0; dispatchNext < pending.size();) {
    ContactEvent e = std::move(pending[dispatchNext++]);
    if (e.cancelled || !e.a || !e.b) continue;
    bool exit = e.kind == ContactEvent::Kind::TriggerExit;
    // An enter or a collision needs both colliders still in the simulation.
    if (!exit && (!Registered(e.idA, e.a) || !Registered(e.idB, e.b))) continue;
    switch (e.kind) {
      case ContactEvent::Kind::TriggerEnter:
        TellSide(e.receiversA, e.b, [](Behaviour& r, Collider& other) { r.OnTriggerEnter(other); });
        TellSide(e.receiversB, e.a, [](Behaviour& r, Collider& other) { r.OnTriggerEnter(other); });
        break;
      case ContactEvent::Kind::TriggerExit:
        TellSide(e.receiversA, e.b, [](Behaviour& r, Collider& other) { r.OnTriggerExit(other); });
        TellSide(e.receiversB, e.a, [](Behaviour& r, Collider& other) { r.OnTriggerExit(other); });
        break;
      case ContactEvent::Kind::CollisionEnter: {
        Collision forA = SideOf(e, true);
        TellSide(e.receiversA, e.b, [&forA](Behaviour& r, Collider&) { r.OnCollisionEnter(forA); });
        Collision forB = SideOf(e, false);
        TellSide(e.receiversB, e.a, [&forB](Behaviour& r, Collider&) { r.OnCollisionEnter(forB); });
        break;
      }
    }
  }
  pending.clear();
  dispatchNext = 0;
  dispatching = false;
}

}  // namespace engine
