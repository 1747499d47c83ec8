// The soak mode of the limo program (--monkey SEED): the Monkey plays the game from the
// starting scene for the frames asked. A quit from the game's own buttons starts the
// starting scene again instead of ending the run, so that every frame is played. At the
// end one line reports what was fed and, for each scene played, the heap a while into
// its first visit, its baseline visit and its last visit. The first visit of each scene
// fills the caches of its templates and assets, which stay (the menu holds more after a
// level has been played once), so the baseline is a later visit with no first visit of
// any scene after it; from there on a scene that leaks shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/monkey.h"
#include "engine/core/world.h"

namespace limo {

class Soak {
 public:
  Soak(std::uint64_t seed, std::string startScene);

  /// After each frame: plays on past a quit, feeds the next frame's input, notes the heap.
  void AfterFrame(engine::World& world);
  /// "monkey: seed 7, frames 1500, clicks …, quits 1; heap: MainMenu 3 visits 1.70 9.50
  /// 9.56 MB; GamePlaynew 1 visit 16.50 MB" (first visit, baseline visit, last visit).
  std::string Report() const;

  /// Frames into a visit of a scene at which its heap is read (its start-up done).
  static constexpr int kSettleFrames = 60;

 private:
  engine::Monkey monkey_;
  std::uint64_t seed_;
  std::string startScene_;
  int quits_ = 0;
  // The heap a while into a scene's visits. The baseline is the first visit after its
  // own first one with no first visit of another scene since: a scene met for the first
  // time fills the template and asset caches for good, which must not count as growth
  // of the scenes met before it.
  struct Visits {
    std::string scene;
    int count = 0;
    std::size_t firstHeap = 0;
    std::size_t baselineHeap = 0;
    bool hasBaseline = false;
    std::size_t lastHeap = 0;
  };
  std::vector<Visits> visits_;  // in the order first played
  std::string running_;
  double sinceLoad_ = 0;  // the scene's clock at the last frame
  int framesInScene_ = 0;
};

}  // namespace limo
