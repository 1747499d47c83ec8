/*
 * Recolours shared materials from a snapshot: Start passes the level's weather to Apply, and
 * OnDestroy passes 0 to undo it. The first Apply takes the snapshot before it changes anything.
 */
#include "game/extras/weather_look.h"

#include <cstddef>

#include "engine/core/world.h"
#include "game/gameplay/level_manager.h"

namespace limo {

LIMO_REGISTER(WeatherLook)
void WeatherLook::Reflect(engine::TypeBuilder<WeatherLook>& t) {
  t.Field("looks", &WeatherLook::looks).Method("Apply", &WeatherLook::Apply);
}

void WeatherLook::Start() {
  LevelManager* setup = world()->FindObjectOfType<LevelManager>();
  Apply(setup != nullptr ? setup->weather() : 0);
}

void WeatherLook::OnDestroy() { Apply(0); }

void WeatherLook::Apply(int weather) {
  if (saved_.empty()) {
    for (const MaterialWeather& look : looks) {
      if (look.material) saved_.push_back({look.material, look.material->color, look.material->emission});
    }
  }
  // Restoring first keeps one weather from leaking into the next: going from 2 to 3 with only two
  // colours listed, index 2 is out of range and the material shows its own colour.
  for (const Saved& s : saved_) {
    s.material->color = s.color;
    s.material->emission = s.emission;
  }
  if (weather < 1 || weather > 3) return;
  const auto index = static_cast<std::size_t>(weather - 1);
  for (const MaterialWeather& look : looks) {
    if (!look.material) continue;
    if (index < look.color.size()) look.material->color = look.color[index];
    if (index < look.emission.size()) look.material->emission = look.emission[index];
  }
}

}  // namespace limo
