// The full-screen panel of a house ad: a dark backdrop over everything (it takes every
// press, so nothing under it can be tapped), a title, one line about the game, a
// countdown and one button that closes an interstitial or skips a rewarded video. It is
// built in code from a handful of quads and labels.
//
// The countdown runs in real seconds: ads come up on the pause and result screens,
// where the game's clock stands still. When it reaches 0 the ad has run to its end
// (Watched) and the panel goes by itself, so a run nobody watches never waits on it;
// the button ends it early (Skipped).
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/ads/ad_network.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace limo {

class HouseAdPanel : public engine::Behaviour {
  LIMO_COMPONENT(HouseAdPanel, engine::Behaviour);

 public:
  /// Sort order of the panel's canvas: above every canvas the scenes place.
  static constexpr int kSortOrder = 1000;

  /// Builds a panel under `parent` that shows an ad of `kind` for `seconds` of real time
  /// and then reports to `onEnd` (may be empty). A `testAd` says so in its title.
  static HouseAdPanel* Open(engine::GameObject& parent, AdKind kind, float seconds, bool testAd,
                            std::function<void(AdResult)> onEnd);

  AdKind kind() const { return kind_; }
  /// Real seconds until the ad has run to its end.
  float remainingSeconds() const { return remaining_; }
  /// "Close" on an interstitial, "Skip" on a rewarded video.
  engine::Button* closeButton() const { return closeButton_.get(); }
  engine::Text* countdownLabel() const { return countdown_.get(); }

  void Update() override;

 private:
  void ShowCountdown();
  /// Reports `result` once and takes the panel down.
  void End(AdResult result);

  AdKind kind_ = AdKind::Interstitial;
  float remaining_ = 0;
  std::function<void(AdResult)> onEnd_;
  engine::Ref<engine::Button> closeButton_;
  engine::Ref<engine::Text> countdown_;
  bool ended_ = false;
};

}  // namespace limo
