// Storage of components: slots of a few fixed sizes carved from large blocks.
//
// A frame calls thousands of behaviours one after another; allocated one by one they sit
// between their objects, names and tokens, and each call fetches its own cache lines from
// far away. Taken from a pool of same-size slots, the behaviours of a scene lie next to
// each other in the order they were made, and a frame's walk over them reads memory
// nearly in sequence. Component's class-level new and delete use it, so ownership stays
// what it was (unique_ptr).
#pragma once

#include <cstddef>

namespace engine::component_pool {

/// Sizes above this go to the global allocator.
inline constexpr std::size_t kLargestSlot = 1024;

/// `bytes` of storage aligned for any fundamental type; never null (throws
/// std::bad_alloc like operator new).
void* Allocate(std::size_t bytes);
/// Returns storage from Allocate(bytes), with the same `bytes`.
void Free(void* p, std::size_t bytes);

}  // namespace engine::component_pool
