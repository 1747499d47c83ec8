// The settings store's notice on screen: when the store opens read-only, or when a write
// first fails, one line of text at the foot of the screen, over every canvas, for a few
// seconds of real time. It survives scene loads, so a notice raised as a scene changes
// is still read.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

class Text;

class StoreNotice final : public WorldSystem {
 public:
  /// Real seconds a notice stays up.
  static constexpr float kShowSeconds = 6.0f;
  /// Drawn over every canvas of the game.
  static constexpr int kSortOrder = 32000;

  /// The world's notice, added on first use.
  static StoreNotice& Of(World& world);

  /// Shows the store's newest notice, once, and takes it down when its time is up.
  void BeginFrame(World& world) override;

  /// The text on screen now; empty when none is shown.
  std::string shown() const;

 private:
  int noticesSeen_ = 0;
  float secondsLeft_ = 0;
  Ref<GameObject> canvas_;
  Ref<Text> text_;
};

}  // namespace engine
