// Content that belongs to one game mode: when the scene starts, the career-only objects
// are hidden in free mode and the free-mode-only objects in career mode. Objects that
// other components show and hide later (panels, the free-mode markers) are theirs, not
// listed here.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace limo {

class ModeContent : public engine::Behaviour {
  LIMO_COMPONENT(ModeContent, engine::Behaviour);

 public:
  std::vector<engine::Ref<engine::GameObject>> careerOnly;
  std::vector<engine::Ref<engine::GameObject>> freeModeOnly;

  void Awake() override;
};

}  // namespace limo
