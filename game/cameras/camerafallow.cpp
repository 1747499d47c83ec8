#include "game/cameras/camerafallow.h"

namespace limo {

LIMO_REGISTER(Camerafallow)
void Camerafallow::Reflect(engine::TypeBuilder<Camerafallow>& t) {
  t.Field("targer", &Camerafallow::targer).Field("offset", &Camerafallow::offset);
}

void Camerafallow::Update() {
  if (targer) transform().SetPosition(targer->transform().position() + offset);
}

}  // namespace limo
