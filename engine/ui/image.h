// An image: a sprite (or a plain colour quad without one) stretched over its rectangle,
// optionally filled only in part, as gauges, timers and progress bars do.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
/// How a Filled image grows with its fill amount.
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
  static constexpr std::string_view names[] = {"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::string_view names[] = {"Horizontal", "Vertical", "Radial360"};
};

class Image final : public Graphic {
  LIMO_COMPONENT(Image, Graphic);

 public:
  /// Null draws a plain quad of `color`.
  std::shared_ptr<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Share shown of a Filled image, 0 … 1 (values outside are clamped when drawn).
  float fillAmount = 1.0f;
  /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  /// Radial fills sweep clockwise from their origin (else counter-clockwise).
  bool fillClockwise = true;

  void SetFillAmount(float amount) { fillAmount = amount; }
  /// The fill amount as drawn: clamped to 0 … 1.
  float clampedFillAmount() const { return Clamp01(fillAmount); }
};

}  // namespace engine
