// Effects of the menus' canvases, each a template in content/templates/.
#pragma once

#include "tools/citygen/city_pieces.h"

namespace citygen {

/// The coins that burst from a collected daily gift: a handful of coin pictures that fly
/// up and out from the gift's button and shrink away, all within a second and a half.
/// The gift panel places a copy on the button and removes it two seconds later.
Piece DailyGiftCoins();

}  // namespace citygen
