/*
 * Decides once, in Start, whether the lock goes: level 1 needs no saved flag, and a key never
 * saved reads 0, which keeps the lock.
 */
#include "game/menus/lock_levels.h"

#include "engine/core/world.h"
#include "engine/store/store.h"

namespace limo {

LIMO_REGISTER(LockLevels)
void LockLevels::Reflect(engine::TypeBuilder<LockLevels>& t) {
  t.Field("LocklevelName", &LockLevels::LocklevelName).Field("isThisForLevel1", &LockLevels::isThisForLevel1);
}

void LockLevels::Start() {
  if (isThisForLevel1 || engine::Prefs::GetInt(LocklevelName, 0) != 0) world()->Destroy(&gameObject());
}

}  // namespace limo
