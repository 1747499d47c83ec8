/*
 * Holds its object at a fixed `offset` from the player without turning it, searching by tag only
 * while `targer` is missing.
 */
#include "game/cameras/camerafallow.h"

#include "engine/core/world.h"
#include "game/progress/names.h"

namespace limo {

LIMO_REGISTER(Camerafallow)
void Camerafallow::Reflect(engine::TypeBuilder<Camerafallow>& t) {
  t.Field("targer", &Camerafallow::targer).Field("offset", &Camerafallow::offset);
}

void Camerafallow::Update() {
  if (!targer) targer = world()->FindWithTag(tags::kPlayer);
  if (targer) transform().SetPosition(targer->transform().position() + offset);
}

}  // namespace limo
