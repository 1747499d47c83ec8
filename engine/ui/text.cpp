/*
 * Registers the Text component's fields and works out its effective font and its alignment as a
 * normalised point.
 */
#include "engine/ui/text.h"

namespace engine {

LIMO_REGISTER(Text)

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Method("SetText", &Text::SetText);
}

std::shared_ptr<Font> Text::resolvedFont() const { return font ? font : Font::Default(); }

Vec2 Text::alignmentPoint() const {
  // Alignment values run row by row from the top left: 5 gives (1, 0.5), middle right.
  int i = static_cast<int>(alignment);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace engine
