/*
 * Decides when to ask for a rating, using two saved flags and an unsaved counter. Awake keeps a
 * single instance and schedules the start-up question, while CheckRateUS counts calls towards the
 * other pop-up. Both stop asking once the rated flag is set, which the rate button does through
 * SetGameAsRated.
 */
#include "game/menus/rate_us_popup.h"

#include "engine/app/open_url.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/gameplay/scene_refs.h"

namespace limo {

engine::Ref<RateUS_Popup> RateUS_Popup::instance;

namespace {
constexpr std::string_view kIsRated = "isRated";
constexpr std::string_view kIsPlayedOnce = "isPlayedOnce";
}  // namespace

LIMO_REGISTER(RateUS_Popup)
void RateUS_Popup::Reflect(engine::TypeBuilder<RateUS_Popup>& t) {
  t.Field("displayPopupAfter", &RateUS_Popup::displayPopupAfter)
      .Field("popUp", &RateUS_Popup::popUp)
      .Field("popUpDefault", &RateUS_Popup::popUpDefault)
      .Field("links", &RateUS_Popup::links)
      .Method("Defaultpopup", &RateUS_Popup::Defaultpopup)
      .Method("CheckRateUS", &RateUS_Popup::CheckRateUS)
      .Method("ShowRateUS", &RateUS_Popup::ShowRateUS)
      .Method("btnRateClick", &RateUS_Popup::btnRateClick)
      .Method("btnNoClick", &RateUS_Popup::btnNoClick)
      .Method("SetGameAsRated", &RateUS_Popup::SetGameAsRated);
}

void RateUS_Popup::Awake() {
  if (instance && instance != this) {
    world()->Destroy(&gameObject());
    // Returning here keeps a duplicate from replacing the instance or scheduling a second start-up
    // prompt.
    return;
  }
  instance = this;
  world()->MarkSurvivesLoad(&gameObject());
  Invoke(&RateUS_Popup::Defaultpopup, kStartPromptDelay);
}

void RateUS_Popup::Defaultpopup() {
  if (engine::Prefs::GetInt(kIsPlayedOnce, 0) != 1) {
    engine::Prefs::SetInt(kIsPlayedOnce, 1);
    return;
  }
  if (engine::Prefs::GetInt(kIsRated, 0) == 0) SetShown(popUpDefault, true);
}

void RateUS_Popup::CheckRateUS() {
  if (engine::Prefs::GetInt(kIsRated, 0) != 0) return;
  ++rateUScount;
  // Tested after the increment: with a limit of 3, calls one to three only count, and the fourth
  // shows the pop-up and restarts from 0.
  if (rateUScount > displayPopupAfter) {
    rateUScount = 0;
    SetShown(popUp, true);
  }
}

void RateUS_Popup::ShowRateUS() {
  // Neither the rated flag nor the counter is consulted or changed here.
  SetShown(popUp, true);
  SetShown(popUpDefault, true);
}

void RateUS_Popup::btnRateClick() {
  Hide();
  // Recorded before the address is opened, so the flag does not depend on the page opening or on
  // what the player does there.
  SetGameAsRated();
  engine::OpenUrl(links.StorePage());
}

void RateUS_Popup::btnNoClick() { Hide(); }

void RateUS_Popup::SetGameAsRated() { engine::Prefs::SetInt(kIsRated, 1); }

void RateUS_Popup::Hide() {
  SetShown(popUp, false);
  SetShown(popUpDefault, false);
}

}  // namespace limo
