#include "engine/core/component_pool.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LIMO_POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LIMO_POOL_ASAN 1
#endif
#ifdef LIMO_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::component_pool {
namespace {

// Slots are multiples of the default new alignment, so every slot is aligned like the
// storage operator new returns.
constexpr std::size_t kGrain = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
constexpr std::size_t kClassCount = kLargestSlot / kGrain;
constexpr std::size_t kBlockBytes = 64 * 1024;

static_assert(kLargestSlot % kGrain == 0);

// A free slot holds the link to the next free slot.
struct FreeSlot {
  FreeSlot* next;
};

void Poison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef LIMO_POOL_ASAN
  ASAN_POISON_MEMORY_REGION(p, bytes);
#endif
}
void Unpoison([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef LIMO_POOL_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#endif
}

class Pool {
 public:
  void* Allocate(std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    const std::size_t slot = SlotBytes(cls);
    std::lock_guard lock(mutex_);
    SizeClass& c = classes_[cls];
    if (c.free != nullptr) {
      FreeSlot* s = c.free;
      Unpoison(s, slot);
      c.free = s->next;
      return s;
    }
    if (c.next == nullptr || c.next + slot > c.end) {
      // The rest of the old block (less than a slot) stays unused.
      blocks_.push_back(std::make_unique<std::byte[]>(kBlockBytes));
      c.next = blocks_.back().get();
      c.end = c.next + kBlockBytes - kBlockBytes % slot;
      Poison(c.next, kBlockBytes);
    }
    std::byte* p = c.next;
    c.next += slot;
    Unpoison(p, slot);
    return p;
  }

  void Free(void* p, std::size_t bytes) {
    const std::size_t cls = ClassOf(bytes);
    std::lock_guard lock(mutex_);
    SizeClass& c = classes_[cls];
    auto* s = static_cast<FreeSlot*>(p);
    s->next = c.free;
    c.free = s;
    // Poisoned past the link: a use after free reads the rest and is caught.
    Poison(reinterpret_cast<std::byte*>(s) + sizeof(FreeSlot), SlotBytes(cls) - sizeof(FreeSlot));
  }

 private:
  struct SizeClass {
    FreeSlot* free = nullptr;
    std::byte* next = nullptr;  // unused rest of the newest block
    std::byte* end = nullptr;
  };
  static std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }
  static std::size_t SlotBytes(std::size_t cls) { return (cls + 1) * kGrain; }

  std::mutex mutex_;
  std::array<SizeClass, kClassCount> classes_{};
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// Never destroyed: components of static objects may be freed after main returns.
Pool& ThePool() {
  static Pool* pool = new Pool;
  return *pool;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (bytes > kLargestSlot) return ::operator new(bytes);
  return ThePool().Allocate(bytes);
}

void Free(void* p, std::size_t bytes) {
  if (p == nullptr) return;
  if (bytes == 0) bytes = 1;
  if (bytes > kLargestSlot) {
    ::operator delete(p);
    return;
  }
  ThePool().Free(p, bytes);
}

}  // namespace engine::component_pool
