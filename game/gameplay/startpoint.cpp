/*
 * Turns a vehicle's entry into the trigger into a reset message to the parent object, then takes
 * one chance from the race overlay if there is one; Reset is also registered by name and by itself
 * costs no chance.
 */
#include "game/gameplay/startpoint.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/gameplay/kov_ingame_ui_control.h"
#include "game/progress/names.h"

namespace limo {

engine::Ref<Startpoint> Startpoint::Static;

LIMO_REGISTER(Startpoint)
void Startpoint::Reflect(engine::TypeBuilder<Startpoint>& t) {
  t.Field("StartPoin", &Startpoint::StartPoin).Method("Reset", &Startpoint::Reset);
}

void Startpoint::Start() {
  Static = this;
  StartPoin = world()->FindWithTag(tags::kStartPoint);
}

void Startpoint::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().name != "Container") return;
  Reset();
  if (Kov_IngameUiControl::Static) Kov_IngameUiControl::Static->chancesCount -= 1;
}

void Startpoint::Reset() {
  engine::GameObject* parent = gameObject().parent();
  if (parent == nullptr) {
    engine::LogWarning("Startpoint '" + name() + "' has no parent object to reset");
    return;
  }
  // Sent by name, so this class needs no knowledge of the component that answers.
  parent->SendMessage("ResetCarStateToStart");
}

}  // namespace limo
