// The click of the coin-shop menus' buttons, played on the scene's effect player.
#pragma once

#include "game/audio/sound_controller_super.h"

namespace limo {

/// PlayClickSound of the effect player enabled last; silent without one.
inline void PlayMenuClick() {
  if (SoundControllerSuper::Static) SoundControllerSuper::Static->PlayClickSound();
}

}  // namespace limo
