// Components: the pieces of behaviour attached to game objects.
//
// Lifecycle of a Behaviour (dispatched by the World, never by the component itself):
//   Awake      once, when its object is first active in the hierarchy (at load, at
//              instantiation, or when a deactivated object is activated);
//   OnEnable   each time it becomes enabled and active, right after Awake the first time;
//   Start      once, before its first fixed or per-frame update, only while enabled;
//   FixedUpdate / Update / LateUpdate   while enabled and active;
//   OnDisable / OnDestroy mirror OnEnable / Awake.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/component_pool.h"
#include "engine/core/object.h"
#include "engine/script/reflection.h"
#include "engine/script/sequence.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  /// A copy has the field values of `other` but no owner and a fresh lifecycle.
  Component(const Component& other) : Object(other) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // Components are stored in the component pool, so that the behaviours a frame walks
  // over lie close together. Over-aligned types keep the global aligned allocator.
  static void* operator new(std::size_t bytes) { return component_pool::Allocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) { component_pool::Free(p, bytes); }
  static void* operator new(std::size_t bytes, std::align_val_t align) { return ::operator new(bytes, align); }
  static void operator delete(void* p, std::size_t, std::align_val_t align) { ::operator delete(p, align); }

  static const TypeInfo& StaticType();
  virtual const TypeInfo& type() const { return StaticType(); }
  static void Reflect(TypeBuilder<Component>&) {}

  /// The type information `type()` returns, read once when the component was added to
  /// its object (the look-ups by type ask it for every component they pass).
  const TypeInfo& addedType() const { return *addedType_; }

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  /// The world the owner lives in, or null while the owner is detached (a template).
  /// The world of its object (null while the object is in none); held here, since
  /// game code asks for it in every update.
  World* world() const { return world_; }
  /// The owner's name (components share their object's name).
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  // Lifecycle hooks. Plain components (colliders, renderers) use them too.
  virtual void Awake() {}
  virtual void OnDestroy() {}

  /// Calls the registered method `method` on this component; logs and does nothing
  /// when the type has no such method or the argument does not fit.
  void CallMethod(std::string_view method, const MethodArg& arg = {});

  // Calls by name, scheduled in scaled seconds; they come due even while the object is
  // inactive or the component disabled, and are dropped when it is destroyed.
  /// Calls `method` once after `delay` seconds (0: in the next frame).
  void Invoke(std::string_view method, float delay);
  /// Calls `method` after `delay` seconds, then every `period` seconds.
  void InvokeRepeating(std::string_view method, float delay, float period);
  /// Cancels every scheduled call of `method` on this component.
  void CancelInvoke(std::string_view method);
  /// Cancels every scheduled call on this component.
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  /// The same calls for C++ code, naming a registered method of this component's type by
  /// its member pointer (`Invoke(&Fuse::Blow, 2)`), so that a misspelt name fails to
  /// compile.
  template <class C, class R>
  void Invoke(R (C::*method)(), float delay) {
    Invoke(NameOfMethod(MethodPointerKey(method)), delay);
  }
  template <class C, class R>
  void InvokeRepeating(R (C::*method)(), float delay, float period) {
    InvokeRepeating(NameOfMethod(MethodPointerKey(method)), delay, period);
  }
  template <class C, class R>
  void CancelInvoke(R (C::*method)()) {
    CancelInvoke(NameOfMethod(MethodPointerKey(method)));
  }
  template <class C, class R>
  bool IsInvoking(R (C::*method)()) const {
    return IsInvoking(NameOfMethod(MethodPointerKey(method)));
  }

 private:
  // The registered name of the method with this pointer key; a name no method has (so
  // that the call is refused with a message) when the type never registered it.
  std::string_view NameOfMethod(std::string_view pointerKey) const;

  friend class World;
  friend class GameObject;
  friend class Behaviour;
  GameObject* owner_ = nullptr;
  const TypeInfo* addedType_ = nullptr;
  // Kept equal to owner_->world() by GameObject.
  World* world_ = nullptr;
  bool awoken_ = false;
  bool destroyQueued_ = false;
};

class Behaviour : public Component {
  LIMO_COMPONENT(Behaviour, Component);

 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

  bool enabled() const { return enabled_; }
  /// Enables or disables the component, running OnEnable / OnDisable when its object is
  /// active. Disabling does not end its timed sequences.
  void SetEnabled(bool value);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnApplicationQuit() {}
  /// Another collider entered / left a trigger of this object or of its rigid body.
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  /// A collision began between a collider of this object (or its rigid body) and another.
  virtual void OnCollisionEnter(const Collision&) {}

  /// Starts a timed sequence owned by this component; its first step runs now, up to its
  /// first wait. Refused (logged) while the object is inactive.
  SequenceHandle StartCoroutine(Task task);
  void StopCoroutine(SequenceHandle handle);
  void StopAllCoroutines();

 private:
  friend class World;
  bool enabled_ = true;
  bool enableDispatched_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  int registryIndex_ = -1;  // place in the world's list of behaviours
  // Place in the world's list of each per-frame call (indexed by FrameCall), or -1.
  std::array<int, kFrameCallCount> frameIndex_{-1, -1, -1};
};

namespace detail {

// A member function that a class does not override names its base's: the type of
// &T::Update is then Behaviour's member pointer.
template <class T>
unsigned FrameCallbacksOf() {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    using Plain = void (Behaviour::*)();
    unsigned bits = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) bits |= kFixedUpdateCallback;
    if (!std::is_same_v<decltype(&T::Update), Plain>) bits |= kUpdateCallback;
    if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) bits |= kLateUpdateCallback;
    return bits;
  } else {
    return 0;
  }
}

// True when T declares its own type information (LIMO_COMPONENT): then the registered
// hierarchy of types says whether a component is a T.
template <class T>
constexpr bool DeclaresOwnType() {
  if constexpr (requires { &T::type; }) {
    return std::is_same_v<decltype(&T::type), const TypeInfo& (T::*)() const>;
  } else {
    return false;
  }
}

/// `c` as a T (or a type derived from it), or null; the answer of dynamic_cast, found
/// by walking the registered base types of `c` when T has its own type information (a
/// few pointer compares instead of the run-time type search of a failing cast). `c`
/// must be on an object (added with AddComponent).
template <class T>
T* ComponentAs(Component* c) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, Component>) {
    return c;
  } else if constexpr (std::is_base_of_v<Component, U> && DeclaresOwnType<U>()) {
    const TypeInfo* wanted = &U::StaticType();
    const TypeInfo* t = &c->addedType();
    while (t != nullptr && t != wanted) t = t->base;
    // A type registered under another base than its C++ one would break this.
    assert((t != nullptr) == (dynamic_cast<U*>(c) != nullptr) && "LIMO_COMPONENT names a base the class does not have");
    return t != nullptr ? static_cast<U*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

}  // namespace detail

}  // namespace engine
