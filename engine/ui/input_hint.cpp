#include "engine/ui/input_hint.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"

namespace engine {

LIMO_REGISTER(InputHint)

void InputHint::Reflect(TypeBuilder<InputHint>& t) {
  t.Field("keys", &InputHint::keys).Field("controller", &InputHint::controller);
}

void InputHint::Update() {
  Text* label = gameObject().GetComponent<Text>();
  if (label == nullptr || world() == nullptr) return;
  // A world keeps its systems for its whole life: found once, not every frame (keyed by
  // the world, since a copy carries it).
  if (inputOf_ != world()) {
    inputOf_ = world();
    input_ = &Input::Of(*world());
  }
  const std::string& wanted = input_->controllerInUse() && !controller.empty() ? controller : keys;
  if (label->text != wanted) label->text = wanted;
}

}  // namespace engine
