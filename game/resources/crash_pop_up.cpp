#include "game/resources/crash_pop_up.h"

namespace limo {

LIMO_REGISTER(CrashPopUP)
void CrashPopUP::Reflect(engine::TypeBuilder<CrashPopUP>& t) {
  t.Field("FreeMode", &CrashPopUP::FreeMode)
      .Field("freeModeBtns", &CrashPopUP::freeModeBtns)
      .Field("CareerModeBtns", &CrashPopUP::CareerModeBtns)
      .Method("RestartGame", &CrashPopUP::RestartGame)
      .Method("BackBtn", &CrashPopUP::BackBtn)
      .Method("btnHome", &CrashPopUP::btnHome)
      .Method("makeMortal", &CrashPopUP::makeMortal)
      .Method("MsgChange", &CrashPopUP::MsgChange)
      .Method("IsVideoAdsAvailable", &CrashPopUP::IsVideoAdsAvailable)
      .Method("WatchVideoToContinue", &CrashPopUP::WatchVideoToContinue);
}

void CrashPopUP::OnEnable() {}
void CrashPopUP::RestartGame() {}
void CrashPopUP::BackBtn() {}
void CrashPopUP::btnHome() {}
void CrashPopUP::makeMortal() {}
void CrashPopUP::MsgChange(const std::string&) {}
bool CrashPopUP::IsVideoAdsAvailable() { return false; }
void CrashPopUP::WatchVideoToContinue() {}
void CrashPopUP::HandVehicleBack() {}

}  // namespace limo
