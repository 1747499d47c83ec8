// The menu hub: its cash label, and the process-wide selection of mission mode, level
// and the run's star count. The selection is never saved; each starts at 1 when the
// process starts and keeps its value across scene loads.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace limo {

class UIController : public engine::Behaviour {
  LIMO_COMPONENT(UIController, engine::Behaviour);

 public:
  /// Mission mode of the career: 1, 2 or 3.
  static int SelectedMissionMode;
  /// Level within the mission mode, 1 to 10.
  static int SelectedLevel;
  /// Stars of the run: one per star picked up, one more per level completed without a
  /// game over. Nothing lowers it while the process runs.
  static int LevelStar;

  /// The menu's cash label.
  engine::Ref<engine::Text> totalCash;
};

}  // namespace limo
