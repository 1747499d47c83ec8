// The advertising settings of the bridge's object, set in the scene: test mode, the
// banner, each network's public identifiers and the timings of house ads.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/ads/ad_network.h"
#include "game/ads/house_ad_network.h"

namespace limo {

/// Where a banner sits on the screen.
enum class BannerPosition { Top = 0, Bottom = 1 };

/// One network's public identifiers.
struct AdNetworkIds {
  std::string appId;
  std::string appKey;

  void VisitFields(engine::FieldVisitor& v) {
    engine::VisitField(v, "appId", appId);
    engine::VisitField(v, "appKey", appKey);
  }
};

class AdIdsManager : public engine::Behaviour {
  LIMO_COMPONENT(AdIdsManager, engine::Behaviour);

 public:
  /// Every network is asked for its test ads.
  bool TestMode = false;
  /// A banner is wanted, of placement `BannerPlacemenId` at `bannerPosition`. None of
  /// the game's networks shows banners; the bridge says so in the log.
  bool UsingBanner = false;
  std::string BannerPlacemenId;
  BannerPosition bannerPosition = BannerPosition::Bottom;

  AdNetworkIds cacheNetwork;
  AdNetworkIds incentNetwork;
  AdNetworkIds videoNetwork;

  /// Real seconds: house ads' load time, interstitial countdown and video length.
  float houseAdLoadSeconds = 3.0f;
  float houseInterstitialSeconds = 5.0f;
  float houseVideoSeconds = 15.0f;

  /// What network `code` starts with.
  AdNetworkSettings SettingsFor(adRequest code) const;
  HouseAdTimes houseAdTimes() const;
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::BannerPosition> {
  static constexpr std::string_view names[] = {"Top", "Bottom"};
};
