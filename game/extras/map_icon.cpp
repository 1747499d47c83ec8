/*
 * Enabling looks up the first child's image and schedules a delayed call that copies the colour
 * onto it.
 */
#include "game/extras/map_icon.h"

#include "engine/core/log.h"

namespace limo {

LIMO_REGISTER(makeMapObject)
void makeMapObject::Reflect(engine::TypeBuilder<makeMapObject>& t) {
  t.Field("image", &makeMapObject::image).Field("color", &makeMapObject::color).Method("ShowItem", &makeMapObject::ShowItem);
}

void makeMapObject::OnEnable() {
  engine::GameObject& self = gameObject();
  image = self.childCount() > 0 ? self.child(0)->GetComponent<engine::Image>() : nullptr;
  if (!image) {
    engine::LogWarning("makeMapObject on '" + self.name + "': its first child has no image to tint");
    return;
  }
  Invoke(&makeMapObject::ShowItem, kShowDelay);
}

void makeMapObject::ShowItem() {
  // Tested again because this method is public and can be called when OnEnable has found no image.
  if (image) image->color = color;
}

}  // namespace limo
