/*
 * Ties a world and the static Prefs to one in-memory store for the object's lifetime.
 */
#include "support/test_world.h"

#include <cmath>

namespace limo::testing {

TestWorld::TestWorld(std::uint64_t seed) : store_(engine::MakeMemoryStore()) {
  engine::Prefs::Use(store_.get());
  world_ = std::make_unique<engine::World>(engine::WorldOptions{.seed = seed, .store = store_.get()});
}

TestWorld::~TestWorld() {
  // The world goes while Prefs still points at its store.
  world_.reset();
  engine::Prefs::Use(nullptr);
}

void TestWorld::Frames(int n, float frameSeconds) {
  for (int i = 0; i < n; ++i) world_->Step(frameSeconds);
}

void TestWorld::Seconds(float seconds) {
  // Subtracting 1e-4 stops a rounded quotient like 60.00001 from adding a 61st frame.
  int n = static_cast<int>(std::ceil(seconds / kFrame - 1e-4f));
  Frames(n);
}

}  // namespace limo::testing
