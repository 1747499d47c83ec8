// Game objects: a named node of the scene tree with a placement and components.
//
// An object is either attached to a world (in the scene, with a lifecycle) or detached
// (a template being built or kept for copying: no lifecycle runs). Parents own their
// children; the world owns root objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  /// A new detached object (no world, no lifecycle until added to one).
  static std::unique_ptr<GameObject> Create(std::string name);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  /// Kept by the physics world of this object's world, and by nothing else: marks the
  /// objects with a collider on or below them, so that its walk over moved subtrees
  /// knows where to go without a look-up per object. The mark counts while `generation`
  /// is the physics world's current one; `own` then points at the object's own colliders
  /// (null when it has none). A clone starts unmarked. Mutable: marking changes nothing
  /// the object means, and the physics world sees the scene as const.
  struct PhysicsHolder {
    std::uint64_t generation = 0;
    const void* own = nullptr;
  };
  mutable PhysicsHolder physicsHolder;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  /// The world this object lives in, or null while detached.
  World* world() const { return world_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active, in a world.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object; when that changes whether it is active in the
  /// hierarchy, the lifecycle of its subtree runs at once.
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return children_[i].get(); }
  /// The top of this object's hierarchy (itself for a root).
  GameObject& root();
  /// A descendant by name, or by a path of names "a/b/c" (active or not); null if none.
  GameObject* Find(std::string_view path) const;
  /// Re-parents this object, keeping its world placement when `worldPositionStays`;
  /// null makes it a root object. Both must belong to the same world.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  /// Adds a child to a detached object being built (a template or a scene in loading).
  GameObject* AddChild(std::unique_ptr<GameObject> child);

  /// Adds a component; on an object active in a world its Awake and OnEnable run now.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  /// The first component of type T (or derived), or null.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (T* t = detail::ComponentAs<T>(c.get()); t != nullptr && c->alive()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (T* t = detail::ComponentAs<T>(c.get()); t != nullptr && c->alive()) out.push_back(t);
    }
    return out;
  }
  /// The first T on this object or the nearest parent that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  /// The first T on this object or its descendants, depth first; inactive ones only when
  /// `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && world_ != nullptr) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls `method` on every component of this object that has it (none need to).
  /// Nothing happens on an object inactive in the hierarchy.
  void SendMessage(std::string_view method, const MethodArg& arg = {});

  /// A detached deep copy: placement, components with their field values, children.
  /// References inside the copy that pointed into the original point into the copy.
  std::unique_ptr<GameObject> Clone() const;

  bool survivesSceneLoad() const { return survivesLoad_; }

  /// Counts the moves of objects from one parent to another within a world (SetParent):
  /// a system that groups objects by where they stand regroups when it has moved. A tree
  /// newly attached to a world does not count: it moves nothing that stood before.
  static std::uint64_t HierarchyClock() { return hierarchyClock_; }

 private:
  friend class World;
  friend class Component;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && world_ != nullptr) return;
    for (const auto& c : components_) {
      if (T* t = detail::ComponentAs<T>(c.get()); t != nullptr && c->alive()) out.push_back(t);
    }
    for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
  }
  void SetWorldRecursive(World* w);

  static inline std::uint64_t hierarchyClock_ = 0;

  Transform transform_;
  World* world_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool survivesLoad_ = false;
  bool destroyQueued_ = false;
};

}  // namespace engine
