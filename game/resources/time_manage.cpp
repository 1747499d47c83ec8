#include "game/resources/time_manage.h"

#include "game/gameplay/player_controller.h"

namespace limo {

engine::Ref<TimeManage> TimeManage::instance;

LIMO_REGISTER(TimeManage)
void TimeManage::Reflect(engine::TypeBuilder<TimeManage>& t) {
  t.Field("totalTime", &TimeManage::totalTime)
      .Field("remainingTime", &TimeManage::remainingTime)
      .Field("timeObject", &TimeManage::timeObject)
      .Field("pl", &TimeManage::pl)
      .Method("StartTime", &TimeManage::StartTime)
      .Method("PauseTime", &TimeManage::PauseTime)
      .Method("ResumeTime", &TimeManage::ResumeTime)
      .Method("RestTime", &TimeManage::RestTime)
      .Method("StopTime", &TimeManage::StopTime)
      .Method("updateUI", &TimeManage::updateUI);
}

void TimeManage::Awake() { instance = this; }
void TimeManage::Start() {}
void TimeManage::StartTime(float) {}
void TimeManage::PauseTime() {}
void TimeManage::ResumeTime() {}
void TimeManage::RestTime(float) {}
void TimeManage::StopTime() {}
void TimeManage::updateUI() {}
engine::Task TimeManage::TimeCount() { co_return; }
engine::Text* TimeManage::FindLabel() { return timeCounterText.get(); }

}  // namespace limo
