/*
 * Gives a graphic its RectTransform as it awakes, and works out the drawn colour on each call,
 * leaving the stored colour unchanged.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace engine {

LIMO_REGISTER(Graphic)

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Color Graphic::drawColor() const {
  const Button* button = gameObject().GetComponent<Button>();
  if (button == nullptr) return color;
  Color tint = button->currentTint();
  // Alpha multiplies too: 0.5 under a tint of 0.5 draws at 0.25.
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace engine
