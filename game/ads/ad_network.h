// What the advertising bridge needs of one advertising network: start it, ask whether an
// interstitial or a rewarded video is ready, ask for one, show it, and hear how a shown
// ad ended. The game ships with house ads only (HouseAdNetwork); a network of another
// kind plugs in behind the same interface without the bridge changing.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/script/reflection.h"

namespace limo {

/// The two kinds of full-screen advertisement.
enum class AdKind { Interstitial = 0, RewardedVideo = 1 };

/// How a shown ad ended.
enum class AdResult {
  /// Ran to its end: the only result that earns a rewarded video's reward.
  Watched,
  /// Closed by the player before its end.
  Skipped,
  /// Could not be shown to its end for a reason of the network's own.
  Failed,
};

/// The bridge's three networks, by their fixed codes.
enum class adRequest {
  /// Shows an interstitial it has cached, else asks for one.
  CacheNetwork = 0,
  /// Answers whether a rewarded video is ready; shows no interstitial.
  IncentNetwork = 1,
  /// Interstitial placement "video", rewarded placement "rewardedVideo".
  VideoNetwork = 2,
};

/// Values a network starts with; public identifiers, not secrets.
struct AdNetworkSettings {
  std::string appId;
  std::string appKey;
  /// Ask for the network's test ads rather than real ones.
  bool testMode = false;
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  /// Starts the network; it may finish at once or later (see `initialised`).
  virtual void Initialise(const AdNetworkSettings& settings) = 0;
  /// True once the network can load and show ads.
  virtual bool initialised() const = 0;
  /// True when an ad of `kind` is loaded and would show at once.
  virtual bool IsReady(AdKind kind) const = 0;
  /// Asks for an ad of `kind`. No effect while one is loaded or on its way, or before
  /// the network has initialised; a load that failed is asked for again by the next call.
  virtual void Load(AdKind kind) = 0;
  /// Shows the loaded ad of `kind` over the whole window and uses it up; false, with
  /// nothing shown, when none is ready or one of this network's ads is on screen.
  /// `onEnd` (may be empty) runs once when a shown ad goes away, never inside Show.
  virtual bool Show(AdKind kind, std::function<void(AdResult)> onEnd) = 0;
  /// True while one of this network's ads is on screen.
  virtual bool showing() const = 0;
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::adRequest> {
  static constexpr std::string_view names[] = {"CacheNetwork", "IncentNetwork", "VideoNetwork"};
};
