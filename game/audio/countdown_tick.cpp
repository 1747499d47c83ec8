#include "game/audio/countdown_tick.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/progress/constants.h"
#include "game/resources/time_manage.h"

namespace limo {

LIMO_REGISTER(CountdownTick)
void CountdownTick::Reflect(engine::TypeBuilder<CountdownTick>& t) { t.Field("tick", &CountdownTick::tick); }

void CountdownTick::Update() {
  const TimeManage* timer = TimeManage::instance.get();
  if (timer == nullptr) return;
  const float left = timer->remainingTime;
  // Only a second counted down ticks: a continue's top-up or a new ride does not.
  const bool counted = last_ >= 0 && left < last_ && left >= 1 && left <= kLastSeconds;
  last_ = left;
  if (!counted || !tick || !Constants::isSoundOn()) return;
  if (auto* source = gameObject().GetComponent<engine::AudioSource>()) source->PlayOneShot(tick);
}

}  // namespace limo
