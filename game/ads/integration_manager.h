// The bridge to the advertising networks, as far as the gameplay screens use it: the
// placement events sent at fixed moments of play. No network is wired in yet, so an
// event is logged and recorded (tests read the record) and nothing is shown.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace limo {

/// The placement events, by their fixed numbers.
enum class EventName {
  OnLoading = 0,
  OnHomeButton = 1,
  OnNextButton = 2,
  OnReplayButton = 3,
  OnGamePause = 4,
  OnGameFail = 5,
  OnGameComplete = 6,
  OnMoreGames = 7,
  OnExitScreen = 8,
  OnSettingsScreen = 9,
};

/// The event's name as written in the log ("OnGameFail").
std::string_view EventNameText(EventName e);

class IntegrationManager : public engine::Behaviour {
  LIMO_COMPONENT(IntegrationManager, engine::Behaviour);

 public:
  /// The only bridge; callers test it and skip the call when there is none.
  static engine::Ref<IntegrationManager> Instance;

  /// Becomes `Instance` and survives scene loads.
  void Awake() override;

  /// A placement event: logged as "GameEvent <name>" and recorded.
  void GameEvent(EventName e);
  /// Every event received, oldest first.
  const std::vector<EventName>& events() const { return events_; }

 private:
  std::vector<EventName> events_;
};

}  // namespace limo

template <>
struct engine::EnumNames<limo::EventName> {
  static constexpr std::string_view names[] = {"OnLoading",   "OnHomeButton",   "OnNextButton", "OnReplayButton",
                                               "OnGamePause", "OnGameFail",     "OnGameComplete", "OnMoreGames",
                                               "OnExitScreen", "OnSettingsScreen"};
};
