// Identity of engine objects and references that never dangle.
//
// Every game object and component carries a shared life token. A `Ref<T>` holds the
// pointer together with the token; once the object is destroyed the token reads dead
// and the reference tests as missing, so a stale reference can be tested, never
// followed.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : token_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { token_->alive = false; }
  /// A copy is a new object: it gets its own identity.
  Object(const Object&) : token_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) { return *this; }

  /// False once the object has been destroyed (it may still be in memory until the
  /// end of the frame).
  bool alive() const { return token_->alive; }
  const std::shared_ptr<LifeToken>& token() const { return token_; }

 protected:
  /// Marks the object destroyed: every reference to it now tests as missing.
  void MarkDestroyed() { token_->alive = false; }

 private:
  std::shared_ptr<LifeToken> token_;
};

/// A reference to a game object or component that tests as missing once its target is
/// destroyed. Use it for every field that points at another object.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target) {
    if (target != nullptr) token_ = target->token();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.get()) {
    if (ptr_ != nullptr) token_ = other.token();
  }

  /// The target, or null when none was set or it has been destroyed.
  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p != nullptr && "followed a missing reference: test it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }
  const std::shared_ptr<LifeToken>& token() const { return token_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  /// A reference of a derived type; null when `base` is not a `T`.
  template <class U>
  static Ref DynamicCast(const Ref<U>& base) {
    return Ref(dynamic_cast<T*>(base.get()));
  }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
