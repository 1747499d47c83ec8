/*
 * Each frame, in a world that is shown, copies one of two strings into the Text beside the
 * component, chosen by whether a controller is in use.
 */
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
  // The hint is only read off the screen.
  if (world() == nullptr || !world()->shown()) return;
  Text* label = gameObject().GetComponent<Text>();
  if (label == nullptr) return;
  // An empty controller string falls back to keys.
  const std::string& wanted = Input::Of(*world()).controllerInUse() && !controller.empty() ? controller : keys;
  if (label->text != wanted) label->text = wanted;
}

}  // namespace engine
