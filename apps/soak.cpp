#include "apps/soak.h"

#include <cstdio>

#include "engine/scene/scene_manager.h"

namespace limo {
namespace {

std::string Megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

Soak::Soak(std::uint64_t seed, std::string startScene, int frames)
    : monkey_(seed), seed_(seed), startScene_(std::move(startScene)), frames_(frames) {}

void Soak::AfterFrame(engine::World& world) {
  if (world.quitRequested()) {
    world.CancelQuit();
    ++quits_;
    engine::SceneManager::Of(world).LoadScene(startScene_);
  }
  monkey_.Feed(world);
  const int played = monkey_.counts().frames;
  if (played == frames_ / 2) heapAtHalf_ = engine::HeapBytesInUse();
  heapAtEnd_ = engine::HeapBytesInUse();
}

std::string Soak::Report() const {
  return "monkey: seed " + std::to_string(seed_) + ", " + monkey_.Summary() + ", quits " + std::to_string(quits_) +
         ", heap " + Megabytes(heapAtHalf_) + " at frame " + std::to_string(frames_ / 2) + ", " +
         Megabytes(heapAtEnd_) + " at the end";
}

}  // namespace limo
