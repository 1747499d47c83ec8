/*
 * Owns the tree of game objects and drives their lifecycle and frame. Objects enter through Add,
 * which links them into the tree and then wakes them; waking registers each behaviour in
 * index-addressed lists and queues its Start. Step advances the clocks, runs the due fixed steps,
 * then the per-frame calls, sequences and rendering, and leaves queued destruction to the end of
 * the frame. Destroyed behaviours leave null slots in the lists so that running loops keep their
 * place, and CompactBehaviours closes the gaps afterwards.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "engine/core/log.h"

namespace engine {
namespace {
World* g_current = nullptr;
constexpr double kClockSlack = 1e-9;

// Only an assert calls this, and asserts vanish under NDEBUG, hence maybe_unused. A null `o`,
// meaning that no call is being dispatched, gives false.
[[maybe_unused]] bool IsInSubtree(const GameObject* o, const GameObject& top) {
  for (; o != nullptr; o = o->parent()) {
    if (o == &top) return true;
  }
  return false;
}
}  // namespace

World::World(WorldOptions options)
    : random_(options.seed), store_(options.store), shown_(options.shown), previousCurrent_(g_current) {
  g_current = this;
}

World::~World() {
  // Tear the scene down with its callbacks so that components can release what they hold.
  unloadingScene_ = true;
  while (!roots_.empty()) {
    // DestroyNow takes a live root out of roots_, which moves the loop on. It returns at once for
    // a root already marked destroyed, so that one is popped here; otherwise the loop would never
    // end.
    if (roots_.back()->alive()) {
      DestroyNow(*roots_.back());
    } else {
      roots_.pop_back();
    }
  }
  // Systems go after the objects, so that OnDisable and OnDestroy above still run while the
  // systems exist.
  systems_.clear();
  foundSystems_.clear();
  if (g_current == this) g_current = previousCurrent_;
}

World* World::current() { return g_current; }

// --- Objects ---

GameObject* World::CreateObject(std::string name, GameObject* parent) {
  return Add(GameObject::Create(std::move(name)), parent);
}

GameObject* World::Add(std::unique_ptr<GameObject> tree, GameObject* parent) {
  if (parent != nullptr && parent->world_ != this) {
    LogError("cannot add '" + tree->name + "' under '" + parent->name + "': the parent is in another world");
    // The refused tree is still owned by `tree` and is destroyed on return.
    return nullptr;
  }
  GameObject* obj = tree.get();
  obj->SetWorldRecursive(this);
  obj->parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(std::move(tree));
  } else {
    roots_.push_back(std::move(tree));
  }
  // Gaining a parent alters the world placement without a setter being called, so the change is
  // stamped by hand. This comes before activation, so that Awake reads the placement under the new
  // parent.
  obj->transform().MarkChanged();
  bool parentActive = parent == nullptr || parent->activeInHierarchy_;
  if (obj->activeSelf_ && parentActive) ActivateTree(*obj);
  return obj;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
  return Add(original.Clone(), parent);
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
  auto copy = original.Clone();
  GameObject* obj = copy.get();
  // Place it before it wakes up, so that Awake already sees the final placement.
  bool active = obj->activeSelf_;
  obj->activeSelf_ = false;
  Add(std::move(copy), parent);
  obj->transform().SetPosition(position);
  obj->transform().SetRotation(rotation);
  obj->SetActive(active);
  return obj;
}

void World::Destroy(GameObject* object, float delay) {
  if (object == nullptr || !object->alive()) return;
  // Only queues: the object stays alive until ProcessDestroys finds it due. The delay runs on
  // scaled time, so at time 10 a delay of 2.5 falls due at 12.5, and a time scale of 0 holds it
  // back. Negative delays count as 0.
  pendingDestroys_.push_back({Ref<GameObject>(object), nullptr, time_.time + std::max(delay, 0.0f)});
}

void World::Destroy(Component* component, float delay) {
  if (component == nullptr || !component->alive()) return;
  pendingDestroys_.push_back({nullptr, Ref<Component>(component), time_.time + std::max(delay, 0.0f)});
}

void World::DestroyImmediate(GameObject* object) {
  assert((object == nullptr || !IsInSubtree(dispatching_, *object)) &&
         "DestroyImmediate inside a call to a behaviour of the destroyed object: use Destroy");
  if (object != nullptr && object->alive() && object->world_ == this) DestroyNow(*object);
}

void World::MarkSurvivesLoad(GameObject* object) {
  // The flag goes on the root because UnloadScene looks at roots alone; marking a child therefore
  // keeps its whole tree.
  if (object != nullptr) object->root().survivesLoad_ = true;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  VisitActive([&](GameObject& o) {
    if (o.tag == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  VisitActive([&](GameObject& o) {
    if (o.tag == tag) out.push_back(&o);
    return true;
  });
  return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
  // A path such as "Level/Door/Handle" is split at the first slash: "Level" must name an active
  // root, and "Door/Handle" is looked up below it. Roots sharing that name are tried in turn until
  // one yields an active object. A path that fails does not fall back to the search by plain name.
  std::size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& root : roots_) {
      if (root->name != head || !root->activeInHierarchy_) continue;
      GameObject* o = root->Find(nameOrPath.substr(slash + 1));
      if (o != nullptr && o->activeInHierarchy_) return o;
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  VisitActive([&](GameObject& o) {
    if (o.name == nameOrPath) found = &o;
    return found == nullptr;
  });
  return found;
}

// --- Lifecycle dispatch ---

void World::ActivateTree(GameObject& object) {
  // Set before any Awake runs, since AwakeAndEnable tests it and a child added during Awake is
  // activated by Add only if its parent already counts as active.
  object.activeInHierarchy_ = true;
  // Index loops: Awake may add components or children, or deactivate this object again.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) return;
    Component& c = *object.components_[i];
    if (c.alive()) AwakeAndEnable(c);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    if (!object.activeInHierarchy_) return;
    GameObject& child = *object.children_[i];
    // A child that an Awake above added has already been activated by Add; the activeInHierarchy_
    // test spares it a second pass.
    if (child.activeSelf_ && !child.activeInHierarchy_ && child.alive()) ActivateTree(child);
  }
}

void World::DeactivateTree(GameObject& object) {
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (auto* b = detail::ComponentAs<Behaviour>(object.components_[i].get())) {
      if (b->enableDispatched_) Disable(*b);
      // Sequences end with their object's activity, not with the component's.
      sequences_.StopAll(b);
    }
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    GameObject& child = *object.children_[i];
    if (child.activeInHierarchy_) DeactivateTree(child);
  }
}

void World::AwakeAndEnable(Component& component) {
  auto* b = detail::ComponentAs<Behaviour>(&component);
  if (!component.awoken_) {
    // Set before Awake is called, so that an Awake which switches its object off and on again does
    // not register or wake the component twice.
    component.awoken_ = true;
    if (b != nullptr) {
      // The stored index lets ForgetComponent clear the slot without searching the list.
      b->registryIndex_ = static_cast<int>(behaviours_.size());
      behaviours_.push_back(b);
      // A type below its registered one (no type information of its own) may override
      // anything: it gets every call.
      const TypeInfo& type = b->type();
      const bool registered = type.cppType != nullptr && *type.cppType == typeid(*b);
      const unsigned calls = registered ? type.frameCallbacks : kEveryFrameCallback;
      for (FrameCall call : kFrameCalls) {
        if ((calls & FrameCallBit(call)) == 0) continue;
        FrameIndex(*b, call) = static_cast<int>(FrameList(call).size());
        FrameList(call).push_back(b);
      }
    }
    component.Awake();
  }
  // Awake may have switched the behaviour or its object off, so both are tested only now, after it
  // has returned.
  if (b != nullptr && b->enabled_ && b->alive() && component.gameObject().activeInHierarchy_) Enable(*b);
}

void World::Enable(Behaviour& b) {
  if (b.enableDispatched_) return;
  // Set before OnEnable, so that a nested call returns early and OnEnable and OnDisable strictly
  // alternate.
  b.enableDispatched_ = true;
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    startQueue_.push_back(Ref<Behaviour>(&b));
  }
  b.OnEnable();
}

void World::Disable(Behaviour& b) {
  if (!b.enableDispatched_) return;
  b.enableDispatched_ = false;
  b.OnDisable();
}

void World::RunStarts() {
  // A Start may enable further behaviours, which append to this queue and are started in the same
  // pass; the index stays valid when the vector grows.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i].get();
    if (b == nullptr) continue;
    // Cleared even if the start is skipped below, so that a behaviour disabled before its first
    // Start is queued again by its next Enable.
    b->startQueued_ = false;
    if (b->started_ || !b->enableDispatched_) continue;
    b->started_ = true;
    dispatching_ = &b->gameObject();
    b->Start();
    dispatching_ = nullptr;
  }
  startQueue_.clear();
}

void World::ForgetComponent(Component& component) {
  if (auto* b = detail::ComponentAs<Behaviour>(&component)) {
    sequences_.StopAll(b);
    if (b->registryIndex_ >= 0) {
      // Nulled, not erased: a CallEach loop may be walking these lists, and erasing would shift
      // entries under its index.
      behaviours_[b->registryIndex_] = nullptr;
      b->registryIndex_ = -1;
      behavioursHaveHoles_ = true;
    }
    for (FrameCall call : kFrameCalls) {
      int& index = FrameIndex(*b, call);
      if (index < 0) continue;
      FrameList(call)[index] = nullptr;
      index = -1;
    }
  }
  invokes_.Cancel(&component, {});
}

void World::DestroyNow(Component& component) {
  if (!component.alive()) return;
  if (auto* b = detail::ComponentAs<Behaviour>(&component); b != nullptr && b->enableDispatched_) Disable(*b);
  // Components that never woke get no OnDestroy. The component is marked destroyed only after its
  // callbacks, so references to it still work inside them.
  if (component.awoken_) component.OnDestroy();
  ForgetComponent(component);
  component.MarkDestroyed();
  auto& list = component.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
}

void World::DestroyNow(GameObject& object) {
  if (!object.alive()) return;
  if (object.activeInHierarchy_) DeactivateTree(object);
  // OnDestroy for the whole subtree before anything in it reads as destroyed, so that a
  // component may still look at its siblings and children while it cleans up.
  std::vector<GameObject*> subtree{&object};
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (auto& child : subtree[i]->children_) subtree.push_back(child.get());
  }
  for (GameObject* o : subtree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.alive() && c.awoken_) c.OnDestroy();
    }
  }
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) {
      ForgetComponent(*c);
      c->MarkDestroyed();
    }
    o->MarkDestroyed();
  }
  // Each parent owns its children, so erasing the top object releases the whole subtree. Nothing
  // may use `object` after that.
  auto& owner = object.parent_ != nullptr ? object.parent_->children_ : roots_;
  auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == &object; });
  if (it != owner.end()) owner.erase(it);
}

void World::ProcessDestroys() {
  // Destroying may queue more destruction (OnDestroy destroying others); keep going
  // until nothing due is left.
  bool any = true;
  while (any) {
    any = false;
    std::vector<PendingDestroy> due;
    for (auto it = pendingDestroys_.begin(); it != pendingDestroys_.end();) {
      // The target is already gone, for instance destroyed along with its parent; the entry is
      // dropped whatever its due time.
      bool expired = !it->object && !it->component;
      if (!expired && it->due <= time_.time + kClockSlack) {
        due.push_back(*it);
        it = pendingDestroys_.erase(it);
      } else if (expired) {
        it = pendingDestroys_.erase(it);
      } else {
        ++it;
      }
    }
    // Works on a separate list because DestroyNow can run callbacks that add to pendingDestroys_.
    // If an object was queued twice, its second entry reads as null here and is skipped.
    for (auto& d : due) {
      if (GameObject* o = d.object.get()) {
        DestroyNow(*o);
        any = true;
      } else if (Component* c = d.component.get()) {
        DestroyNow(*c);
        any = true;
      }
    }
  }
}

void World::CompactBehaviours() {
  if (!behavioursHaveHoles_) return;
  std::erase(behaviours_, nullptr);
  // Removing nulls shifts later entries, so the stored indices are rewritten: in [A, null, C], C
  // moves from 2 to 1. A stale index would make ForgetComponent clear another behaviour's slot.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->registryIndex_ = static_cast<int>(i);
  for (FrameCall call : kFrameCalls) {
    std::vector<Behaviour*>& list = FrameList(call);
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) FrameIndex(*list[i], call) = static_cast<int>(i);
  }
  behavioursHaveHoles_ = false;
}

// --- Frame ---

template <FrameCall kCall>
void World::CallEach() {
  // By index: a call may add behaviours (appended, first called next frame) or destroy
  // some (their places turn null until the list is compacted).
  std::vector<Behaviour*>& list = FrameList(kCall);
  for (std::size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i];
    assert((b == nullptr || b->gameObject().alive()) && "a destroyed object's behaviour is left in a frame list");
    // Behaviours whose Start has not run yet are passed over; RunStarts sets started_.
    if (b == nullptr || !b->started_ || !b->enableDispatched_) continue;
#ifndef NDEBUG
    dispatching_ = &b->gameObject();
#endif
    // Named calls, not a member pointer: one plain virtual call per behaviour.
    if constexpr (kCall == FrameCall::FixedUpdate) {
      b->FixedUpdate();
    } else if constexpr (kCall == FrameCall::Update) {
      b->Update();
    } else {
      b->LateUpdate();
    }
#ifndef NDEBUG
    dispatching_ = nullptr;
#endif
  }
}

void World::Step(float frameSeconds) {
  Time& t = time_;
  ++t.frameCount;
  for (auto& s : systems_) s->BeginFrame(*this);

  double real = std::max(0.0f, frameSeconds);
  // The cap applies before scaling and to game time only: a 0.5 s frame at time scale 1 advances
  // time by about 0.333 and unscaledTime by 0.5.
  double scaled = std::min(real, Time::kMaximumFrame) * t.timeScale;
  t.unscaledDeltaTime = static_cast<float>(real);
  t.unscaledTime += real;
  t.deltaTime = static_cast<float>(scaled);
  t.time += scaled;

  RunStarts();
  // Frame times arrive as floats (0.02f is a little under 0.02 s) and their rounding adds
  // up with the clock: allow for it, so that frames of one fixed step give one step each.
  const double stepSlack = kClockSlack + t.time * 1e-7;
  // Compares whole multiples of the step, so no rounding builds up on this side. With 2 steps
  // taken and time at 0.065, the third (0.06) runs and the fourth (0.08) waits.
  while (static_cast<double>(t.fixedStepCount + 1) * Time::kFixedStep <= t.time + stepSlack) {
    t.inFixedStep = true;
    t.deltaTime = Time::fixedDeltaTime();
    CallEach<FrameCall::FixedUpdate>();
    for (auto& s : systems_) s->FixedStep(*this, Time::fixedDeltaTime());
    ++t.fixedStepCount;
    t.fixedTime = static_cast<double>(t.fixedStepCount) * Time::kFixedStep;
    t.inFixedStep = false;
    // Puts back the frame's own delta, which Update and LateUpdate read.
    t.deltaTime = static_cast<float>(scaled);
  }

  // Behaviours enabled during the fixed steps get their Start here, ahead of their first Update.
  RunStarts();
  CallEach<FrameCall::Update>();
  sequences_.ResumeDue(t.frameCount, t.time);
  invokes_.RunDue(t.frameCount, t.time);
  CallEach<FrameCall::LateUpdate>();

  for (auto& s : systems_) s->Render(*this);

  sequences_.ResumeEndOfFrame(t.frameCount, t.time);

  ProcessDestroys();
  std::vector<std::function<void()>> work;
  // Swapped out first, so work queued by these calls lands in the emptied list and runs at the end
  // of the next frame.
  work.swap(endOfFrame_);
  for (auto& w : work) w();
  for (auto& s : systems_) s->EndFrame(*this);
  CompactBehaviours();
}

void World::DispatchApplicationQuit() {
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    // Reaches every behaviour still registered, including disabled ones and those not yet started.
    if (Behaviour* b = behaviours_[i]) b->OnApplicationQuit();
  }
}

void World::UnloadScene() {
  // Collected first, because DestroyNow erases from roots_ and would invalidate a loop over it.
  std::vector<GameObject*> doomed;
  for (auto& root : roots_) {
    if (!root->survivesLoad_) doomed.push_back(root.get());
  }
  unloadingScene_ = true;
  for (GameObject* o : doomed) DestroyNow(*o);
  unloadingScene_ = false;
  // Work queued by the old scene (delayed destruction) goes with it.
  std::erase_if(pendingDestroys_, [](const PendingDestroy& d) { return !d.object && !d.component; });
  for (auto& s : systems_) s->SceneUnloaded(*this);
  CompactBehaviours();
}

void World::RunAtEndOfFrame(std::function<void()> work) { endOfFrame_.push_back(std::move(work)); }

}  // namespace engine
