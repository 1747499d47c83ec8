// The soak mode of the limo program (--monkey SEED): the Monkey plays the game from the
// starting scene for the frames asked. A quit from the game's own buttons starts the
// starting scene again instead of ending the run, so that every frame is played. At the
// end one line reports what was fed and how the heap went.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/monkey.h"
#include "engine/core/world.h"

namespace limo {

class Soak {
 public:
  Soak(std::uint64_t seed, std::string startScene, int frames);

  /// After each frame: plays on past a quit, feeds the next frame's input, notes the heap.
  void AfterFrame(engine::World& world);
  /// "monkey: seed 7, frames 1500, clicks …, quits 1, heap 12.1 MB at frame 750, 12.2 MB at the end".
  std::string Report() const;

 private:
  engine::Monkey monkey_;
  std::uint64_t seed_;
  std::string startScene_;
  int frames_;
  int quits_ = 0;
  std::size_t heapAtHalf_ = 0;
  std::size_t heapAtEnd_ = 0;
};

}  // namespace limo
