#include "game/gameplay/startpoint.h"

namespace limo {

engine::Ref<Startpoint> Startpoint::Static;

LIMO_REGISTER(Startpoint)
void Startpoint::Reflect(engine::TypeBuilder<Startpoint>& t) {
  t.Field("StartPoin", &Startpoint::StartPoin).Method("Reset", &Startpoint::Reset);
}

void Startpoint::Start() {}
void Startpoint::OnTriggerEnter(engine::Collider&) {}
void Startpoint::Reset() {}

}  // namespace limo
