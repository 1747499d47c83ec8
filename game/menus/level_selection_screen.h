// The career level list, as far as the loading screen uses it: the name of the level
// scene chosen last. Choosing and unlocking levels are completed with the menu work.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace limo {

class levelSelection : public engine::Behaviour {
  LIMO_COMPONENT(levelSelection, engine::Behaviour);

 public:
  /// The scene to load for the chosen level; empty until one is chosen. Kept for the
  /// process.
  static std::string levelName;
};

}  // namespace limo
