// The soak mode's player: random input drawn from a seed, fed to the world's Input one
// frame ahead, the way a restless child would play: keys, clicks and taps on the
// buttons that are on screen and can be pressed, touches and drags anywhere, tilts of
// the device, a game controller's sticks coming and going, and the window losing its
// focus. The same seed on the same game gives the same run.
//
//   engine::Monkey monkey(seed);
//   options.afterFrame = [&](engine::World& w) { monkey.Feed(w); return true; };
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/key.h"

namespace engine {

/// Bytes the program holds on the heap now. Under the address sanitiser this is its own
/// count, which leaves out the freed memory it holds back in quarantine.
std::size_t HeapBytesInUse();

class Monkey {
 public:
  explicit Monkey(std::uint64_t seed);

  /// Queues the input of the next frame into `world`'s Input.
  void Feed(World& world);

  /// What was fed so far, one count per kind.
  struct Counts {
    int frames = 0;
    int clicks = 0;        // presses on a button on screen (each released a few frames later)
    int keys = 0;
    int touches = 0;       // fingers put down anywhere (each lifted or dragged later)
    int tilts = 0;
    int controller = 0;    // stick moves, connections and disconnections
    int focusLosses = 0;
  };
  const Counts& counts() const { return counts_; }
  /// "frames 600, clicks 41, keys 77, ...": the counts on one line.
  std::string Summary() const;

 private:
  // Something held down, to be let go of at `releaseFrame`.
  struct Held {
    enum class Kind { Key, Mouse, Finger } kind;
    Key key = Key::None;
    int id = 0;
    Vec2 at;
    int releaseFrame = 0;
  };

  int Between(int low, int high);  // both inclusive
  float Uniform(float low, float high);
  void ClickAButton(World& world);
  void ReleaseDue(World& world);

  std::mt19937_64 random_;
  Counts counts_;
  std::vector<Held> held_;
  int nextFinger_ = 1;
};

}  // namespace engine
