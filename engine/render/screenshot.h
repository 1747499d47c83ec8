// Screenshots: game code asks for the frame to be written to a PNG file; the renderer
// serves the request after it has drawn the frame (canvas included).
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
  std::string path;
  /// The image is this many times the screen's width and height (1 to 8).
  int superSize = 1;
};

class Screenshot {
 public:
  static constexpr int kMaxSuperSize = 8;

  /// Writes the next frame drawn to `path` as PNG, `superSize` times the screen
  /// resolution (clamped to 1..8). Served at the end of that frame's drawing; without a
  /// renderer (headless without offscreen drawing) the request is logged and dropped.
  static void Capture(std::string path, int superSize = 1);
  /// Removes and returns the requests not yet served, oldest first.
  static std::vector<ScreenshotRequest> TakePending();
  static bool HasPending();
};

}  // namespace engine
