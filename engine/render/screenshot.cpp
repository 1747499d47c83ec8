/*
 * Queues screenshot requests for the whole process, in the order asked, until one call takes them
 * all.
 */
#include "engine/render/screenshot.h"

#include <utility>

#include "engine/core/math.h"

namespace engine {
namespace {

std::vector<ScreenshotRequest>& Pending() {
  static std::vector<ScreenshotRequest> pending;
  return pending;
}

}  // namespace

void Screenshot::Capture(std::string path, int superSize) {
  Pending().push_back({std::move(path), Clamp(superSize, 1, kMaxSuperSize)});
}

// Leaves the queue empty, so that no request is handed out twice.
std::vector<ScreenshotRequest> Screenshot::TakePending() { return std::exchange(Pending(), {}); }

bool Screenshot::HasPending() { return !Pending().empty(); }

}  // namespace engine
