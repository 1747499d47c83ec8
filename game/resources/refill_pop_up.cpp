#include "game/resources/refill_pop_up.h"

namespace limo {

engine::Ref<RefillPopUp> RefillPopUp::instance;

LIMO_REGISTER(RefillPopUp)
void RefillPopUp::Reflect(engine::TypeBuilder<RefillPopUp>& t) {
  t.Field("pumpObject", &RefillPopUp::pumpObject).Method("FuelFinish", &RefillPopUp::FuelFinish);
}

void RefillPopUp::FuelFinish(engine::GameObject* pumpIcon) {
  gameObject().SetActive(true);
  pumpObject = pumpIcon;
}

}  // namespace limo
