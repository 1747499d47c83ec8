/*
 * Registers the advertising settings with reflection and packs them into the structs that networks
 * start with, joining each network's own identifiers with the shared test flag.
 */
#include "game/ads/ad_ids_manager.h"

namespace limo {

LIMO_REGISTER(AdIdsManager)
void AdIdsManager::Reflect(engine::TypeBuilder<AdIdsManager>& t) {
  t.Field("TestMode", &AdIdsManager::TestMode)
      .Field("UsingBanner", &AdIdsManager::UsingBanner)
      .Field("BannerPlacemenId", &AdIdsManager::BannerPlacemenId)
      .Field("bannerPosition", &AdIdsManager::bannerPosition)
      .Field("cacheNetwork", &AdIdsManager::cacheNetwork)
      .Field("incentNetwork", &AdIdsManager::incentNetwork)
      .Field("videoNetwork", &AdIdsManager::videoNetwork)
      .Field("houseAdLoadSeconds", &AdIdsManager::houseAdLoadSeconds)
      .Field("houseInterstitialSeconds", &AdIdsManager::houseInterstitialSeconds)
      .Field("houseVideoSeconds", &AdIdsManager::houseVideoSeconds);
}

// Any code other than the first two falls through to the video network's identifiers, so a new
// enum value needs its own branch here. The strings are copied into the result, so later edits to
// the component do not reach a network already started.
AdNetworkSettings AdIdsManager::SettingsFor(adRequest code) const {
  const AdNetworkIds& ids = code == adRequest::CacheNetwork    ? cacheNetwork
                            : code == adRequest::IncentNetwork ? incentNetwork
                                                               : videoNetwork;
  return {.appId = ids.appId, .appKey = ids.appKey, .testMode = TestMode};
}

HouseAdTimes AdIdsManager::houseAdTimes() const {
  return {.loadSeconds = houseAdLoadSeconds,
          .interstitialSeconds = houseInterstitialSeconds,
          .videoSeconds = houseVideoSeconds};
}

}  // namespace limo
