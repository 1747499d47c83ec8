// House ads: the advertising network that needs no network. It advertises the game
// itself, so it always has an ad to give: one becomes ready a fixed number of real
// seconds after it is asked for, and shows as a HouseAdPanel over the whole window.
// Interstitials are never ready before the player's first level has ended.
//
// Real seconds, not game seconds: a real network loads in wall-clock time whatever the
// game's clock does, and the pause and result screens, where ads are asked for, stop
// the game's clock. Headless runs step a fixed frame time, so they stay deterministic.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/game_object.h"
#include "game/ads/ad_network.h"

namespace limo {

class HouseAdPanel;

/// Timings of house ads, in real seconds.
struct HouseAdTimes {
  /// From a load request to a ready ad.
  float loadSeconds = 3.0f;
  /// An interstitial's countdown, after which it closes by itself.
  float interstitialSeconds = 5.0f;
  /// A rewarded video's length: watched to the end once it has run this long.
  float videoSeconds = 15.0f;
};

class HouseAdNetwork final : public AdNetwork {
 public:
  /// Panels open under `host`, so they live as long as it does (across scene loads when
  /// it survives them).
  HouseAdNetwork(engine::GameObject& host, HouseAdTimes times);

  /// Initialises at once; the identifiers are not needed, test mode marks the panels.
  void Initialise(const AdNetworkSettings& settings) override;
  bool initialised() const override { return initialised_; }
  bool IsReady(AdKind kind) const override;
  void Load(AdKind kind) override;
  bool Show(AdKind kind, std::function<void(AdResult)> onEnd) override;
  bool showing() const override { return static_cast<bool>(panel_); }

  /// The panel on screen, or null.
  HouseAdPanel* panel() const { return panel_.get(); }

 private:
  /// Real seconds of the host's world, or nothing once the host is gone.
  std::optional<double> Now() const;

  engine::Ref<engine::GameObject> host_;
  HouseAdTimes times_;
  bool initialised_ = false;
  bool testMode_ = false;
  /// Real time of the pending load request of each kind (indexed by AdKind).
  std::array<std::optional<double>, 2> requestedAt_;
  engine::Ref<HouseAdPanel> panel_;
  /// Lets a panel that outlives this network (its host destroyed the network alone)
  /// tell that there is nobody left to report to.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace limo
