// A text label. The renderer lays the text out inside the rectangle, at `fontSize`
// canvas units per line of type, aligned by `alignment`; '\n' starts a new line.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

/// Where the lines sit in the rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::string_view names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text final : public Graphic {
  LIMO_COMPONENT(Text, Graphic);

 public:
  Text() { raycastTarget = false; }

  /// UTF-8.
  std::string text;
  /// Null uses the default font (Font::Default()).
  std::shared_ptr<Font> font;
  /// Height of a line of type in canvas units.
  int fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;

  void SetText(std::string value) { text = std::move(value); }
  /// `font`, or the default font when none is set (null when the system has none).
  std::shared_ptr<Font> resolvedFont() const;
  /// Horizontal (0 left, 0.5 centre, 1 right) and vertical (0 bottom … 1 top) placement
  /// of the text block that `alignment` stands for.
  Vec2 alignmentPoint() const;
};

}  // namespace engine
