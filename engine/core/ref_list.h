// A list of components that registered themselves, read without searching the world.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

/// References in the order they were added; `Live()` and `Prune()` drop destroyed ones.
/// A list read only now and then (headless, nothing draws) is pruned by its owner when a
/// scene is unloaded, so that it does not grow with every load.
template <class T>
class RefList {
 public:
  void Add(T* item) { items_.emplace_back(item); }
  /// The live entries, in order of addition.
  const std::vector<Ref<T>>& Live() {
    Prune();
    return items_;
  }
  /// Drops the entries whose component is gone.
  void Prune() { std::erase_if(items_, [](const Ref<T>& r) { return !r; }); }
  /// Entries held, live or not (for memory checks).
  std::size_t held() const { return items_.size(); }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace engine
