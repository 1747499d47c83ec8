/*
 * Imitates an ad network with a clock: Load stamps the time of a request for each ad kind, IsReady
 * compares its age with the load time, and Show spends the stamp and opens a panel. Initialise has
 * to come first, since Load records nothing before it.
 */
#include "game/ads/house_ad_network.h"

#include <utility>

#include "engine/core/world.h"
#include "game/ads/house_ad_panel.h"
#include "game/progress/constants.h"

namespace limo {

namespace {
std::size_t Slot(AdKind kind) { return static_cast<std::size_t>(kind); }
}  // namespace

HouseAdNetwork::HouseAdNetwork(engine::GameObject& host, HouseAdTimes times) : host_(&host), times_(times) {}

void HouseAdNetwork::Initialise(const AdNetworkSettings& settings) {
  initialised_ = true;
  testMode_ = settings.testMode;
}

std::optional<double> HouseAdNetwork::Now() const {
  if (!host_ || host_->world() == nullptr) return std::nullopt;
  return host_->world()->time().unscaledTime;
}

bool HouseAdNetwork::IsReady(AdKind kind) const {
  // A new player's first level comes before any interstitial; a video the player asks
  // for is theirs to watch at any time.
  if (kind == AdKind::Interstitial && !Constants::FirstLevelPlayed()) return false;
  const std::optional<double> requested = requestedAt_[Slot(kind)];
  const std::optional<double> now = Now();
  // With a load time of 3 s, a request stamped at 10 s is ready from 13 s on.
  return initialised_ && requested && now && *now - *requested >= times_.loadSeconds;
}

void HouseAdNetwork::Load(AdKind kind) {
  std::optional<double>& requested = requestedAt_[Slot(kind)];
  // An earlier stamp is kept: callers ask repeatedly while they wait, and restamping would push
  // readiness back each time.
  if (initialised_ && !requested) requested = Now();
}

bool HouseAdNetwork::Show(AdKind kind, std::function<void(AdResult)> onEnd) {
  if (showing() || !IsReady(kind)) return false;
  requestedAt_[Slot(kind)].reset();
  const float seconds = kind == AdKind::RewardedVideo ? times_.videoSeconds : times_.interstitialSeconds;
  auto report = [this, alive = std::weak_ptr<bool>(alive_), onEnd = std::move(onEnd)](AdResult result) {
    // Tested before any member is touched, as `this` may be gone. The panel is then let go before
    // onEnd runs, so the caller already sees showing() as false.
    if (alive.expired()) return;
    panel_.reset();
    if (onEnd) onEnd(result);
  };
  panel_ = HouseAdPanel::Open(*host_, kind, seconds, testMode_, std::move(report));
  return true;
}

}  // namespace limo
