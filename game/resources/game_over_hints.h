// A random tip on a result panel's text label, drawn again each time it is enabled.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace limo {

class GameOverHints : public engine::Behaviour {
  LIMO_COMPONENT(GameOverHints, engine::Behaviour);

 public:
  /// The tips.
  std::vector<std::string> text;
  /// The extra tip.
  std::string upgradeText = "upgrade vehicles ";
  /// The extra tip takes part in the draw, with 3 chances in n + 3.
  bool isGameOver = true;

  /// Draws a tip and writes it to the text label on this object.
  void OnEnable() override;
};

}  // namespace limo
