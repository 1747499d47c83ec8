#include "game/gameplay/race_coin.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/store.h"
#include "game/audio/sound_controller_super.h"
#include "game/gameplay/race_course.h"
#include "game/progress/coin_keys.h"

namespace limo {

LIMO_REGISTER(RaceCoin)
void RaceCoin::Reflect(engine::TypeBuilder<RaceCoin>& t) {
  t.Field("pickUpRadius", &RaceCoin::pickUpRadius).Field("flySpeed", &RaceCoin::flySpeed).Field("spinSpeed", &RaceCoin::spinSpeed);
}

namespace {
int Level(std::string_view key) { return std::clamp(engine::Prefs::GetInt(key, 0), 0, RaceCoin::kTopLevel); }
}  // namespace

float RaceCoin::MagnetReach() { return kMagnetReach[Level(coin_keys::kMagnetPower)]; }

int RaceCoin::Worth() { return 1 + Level(coin_keys::kMultiplier); }

void RaceCoin::Update() {
  const float dt = world()->time().deltaTime;
  transform().SetRotation(engine::Quat::Euler({0, spinSpeed * dt, 0}) * transform().rotation());
  RaceCourse* course = RaceCourse::instance.get();
  const engine::GameObject* car = course != nullptr ? course->car() : nullptr;
  if (car == nullptr) return;
  // The car's middle, a little above its origin on the road.
  const engine::Vec3 target = car->transform().position() + engine::Vec3{0, 0.8f, 0};
  const engine::Vec3 at = transform().position();
  const float distance = engine::Distance(at, target);
  if (distance <= pickUpRadius) {
    const int worth = Worth();
    engine::Prefs::SetInt(coin_keys::kTotalCoins, engine::Prefs::GetInt(coin_keys::kTotalCoins, 0) + worth);
    course->CoinCollected(worth);
    if (SoundControllerSuper::Static) SoundControllerSuper::Static->playSoundFromName("coin");
    world()->Destroy(&gameObject());
    return;
  }
  // The saved magnet level is read only within the top level's reach: a read of the
  // settings file by every coin at every frame was a fifth of a race's time.
  if (!flying_ && distance <= kMagnetReach[kTopLevel] && distance <= MagnetReach()) flying_ = true;
  if (flying_) {
    // Faster than the car, however fast it goes.
    const auto* body = car->GetComponent<engine::Rigidbody>();
    const float speed = flySpeed + (body != nullptr ? body->velocity.Length() : 0.0f);
    const float step = std::min(speed * dt, distance);
    transform().SetPosition(at + (target - at) * (step / distance));
  }
}

}  // namespace limo
