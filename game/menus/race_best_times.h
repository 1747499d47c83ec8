// The best times on the coin-shop race list: each time the list is shown, the label of
// race n reads "BEST m:ss.cc" from race n's saved best time, or nothing while the race
// has no finish yet.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace limo {

class RaceBestTimes : public engine::Behaviour {
  LIMO_COMPONENT(RaceBestTimes, engine::Behaviour);

 public:
  /// One label per race, index 0 = race 1.
  std::vector<engine::Ref<engine::Text>> bestTimeTexts;

  void OnEnable() override;

  /// "BEST 1:05.25" for 65.25 s; "" for 0 (no time yet) or less.
  static std::string BestTimeText(float seconds);
};

}  // namespace limo
