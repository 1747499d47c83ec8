// Something a canvas draws: the shared part of Image and Text.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
  LIMO_COMPONENT(Graphic, Behaviour);

 public:
  /// Colour (and opacity) the graphic is drawn with.
  Color color = Color::White();
  /// True when a pointer press on it is taken by this graphic (and handed to a Button on
  /// its object or the nearest parent): graphics above a button shield it.
  bool raycastTarget = true;

  /// The RectTransform placing the graphic (added when it is created).
  RectTransform* rectTransform() const;
  /// The colour to draw with: `color` times the tint of a Button on the same object.
  Color drawColor() const;
  void SetColor(Color c) { color = c; }

  void Awake() override;
};

}  // namespace engine
