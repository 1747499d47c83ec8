// The lock over a level button of the coin-shop level list: it goes once the level
// before has been finished (its scene's name saved as a non-zero flag), and is never
// there for level 1.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace limo {

class LockLevels : public engine::Behaviour {
  LIMO_COMPONENT(LockLevels, engine::Behaviour);

 public:
  /// The saved key of the level before: non-zero once it has been finished.
  std::string LocklevelName;
  bool isThisForLevel1 = false;

  /// Removes the lock's object when the level is open.
  void Start() override;
};

}  // namespace limo
