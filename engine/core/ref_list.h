// A list of components that registered themselves, read without searching the world.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

/// References in the order they were added; `Live()` drops destroyed ones.
template <class T>
class RefList {
 public:
  void Add(T* item) { items_.emplace_back(item); }
  /// The live entries, in order of addition.
  const std::vector<Ref<T>>& Live() {
    std::erase_if(items_, [](const Ref<T>& r) { return !r; });
    return items_;
  }

 private:
  std::vector<Ref<T>> items_;
};

}  // namespace engine
