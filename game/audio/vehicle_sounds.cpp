#include "game/audio/vehicle_sounds.h"

#include <cmath>
#include <cstddef>

#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_controller.h"
#include "game/gameplay/level_limo_simulator.h"
#include "game/gameplay/level_manager.h"
#include "game/progress/constants.h"

namespace limo {

LIMO_REGISTER(VehicleSounds)
void VehicleSounds::Reflect(engine::TypeBuilder<VehicleSounds>& t) {
  t.Field("engineStart", &VehicleSounds::engineStart)
      .Field("door", &VehicleSounds::door)
      .Field("engineSource", &VehicleSounds::engineSource)
      .Field("boostSource", &VehicleSounds::boostSource)
      .Field("skidSource", &VehicleSounds::skidSource)
      .Field("skidSpeed", &VehicleSounds::skidSpeed);
}

void VehicleSounds::Start() {
  setup_ = world()->FindObjectOfType<LevelManager>();
  if (engineSource && engineStart && Constants::isSoundOn()) engineSource->PlayOneShot(engineStart);
}

void VehicleSounds::Update() {
  const auto* car = gameObject().GetComponent<engine::VehicleController>();
  const auto* body = gameObject().GetComponent<engine::Rigidbody>();
  const bool driving = car != nullptr && body != nullptr && !body->isKinematic;
  float sideways = 0;
  if (driving) sideways = std::fabs(Dot(body->velocity, transform().right()));
  const bool boosting = driving && car->boosting;
  const bool skidding = driving && sideways > skidSpeed;
  // The switch is a read of the saved settings (a file lock each time): asked only when
  // a loop would play, not every frame of a plain drive.
  const bool sound = (boosting || skidding) && Constants::isSoundOn();
  Loop(boostSource.get(), sound && boosting);
  Loop(skidSource.get(), sound && skidding);
  WatchDoors();
}

void VehicleSounds::Loop(engine::AudioSource* source, bool on) {
  if (source == nullptr) return;
  if (on && !source->isPlaying()) source->Play();
  if (!on && source->isPlaying()) source->Stop();
}

void VehicleSounds::WatchDoors() {
  levelLimoSimulator* ride = setup_ ? setup_->currlevel.get() : nullptr;
  if (ride == nullptr) {
    ride_ = {};
    return;
  }
  // A passenger is aboard while hidden: the ride hides each one as it gets in and
  // shows it again as it gets out.
  std::vector<bool> aboard;
  for (const engine::Ref<engine::GameObject>& p : ride->passengers) aboard.push_back(p && !p->activeSelf());
  if (ride == ride_.get() && aboard.size() == aboard_.size()) {
    for (std::size_t i = 0; i < aboard.size(); ++i) {
      if (aboard[i] != aboard_[i] && engineSource && door && Constants::isSoundOn()) engineSource->PlayOneShot(door);
    }
  }
  ride_ = ride;
  aboard_ = std::move(aboard);
}

}  // namespace limo
