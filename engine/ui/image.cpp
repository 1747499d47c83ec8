/*
 * Registers Image and exposes its sprite and fill settings by name; fillAmount is stored as given,
 * since clamping waits for clampedFillAmount.
 */
#include "engine/ui/image.h"

namespace engine {

LIMO_REGISTER(Image)

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::imageType)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Method("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine
