/*
 * Drives two lights and a siren from one flag. Callers only change lightsOn; Update compares it
 * with shown_ and lets Apply switch everything over when they differ. While on, Update picks the
 * lit colour from clock_, which Apply restarts at each change.
 */
#include "game/vehicle/police_lights.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace limo {

LIMO_REGISTER(PoliceLights)

void PoliceLights::Reflect(engine::TypeBuilder<PoliceLights>& t) {
  t.Field("lightsOn", &PoliceLights::lightsOn)
      .Field("redLight", &PoliceLights::redLight)
      .Field("blueLight", &PoliceLights::blueLight)
      .Field("siren", &PoliceLights::siren)
      .Field("flashInterval", &PoliceLights::flashInterval)
      .Method("SetLightsOn", &PoliceLights::SetLightsOn)
      .Method("Toggle", &PoliceLights::Toggle);
}

void PoliceLights::Start() {
  // Start from dark and silent, whatever the scene left the lights and the siren in.
  shown_ = true;
  // Apply returns at once when the state is unchanged, so shown_ is set to true first to force
  // this call through.
  Apply(false);
}

// lightsOn is left alone, so if it is still set, the next Update after enabling brings the lights
// and siren back.
void PoliceLights::OnDisable() { Apply(false); }

void PoliceLights::Update() {
  if (lightsOn != shown_) Apply(lightsOn);
  if (!shown_) return;
  clock_ += world()->time().deltaTime;
  float interval = flashInterval > 0 ? flashInterval : 0.25f;
  // With an interval of 0.25, a clock of 0.30 gives blue, and 0.60 wraps to 0.10 and gives red.
  bool redTurn = std::fmod(clock_, 2.0f * interval) < interval;
  Show(redTurn, !redTurn);
}

void PoliceLights::Apply(bool on) {
  if (on == shown_) return;
  shown_ = on;
  clock_ = 0.0f;
  Show(on, false);
  if (engine::AudioSource* s = siren.get()) {
    if (on) {
      s->loop = true;
      s->Play();
    } else {
      s->Stop();
    }
  }
}

void PoliceLights::Show(bool red, bool blue) {
  if (engine::Light* r = redLight.get(); r != nullptr && r->enabled() != red) r->SetEnabled(red);
  if (engine::Light* b = blueLight.get(); b != nullptr && b->enabled() != blue) b->SetEnabled(blue);
}

}  // namespace limo
