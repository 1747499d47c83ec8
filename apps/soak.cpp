/*
 * Keeps a randomly played game going and samples its heap once per scene visit. After each frame a
 * pending quit is turned into a load of the starting scene, the next input is fed, and a frame
 * counter decides whether the visit is due for its sample. Report then turns the samples into one
 * line.
 */
#include "apps/soak.h"

#include <algorithm>
#include <cstdio>

#include "engine/scene/scene_manager.h"

namespace limo {
namespace {

// Megabytes with two decimals.
std::string Number(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

Soak::Soak(std::uint64_t seed, std::string startScene)
    : monkey_(seed), seed_(seed), startScene_(std::move(startScene)) {}

void Soak::AfterFrame(engine::World& world) {
  if (world.quitRequested()) {
    world.CancelQuit();
    ++quits_;
    engine::SceneManager::Of(world).LoadScene(startScene_);
  }
  monkey_.Feed(world);
  // A reload of the same scene is a new visit too.
  const double sinceLoad = world.time().timeSinceLevelLoad();
  // The scene's clock running backwards reveals a reload that the name alone would miss.
  if (world.sceneName != running_ || sinceLoad < sinceLoad_) {
    running_ = world.sceneName;
    framesInScene_ = 0;
  }
  sinceLoad_ = sinceLoad;
  // Equality, not a minimum, gives one sample per visit; a visit shorter than this is not counted.
  if (++framesInScene_ != kSettleFrames) return;
  const std::size_t heap = engine::HeapBytesInUse();
  auto visit = std::find_if(visits_.begin(), visits_.end(), [&](const Visits& v) { return v.scene == running_; });
  if (visit == visits_.end()) {
    // For visits A, B, A, A, the arrival of B clears the baselines, the second A sets a new one
    // and the third updates only lastHeap.
    for (Visits& v : visits_) v.hasBaseline = false;
    visits_.push_back({running_, 0, heap, 0, false, heap});
    visit = visits_.end() - 1;
  }
  ++visit->count;
  if (visit->count >= 2 && !visit->hasBaseline) {
    visit->baselineHeap = heap;
    visit->hasBaseline = true;
  }
  visit->lastHeap = heap;
}

std::string Soak::Report() const {
  std::string report =
      "monkey: seed " + std::to_string(seed_) + ", " + monkey_.Summary() + ", quits " + std::to_string(quits_) + "; heap:";
  for (const Visits& v : visits_) {
    report += " " + v.scene + " " + std::to_string(v.count) + (v.count == 1 ? " visit " : " visits ") + Number(v.firstHeap);
    if (v.count >= 2) report += " " + Number(v.hasBaseline ? v.baselineHeap : v.lastHeap);
    if (v.count >= 3) report += " " + Number(v.lastHeap);
    report += " MB;";
  }
  // Drops the last semicolon, or the colon after "heap" when no visit was sampled.
  report.pop_back();
  return report;
}

}  // namespace limo
