// Storage of components: slots of a size class never overlap, are aligned like operator
// new's, are reused once freed, and components made one after another lie side by side
// (what lets a frame walk its behaviours through memory in order).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_pool.h"

namespace {

namespace pool = engine::component_pool;

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(ComponentPoolTest, SlotsOfEverySizeAreAlignedAndDisjointAndHoldWhatIsWritten) {
  // Around the size-class edges, the largest pooled size and past it.
  const std::size_t sizes[] = {1, 15, 16, 17, 80, 96, 1000, pool::kLargestSlot, pool::kLargestSlot + 1, 5000};
  struct Block {
    unsigned char* p;
    std::size_t bytes;
  };
  std::vector<Block> blocks;
  // Enough of each size to run over the end of one carved block into the next.
  for (std::size_t bytes : sizes) {
    for (int i = 0; i < 100; ++i) {
      auto* p = static_cast<unsigned char*>(pool::Allocate(bytes));
      ASSERT_EQ(Address(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__, 0u) << bytes << " bytes";
      std::memset(p, static_cast<int>(blocks.size() % 251), bytes);
      blocks.push_back({p, bytes});
    }
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& b = blocks[i];
    EXPECT_TRUE(std::all_of(b.p, b.p + b.bytes, [&](unsigned char c) { return c == i % 251; }))
        << "a slot of " << b.bytes << " bytes was overwritten by another";
  }
  std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) { return a.p < b.p; });
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    EXPECT_LE(Address(blocks[i - 1].p) + blocks[i - 1].bytes, Address(blocks[i].p)) << "slots overlap";
  }
  for (const Block& b : blocks) pool::Free(b.p, b.bytes);
}

TEST(ComponentPoolTest, AFreedSlotIsGivenOutAgainForItsSizeClass) {
  void* first = pool::Allocate(72);
  pool::Free(first, 72);
  // 65 to 80 bytes share a class.
  void* second = pool::Allocate(80);
  EXPECT_EQ(second, first);
  pool::Free(second, 80);
}

struct Small : engine::Component {
  float value = 0;
};

TEST(ComponentPoolTest, ComponentsMadeInARowLieOneSlotApartAwayFromOtherAllocations) {
  std::vector<std::unique_ptr<Small>> made;
  std::vector<std::unique_ptr<std::uint64_t[]>> between;
  for (int i = 0; i < 8; ++i) {
    made.push_back(std::make_unique<Small>());
    // What a scene allocates between two components (names, tokens, objects) goes
    // elsewhere.
    between.push_back(std::make_unique<std::uint64_t[]>(4));
  }
  const std::size_t slot = (sizeof(Small) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) / __STDCPP_DEFAULT_NEW_ALIGNMENT__ *
                           __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  // Freed slots of earlier tests may be handed out first; from the first fresh one on, the
  // components follow each other.
  int adjacent = 0;
  for (std::size_t i = 1; i < made.size(); ++i) {
    if (Address(made[i].get()) == Address(made[i - 1].get()) + slot) ++adjacent;
  }
  EXPECT_GE(adjacent, 6);
}

struct alignas(64) WideComponent : engine::Component {
  float lanes[16] = {};
};

TEST(ComponentPoolTest, AnOverAlignedComponentGetsItsAlignment) {
  std::vector<std::unique_ptr<WideComponent>> made;
  for (int i = 0; i < 4; ++i) made.push_back(std::make_unique<WideComponent>());
  for (const auto& c : made) EXPECT_EQ(Address(c.get()) % 64, 0u);
}

}  // namespace
