/*
 * Registers the ride marker and exposes its two fields by name; the offer, reward and pilot code
 * read them.
 */
#include "game/freemode/level_limo_simulator_free_mode.h"

namespace limo {

LIMO_REGISTER(levelLimoSimulator_FreeMode)
void levelLimoSimulator_FreeMode::Reflect(engine::TypeBuilder<levelLimoSimulator_FreeMode>& t) {
  t.Field("Level", &levelLimoSimulator_FreeMode::Level)
      .Field("miniMumCarNumber", &levelLimoSimulator_FreeMode::miniMumCarNumber);
}

}  // namespace limo
