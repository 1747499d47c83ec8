// A world for tests: an in-memory store attached to the static accessors, a fixed frame
// time, a captured log, and helpers to step frames and seconds.
#pragma once

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace limo::testing {

class TestWorld {
 public:
  /// Frames last 1/60 s unless a test says otherwise.
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit TestWorld(std::uint64_t seed = 1);
  ~TestWorld();

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  engine::Store& store() { return *store_; }
  engine::LogCapture& log() { return log_; }

  /// Runs `n` frames of `frameSeconds` each.
  void Frames(int n, float frameSeconds = kFrame);
  /// Runs frames of 1/60 s until at least `seconds` of real frame time have passed.
  void Seconds(float seconds);

 private:
  engine::LogCapture log_;
  std::unique_ptr<engine::Store> store_;
  std::unique_ptr<engine::World> world_;
};

}  // namespace limo::testing
