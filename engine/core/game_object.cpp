/*
 * Moves, switches and copies the nodes of the scene tree. A parented object is held by a
 * unique_ptr in its parent's children_, a root in a world by one in roots_, so re-parenting means
 * moving that pointer. Changes to whether an object is active go to the world, which runs the
 * lifecycle; on detached objects they only record state. Copying builds on that: it makes a
 * detached tree, notes pairs of original and copy, then redirects the copy's inner references
 * through them.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then components: a component's destructor may still look at its
  // object, never at a sibling.
  children_.clear();
  // children_ is declared before components_, so implicit member destruction would run in the
  // opposite order.
  components_.clear();
}

std::unique_ptr<GameObject> GameObject::Create(std::string objectName) {
  return std::make_unique<GameObject>(std::move(objectName));
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  if (world_ == nullptr) return;
  bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  if (value && parentActive && !activeInHierarchy_) {
    world_->ActivateTree(*this);
  } else if (!value && activeInHierarchy_) {
    world_->DeactivateTree(*this);
  }
}

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return *o;
}

GameObject* GameObject::Find(std::string_view path) const {
  // For "a/b/c", head is "a" and the rest, "b/c", goes to the matching child; without a slash,
  // npos makes head the whole path. Each step looks at direct children only.
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name != head || !child->alive()) continue;
    if (slash == std::string_view::npos) return child.get();
    // A dead end does not stop the search: for "a/b", a first child "a" without a "b" is passed
    // over and a later sibling "a" is tried.
    if (GameObject* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void GameObject::SetWorldRecursive(World* w) {
  world_ = w;
  for (auto& c : components_) c->world_ = w;
  for (auto& child : children_) child->SetWorldRecursive(w);
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  if (world_ != nullptr) {
    return world_->Add(std::move(child), this);
  }
  child->parent_ = this;
  child->SetWorldRecursive(nullptr);
  children_.push_back(std::move(child));
  children_.back()->transform_.MarkChanged();
  return children_.back().get();
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so making an object its own parent is refused too. The
  // checks all come before anything is moved, so a refusal leaves the tree as it was.
  for (GameObject* p = newParent; p != nullptr; p = p->parent_) {
    if (p == this) {
      LogError("cannot make '" + name + "' a child of its own descendant '" + newParent->name + "'");
      return;
    }
  }
  if (newParent != nullptr && newParent->world_ != world_) {
    LogError("cannot move '" + name + "' under '" + newParent->name + "': they belong to different worlds");
    return;
  }
  // Take this object out of its current owner.
  std::vector<std::unique_ptr<GameObject>>* from = nullptr;
  if (parent_ != nullptr) {
    from = &parent_->children_;
  } else if (world_ != nullptr) {
    from = &world_->roots_;
  } else {
    LogError("cannot re-parent the detached root '" + name + "': add it to a world or a parent first");
    return;
  }
  auto it = std::find_if(from->begin(), from->end(), [&](const auto& p) { return p.get() == this; });
  // Holding the pointer in self keeps this object alive while its emptied slot is erased.
  std::unique_ptr<GameObject> self = std::move(*it);
  from->erase(it);

  // Read before parent_ changes, since world placement depends on the parents above.
  Vec3 worldPos = transform_.position();
  Quat worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();
  bool wasActive = activeInHierarchy_;

  parent_ = newParent;
  ++hierarchyClock_;
  if (newParent != nullptr) {
    newParent->children_.push_back(std::move(self));
  } else {
    world_->roots_.push_back(std::move(self));
  }
  // What stands below a new parent has moved even when its local placement has not.
  transform_.MarkChanged();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    Vec3 parentScale = newParent != nullptr ? newParent->transform_.lossyScale() : Vec3::One();
    // With a world scale of 6 under a parent scale of 2 the local scale becomes 3; on an axis
    // where the parent's scale is 0, no local value can restore the world scale, so it is stored
    // undivided.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.SetLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z)});
  }

  if (world_ == nullptr) return;
  // Only a real change of state runs the lifecycle: a move between two active parents neither
  // deactivates nor activates the subtree.
  bool nowActive = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
  if (nowActive && !wasActive) {
    world_->ActivateTree(*this);
  } else if (!nowActive && wasActive) {
    world_->DeactivateTree(*this);
  }
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The back links are set before AwakeAndEnable, so the component's start-up code finds its
  // object and world in place.
  c->owner_ = this;
  c->addedType_ = &c->type();
  c->world_ = world_;
  components_.push_back(std::move(component));
  if (world_ != nullptr && activeInHierarchy_) world_->AwakeAndEnable(*c);
  return c;
}

void GameObject::SendMessage(std::string_view method, const MethodArg& arg) {
  if (world_ != nullptr && !activeInHierarchy_) return;
  // Indexing with size() read anew keeps the loop valid when a called method adds a component and
  // the vector reallocates; the newcomer is reached as well.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->alive() && c->type().FindMethod(method) != nullptr) c->CallMethod(method, arg);
  }
}

namespace {

// Each part of the original (object or component) with its copy. Filled as the copy is
// made, then sorted by the original's address once for the look-ups of the remap: a
// city's copy holds tens of thousands of parts, and a hash map would allocate a node for
// each.
class CopyMap {
 public:
  void Add(const Object* original, Object* copy) { pairs_.emplace_back(original, copy); }
  // Must run after the last Add and before the first Find, whose binary search needs the sorted
  // order.
  void Seal() { std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return Less(a.first, b.first); }); }
  /// The copy of `original`, or null when it is no part of the original.
  Object* Find(const Object* original) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), original,
                               [](const Pair& p, const Object* o) { return Less(p.first, o); });
    return it != pairs_.end() && it->first == original ? it->second : nullptr;
  }

 private:
  using Pair = std::pair<const Object*, Object*>;
  // std::less orders unrelated pointers consistently, which the built-in < does not guarantee.
  static bool Less(const Object* a, const Object* b) { return std::less<const Object*>{}(a, b); }
  std::vector<Pair> pairs_;
};

// Points references that led into the original at the matching part of the copy.
class RemapVisitor final : public FieldVisitor {
 public:
  explicit RemapVisitor(const CopyMap& map) : map_(map) {}
  void Value(std::string_view, int&) override {}
  void Value(std::string_view, float&) override {}
  void Value(std::string_view, bool&) override {}
  void Value(std::string_view, std::string&) override {}
  void Value(std::string_view, Vec2&) override {}
  void Value(std::string_view, Vec3&) override {}
  void Value(std::string_view, Quat&) override {}
  void Value(std::string_view, Color&) override {}
  void Enum(std::string_view, int&, std::span<const std::string_view>) override {}
  void ObjectRef(std::string_view, Ref<GameObject>& v) override {
    // The cast holds because CopyTree pairs a game object with a game object; references to
    // anything outside the original find no pair and stay as copied.
    if (Object* copy = map_.Find(v.get())) v = Ref<GameObject>(static_cast<GameObject*>(copy));
  }
  void ComponentRef(std::string_view, Ref<Component>& v, const TypeInfo&) override {
    if (Object* copy = map_.Find(v.get())) v = Ref<Component>(static_cast<Component*>(copy));
  }
  void AssetRef(std::string_view, std::shared_ptr<Asset>&, std::string_view) override {}
  bool BeginRecord(std::string_view, RecordKind) override { return true; }
  void EndRecord() override {}
  std::size_t BeginList(std::string_view, std::size_t size) override { return size; }
  void EndList() override {}

 private:
  const CopyMap& map_;
};

std::unique_ptr<GameObject> CopyTree(const GameObject& src, CopyMap& map, std::vector<Component*>& copies) {
  auto copy = GameObject::Create(src.name);
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->transform().CopyPlacementFrom(src.transform());
  if (!src.activeSelf()) copy->SetActive(false);
  map.Add(&src, copy.get());
  for (const auto& c : src.components()) {
    if (!c->alive()) continue;
    const TypeInfo& t = c->type();
    if (!t.clone) {
      LogError("component type '" + t.name + "' cannot be copied; the copy of '" + src.name + "' lacks it");
      continue;
    }
    // The copy is detached, so AddComponent runs no Awake or OnEnable here, before the references
    // are remapped.
    Component* added = copy->AddComponent(t.clone(*c));
    map.Add(c.get(), added);
    copies.push_back(added);
  }
  for (std::size_t i = 0; i < src.childCount(); ++i) {
    const GameObject& child = *src.child(i);
    if (child.alive()) copy->AddChild(CopyTree(child, map, copies));
  }
  return copy;
}

}  // namespace

std::unique_ptr<GameObject> GameObject::Clone() const {
  CopyMap map;
  std::vector<Component*> copies;
  auto copy = CopyTree(*this, map, copies);
  map.Seal();
  RemapVisitor remap(map);
  // Remapping waits until the whole tree is copied because a reference may lead to a part copied
  // later, such as a parent's component pointing at a child.
  for (Component* c : copies) c->type().VisitFields(*c, remap);
  return copy;
}

}  // namespace engine
