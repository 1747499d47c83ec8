// The game-over panel. It has no behaviour of its own: its start is empty, so unlike the
// other panels it does not look up the sound controller and its buttons play no click.
#pragma once

#include "game/gameplay/base_ui.h"

namespace limo {

class GameOverUI : public BaseUI {
  LIMO_COMPONENT(GameOverUI, BaseUI);

 public:
  void Start() override {}
};

}  // namespace limo
