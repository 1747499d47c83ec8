#include "game/menus/rate_us_popup.h"

#include "engine/core/world.h"
#include "engine/store/store.h"

namespace limo {

engine::Ref<RateUS_Popup> RateUS_Popup::instance;

LIMO_REGISTER(RateUS_Popup)
void RateUS_Popup::Reflect(engine::TypeBuilder<RateUS_Popup>& t) {
  t.Field("displayPopupAfter", &RateUS_Popup::displayPopupAfter)
      .Field("popUp", &RateUS_Popup::popUp)
      .Field("popUpDefault", &RateUS_Popup::popUpDefault)
      .Method("CheckRateUS", &RateUS_Popup::CheckRateUS);
}

void RateUS_Popup::Awake() {
  if (instance) return;
  instance = this;
  world()->MarkSurvivesLoad(&gameObject());
}

void RateUS_Popup::CheckRateUS() {
  if (engine::Prefs::GetInt("isRated", 0) != 0) return;
  ++rateUScount;
  if (rateUScount > displayPopupAfter) {
    rateUScount = 0;
    if (popUp) popUp->SetActive(true);
  }
}

}  // namespace limo
